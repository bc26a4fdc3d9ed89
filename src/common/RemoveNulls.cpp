#include "common/RemoveNulls.h"

#include "common/Connections.h"
#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

namespace palvo {

namespace {

QVariant defaultFor(int type)
{
    switch (type) {
    case dao::dbDate:
        return vb::ZeroDate();
    case dao::dbDouble:
        return 0.0;
    case dao::dbLong:
        return qint32(0);
    case dao::dbByte:
        return false;
    default:
        return QString(QLatin1String(""));
    }
}

} // namespace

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
        dao::Transaction transaction(db);
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int f = 1; f < rs->FieldCount(); ++f) {
                try {
                    dao::Field& field = rs->Fields(f);
                    if (!vb::IsNull(field.Value()))
                        continue;
                    rs->Edit();
                    try {
                        field.SetValue(defaultFor(field.Type()));
                        rs->Update();
                        ++result.filled;
                    } catch (const vb::Error&) {
                        ++result.refused;
                        if (rs->EditMode() != dao::dbEditNone)
                            rs->CancelUpdate();
                    }
                } catch (const vb::Error&) {
                    ++result.refused;   // a row that cannot be edited
                }
            }
        }
        transaction.Commit();
    } catch (const vb::Error&) {
        // No such table, or the database cannot be read: nothing to report.
    }
    return result;
}

} // namespace palvo
