#pragma once

// Stock quantities, the valuation price of an item, the value of the opening
// and closing stock, and the trading titles by gross-profit ratio.
//
// Results are variants as in modAccounts.h: a Double, Null where a Null column
// value runs through the arithmetic, Empty after an error already shown in
// the error box (callers take it as 0). Quantities of a movement count in or
// out by its TransactionType; free quantities move with their line.
// Everything reads OrganisationDatabase as the calling window left it; the
// "In" forms read the database they are given.

#include "platform/dao/Database.h"

#include <QDateTime>
#include <QVariant>

namespace palvo {

// --- Stock quantities ----------------------------------------------------------

// The item's stock in its primary unit: OpStock plus the in-movements minus
// the out-movements, over all dates.
QVariant GetItemStock(double ItemID);
// The same with the movements dated on or before the day.
QVariant GetItemStockAsOn(double ItemID, const QDateTime& AsOnDate);
// The same in the item's alternate unit (ConversionFactor alternate units a primary unit).
QVariant GetItemAltStockAsOn(double ItemID, const QDateTime& AsOnDate);
// The stock of a batch: its OpStock and its lines' movements.
QVariant GetBatchStock(double BatchID);
// How often the serial number came in less how often it went out.
QVariant GetSerialStock(double SerialID);
// Replacement goods of the item received less issued up to the day, of the
// one party, or of all parties when AccountID is 0.
QVariant GetReplacementStock(double ItemID, const QDateTime& AsOnDate, double AccountID);

QVariant itemStockAsOnIn(dao::Database& db, double ItemID, const QDateTime& AsOnDate);
QVariant itemAltStockAsOnIn(dao::Database& db, double ItemID, const QDateTime& AsOnDate);

// --- Item valuation price -------------------------------------------------------

// The price of one unit of the item's PerUnitID unit under
// Options.ItemValuationPrice: "Average", "Average Sale Price" and "Average
// Purchase Price" give the plain mean of the line prices rounded to two
// decimals (the opening-stock rate when the item has no such line, 0 when no
// mean can be formed); "BasicPrice", "SelfVal", "PurchasePrice", "SalePrice",
// "MRP" and "MinimumSale" the item's column as stored (Null stays Null); any
// other setting Empty.
QVariant GetItemValuationPrice(double ItemID);

QVariant itemValuationPriceIn(dao::Database& db, double ItemID);

// --- Opening and closing stock value ----------------------------------------------

// By Options.BillFooter1: "Automatic" (opening quantities times the valuation
// price), "Items Opening Value" (the items' OpStockValue), "Manual" (the
// opening balances of the accounts directly in group 15); any other 0.
QVariant GetOpeningStockValue();
// By Options.ClosingStockValuation: "Automatic" (stock as on the day times the
// valuation price, rounded to a whole number), "Manual" (the ClosingStock row
// of the day's month), "GP Ratio Wise" (the trading titles); any other Empty.
QVariant GetClosingStockValue(const QDateTime& AsOnDate);
// Every item's stock as on the day in its primary unit times its valuation
// price, rounded to two decimals; reads neither setting.
QVariant GetStockValueAllItems(const QDateTime& AsOnDate);

QVariant openingStockValueIn(dao::Database& db);
QVariant closingStockValueIn(dao::Database& db, const QDateTime& AsOnDate);
// The "Automatic" closing stock of `db` as on the day.
QVariant automaticClosingStockIn(dao::Database& db, const QDateTime& AsOnDate);
// The "Manual" opening stock of `db`: OpBal of the accounts directly in group
// 15, "D" adding and "C" subtracting.
QVariant manualOpeningStockIn(dao::Database& db);

// --- Trading titles by gross-profit ratio -------------------------------------

// Sum over the titles of R x GPRatio / (100 + GPRatio), R the absolute balances
// of the title's 'Right' accounts; 0 without titles.
QVariant GetGrossProfitByRatio(const QDateTime& AsOnDate);
// Sum over the titles of L + gross profit - R; Empty without titles.
QVariant GetClosingStockByRatio(const QDateTime& AsOnDate);

QVariant grossProfitByRatioIn(dao::Database& db, const QDateTime& AsOnDate);
// The titles read from `titles`, the balances from `balances`.
QVariant closingStockByRatioIn(dao::Database& titles, dao::Database& balances, const QDateTime& AsOnDate);

} // namespace palvo
