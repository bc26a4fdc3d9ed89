/*
 * Turns column lists into DAO fields and tables, and probes whether a table is there. Control
 * starts in probeTable, which tries a query and passes to the creator only when the engine reports
 * the table as not found. A table is then built through createTable and appendColumn, with its
 * columns in list order.
 */
#include "schema/UpgradeSupport.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/Constants.h"
#include "schema/InterimConnections.h"

namespace palvo::upgrade {

Columns& Columns::add(const QString& name, int type, bool zeroLength)
{
    list_.push_back(Column{name, type, zeroLength});
    return *this;
}

Columns& Columns::run(const QString& prefix, int from, int to, int type, bool zeroLength)
{
    // Both ends are included: prefix A from 1 to 3 adds A1, A2 and A3, and a from above to adds
    // nothing.
    for (int i = from; i <= to; ++i)
        add(prefix + QString::number(i), type, zeroLength);
    return *this;
}

Columns& Columns::append(const ColumnList& more)
{
    list_.insert(list_.end(), more.begin(), more.end());
    return *this;
}

dao::Database& use(const std::shared_ptr<dao::Database>& db)
{
    if (!db)
        vb::Raise(vb::err::ObjectNotSet);
    return *db;
}

void appendColumn(dao::TableDef& td, const Column& column)
{
    auto field = td.CreateField(column.name, column.type, column.type == Text ? 255 : 0);
    if (column.allowZeroLength)
        field->SetAllowZeroLength(true);
    td.Fields().Append(field);
}

void createTable(dao::Database& db, const QString& name, const ColumnList& columns)
{
    auto td = db.CreateTableDef(name);
    for (const Column& c : columns)
        appendColumn(*td, c);
    db.TableDefs().Append(td);
    db.TableDefs().Refresh();
}

void showUpgradeError(const vb::Error& e)
{
    forms::dialogs().MsgBox(QString::number(e.Number()) + QLatin1Char('\r') + e.Description(), vb::vbInformation);
}

void keepProbeResult(std::unique_ptr<dao::Recordset> result)
{
    result->Close();
    UpgradeProbeRecordset() = std::move(result);
}

void probeTable(std::shared_ptr<dao::Database>& db, const QString& table,
                void (*creator)(std::shared_ptr<dao::Database>&))
{
    // This stands outside the try, so a failure to open the database reaches the caller instead of
    // being dropped like a query error.
    OpenOrganisationDatabase();
    try {
        keepProbeResult(use(db).OpenRecordset(QStringLiteral("Select * From ") + table));
    } catch (const vb::Error& e) {
        if (e.Number() == vb::err::TableNotFound)
            creator(db);
    }
}

} // namespace palvo::upgrade
