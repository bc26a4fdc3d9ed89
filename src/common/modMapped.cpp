/*
 * Follows the link from an organisation's Company row to an earlier year's database, and shows
 * account photos. LinkedPreviousYear reads the stored folder, and mappedFile turns it into a path
 * and checks that the folder and database file exist. The mapping test and the balance lookup both
 * rely on mappedFile, so they agree on when a mapping is usable.
 */
#include "common/modMapped.h"

#include "common/Connections.h"
#include "common/QuerySupport.h"
#include "common/modAccounts.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QLabel>
#include <QPixmap>

namespace palvo {

using namespace queries;

namespace {

// The mapped database file named by the Company row the recordset stands on,
// or "" when the mapping test fails.
QString mappedFile(dao::Recordset& company)
{
    const QString stored = LinkedPreviousYear(company);
    if (stored.isEmpty())
        return QString();
    const QString folder = sys::MapStoredPath(stored);
    if (!sys::FolderExists(folder))
        return QString();
    const QString file = folder + QStringLiteral("/Dazozorovi12.mdb");
    return sys::FileExists(file) ? file : QString();
}

} // namespace

QString LinkedPreviousYear(dao::Recordset& company)
{
    const QVariant on1 = company.Fields(QStringLiteral("ON1")).Value();
    const QVariant om1 = company.Fields(QStringLiteral("OM1")).Value();
    // The Null tests come before CDbl so that it is given only a real value.
    if (vb::IsNullOrEmpty(on1) || vb::IsNullOrEmpty(om1) || vb::CDbl(on1) != 1)
        return QString();
    return vb::CStr(om1);
}

bool IsMappedOrganisation()
{
    // The database is reopened before organisationDb() is asked for, so the Company row is read
    // from the fresh connection. Only the row the recordset opens on is examined.
    OpenOrganisationDatabase();
    auto rs = organisationDb().OpenRecordset(QStringLiteral("Select * From Company"));
    if (rs->Eof())
        return false;
    return !mappedFile(*rs).isEmpty();
}

QVariant GetMappedBalanceBefore(double AccountID, const QDateTime& Date)
{
    return trapped([&]() -> QVariant {
        OpenOrganisationDatabase();
        // The organisation's own file is opened first and replaced only when a mapping resolves,
        // so the balance below is counted in `working` either way.
        auto working = dao::OpenDatabase(connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"), false,
                                         false, DatabaseConnectText());
        auto company = organisationDb().OpenRecordset(QStringLiteral("Select * From Company"));
        // mappedFile reads the row the recordset stands on, so it has to run before Close.
        const QString mapped = company->Eof() ? QString() : mappedFile(*company);
        company->Close();
        if (!mapped.isEmpty()) {
            working = dao::OpenDatabase(mapped, false, false, DatabaseConnectText());
            // An account opened this year has no row there: nothing stood on it.
            auto row = working->OpenRecordset(QStringLiteral("Select AccountID From Account Where AccountID = ?"),
                                              {AccountID});
            if (row->Eof())
                return 0.0;
        }
        return balanceBeforeIn(*working, AccountID, Date);
    });
}

namespace {
// One text for both functions below, so the query that is prepared is the very one
// LoadAccountPhoto opens.
const QString kAccountPhoto = QStringLiteral("Select OM1 From Account Where AccountID = ?");
}

void ReadyAccountPhoto(dao::Database& db) { db.Prepare(kAccountPhoto); }

void LoadAccountPhoto(double AccountID, QLabel* target, const QLabel* defaultImage)
{
    if (AccountID == 0 || !target)
        return;
    // Any failure outside the inner try ends quietly, and a failed query leaves the label as it
    // was.
    try {
        auto rs = organisationDb().OpenRecordset(kAccountPhoto, {AccountID});
        if (rs->Eof())
            return;
        const QVariant path = rs->Fields(0).Value();
        if (!vb::IsNullOrEmpty(path) && !vb::CStr(path).isEmpty()) {
            QPixmap photo;
            bool loaded = false;
            // A path that cannot be mapped is treated like a file that does not load: `loaded`
            // stays false and the default picture is shown.
            try {
                loaded = photo.load(sys::MapStoredPath(vb::CStr(path)));
            } catch (const vb::Error&) {
            }
            if (loaded) {
                target->setPixmap(photo);
                return;
            }
            // A photo that does not load must not leave the previous
            // account's photo in view.
        }
        // Without a default image an empty pixmap clears the label.
        target->setPixmap(defaultImage ? defaultImage->pixmap() : QPixmap());
    } catch (...) {
    }
}

} // namespace palvo
