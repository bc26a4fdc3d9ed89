/*
 * Builds print rows as parallel lists of columns and values and writes them to a staging table.
 * restage empties the table, then lets a source push its rows through a callback that inserts each
 * one, all in one transaction. ledgerPrintRows suits such a source: it combines an account, the
 * window's list and the letterhead into one row for each list line.
 */
#include "books/StagedRows.h"

#include "books/BookText.h"
#include "common/FormatValue.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

namespace palvo::books {

namespace {

// Only names go into the text, while values are bound to the marks in column order: T1 and N1 in
// Printing give "Insert Into Printing (T1,N1) Values (?,?)".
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

void restage(dao::Database& db, const QString& table, const RowSource& rows)
{
    dao::Transaction tx(db);
    db.Execute(QStringLiteral("Delete From ") + table);
    // Rows of one kind name the same columns: their statement is written once.
    QStringList columns;
    QString sql;
    rows([&](const StagedRow& r) {
        // The order of the columns counts too, since the values are bound by position. The empty
        // test covers the first row.
        if (sql.isEmpty() || r.columns != columns) {
            columns = r.columns;
            sql = insertSql(table, columns);
        }
        db.Execute(sql, r.values);
    });
    // Reached only once the source has returned; an exception from it or from an insert leaves
    // before the commit.
    tx.Commit();
}

RowSource rowsOf(const std::vector<StagedRow>& rows)
{
    return [&rows](const RowSink& put) {
        for (const StagedRow& r : rows)
            put(r);
    };
}

void restage(dao::Database& db, const QString& table, const std::vector<StagedRow>& rows)
{
    restage(db, table, rowsOf(rows));
}

StagedRow letterhead(dao::Database& db, TaxLines tax)
{
    StagedRow r;
    for (auto& [column, value] : letterheadColumns(db, tax))
        r.set(column, value);
    return r;
}

// A column already in `to` is added a second time, not replaced, so the two rows must name
// different columns.
void append(StagedRow& to, const StagedRow& from)
{
    for (int i = 0; i < from.columns.size(); ++i)
        to.set(from.columns.at(i), from.values.at(i));
}

void ledgerPrintRows(dao::Database& db, const forms::ModelListView* list, double account, const QString& accountName,
                     const QDateTime& from, const QDateTime& to, const LedgerPrintTotals& totals, const RowSink& put)
{
    const int n = list->ListItemsCount();
    // An empty list returns before the account is read, so `put` is not called and a missing
    // account raises nothing.
    if (n == 0)
        return;
    auto party = db.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {account});
    if (party->Eof())
        vb::RaiseNoCurrentRecord(QStringLiteral("account %1 of the ledger").arg(vb::CStr(account)));
    const auto field = [&](const char* name) { return party->Fields(QLatin1String(name)).Value(); };
    const QString title = QStringLiteral("Account of ") + accountName + QLatin1Char(' ') + textOf(field("City"));
    const QString period = QStringLiteral(" From ") + vb::CStr(FormatValue(from, QStringLiteral("dd-MM-yyyy"))) +
                           QStringLiteral(" To ") + vb::CStr(FormatValue(to, QStringLiteral("dd-MM-yyyy")));
    QString contact;
    // Adds a part only when the field has text. Phone 123, no mobile and TIN 45 give "Ph. 123 (TIN
    // No. = 45)".
    const auto step = [&](const char* name, const QString& before, const QString& after) {
        const QString v = textOf(field(name));
        if (!v.isEmpty())
            contact += before + v + after;
    };
    step("Phone", QStringLiteral("Ph. "), QString());
    step("Mobile", QStringLiteral(" (M.) = "), QString());
    step("TINNo", QStringLiteral(" (TIN No. = "), QStringLiteral(")"));

    // Read once ahead of the loop, since the same letterhead is appended to every row.
    const StagedRow head = letterhead(db, TaxLines::Prefixed);

    for (int i = 0; i < n; ++i) {
        StagedRow r;
        r.set(QStringLiteral("T16"), title);
        r.set(QStringLiteral("T17"), period);
        if (!contact.isEmpty())
            r.set(QStringLiteral("T18"), contact);
        r.set(QStringLiteral("T1"), list->text(i, 0));
        r.set(QStringLiteral("T2"), list->text(i, 1));
        // N1 numbers the rows from 1 in list order. The list's column 2 is not carried into the
        // print.
        r.set(QStringLiteral("N1"), double(i + 1));
        r.set(QStringLiteral("T3"), list->text(i, 3));
        // Rows without this text leave T6 out, so their column list differs and restage rebuilds
        // its statement at each switch.
        if (!list->text(i, 4).isEmpty())
            r.set(QStringLiteral("T6"), QLatin1Char('(') + list->text(i, 4) + QLatin1Char(')'));
        r.set(QStringLiteral("T4"), list->text(i, 5));
        r.set(QStringLiteral("T5"), list->text(i, 6));
        r.set(QStringLiteral("T7"), list->text(i, 7));
        r.set(QStringLiteral("T8"), totals.debit);
        r.set(QStringLiteral("T9"), totals.credit);
        r.set(QStringLiteral("T10"), totals.balance);
        r.set(QStringLiteral("T11"), QStringLiteral("Cl. Bal.: ") + totals.balance);
        r.set(QStringLiteral("T12"), totals.opening);
        append(r, head);
        put(r);
    }
}

} // namespace palvo::books
