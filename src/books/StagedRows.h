#pragma once

// A print's rows staged for the report window: column = value pairs, and the
// refill of a staging table as one change.

#include "common/Letterhead.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace palvo::dao {
class Database;
}
namespace palvo::forms {
class ModelListView;
}

namespace palvo::books {

struct StagedRow {
    QStringList columns;
    QVariantList values;
    void set(const QString& column, const QVariant& value)
    {
        columns << column;
        values << value;
    }
    void insertInto(dao::Database& db, const QString& table) const;
};

// Rows made one at a time and handed to `put` as they are made, so a long
// print never holds them all.
using RowSink = std::function<void(const StagedRow&)>;
using RowSource = std::function<void(const RowSink& put)>;

// The rows of `rows`, which must outlive the source.
RowSource rowsOf(const std::vector<StagedRow>& rows);

// Empties the table and adds the rows, in one transaction: the previous
// rows stay unless the whole new set is written.
void restage(dao::Database& db, const QString& table, const RowSource& rows);
void restage(dao::Database& db, const QString& table, const std::vector<StagedRow>& rows);

// The organisation's letterhead (common/Letterhead.h) as a staged row. No
// Company row raises 3021.
using palvo::TaxLines;
StagedRow letterhead(dao::Database& db, TaxLines tax);

// `from`'s columns and values added to `to`'s, in order.
void append(StagedRow& to, const StagedRow& from);

// The ledger print of a list laid out as the ledger's, for one account and
// period: its heading, contact line, the list's lines with the window's
// totals, and the Company's letterhead on every row.
struct LedgerPrintTotals {
    QString debit, credit, balance, opening;
};
// The rows go to `put` one at a time.
void ledgerPrintRows(dao::Database& db, const forms::ModelListView* list, double account, const QString& accountName,
                     const QDateTime& from, const QDateTime& to, const LedgerPrintTotals& totals, const RowSink& put);

} // namespace palvo::books
