#pragma once

// What the desk records of this very process in an organisation's folder say
// it does ("opening it", "restoring it" ...), records being written left out.

#include "organisation/modDesks.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

namespace palvo::test {

inline QStringList OwnDeskRecords(const QString& folder)
{
    QStringList doing;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({desks::RecordPrefix + u'*'}, QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        if (name.endsWith(QLatin1String(".tmp")) || !f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        if (lines.contains(QStringLiteral("process=%1").arg(::getpid())))
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String("doing=")))
                    doing << line.mid(6);
    }
    return doing;
}

} // namespace palvo::test
