#include "organisation/modCarriedForward.h"

#include "organisation/modOrganisation.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace palvo::carried {

namespace {

constexpr qint64 LargestNote = 1 << 16;

QString noteOf(const QString& folder) { return FileInFolder(folder, NoteName); }

QList<NextYear> noted(const QString& folder)
{
    QList<NextYear> years;
    QFile f(noteOf(folder));
    if (f.size() > LargestNote || !f.open(QIODevice::ReadOnly))
        return years;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 3)
            continue;
        NextYear y{parts[2], QDateTime::fromString(parts[0], Qt::ISODate), QDateTime::fromString(parts[1], Qt::ISODate)};
        if (!y.folder.isEmpty())
            years << y;
    }
    return years;
}

QString dateText(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("?"); }

} // namespace

QList<NextYear> NextYearsOf(const QString& folder)
{
    QList<NextYear> there;
    if (folder.isEmpty())
        return there;
    for (const NextYear& y : noted(folder))
        if (sys::FileExists(FileInFolder(y.folder, OrganisationDatabaseName)))
            there << y;
    return there;
}

void NoteCarriedForward(const QString& folder, const NextYear& next)
{
    QList<NextYear> years = noted(folder);
    years << next;
    QByteArray text;
    for (const NextYear& y : years)
        text += (y.start.toString(Qt::ISODate) + QLatin1Char('\t') + y.end.toString(Qt::ISODate) + QLatin1Char('\t')
                 + y.folder + QLatin1Char('\n'))
                    .toUtf8();
    sys::WriteReplacing(noteOf(folder) + QStringLiteral(".tmp"), noteOf(folder), text);
}

QString NextYearText(const NextYear& next)
{
    return QStringLiteral("the year %1 to %2, in the folder \"%3\"")
        .arg(dateText(next.start), dateText(next.end), QDir::toNativeSeparators(next.folder));
}

void TellIfYearCarriedForward(dao::Database& db)
{
    const QList<NextYear> next = NextYearsOf(QFileInfo(db.Name()).path());
    if (next.isEmpty())
        return;
    forms::dialogs().MsgBox(
        QStringLiteral("This year has already been carried forward to %1. The opening balances of that year no longer "
                       "follow from these books.\rTo bring them up to date, open that year and, in its Opening Balances "
                       "Editor, click \"Click here to Automatically Update From Previous Year Closing Balances\", then Save.")
            .arg(NextYearText(next.back())),
        vb::vbExclamation, QStringLiteral("Year Carried Forward"));
}

} // namespace palvo::carried
