/*
 * Works out stock quantities, a valuation price per item and, from the two together, the value of
 * opening and closing stock. The quantity helpers add opening stock to grouped sums of movement
 * lines, and the value functions loop over the items and multiply quantity by price, with the
 * settings read from the options choosing the method. A second route to closing stock skips
 * quantities and derives it from account balances and a gross-profit ratio per trading title. The
 * public functions run their work inside trapped, so nested calls such as the price of one item
 * handle their own errors and hand Empty back to the loop that called them. The database is
 * fetched inside that trap too, so a failure to get it is handled the same way.
 */
#include "common/modStock.h"

#include "common/QuerySupport.h"
#include "common/modBalances.h"
#include "platform/vb/vb.h"

#include <cmath>

namespace palvo {

using namespace queries;

namespace {

// --- Stock quantities ----------------------------------------------------------

const QString itemIn = QStringLiteral(
    "TransactionType IN ('Purchase','Sale Return','Production','Milling Prod','PurchaseRB','Purchase Challan','Stock-In')");
// A type found in neither list leaves the item's stock unchanged, and a type put in both would
// cancel itself out, because the result is in minus out. The batch, serial and replacement
// functions spell out their own lists, so a new type added here does not reach them.
const QString itemOut = QStringLiteral(
    "TransactionType IN ('Sale','Purchase Return','Consumption','Milling Cons','Sale Challan','Stock-Out')");

// a + b of the grouped statement's one row (b times `freeFactor`); 0 without a row.
double movement(dao::Database& db, const QString& sql, const dao::Params& params, const Num& freeFactor = 1.0)
{
    // The statements passed in group by the very column they filter on, so they give one row at
    // most. With no matching line a grouped statement gives no row at all, not a row of zeros,
    // hence the Eof test.
    auto rs = db.OpenRecordset(sql, params);
    if (rs->Eof())
        return 0;
    const double a = vb::CDbl(rs->Fields(QStringLiteral("a")).Value());
    // Only the free quantity is multiplied by the factor. With a = 24, b = 1 and a factor of 12
    // the movement is 24 + 12 = 36; with the default factor of 1 it is 25.
    return a + plain(num(rs->Fields(QStringLiteral("b")).Value()) * freeFactor);
}

// The sum of OpStock over the item's rows; none gives 0.
Num itemOpening(dao::Database& db, double itemId)
{
    // The sum is kept as a Num rather than a double so that a Null OpStock can run through to the
    // caller's result. An unknown item has no rows and starts from 0 instead of failing.
    Num opening = 0.0;
    auto rs = db.OpenRecordset(QStringLiteral("Select OpStock From Items Where ItemID = ?"), {itemId});
    for (; !rs->Eof(); rs->MoveNext())
        opening = opening + num(rs->Fields(0).Value());
    return opening;
}

// Stock in the primary unit; a null asOn means no date limit. Example: OpStock 10, in-lines with
// Qty 40 and Free 2, out-lines with Qty 15 and Free 1 give 42 - 16 + 10 = 36. The result may be
// negative, as nothing here holds it at zero.
QVariant itemStock(dao::Database& db, double itemId, const QDateTime* asOn)
{
    const Num opening = itemOpening(db, itemId);
    double in = 0, out = 0;
    if (!asOn) {
        // The statement texts are static, so they are put together on the first call and reused;
        // whatever varies between calls has to go in as a parameter.
        static const QString inSql = QStringLiteral("Select Sum(Qty) as a, Sum(Free) as b from Transaction where ")
                                     + itemIn + QStringLiteral(" Group by ItemID Having ItemID = ?");
        static const QString outSql = QStringLiteral("Select Sum(Qty) as a, Sum(Free) as b from Transaction where ")
                                      + itemOut + QStringLiteral(" Group by ItemID Having ItemID = ?");
        in = movement(db, inSql, {itemId});
        out = movement(db, outSql, {itemId});
    } else {
        // The parameters are matched by position: the date's placeholder stands in the Where part
        // and the item's in the Having part, so the day must come first in the list.
        static const QString inSql = QStringLiteral("Select Sum(Qty) as a, Sum(Free) as b from Transaction where ")
                                     + itemIn + QStringLiteral(" and Date <= ? Group by ItemID Having ItemID = ?");
        static const QString outSql = QStringLiteral("Select Sum(Qty) as a, Sum(Free) as b from Transaction where ")
                                      + itemOut + QStringLiteral(" AND Date <= ? Group by ItemID Having ItemID = ?");
        in = movement(db, inSql, {dayOf(*asOn), itemId});
        out = movement(db, outSql, {dayOf(*asOn), itemId});
    }
    // The movements are plain doubles by now, so a Null can enter this sum only through the
    // opening stock, and it then makes the whole result Null.
    return variantOf(Num(in - out) + opening);
}

// Stock in the alternate unit. AltQty is already in that unit, while OpStock and the free
// quantities are in the primary one and are converted by the factor. Example with factor 12:
// OpStock 10 gives 120, in-lines with AltQty 24 and Free 1 give 36, an out-line with AltQty 6
// gives 6, so the stock is 36 - 6 + 120 = 150.
QVariant itemAltStock(dao::Database& db, double itemId, const QDateTime& asOn)
{
    // Unlike itemOpening this reads the row without an Eof test, so an item that does not exist is
    // an error here, not an opening of 0.
    auto item = db.OpenRecordset(QStringLiteral("Select OpStock, ConversionFactor From Items Where ItemID = ?"), {itemId});
    const Num factor = num(item->Fields(QStringLiteral("ConversionFactor")).Value());
    const Num opening = num(item->Fields(QStringLiteral("OpStock")).Value()) * factor;
    item->Close();
    static const QString inSql = QStringLiteral("Select Sum(AltQty) as a, Sum(Free) as b from Transaction where ")
                                 + itemIn + QStringLiteral(" and Date <= ? Group by ItemID Having ItemID = ?");
    static const QString outSql = QStringLiteral("Select Sum(AltQty) as a, Sum(Free) as b from Transaction where ")
                                  + itemOut + QStringLiteral(" and Date <= ? Group by ItemID Having ItemID = ?");
    // Passing the factor applies it to the Free sum inside movement; leaving it out would add
    // primary units to alternate ones.
    const double in = movement(db, inSql, {dayOf(asOn), itemId}, factor);
    const double out = movement(db, outSql, {dayOf(asOn), itemId}, factor);
    return variantOf(Num(in - out) + opening);
}

// Expects a Count statement without Group By, which gives exactly one row even when nothing
// matches; that is why there is no Eof test. A grouped statement passed here would have no row to
// read for an unknown id.
double count(dao::Database& db, const QString& sql, double id)
{
    auto rs = db.OpenRecordset(sql, {id});
    return vb::CDbl(rs->Fields(0).Value());
}

// The head must already end inside a Where clause, since the conditions added here begin with AND.
// It returns 0 when no line matches, because the grouped statement then has no row.
double replacement(dao::Database& db, const QString& head, double itemId, const QDateTime& asOn, double accountId)
{
    QString sql = head + QStringLiteral(" AND Date <= ?");
    // Text and parameters grow in step: day, then the account if one is asked for, then the item.
    // Adding a condition to one without the other would shift the later values onto the wrong
    // placeholders.
    dao::Params params{dayOf(asOn)};
    if (accountId != 0) {
        sql += QStringLiteral(" AND AccountID = ?");
        params << accountId;
    }
    sql += QStringLiteral(" Group by ItemID Having ItemID = ?");
    params << itemId;
    auto rs = db.OpenRecordset(sql, params);
    if (rs->Eof())
        return 0;
    return vb::CDbl(rs->Fields(0).Value());
}

// --- Item valuation price -------------------------------------------------------

bool sameText(const QVariant& a, const QVariant& b)
{
    // Two Nulls do not count as equal here, and the comparison is exact, case included. A line
    // whose unit name is missing therefore matches neither unit.
    return vb::IsStringValue(a) && vb::IsStringValue(b) && a.toString() == b.toString();
}

// Chooses which lines enter the mean; All adds no condition on TransactionType.
enum class Lines { All, Sale, Purchase };

// The mean price of one PerUnitID unit. Each line's rate is brought to that unit first and the
// rates are then averaged without weighing by quantity: a line of 1 piece at 120 and one of 100
// pieces at 110 give 115.
QVariant averagePrice(dao::Database& db, double itemId, Lines lines)
{
    auto item = db.OpenRecordset(QStringLiteral("Select PerUnitID, PrimaryUnitID, AlternateUnitID, ConversionFactor,"
                                                " OpStock, OpStockValue From Items Where ItemID = ?"),
                                 {itemId});
    QString sql = QStringLiteral("Select per, PrimaryUnitName, AlternateUnitName, Qty, AltQty, SelectedPrice,"
                                 " BasicAmount From Transaction where ");
    if (lines == Lines::Sale)
        sql += QStringLiteral("TransactionType IN ('Sale') AND ");
    else if (lines == Lines::Purchase)
        sql += QStringLiteral("TransactionType IN ('Purchase') AND ");
    sql += QStringLiteral("ItemID = ?");
    auto rs = db.OpenRecordset(sql, {itemId});

    Num sum = 0.0;
    double n = 0;
    // The test is on the lines of the chosen kind only. An item that has sales but no purchases
    // gets its opening-stock rate when purchase prices are asked for.
    if (!rs->Eof()) {
        for (; !rs->Eof(); rs->MoveNext()) {
            // The item's columns are read at each line: no item row is 3021 here.
            const QVariant perUnit = item->Fields(0).Value();
            // These two flags say which unit the result is wanted in; the line's own per text,
            // compared below, says which unit the line was priced in. When both units are the
            // same, primary wins and no conversion by the alternate rule takes place.
            const bool perPrimary = sameValue(perUnit, item->Fields(1).Value());
            const bool perAlternate = !perPrimary && sameValue(perUnit, item->Fields(2).Value());
            const Num factor = num(item->Fields(3).Value());
            const QVariant per = rs->Fields(0).Value();
            Num price = 0.0;
            if (perPrimary || perAlternate) {
                bool priced = false;
                if (sameText(per, rs->Fields(1).Value())) {
                    const double selected = vb::CDbl(rs->Fields(5).Value());
                    const double qty = vb::CDbl(rs->Fields(3).Value());
                    // SelectedPrice only decides whether the line counts as priced; the rate
                    // itself comes from BasicAmount. The quantity test keeps the division below
                    // from having a zero divisor.
                    if (selected != 0 && qty != 0) {
                        const double unit = vb::CDbl(rs->Fields(6).Value()) / qty;
                        // With factor 12, a line of Qty 10 and BasicAmount 1200 has a rate of 120
                        // per primary unit, which is 10 per alternate unit.
                        price = perPrimary ? Num(unit) : divide(unit, factor);
                        priced = true;
                    }
                }
                // Also reached when the line names the primary unit but gave no rate there, which
                // matters if both units carry the same name.
                if (!priced && sameText(per, rs->Fields(2).Value())) {
                    const double selected = vb::CDbl(rs->Fields(5).Value());
                    const double altQty = vb::CDbl(rs->Fields(4).Value());
                    if (selected != 0 && altQty != 0) {
                        const double unit = vb::CDbl(rs->Fields(6).Value()) / altQty;
                        // The reverse conversion: AltQty 24 and BasicAmount 240 give 10 per
                        // alternate unit, and with factor 12 that is 120 per primary unit.
                        price = perPrimary ? Num(unit) * factor : Num(unit);
                    }
                }
            }
            sum = sum + price;
            // Lines that got no price are counted as well, with 0, so they lower the mean: rates
            // of 120 and 0 give 60.
            n += 1;
        }
    } else {
        const QVariant value = item->Fields(5).Value();
        const QVariant stock = item->Fields(4).Value();
        // The Null tests stand first so that CDbl is not reached with a Null, and the zero test on
        // the stock protects the division below.
        if (!vb::IsNull(value) && !vb::IsNull(stock) && vb::CDbl(value) != 0 && vb::CDbl(stock) != 0) {
            // The rate is rounded before it is converted, and the result is rounded again at the
            // end. Value 1000 over stock 8 is 125 per primary unit; with factor 12 that becomes
            // 10.4166... and is returned as 10.42.
            const double rate = vb::Round(vb::CDbl(value) / vb::CDbl(stock), 2);
            if (sameValue(item->Fields(0).Value(), item->Fields(1).Value()))
                sum = rate;
            else
                sum = divide(rate, num(item->Fields(3).Value()));
            n = 1;
        }
    }
    const double total = plain(sum);
    // A count of 0 means neither lines nor a usable opening rate were found, and the division must
    // not run then.
    if (total != 0 && n != 0)
        return vb::Round(total / n, 2);
    return 0.0;
}

// Reads the setting afresh on each call, so a loop over the items queries the options once per
// item.
QVariant valuationPrice(dao::Database& db, double itemId)
{
    const QVariant setting = optionsSetting(db, QStringLiteral("ItemValuationPrice"));
    if (isText(setting, QStringLiteral("Average")))
        return averagePrice(db, itemId, Lines::All);
    if (isText(setting, QStringLiteral("Average Sale Price")))
        return averagePrice(db, itemId, Lines::Sale);
    if (isText(setting, QStringLiteral("Average Purchase Price")))
        return averagePrice(db, itemId, Lines::Purchase);
    // The setting doubles as the column name, so only names in this list are looked up in the
    // item's row. A new price column needs an entry here to become selectable.
    static const QStringList columns = {QStringLiteral("BasicPrice"), QStringLiteral("SelfVal"),
                                        QStringLiteral("PurchasePrice"), QStringLiteral("SalePrice"),
                                        QStringLiteral("MRP"), QStringLiteral("MinimumSale")};
    for (const QString& column : columns) {
        if (isText(setting, column)) {
            auto rs = db.OpenRecordset(QStringLiteral("Select * from Items Where ItemID = ?"), {itemId});
            return rs->Fields(column).Value();
        }
    }
    return vb::Empty();
}

// --- Stock values -------------------------------------------------------------

const QString itemsForValue =
    QStringLiteral("Select ItemID, PerUnitID, PrimaryUnitID, AlternateUnitID, OpStock, ConversionFactor From Items");

// Sums signed opening balances: a "D" account of 500 and a "C" account of 120 give 380. A row
// whose DC is neither adds nothing.
double groupFifteenOpening(dao::Database& db)
{
    double total = 0;
    auto rs = db.OpenRecordset(QStringLiteral("Select DC, OpBal From Account Where AccountsGroupID IN (15)"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant dc = rs->Fields(0).Value();
        if (isText(dc, QStringLiteral("D")))
            total += vb::CDbl(rs->Fields(1).Value());
        else if (isText(dc, QStringLiteral("C")))
            total -= vb::CDbl(rs->Fields(1).Value());
    }
    return total;
}

// --- Trading titles ------------------------------------------------------------

// Sum of the absolute balances as on the day of a title's accounts of one side.
double titleSide(dao::Database& titles, dao::Database& balances, const QString& side, const QVariant& titleId,
                 const QDateTime& date)
{
    // The side goes into the statement as text, not as a parameter; the callers here pass only the
    // literals Left and Right. Accounts come from one database and their balances from the other,
    // so AccountID has to mean the same account in both.
    auto rs = titles.OpenRecordset(
        QStringLiteral("Select AccountID From TradingSettings Where Side = '") + side + QStringLiteral("' AND TitleID = ?"),
        {titleId});
    // The absolute value is taken per account, before adding, so balances of opposite sign do not
    // offset each other: 300 and -50 give 350.
    double total = 0;
    for (; !rs->Eof(); rs->MoveNext())
        total += std::fabs(vb::CDbl(balanceAsOnIn(balances, vb::CDbl(rs->Fields(0).Value()), date)));
    return total;
}

// The ratio is a percentage on cost, and right already includes the profit: 120 at a ratio of 20
// holds 120 * 20 / 120 = 20 of profit, leaving a cost of 100.
double titleGrossProfit(double right, const QVariant& gpRatio)
{
    const double ratio = vb::CDbl(gpRatio);
    // A ratio of -100 would divide by zero, which in floating point quietly yields infinity or
    // NaN; raising the error stops such a value from entering the totals.
    if (100 + ratio == 0)
        vb::Raise(vb::err::DivisionByZero);
    return significant15(right * ratio / (100 + ratio));
}

} // namespace

QVariant GetItemStock(double ItemID)
{
    return trapped([&] { return itemStock(organisationDb(), ItemID, nullptr); });
}

QVariant GetItemStockAsOn(double ItemID, const QDateTime& AsOnDate)
{
    return trapped([&] { return itemStock(organisationDb(), ItemID, &AsOnDate); });
}

QVariant GetItemAltStockAsOn(double ItemID, const QDateTime& AsOnDate)
{
    return trapped([&] { return itemAltStock(organisationDb(), ItemID, AsOnDate); });
}

QVariant itemStockAsOnIn(dao::Database& db, double ItemID, const QDateTime& AsOnDate)
{
    return trapped([&] { return itemStock(db, ItemID, &AsOnDate); });
}

QVariant itemAltStockAsOnIn(dao::Database& db, double ItemID, const QDateTime& AsOnDate)
{
    return trapped([&] { return itemAltStock(db, ItemID, AsOnDate); });
}

// Works like itemStock but for one batch, over all dates and with shorter type lists: milling,
// PurchaseRB and Stock-In or Stock-Out lines do not move a batch. The batch row must exist, as its
// OpStock is read without an Eof test.
QVariant GetBatchStock(double BatchID)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        auto batch = db.OpenRecordset(QStringLiteral("Select OpStock From Batch where BatchID = ?"), {BatchID});
        const Num opening = num(batch->Fields(0).Value());
        batch->Close();
        static const QString inSql = QStringLiteral(
            "Select Sum(Qty) as a, Sum(Free) as b from Transaction Where TransactionType IN "
            "('Purchase','Sale Return','Production','Purchase Challan') AND BatchID = ? Group by BatchID Having BatchID = ?");
        static const QString outSql = QStringLiteral(
            "Select Sum(Qty) as a, Sum(Free) as b from Transaction Where TransactionType IN "
            "('Sale','Purchase Return','Consumption','Sale Challan') AND BatchID = ? Group by BatchID Having BatchID = ?");
        // The id is passed twice because each statement has a placeholder in its Where part and
        // another in its Having part.
        const double in = movement(db, inSql, {BatchID, BatchID});
        const double out = movement(db, outSql, {BatchID, BatchID});
        return variantOf(Num(in - out) + opening);
    });
}

// Counts rows rather than quantities: a serial bought, sold and returned has 2 in and 1 out, which
// gives 1. An unknown serial gives 0.
QVariant GetSerialStock(double SerialID)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        const double in = count(db,
                                QStringLiteral("Select Count(SerialID) as a from Serials where TransactionType IN "
                                               "('Purchase','Purchase Challan','Sale Return') AND SerialID = ?"),
                                SerialID);
        const double out = count(db,
                                 QStringLiteral("Select Count(SerialID) as a from Serials where TransactionType IN "
                                                "('Sale','Sale Challan','Purchase Return') AND SerialID = ?"),
                                 SerialID);
        return QVariant(in - out);
    });
}

QVariant GetReplacementStock(double ItemID, const QDateTime& AsOnDate, double AccountID)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        const double in = replacement(
            db,
            QStringLiteral("Select Sum(Qty) as a from Transaction5 where TransactionType IN ('Receive') AND SubType IN('Replacement')"),
            ItemID, AsOnDate, AccountID);
        const double out = replacement(
            db, QStringLiteral("Select Sum(Qty) as a from Transaction5 where TransactionType IN ('Issue') AND SubType = 'Replacement'"),
            ItemID, AsOnDate, AccountID);
        return QVariant(in - out);
    });
}

QVariant GetItemValuationPrice(double ItemID)
{
    return trapped([&] { return valuationPrice(organisationDb(), ItemID); });
}

// For callers that already hold a database. The value loops below also use it, so that an error in
// one item's price is handled there and the loop goes on with 0 for that item.
QVariant itemValuationPriceIn(dao::Database& db, double ItemID)
{
    return trapped([&] { return valuationPrice(db, ItemID); });
}

QVariant openingStockValueIn(dao::Database& db)
{
    return trapped([&] {
        const QVariant setting = optionsSetting(db, QStringLiteral("BillFooter1"));
        double total = 0;
        if (isText(setting, QStringLiteral("Automatic"))) {
            auto rs = db.OpenRecordset(itemsForValue);
            for (; !rs->Eof(); rs->MoveNext()) {
                const QVariant perUnit = rs->Fields(1).Value();
                // The quantity must be in the unit the price is for: OpStock as it stands when
                // that is the primary unit, times the factor when it is the alternate one. With
                // OpStock 10, factor 12 and a price of 10 per alternate unit the item is worth
                // 1200. An item whose PerUnitID is neither unit is left out.
                Num qty;
                if (sameValue(perUnit, rs->Fields(2).Value()))
                    qty = num(rs->Fields(4).Value());
                else if (sameValue(perUnit, rs->Fields(3).Value()))
                    qty = num(rs->Fields(4).Value()) * num(rs->Fields(5).Value());
                else
                    continue;
                const QVariant price = itemValuationPriceIn(db, vb::CDbl(rs->Fields(0).Value()));
                total += vb::CDbl(price) * plain(qty);
            }
        } else if (isText(setting, QStringLiteral("Items Opening Value"))) {
            auto rs = db.OpenRecordset(QStringLiteral("Select OpStockValue From Items"));
            for (; !rs->Eof(); rs->MoveNext())
                total += vb::CDbl(rs->Fields(0).Value());
        } else if (isText(setting, QStringLiteral("Manual"))) {
            total = groupFifteenOpening(db);
        }
        return QVariant(total);
    });
}

QVariant manualOpeningStockIn(dao::Database& db)
{
    return trapped([&] { return QVariant(groupFifteenOpening(db)); });
}

// The same unit choice as in the automatic opening value, but with stock as on the day. The
// separately trapped calls mean that an item whose stock or price fails counts as 0 while the
// others are still added.
QVariant automaticClosingStockIn(dao::Database& db, const QDateTime& AsOnDate)
{
    return trapped([&] {
        double total = 0;
        auto rs = db.OpenRecordset(itemsForValue);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double itemId = vb::CDbl(rs->Fields(0).Value());
            const QVariant perUnit = rs->Fields(1).Value();
            QVariant qty;
            if (sameValue(perUnit, rs->Fields(2).Value()))
                qty = itemStockAsOnIn(db, itemId, AsOnDate);
            else if (sameValue(perUnit, rs->Fields(3).Value()))
                qty = itemAltStockAsOnIn(db, itemId, AsOnDate);
            else
                continue;
            const double price = vb::CDbl(itemValuationPriceIn(db, itemId));
            total += price * vb::CDbl(qty);
        }
        // Only the total is rounded; rounding item by item would let the differences pile up.
        return QVariant(vb::Round(total, 0));
    });
}

QVariant closingStockValueIn(dao::Database& db, const QDateTime& AsOnDate)
{
    return trapped([&]() -> QVariant {
        const QVariant setting = optionsSetting(db, QStringLiteral("ClosingStockValuation"));
        if (isText(setting, QStringLiteral("Automatic")))
            return automaticClosingStockIn(db, AsOnDate);
        if (isText(setting, QStringLiteral("Manual"))) {
            // Rows are found by month number alone: any day in March looks up 3, whatever the
            // year. A month without a row has no value to read and ends as an error.
            auto rs = db.OpenRecordset(QStringLiteral("Select ClosingStockValue from ClosingStock Where Month = ?"),
                                       {AsOnDate.date().month()});
            return rs->Fields(0).Value();
        }
        // The titles and the balances both come from the same database here; closingStockByRatioIn
        // takes two so that a caller can separate them.
        if (isText(setting, QStringLiteral("GP Ratio Wise")))
            return closingStockByRatioIn(db, db, AsOnDate);
        return vb::Empty();
    });
}

QVariant GetOpeningStockValue()
{
    return trapped([&] { return openingStockValueIn(organisationDb()); });
}

QVariant GetClosingStockValue(const QDateTime& AsOnDate)
{
    return trapped([&] { return closingStockValueIn(organisationDb(), AsOnDate); });
}

// Needs at least three queries per item for stock and several more for the price, so its time
// grows with the number of items. Items are not filtered by PerUnitID as in the automatic closing
// value.
QVariant GetStockValueAllItems(const QDateTime& AsOnDate)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        double total = 0;
        auto rs = db.OpenRecordset(QStringLiteral("Select ItemID From Items"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const double itemId = vb::CDbl(rs->Fields(0).Value());
            const QVariant qty = itemStockAsOnIn(db, itemId, AsOnDate);
            const QVariant price = itemValuationPriceIn(db, itemId);
            total += vb::CDbl(price) * vb::CDbl(qty);
        }
        return QVariant(vb::Round(total, 2));
    });
}

// --- Trading titles ------------------------------------------------------------

QVariant grossProfitByRatioIn(dao::Database& db, const QDateTime& AsOnDate)
{
    return trapped([&] {
        double total = 0;
        auto titles = db.OpenRecordset(QStringLiteral("Select TitleID, GPRatio from Title Order By TitleID"));
        for (; !titles->Eof(); titles->MoveNext()) {
            const QVariant id = titles->Fields(0).Value();
            const double right = titleSide(db, db, QStringLiteral("Right"), id, AsOnDate);
            total += titleGrossProfit(right, titles->Fields(1).Value());
        }
        return QVariant(total);
    });
}

// Solves each title's trading account for its missing figure: what stands on the left plus the
// profit, less what stands on the right, must be the stock still held. Left 100, right 60 and
// ratio 20 give a profit of 60 * 20 / 120 = 10 and a stock of 100 + 10 - 60 = 50.
QVariant closingStockByRatioIn(dao::Database& titlesDb, dao::Database& balances, const QDateTime& AsOnDate)
{
    return trapped([&] {
        QVariant total;   // Empty without titles
        auto titles = titlesDb.OpenRecordset(QStringLiteral("Select TitleID, GPRatio from Title Order By TitleID"));
        for (; !titles->Eof(); titles->MoveNext()) {
            const QVariant id = titles->Fields(0).Value();
            const double left = titleSide(titlesDb, balances, QStringLiteral("Left"), id, AsOnDate);
            const double right = titleSide(titlesDb, balances, QStringLiteral("Right"), id, AsOnDate);
            const double gp = titleGrossProfit(right, titles->Fields(1).Value());
            // CDbl turns the initial Empty into 0 for the first title; from then on the total is a
            // Double, even if it comes to 0.
            total = vb::CDbl(total) + (left + gp - right);
        }
        return total;
    });
}

QVariant GetGrossProfitByRatio(const QDateTime& AsOnDate)
{
    return trapped([&] { return grossProfitByRatioIn(organisationDb(), AsOnDate); });
}

QVariant GetClosingStockByRatio(const QDateTime& AsOnDate)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        return closingStockByRatioIn(db, db, AsOnDate);
    });
}

} // namespace palvo
