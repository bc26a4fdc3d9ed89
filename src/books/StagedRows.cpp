#include "books/StagedRows.h"

#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"

namespace palvo::books {

namespace {

QString insertSql(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, columns.join(u','), marks.join(u','));
}

} // namespace

void StagedRow::insertInto(dao::Database& db, const QString& table) const
{
    db.Execute(insertSql(table, columns), values);
}

void restage(dao::Database& db, const QString& table, const std::vector<StagedRow>& rows)
{
    dao::Transaction tx(db);
    db.Execute(QStringLiteral("Delete From ") + table);
    // Rows of one kind name the same columns: their statement is written once.
    QStringList columns;
    QString sql;
    for (const StagedRow& r : rows) {
        if (sql.isEmpty() || r.columns != columns) {
            columns = r.columns;
            sql = insertSql(table, columns);
        }
        db.Execute(sql, r.values);
    }
    tx.Commit();
}

} // namespace palvo::books
