#include "common/RemoveNulls.h"

#include "common/Connections.h"
#include "platform/dao/Values.h"
#include "platform/vb/vb.h"

namespace palvo {

namespace {

bool isNullCell(dao::Recordset& rs, int field)
{
    dao::Recordset::Cell cell;
    if (rs.peek(field, cell))
        return cell.kind == dao::Recordset::Cell::Null;
    return vb::IsNull(rs.Fields(field).Value());
}

void cancelEdit(dao::Recordset& rs)
{
    if (rs.EditMode() != dao::dbEditNone)
        rs.CancelUpdate();
}

} // namespace

bool IsDatabaseFailure(long number)
{
    switch (number) {
    case vb::err::ObjectNotSet:
    case vb::err::ReservedError:   // a failure of SQLite with no engine number of its own
    case dao::jet::FileNotFound:
    case dao::jet::NotUpdatable:
    case dao::jet::ResourceExceeded:
    case dao::jet::DiskFull:
    case dao::jet::NotValidPath:
    case dao::jet::FileInUse:
    case dao::jet::Corrupt:
    case dao::jet::Locked:
    case dao::jet::UnrecognizedFormat:
    case dao::jet::ObjectClosed:
    case dao::jet::NoTransaction:
        return true;
    default:
        return false;
    }
}

namespace {

// Refusals that depend on the column and the value alone.
bool refusedByColumn(long number)
{
    return number == dao::jet::ConversionError || number == dao::jet::ZeroLength || number == dao::jet::FieldTooSmall
        || number == dao::jet::NumericOverflow;
}

QVariant EmptyValueOf(int type)
{
    switch (type) {
    case dao::dbDate:
        return vb::ZeroDate();
    case dao::dbDouble:
    case dao::dbSingle:
    case dao::dbCurrency:
        return 0.0;
    case dao::dbLong:
    case dao::dbInteger:
        return qint32(0);
    case dao::dbByte:
    case dao::dbBoolean:
        return false;
    default:
        return QString(QLatin1String(""));
    }
}

} // namespace

QVariant FillFor(const dao::Field& field, const QVariant& value)
{
    try {
        dao::convertForColumn(value, field.info());
        return value;
    } catch (const vb::Error& e) {
        if (!refusedByColumn(e.Number()))
            throw;
        return EmptyValueOf(field.Type());
    }
}

long FillNullsOfRow(dao::Recordset& rs, const std::vector<NullFill>& fills, bool skipRefusals, long* refused,
                    std::vector<char>* known)
{
    if (known)
        known->resize(fills.size(), 0);
    std::vector<const NullFill*> empty;
    for (size_t i = 0; i < fills.size(); ++i) {
        if (!isNullCell(rs, fills[i].field))
            continue;
        if (known && (*known)[i]) {
            if (refused)
                ++*refused;
            continue;
        }
        empty.push_back(&fills[i]);
    }
    if (empty.empty())
        return 0;
    try {
        rs.Edit();
        for (const NullFill* f : empty)
            rs.Fields(f->field).SetValue(f->value);
        rs.Update();
        return long(empty.size());
    } catch (const vb::Error& e) {
        cancelEdit(rs);
        if (IsDatabaseFailure(e.Number()))
            throw;
    }
    // Something was refused: each field on its own, so that those before
    // the refusal are saved.
    long filled = 0;
    for (const NullFill* f : empty) {
        try {
            rs.Edit();
            rs.Fields(f->field).SetValue(f->value);
            rs.Update();
            ++filled;
        } catch (const vb::Error& e) {
            cancelEdit(rs);
            if (IsDatabaseFailure(e.Number()) || !skipRefusals)
                throw;
            if (refused)
                ++*refused;
            if (known && refusedByColumn(e.Number()))
                (*known)[size_t(f - fills.data())] = 1;
        }
    }
    return filled;
}

RemoveNullsResult RemoveNulls(const QString& table)
{
    RemoveNullsResult result;
    try {
        dao::Database& db = require(connections().OrganisationDatabase);
        // Only a table of the database, by its own name: nothing typed can
        // reach the statement.
        const QString name = db.TableDefs(table).Name();
        if (name.contains(QLatin1Char(']')))
            return result;
        auto rs = db.OpenRecordset(QStringLiteral("Select * From [") + name + QLatin1Char(']'));
        result.tableFound = true;
        std::vector<NullFill> fills;
        for (int f = 1; f < rs->FieldCount(); ++f) {
            // Dates and the Double, Long and Byte numbers get their empty
            // value; every other type "", which a number field refuses.
            const int type = rs->Fields(f).Type();
            const bool own = type == dao::dbDate || type == dao::dbDouble || type == dao::dbLong || type == dao::dbByte;
            fills.push_back({f, own ? EmptyValueOf(type) : QVariant(QString(QLatin1String("")))});
        }
        dao::Transaction transaction(db);
        std::vector<char> known;
        for (; !rs->Eof(); rs->MoveNext())
            result.filled += FillNullsOfRow(*rs, fills, true, &result.refused, &known);
        rs.reset();
        transaction.Commit();
    } catch (const vb::Error& e) {
        // No such table, or the database cannot be read: nothing to report,
        // unless the database itself failed.
        if (IsDatabaseFailure(e.Number())) {
            result.failure = e.Number();
            result.failureText = e.Description();
        }
    }
    return result;
}

} // namespace palvo
