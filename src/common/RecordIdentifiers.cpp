#include "common/RecordIdentifiers.h"

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/vb/vb.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace palvo {

const QList<IdentifierSeries>& OrganisationIdentifiers()
{
    static const QList<IdentifierSeries> series = {
        {QStringLiteral("Voucher"), QStringLiteral("VoucherID"), {}},
        {QStringLiteral("Pledge"), QStringLiteral("VoucherID"), {}},
        {QStringLiteral("Account"), QStringLiteral("AccountID"), {}},
        {QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"), {}},
        {QStringLiteral("StdNarration"), QStringLiteral("StdNarrationID"), {}},
        {QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"), {}},
        {QStringLiteral("Setting"), QStringLiteral("SettingID"), {}},
        // A template's documents keep its identifier after it is gone.
        {QStringLiteral("Template"), QStringLiteral("TemplateID"), QStringLiteral("Document")},
        {QStringLiteral("Document"), QStringLiteral("DocumentID"), {}},
        {QStringLiteral("Family"), QStringLiteral("FamilyID"), {}},
        {QStringLiteral("Person"), QStringLiteral("PersonID"), {}},
        {QStringLiteral("Attachment"), QStringLiteral("AttachmentID"), {}},
        {QStringLiteral("MaritalStatus"), QStringLiteral("MaritalStatusID"), {}},
        {QStringLiteral("PersonGroup"), QStringLiteral("PersonGroupID"), {}},
        {QStringLiteral("Talent"), QStringLiteral("TalentID"), {}},
        {QStringLiteral("Membership"), QStringLiteral("MembershipID"), {}},
        {QStringLiteral("Need"), QStringLiteral("NeedID"), {}},
        {QStringLiteral("Cluster"), QStringLiteral("ClusterID"), {}},
        {QStringLiteral("Attendance"), QStringLiteral("AttendanceID"), {}},
        {QStringLiteral("Service"), QStringLiteral("ServiceID"), {}},
        {QStringLiteral("Book"), QStringLiteral("BookID"), {}},
        {QStringLiteral("BookVoucher"), QStringLiteral("BookVoucherID"), {}},
        {QStringLiteral("Users"), QStringLiteral("UserID"), {}},
        {QStringLiteral("Position"), QStringLiteral("PositionID"), {}},
    };
    return series;
}

const QList<IdentifierSeries>& CompanyListIdentifiers()
{
    static const QList<IdentifierSeries> series = {
        {QStringLiteral("Company"), QStringLiteral("CompanyID"), {}},
        {QStringLiteral("Design"), QStringLiteral("DesignID"), {}},
    };
    return series;
}

namespace {

const IdentifierSeries& seriesOf(const QString& table)
{
    for (const QList<IdentifierSeries>* list : {&OrganisationIdentifiers(), &CompanyListIdentifiers()})
        for (const IdentifierSeries& s : *list)
            if (s.table.compare(table, Qt::CaseInsensitive) == 0)
                return s;
    dao::raise(dao::jet::ItemNotFound, table);
}

double largestStored(dao::Database& db, const IdentifierSeries& s)
{
    double largest = 0;
    for (const QString& table : {s.table, s.alsoIn}) {
        if (table.isEmpty())
            continue;
        auto rs = db.OpenRecordset(QStringLiteral("Select Max(") + s.column + QStringLiteral(") From [") + table + u']');
        const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
        if (!vb::IsNullOrEmpty(v))
            largest = std::max(largest, std::floor(vb::CDbl(v)));
    }
    return largest;
}

const QString kKeptRead =
    QStringLiteral("Select LastID From [") + QLatin1String(kIdentifierTable) + QStringLiteral("] Where TableName = ?");

// The highest given; none when the database has no keeping table yet (a
// company list that no login has brought up to date): the largest stored
// then stands alone, as before the table.
std::optional<double> keptHighest(dao::Database& db, const QString& table)
{
    try {
        auto rs = db.OpenRecordset(kKeptRead, {table});
        const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
        return vb::IsNullOrEmpty(v) ? 0.0 : vb::CDbl(v);
    } catch (const vb::Error& e) {
        if (e.Number() == dao::jet::TableNotFound)
            return std::nullopt;
        throw;
    }
}

void keep(dao::Database& db, const QString& table, double id)
{
    const QString keeping = QStringLiteral("[") + QLatin1String(kIdentifierTable) + u']';
    if (db.Execute(QStringLiteral("Update ") + keeping + QStringLiteral(" Set LastID = ? Where TableName = ?"), {id, table}) == 0)
        db.Execute(QStringLiteral("Insert Into ") + keeping + QStringLiteral(" (TableName, LastID) Values (?, ?)"), {table, id});
}

} // namespace

double NextIdentifier(dao::Database& db, const QString& table)
{
    const IdentifierSeries& s = seriesOf(table);
    return std::max(keptHighest(db, s.table).value_or(0), largestStored(db, s)) + 1;
}

double TakeIdentifier(dao::Database& db, const QString& table)
{
    const IdentifierSeries& s = seriesOf(table);
    // Read and raised under one write lock: no other desk takes between.
    dao::Transaction tx(db);
    const std::optional<double> kept = keptHighest(db, s.table);
    const double id = std::max(kept.value_or(0), largestStored(db, s)) + 1;
    if (kept)
        keep(db, s.table, id);
    tx.Commit();
    return id;
}

void KeepIdentifier(dao::Database& db, const QString& table, double id)
{
    const IdentifierSeries& s = seriesOf(table);
    const std::optional<double> kept = keptHighest(db, s.table);
    if (kept && id > *kept)
        keep(db, s.table, id);
}

void KeepStoredIdentifiers(dao::Database& db, const QList<IdentifierSeries>& series)
{
    // Read first: a login that finds every kept value current writes nothing
    // and waits for no other desk's write.
    const auto behind = [&] {
        QList<std::pair<QString, double>> out;
        for (const IdentifierSeries& s : series) {
            double largest = 0;
            try {
                largest = largestStored(db, s);
            } catch (const vb::Error& e) {
                if (e.Number() == dao::jet::TableNotFound || e.Number() == dao::jet::TooFewParameters)
                    continue;   // a table or column this file lacks
                throw;
            }
            const std::optional<double> kept = keptHighest(db, s.table);
            if (kept && largest > *kept)
                out.append({s.table, largest});
        }
        return out;
    };
    if (behind().isEmpty())
        return;
    dao::Transaction tx(db);
    for (const auto& [table, largest] : behind())
        keep(db, table, largest);
    tx.Commit();
}

} // namespace palvo
