/*
 * Copies database rows into a DataSet, from a recordset already open or from a staging table given
 * by name. The table readers check the name first, count the rows to size the DataSet, then open
 * the real query and pass it to the shared copying loop. The reader that picks columns falls back
 * on the whole table when it has none of them.
 */
#include "platform/report/RecordsetSource.h"

#include "platform/dao/dao.h"
#include "platform/vb/Error.h"

#include <QRegularExpression>

namespace palvo::report {

namespace {

void requirePlainName(const QString& table)
{
    // "Stage_1" passes; "1Stage", "a b" and an empty name do not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(table).hasMatch())
        vb::Raise(vb::err::TableNotFound,
                  QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '%1'.").arg(table));
}

DataSet dataSetFrom(dao::Recordset& rs, int rowsExpected)
{
    const int n = rs.FieldCount();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << rs.Fields(i).Name();
    DataSet d(names);
    // Only a size hint: 0 stands for not known as well as for no rows.
    if (rowsExpected > 0)
        d.reserve(rowsExpected);
    std::vector<dao::Field*> fields;
    fields.reserve(size_t(n));
    // The field pointers are taken once and read again after each MoveNext, so they must stay
    // valid while the recordset moves.
    for (int i = 0; i < n; ++i)
        fields.push_back(&rs.Fields(i));
    for (; !rs.Eof(); rs.MoveNext()) {
        const int row = d.addEmptyRow();
        for (int i = 0; i < n; ++i)
            d.setValue(row, i, fields[size_t(i)]->Value());
    }
    return d;
}

int rowCountOf(dao::Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) From ") + table);
    return rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
}

} // namespace

DataSet dataSetFrom(dao::Recordset& rs) { return dataSetFrom(rs, 0); }

DataSet readStagingTable(dao::Database& db, const QString& table)
{
    requirePlainName(table);
    const int rows = rowCountOf(db, table);
    auto rs = db.OpenRecordset(QStringLiteral("Select * From ") + table);
    return dataSetFrom(*rs, rows);
}

DataSet readStagingTable(dao::Database& db, const QString& table, const QStringList& columns)
{
    requirePlainName(table);
    QHash<QString, QString> own;   // lower-cased -> the table's spelling
    {
        // No row matches, but the field names still come back. The block closes this recordset
        // before the next query opens.
        auto shape = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 0"));
        for (int i = 0; i < shape->FieldCount(); ++i) {
            const QString name = shape->Fields(i).Name();
            own.insert(name.toLower(), name);
        }
    }
    // Only the table's own names reach the statement.
    QStringList picked;
    // With a table column "Id", the request "ID", "id", "X" picks "Id" once and drops "X".
    for (const QString& c : columns)
        if (const auto it = own.constFind(c.toLower()); it != own.constEnd() && !picked.contains(*it))
            picked << *it;
    if (picked.isEmpty())
        return readStagingTable(db, table);
    const int rows = rowCountOf(db, table);
    // Columns A and B give "Select [A], [B] From ...".
    auto rs = db.OpenRecordset(QStringLiteral("Select [") + picked.join(QStringLiteral("], [")) +
                               QStringLiteral("] From ") + table);
    return dataSetFrom(*rs, rows);
}

} // namespace palvo::report
