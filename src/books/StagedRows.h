#pragma once

// A print's rows staged for the report window: column = value pairs, and the
// refill of a staging table as one change.

#include "common/Letterhead.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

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

// Empties the table and adds the rows, in one transaction: the previous
// rows stay unless the whole new set is written.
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
std::vector<StagedRow> ledgerPrintRows(dao::Database& db, const forms::ModelListView* list, double account,
                                       const QString& accountName, const QDateTime& from, const QDateTime& to,
                                       const LedgerPrintTotals& totals);

} // namespace palvo::books
