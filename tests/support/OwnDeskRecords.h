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
        const QString text = QString::fromUtf8(f.readAll());
        if (text.contains(QStringLiteral("\nprocess=%1\n").arg(::getpid())))
            doing << text.section(QStringLiteral("doing="), 1).trimmed();
    }
    return doing;
}

} // namespace palvo::test
