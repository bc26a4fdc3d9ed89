#include "books/StagedRows.h"

#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace palvo::books {

void StagedRow::insertInto(dao::Database& db, const QString& table) const
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, columns.join(u','), marks.join(u',')),
               values);
}

void restage(dao::Database& db, const QString& table, const std::vector<StagedRow>& rows)
{
    dao::Transaction tx(db);
    db.Execute(QStringLiteral("Delete From ") + table);
    for (const StagedRow& r : rows)
        r.insertInto(db, table);
    tx.Commit();
}

} // namespace palvo::books
