#pragma once

// A record's number in its series, settled inside the save's transaction:
// another window or program instance may have taken the proposed number since
// the window showed it. Vouchers, purchase bills, documents and fees receipts
// number this way.

#include "platform/dao/Types.h"

#include <QString>

#include <optional>

namespace palvo {

namespace dao {
class Database;
}

struct NumberSeries {
    QString table;         // "Voucher"
    QString numberColumn;  // "VchNo"
    QString idColumn;      // "VoucherID": the record being saved is not its own rival
    QString scope;         // Jet condition naming the series, "TransactionType = ?"; empty: the whole table
    dao::Params scopeArgs;
};

// Another record of the series holds `number`.
bool SeriesNumberTaken(dao::Database& db, const NumberSeries& series, double number, const QVariant& exceptId);
// One above the series' largest number; 1 for an empty series or a Null largest.
double NextSeriesNumber(dao::Database& db, const NumberSeries& series);
// Under automatic numbering: `proposed` while no other record holds it, else the next free one.
double TakeSeriesNumber(dao::Database& db, const NumberSeries& series, double proposed, const QVariant& exceptId);
// The number a save stores under the series' numbering mode, called inside
// its transaction: "Manual" keeps a typed number and refuses (nullopt) one
// another record holds; "Not Required" and "" keep `proposed`; every other
// mode numbers automatically (TakeSeriesNumber).
std::optional<double> SettleSeriesNumber(dao::Database& db, const NumberSeries& series, const QString& mode,
                                         double proposed, const QVariant& exceptId);

} // namespace palvo
