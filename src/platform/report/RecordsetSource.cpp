#include "platform/report/RecordsetSource.h"

#include "platform/dao/dao.h"
#include "platform/vb/Error.h"

#include <QRegularExpression>

namespace palvo::report {

DataSet dataSetFrom(dao::Recordset& rs)
{
    const int n = rs.FieldCount();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << rs.Fields(i).Name();
    DataSet d(names);
    std::vector<dao::Field*> fields;
    fields.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        fields.push_back(&rs.Fields(i));
    for (; !rs.Eof(); rs.MoveNext()) {
        const int row = d.addEmptyRow();
        for (int i = 0; i < n; ++i)
            d.setValue(row, i, fields[size_t(i)]->Value());
    }
    return d;
}

DataSet readStagingTable(dao::Database& db, const QString& table)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(table).hasMatch())
        vb::Raise(vb::err::TableNotFound,
                  QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '%1'.").arg(table));
    auto rs = db.OpenRecordset(QStringLiteral("Select * From ") + table);
    return dataSetFrom(*rs);
}

} // namespace palvo::report
