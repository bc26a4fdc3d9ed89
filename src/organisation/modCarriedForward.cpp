/*
 * Remembers which later years a year's books were carried forward into, and warns after a save
 * that the opening balances of those years no longer follow. The list comes from two sources, the
 * note file in the year's folder and the Company rows that link back to that folder, merged
 * without duplicates. Login works it out once and keeps it in one process-wide record. A save then
 * compares only the database name with that record and leaves the message for after the commit,
 * when the record is looked at again.
 */
#include "organisation/modCarriedForward.h"

#include "organisation/modOrganisation.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace palvo::carried {

namespace {

constexpr qint64 LargestNote = 1 << 16;

QString noteOf(const QString& folder) { return FileInFolder(folder, NoteName); }

// A line holds start, end and folder parted by tabs; one with another number of parts or an empty
// folder is passed over. A date that cannot be read does not drop the year: it stays invalid and
// is shown as "?".
QList<NextYear> noted(const QString& folder)
{
    QList<NextYear> years;
    QByteArray bytes;
    if (!sys::ReadSmallFile(noteOf(folder), LargestNote, bytes))
        return years;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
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

QDateTime dateOf(const QString& text)
{
    const QDate d = QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

bool isThere(const NextYear& y) { return sys::FileExists(FileInFolder(y.folder, OrganisationDatabaseName)); }

// The organisations under the data root whose Company row links back to `folder`.
QList<NextYear> linkedBackTo(const QString& folder)
{
    QList<NextYear> years;
    const QString root = DataRootFolder();
    if (root.isEmpty())
        return years;
    WalkOrganisations(root, WalkFailures::PassOver, [&](const OrganisationRow& row) {
        // The last test keeps out a year whose Company row names its own folder as the previous
        // year.
        if (!row.previousYear.isEmpty() && SameFolder(row.previousYear, folder) && !SameFolder(row.folder, folder))
            years << NextYear{row.folder, dateOf(row.startDate), dateOf(row.endDate)};
    });
    return years;
}

// The year this desk logged in to and the years it was carried forward to.
struct LoggedInYear {
    QString folder;
    QString database;   // as the connections name it
    QList<NextYear> next;
};

LoggedInYear& loggedIn()
{
    static LoggedInYear y;
    return y;
}

void tellCarriedForward(const QString& database);

} // namespace

QList<NextYear> NextYearsOf(const QString& folder)
{
    QList<NextYear> there;
    if (folder.isEmpty())
        return there;
    for (const NextYear& y : noted(folder))
        if (isThere(y))
            there << y;
    // Noted years go first and win over linked ones of the same folder: notes of A and B with
    // links from B and C give A, B, C.
    for (const NextYear& y : linkedBackTo(folder))
        if (std::none_of(there.cbegin(), there.cend(), [&](const NextYear& t) { return SameFolder(t.folder, y.folder); }))
            there << y;
    return there;
}

void NoteYearLoggedIn(const QString& folder)
{
    loggedIn() = LoggedInYear{folder, FileInFolder(folder, OrganisationDatabaseName), NextYearsOf(folder)};
}

void ForgetYearLoggedIn() { loggedIn() = LoggedInYear(); }

void NoteCarriedForward(const QString& folder, const NextYear& next)
{
    // Read back unfiltered, so that a noted year whose database is gone now still keeps its line
    // in the rewritten note.
    QList<NextYear> years = noted(folder);
    years << next;
    QByteArray text;
    for (const NextYear& y : years)
        text += (y.start.toString(Qt::ISODate) + QLatin1Char('\t') + y.end.toString(Qt::ISODate) + QLatin1Char('\t')
                 + y.folder + QLatin1Char('\n'))
                    .toUtf8();
    sys::WriteReplacing(noteOf(folder) + QStringLiteral(".tmp"), noteOf(folder), text);
    LoggedInYear& y = loggedIn();
    // A year other than the one logged in to needs nothing more here: NextYearsOf reads it from
    // the note.
    if (!y.folder.isEmpty() && SameFolder(y.folder, folder))
        y.next << next;
}

QString NextYearText(const NextYear& next)
{
    return QStringLiteral("the year %1 to %2, in the folder \"%3\"")
        .arg(dateText(next.start), dateText(next.end), QDir::toNativeSeparators(next.folder));
}

void TellIfYearCarriedForward(dao::Database& db)
{
    const LoggedInYear& y = loggedIn();
    if (y.next.isEmpty() || db.Name() != y.database)
        return;
    // Never a box inside a write: a save that another write encloses (a
    // giving, a delete with its checks) is told once the whole has committed,
    // and not at all when it rolls back.
    db.AfterCommit(QStringLiteral("year carried forward"), [name = db.Name()] { tellCarriedForward(name); });
}

namespace {

void tellCarriedForward(const QString& database)
{
    const LoggedInYear& y = loggedIn();
    // Tested again, since the desk may have logged out or changed year between the save and the
    // commit.
    if (y.next.isEmpty() || database != y.database)
        return;
    // The latest next year still there: one may have been deleted since.
    const auto last = std::find_if(y.next.crbegin(), y.next.crend(), isThere);
    if (last == y.next.crend())
        return;
    forms::dialogs().MsgBox(
        QStringLiteral("This year has already been carried forward to %1. The opening balances of that year no longer "
                       "follow from these books.\rTo bring them up to date, open that year and, in its Opening Balances "
                       "Editor, click \"Click here to Automatically Update From Previous Year Closing Balances\", then Save.")
            .arg(NextYearText(*last)),
        vb::vbExclamation, QStringLiteral("Year Carried Forward"));
}

} // namespace

} // namespace palvo::carried
