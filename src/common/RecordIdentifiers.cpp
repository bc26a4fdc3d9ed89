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

[[noreturn]] void refuseValue(const QString& table, const QString& what, const QVariant& v)
{
    throw vb::Error(dao::jet::NumericOverflow,
                    QStringLiteral("No new record can be numbered in the table %1: %2 holds \"%3\", which is not an "
                                   "identifier this program gives (a whole number below 2^53). Nothing was saved.")
                        .arg(table, what, ShownIdentifier(v)));
}

// The largest identifier stored in the series' tables; none without rows.
// A stored value that is no identifier is refused: numbering on from it
// would give one a row has.
std::optional<qint64> largestStored(dao::Database& db, const IdentifierSeries& s)
{
    std::optional<qint64> largest;
    for (const QString& table : {s.table, s.alsoIn}) {
        if (table.isEmpty())
            continue;
        // Max of a column holding a text gives the text: texts sort above numbers.
        auto rs = db.OpenRecordset(QStringLiteral("Select Max(") + s.column + QStringLiteral(") From [") + table + u']');
        const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
        if (vb::IsNullOrEmpty(v))
            continue;
        const std::optional<qint64> id = WholeIdentifier(v);
        if (!id)
            refuseValue(s.table, table + u'.' + s.column, v);
        largest = std::max(largest.value_or(*id), *id);
    }
    return largest;
}

const QString kKeptRead =
    QStringLiteral("Select LastID From [") + QLatin1String(kIdentifierTable) + QStringLiteral("] Where TableName = ?");

// What the keeping table holds for `table`: none when the database has no
// keeping table yet (a company list that no login has brought up to date);
// a Null for a table it keeps no row of.
std::optional<QVariant> keptValue(dao::Database& db, const QString& table)
{
    try {
        auto rs = db.OpenRecordset(kKeptRead, {table});
        return rs->Eof() ? vb::Null() : rs->Fields(0).Value();
    } catch (const vb::Error& e) {
        if (e.Number() == dao::jet::TableNotFound)
            return std::nullopt;
        throw;
    }
}

void keep(dao::Database& db, const QString& table, qint64 id)
{
    const QString keeping = QStringLiteral("[") + QLatin1String(kIdentifierTable) + u']';
    const double value = double(id);   // exact: at most kLargestIdentifier
    if (db.Execute(QStringLiteral("Update ") + keeping + QStringLiteral(" Set LastID = ? Where TableName = ?"), {value, table}) == 0)
        db.Execute(QStringLiteral("Insert Into ") + keeping + QStringLiteral(" (TableName, LastID) Values (?, ?)"), {table, value});
}

// The next identifier of `s` and whether the database keeps the series.
struct Next {
    qint64 id = 1;
    bool kept = false;
};

Next nextOf(dao::Database& db, const IdentifierSeries& s)
{
    const std::optional<QVariant> kept = keptValue(db, s.table);
    qint64 highest = 0;
    if (kept && !vb::IsNullOrEmpty(*kept)) {
        const std::optional<qint64> id = WholeIdentifier(*kept);
        if (!id)
            refuseValue(s.table, QStringLiteral("the highest identifier kept for it"), *kept);
        highest = std::max(highest, *id);
    }
    if (const std::optional<qint64> stored = largestStored(db, s))
        highest = std::max(highest, *stored);
    if (highest >= kLargestIdentifier)
        throw vb::Error(dao::jet::NumericOverflow,
                        QStringLiteral("No new record can be numbered in the table %1: every identifier this program gives "
                                       "(the whole numbers below 2^53) has been given. Nothing was saved.")
                            .arg(s.table));
    return {highest + 1, kept.has_value()};
}

} // namespace

std::optional<qint64> WholeIdentifier(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UChar:
    case QMetaType::UInt: {
        const qint64 n = value.toLongLong();
        if (n > kLargestIdentifier || n < -kLargestIdentifier)
            return std::nullopt;
        return n;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || d > double(kLargestIdentifier) || d < -double(kLargestIdentifier))
            return std::nullopt;
        return qint64(d);
    }
    default:
        return std::nullopt;   // a text, bytes, a date
    }
}

QString ShownIdentifier(const QVariant& value)
{
    const int type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e21)
            return QString::number(d, 'f', 0);
        return QString::number(d, 'g', 17);
    }
    const QString text = value.toString();
    return text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
}

qint64 NextIdentifier(dao::Database& db, const QString& table) { return nextOf(db, seriesOf(table)).id; }

qint64 TakeIdentifier(dao::Database& db, const QString& table)
{
    const IdentifierSeries& s = seriesOf(table);
    // Read and raised under one write lock: no other desk takes between.
    dao::Transaction tx(db);
    const Next next = nextOf(db, s);
    // Looked up as it is given: a row under it would be a second record of one identifier.
    auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) From [") + s.table + QStringLiteral("] Where ") + s.column
                                   + QStringLiteral(" = ?"),
                               {double(next.id)});
    if (!rs->Eof() && vb::CDbl(rs->Fields(0).Value()) != 0)
        throw vb::Error(dao::jet::DuplicateKey,
                        QStringLiteral("A record of the table %1 already holds the identifier %2. Nothing was saved.")
                            .arg(s.table)
                            .arg(next.id));
    if (next.kept)
        keep(db, s.table, next.id);
    tx.Commit();
    return next.id;
}

void KeepIdentifier(dao::Database& db, const QString& table, qint64 id)
{
    const IdentifierSeries& s = seriesOf(table);
    const std::optional<QVariant> kept = keptValue(db, s.table);
    if (!kept)
        return;
    const std::optional<qint64> highest = vb::IsNullOrEmpty(*kept) ? std::optional<qint64>(0) : WholeIdentifier(*kept);
    if (!highest || id > *highest)
        keep(db, s.table, id);
}

namespace {

// The largest stored of `s`, or none when the file lacks its table or
// column, or holds no rows; `whole` false when a stored value is no
// identifier.
std::optional<qint64> storedIfAny(dao::Database& db, const IdentifierSeries& s, bool& whole)
{
    whole = true;
    try {
        return largestStored(db, s);
    } catch (const vb::Error& e) {
        if (e.Number() == dao::jet::TableNotFound || e.Number() == dao::jet::TooFewParameters)
            return std::nullopt;   // a table or column this file lacks
        if (e.Number() != dao::jet::NumericOverflow)
            throw;
        whole = false;
        return std::nullopt;
    }
}

} // namespace

void KeepStoredIdentifiers(dao::Database& db, const QList<IdentifierSeries>& series)
{
    // Read first: a login that finds every kept value current writes nothing
    // and waits for no other desk's write.
    const auto behind = [&] {
        QList<std::pair<QString, qint64>> out;
        for (const IdentifierSeries& s : series) {
            bool whole = true;
            const std::optional<qint64> largest = storedIfAny(db, s, whole);
            if (!whole)
                continue;
            const std::optional<QVariant> kept = keptValue(db, s.table);
            if (!kept)
                continue;
            const bool none = vb::IsNullOrEmpty(*kept);
            const std::optional<qint64> highest = none ? std::nullopt : WholeIdentifier(*kept);
            if (!none && !highest)
                out.append({s.table, std::max<qint64>(largest.value_or(0), 0)});   // made again from the rows
            else if (largest && *largest > highest.value_or(0))
                out.append({s.table, *largest});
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

void CarryIdentifiers(dao::Database& from, dao::Database& to, const QList<IdentifierSeries>& series)
{
    const auto highestIn = [](dao::Database& db, const IdentifierSeries& s) {
        bool whole = true;
        qint64 highest = storedIfAny(db, s, whole).value_or(0);
        if (!whole)
            largestStored(db, s);   // raises, naming the table
        if (const std::optional<QVariant> kept = keptValue(db, s.table); kept && !vb::IsNullOrEmpty(*kept))
            if (const std::optional<qint64> id = WholeIdentifier(*kept))
                highest = std::max(highest, *id);   // a kept value that is none counts for nothing
        return highest;
    };
    dao::Transaction tx(to);
    for (const IdentifierSeries& s : series) {
        if (!keptValue(to, s.table))
            continue;   // the new year keeps no sequences
        const qint64 highest = std::max(highestIn(from, s), highestIn(to, s));
        if (highest > 0)
            keep(to, s.table, highest);
    }
    tx.Commit();
}

} // namespace palvo
