// Stock quantities, the valuation price and the stock values, on items and
// lines whose figures are worked out by hand.

#include "AccountsFixture.h"

#include "common/modAccounts.h"
#include "common/modStock.h"

namespace palvo {
namespace {

using test::amount;
using test::day;

// Units: 1 "Pcs" (primary), 2 "Box" (alternate).
class Stock : public test::OrganisationTest {
protected:
    // The defaults make an item priced per primary unit, 12 alternate units to one, with no stock
    // and no price, so a case names just the fields it depends on. The fields are QVariant so that
    // a case can store Null in a column. Designated initialisers must follow the declaration
    // order, so moving a field here breaks the cases that name it.
    struct Item {
        double id;
        QVariant perUnit = 1.0;
        QVariant factor = 12.0;
        QVariant opStock = 0.0;
        QVariant opValue = 0.0;
        QVariant basicPrice = 0.0;
        QVariant mrp = 0.0;
    };
    // Units 1 and 2 are written into the statement, so perUnit 1 prices the item per Pcs, 2 per
    // Box, and another number such as 9 by neither. The bound values must stay in the order of the
    // column list.
    void item(const Item& i)
    {
        db().Execute(QStringLiteral("Insert Into Items (ItemID, ItemName, PrimaryUnitID, AlternateUnitID, PerUnitID,"
                                    " ConversionFactor, OpStock, OpStockValue, BasicPrice, MRP) Values (?, ?, 1, 2, ?, ?, ?,"
                                    " ?, ?, ?)"),
                     {i.id, QStringLiteral("Item %1").arg(i.id), i.perUnit, i.factor, i.opStock, i.opValue,
                      i.basicPrice, i.mrp});
    }

    // Nothing ties altQty to qty: a case that reads the alternate stock must give both, as 10
    // pieces with 2 free and altQty 120. The unit in "per" is the one the line was priced by, and
    // a selectedPrice of 0 marks a line without a price.
    struct Line {
        double item;
        const char* type;
        QDateTime date = test::day(2024, 5, 1);
        QVariant qty = 0.0;
        QVariant free = 0.0;
        QVariant altQty = 0.0;
        QVariant batch = 0.0;
        const char* per = "Pcs";
        QVariant selectedPrice = 1.0;
        QVariant amount = 0.0;
    };
    // The unit names are stored with the line, and "per" is what tells which of them the price
    // belongs to; "Kg" matches neither. Each line goes under voucher 1, since the tests tell lines
    // apart by item, date and type.
    void line(const Line& l)
    {
        db().Execute(QStringLiteral("Insert Into Transaction (VoucherID, Date, TransactionType, ItemID, BatchID, Qty, Free,"
                                    " AltQty, per, PrimaryUnitName, AlternateUnitName, SelectedPrice, BasicAmount)"
                                    " Values (1, ?, ?, ?, ?, ?, ?, ?, ?, 'Pcs', 'Box', ?, ?)"),
                     {l.date, QString::fromLatin1(l.type), l.item, l.batch, l.qty, l.free, l.altQty,
                      QString::fromLatin1(l.per), l.selectedPrice, l.amount});
    }

    // The option is read again at each pricing call, so a test can switch it between two calls on
    // the same items and lines.
    void valuation(const QVariant& setting) { books().option(QStringLiteral("ItemValuationPrice"), setting); }
};

TEST_F(Stock, ItemQuantities)
{
    // OpStock 3; a purchase of 10 + 2 free (120 boxes), a sale of 5 + 1 free (60 boxes).
    item({.id = 1, .opStock = 3.0});
    // Free pieces count as stock like the paid ones, so this line brings in 12.
    line({.item = 1, .type = "Purchase", .date = day(2024, 5, 1), .qty = 10.0, .free = 2.0, .altQty = 120.0});
    line({.item = 1, .type = "Sale", .date = day(2024, 6, 1), .qty = 5.0, .free = 1.0, .altQty = 60.0});
    // 3 + (10 + 2) - (5 + 1) = 9.
    EXPECT_DOUBLE_EQ(amount(GetItemStock(1)), 9);
    // The sale is dated a day after this limit, so its 6 pieces are still in stock: 3 + 12 = 15.
    EXPECT_DOUBLE_EQ(amount(GetItemStockAsOn(1, day(2024, 5, 31))), 15);
    // The limit includes lines dated exactly on it, which is what takes the 6 pieces off here.
    EXPECT_DOUBLE_EQ(amount(GetItemStockAsOn(1, day(2024, 6, 1))), 9);
    // 36 + (120 + 2 x 12) - (60 + 1 x 12).
    EXPECT_DOUBLE_EQ(amount(GetItemAltStockAsOn(1, day(2024, 6, 30))), 108);

    // A line later on the day, or the next day, is not yet in stock as on it.
    item({.id = 2, .opStock = 1.0});
    // The limit below is midnight of 1 July, and 10:00 on that day lies beyond it. Lines stored
    // with a bare date, as in the other cases, do count on their own day.
    line({.item = 2, .type = "Stock-In", .date = vb::MakeDateTime(QDate(2024, 7, 1), QTime(10, 0)), .qty = 4.0});
    line({.item = 2, .type = "Purchase", .date = day(2024, 7, 2), .qty = 2.0});
    EXPECT_DOUBLE_EQ(amount(GetItemStockAsOn(2, day(2024, 7, 1))), 1);
    // Without a date limit both lines count: 1 + 4 + 2 = 7.
    EXPECT_DOUBLE_EQ(amount(GetItemStock(2)), 7);

    // No movements: the opening (times the factor); no Items row: 0, but the
    // alternate unit needs the row.
    item({.id = 3, .opStock = 2.0});
    EXPECT_DOUBLE_EQ(amount(GetItemStock(3)), 2);
    // No line adds to it, so this is the opening alone at the default factor: 2 x 12 = 24.
    EXPECT_DOUBLE_EQ(amount(GetItemAltStockAsOn(3, day(2024, 7, 1))), 24);
    EXPECT_DOUBLE_EQ(amount(GetItemStock(99)), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetItemAltStockAsOn(99, day(2024, 7, 1))));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021")));
}

// Two outcomes are kept apart: a Null in the item's own row passes through the arithmetic and
// comes back as Null, while a Null total over its lines is an error with a box and an empty
// result.
TEST_F(Stock, NullsInQuantities)
{
    // A Null opening gives Null without a box; a side whose sums are all Null is 94.
    item({.id = 1, .opStock = vb::Null()});
    EXPECT_TRUE(vb::IsNull(GetItemStock(1)));
    item({.id = 2, .factor = vb::Null(), .opStock = 1.0});
    EXPECT_TRUE(vb::IsNull(GetItemAltStockAsOn(2, day(2024, 7, 1))));
    // The free piece is multiplied by the Null factor, so the line's 12 + 1 x Null is Null. The
    // same item gave a plain Null above, when it had no lines.
    line({.item = 2, .type = "Purchase", .date = day(2024, 5, 1), .qty = 1.0, .free = 1.0, .altQty = 12.0});
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetItemAltStockAsOn(2, day(2024, 7, 1))));
    item({.id = 3, .opStock = 1.0});
    // Null + 0 is Null, and as the item's one sale it leaves the whole outgoing side Null.
    line({.item = 3, .type = "Sale", .date = day(2024, 5, 1), .qty = vb::Null(), .free = 0.0});
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetItemStock(3)));
    // One box for each of the two failed calls; the Null results before them added none.
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 94")));
}

// Each kind of stock has its own source: batches and items draw on Transaction by different sets
// of types, serials on Serials, and replacements on Transaction5.
TEST_F(Stock, BatchesSerialsAndReplacements)
{
    // The zero opening makes the item's stock come from its lines alone; the batch's own opening
    // of 5 must not show up in it.
    item({.id = 1, .opStock = 0.0});
    db().Execute(QStringLiteral("Insert Into Batch (BatchID, ItemID, OpStock) Values (7, 1, 5)"));
    line({.item = 1, .type = "Purchase", .date = day(2024, 5, 1), .qty = 4.0, .batch = 7.0});
    line({.item = 1, .type = "Stock-In", .date = day(2024, 5, 2), .qty = 3.0, .batch = 7.0});
    line({.item = 1, .type = "Milling Cons", .date = day(2024, 5, 3), .qty = 1.0, .batch = 7.0});
    line({.item = 1, .type = "Sale", .date = day(2024, 5, 4), .qty = 2.0, .free = 1.0, .batch = 7.0});
    // Stock-In and Milling Cons move the item, not the batch.
    EXPECT_DOUBLE_EQ(amount(GetBatchStock(7)), 5 + 4 - 3);
    // The batch's opening of 5 is not added. The Stock-In of 3 and the Milling Cons of 1 count
    // here though the batch passes them over, giving 3.
    EXPECT_DOUBLE_EQ(amount(GetItemStock(1)), 4 + 3 - 1 - 3);
    // Batch 8 has no row, which fails with a box; batch 9 below has a row with a Null opening,
    // which does not.
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetBatchStock(8)));
    // A batch without an opening: Null, and no box.
    db().Execute(QStringLiteral("Insert Into Batch (BatchID, ItemID, OpStock) Values (9, 1, Null)"));
    EXPECT_TRUE(vb::IsNull(GetBatchStock(9)));

    const auto serial = [&](double id, const char* type) {
        db().Execute(QStringLiteral("Insert Into Serials (SerialID, TransactionType) Values (?, ?)"),
                     {id, QString::fromLatin1(type)});
    };
    serial(9, "Purchase");
    serial(9, "Sale");
    serial(9, "Sale Challan");
    // One in and two out. The count is not held at zero, and a challan takes a serial out just as
    // a sale does.
    EXPECT_DOUBLE_EQ(amount(GetSerialStock(9)), -1);
    // A serial without rows is simply 0, unlike the missing batch above.
    EXPECT_DOUBLE_EQ(amount(GetSerialStock(10)), 0);

    // Every row is for item 1, so the calls below differ by account and date alone.
    const auto replacement = [&](double account, const char* type, const char* subType, double qty, const QDateTime& d) {
        db().Execute(QStringLiteral("Insert Into Transaction5 (ItemID, AccountID, TransactionType, SubType, Qty, Date)"
                                    " Values (1, ?, ?, ?, ?, ?)"),
                     {account, QString::fromLatin1(type), QString::fromLatin1(subType), qty, d});
    };
    replacement(101, "Receive", "Replacement", 5, day(2024, 5, 1));
    replacement(102, "Receive", "Replacement", 2, day(2024, 5, 2));
    replacement(101, "Issue", "Replacement", 1, day(2024, 5, 3));
    // The 9 of this repair would stand out in any of the totals below; the SubType keeps it out.
    replacement(101, "Receive", "Repair", 9, day(2024, 5, 1));
    // Account 0 takes in all accounts: 5 + 2 - 1 = 6. With account 101 the 2 of account 102 drop
    // out, leaving 4.
    EXPECT_DOUBLE_EQ(amount(GetReplacementStock(1, day(2024, 12, 31), 0)), 6);
    EXPECT_DOUBLE_EQ(amount(GetReplacementStock(1, day(2024, 12, 31), 101)), 4);
    // The limit includes its own day, so the 5 received on 1 May count and the later rows do not.
    EXPECT_DOUBLE_EQ(amount(GetReplacementStock(1, day(2024, 5, 1), 0)), 5);
    // Receive rows of Transaction5 never reach the item's own stock.
    EXPECT_DOUBLE_EQ(amount(GetItemStock(1)), 3);
}

// The average is the plain mean of the lines' own rates, not weighted by quantity, and is rounded
// to two decimals. The opening rate stands in when the item has no lines of the kind being
// averaged.
TEST_F(Stock, AveragePrices)
{
    valuation(QStringLiteral("Average"));
    struct Case {
        const char* what;
        Item item;
        std::vector<Line> lines;
        double price;
    };
    // In the first case the rates are 100 / 10, 90 / 10 and 0 for the unpriced sale: 19 / 3 =
    // 6.33, where weighting by quantity would give 8.67. A primary line of an item priced per
    // alternate unit is divided by the factor: 100 / 1 / 10 = 10. The opening rate is 900 / 7 =
    // 128.57, and per alternate unit 900 / 7 / 3 = 42.86.
    const std::vector<Case> cases = {
        {"primary lines, a zero price counted", {.id = 1},
         {{.item = 1, .type = "Purchase", .qty = 10.0, .selectedPrice = 10.0, .amount = 100.0},
          {.item = 1, .type = "Purchase", .qty = 10.0, .selectedPrice = 9.0, .amount = 90.0},
          {.item = 1, .type = "Sale", .qty = 10.0, .selectedPrice = 0.0, .amount = 70.0}},
         6.33},
        {"a line priced by neither unit counts 0", {.id = 2},
         {{.item = 2, .type = "Purchase", .qty = 1.0, .selectedPrice = 10.0, .amount = 10.0},
          {.item = 2, .type = "Purchase", .qty = 2.0, .selectedPrice = 10.0, .amount = 20.0},
          {.item = 2, .type = "Purchase", .qty = 2.0, .per = "Kg", .selectedPrice = 10.0, .amount = 20.0}},
         6.67},
        {"alternate line of a primary-priced item", {.id = 3, .factor = 12.0},
         {{.item = 3, .type = "Purchase", .qty = 1.0, .altQty = 12.0, .per = "Box", .amount = 120.0}},
         120},
        {"primary line of an alternate-priced item", {.id = 4, .perUnit = 2.0, .factor = 10.0},
         {{.item = 4, .type = "Purchase", .qty = 1.0, .per = "Pcs", .amount = 100.0}},
         10},
        {"opening rate", {.id = 5, .opStock = 7.0, .opValue = 900.0}, {}, 128.57},
        {"opening rate per alternate unit", {.id = 6, .perUnit = 2.0, .factor = 3.0, .opStock = 7.0, .opValue = 900.0}, {}, 42.86},
        {"no opening stock", {.id = 7, .opStock = 0.0, .opValue = 900.0}, {}, 0},
        {"Null opening value", {.id = 8, .opStock = 7.0, .opValue = vb::Null()}, {}, 0},
        {"lines without a price beat the opening", {.id = 9, .opStock = 7.0, .opValue = 900.0},
         {{.item = 9, .type = "Purchase", .qty = 1.0, .selectedPrice = 0.0, .amount = 5.0}},
         0},
        {"halves to even: 0.125", {.id = 10},
         {{.item = 10, .type = "Purchase", .qty = 8.0, .amount = 1.0}}, 0.12},
        {"halves to even: 0.375", {.id = 11},
         {{.item = 11, .type = "Purchase", .qty = 8.0, .amount = 3.0}}, 0.38},
    };
    // All items and lines are stored before the first price is asked for, so a price that picked
    // up another item's lines would come out wrong. Each case therefore needs an ItemID of its
    // own.
    for (const Case& c : cases) {
        item(c.item);
        for (const Line& l : c.lines)
            line(l);
    }
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(amount(GetItemValuationPrice(c.item.id)), c.price) << c.what;

    // The sale and purchase means: the sale mean of an item with purchase
    // lines only is its opening rate.
    item({.id = 20, .opStock = 7.0, .opValue = 900.0});
    line({.item = 20, .type = "Purchase", .date = day(2024, 5, 1), .qty = 1.0, .amount = 50.0});
    // At a rate of 1000 this return would swamp the purchase mean of item 1 if it counted as a
    // purchase.
    line({.item = 1, .type = "Purchase Return", .date = day(2024, 5, 2), .qty = 1.0, .amount = 1000.0});
    valuation(QStringLiteral("Average Sale Price"));
    EXPECT_DOUBLE_EQ(amount(GetItemValuationPrice(20)), 128.57);
    // Item 1 does have a sale, but without a selected price, so the mean is 0.
    EXPECT_DOUBLE_EQ(amount(GetItemValuationPrice(1)), 0);
    valuation(QStringLiteral("Average Purchase Price"));
    EXPECT_DOUBLE_EQ(amount(GetItemValuationPrice(20)), 50);
    // Purchases alone: (10 + 9) / 2 = 9.5, without the sale's zero and without the return.
    EXPECT_DOUBLE_EQ(amount(GetItemValuationPrice(1)), 9.5);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Stock, PriceColumnsSettingsAndErrors)
{
    item({.id = 1, .basicPrice = 12.345, .mrp = vb::Null()});
    valuation(QStringLiteral("BasicPrice"));
    // Compared exactly: a price taken from a column keeps its third decimal, while the averages
    // are rounded to two.
    EXPECT_EQ(amount(GetItemValuationPrice(1)), 12.345);
    valuation(QStringLiteral("MRP"));
    EXPECT_TRUE(vb::IsNull(GetItemValuationPrice(1)));
    // The setting is matched to the letter, so a small initial or a trailing space already makes
    // it unknown. An unknown setting gives the empty result, which is not the Null that an empty
    // price column gives.
    for (const QVariant& setting : {QVariant(QStringLiteral("average")), QVariant(QStringLiteral("Average ")),
                                    QVariant(QString(QLatin1String(""))), vb::Null()}) {
        valuation(setting);
        EXPECT_TRUE(test::isEmptyResult(GetItemValuationPrice(1)));
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // No Items row, under an averaging and a column option: 3021.
    for (const char* setting : {"Average", "SalePrice"}) {
        valuation(QString::fromLatin1(setting));
        expectBox();
        EXPECT_TRUE(test::isEmptyResult(GetItemValuationPrice(99)));
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021"))) << setting;
    }
    // Priced per alternate unit with factor 0, a line per primary unit: 11.
    valuation(QStringLiteral("Average"));
    // The line's 100 per piece has to be divided by the factor to become a price per box, and here
    // that is a division by 0.
    item({.id = 2, .perUnit = 2.0, .factor = 0.0});
    line({.item = 2, .type = "Purchase", .date = day(2024, 5, 1), .qty = 1.0, .amount = 100.0});
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetItemValuationPrice(2)));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 11")));
    // A Null quantity on a line whose unit matches: 94.
    item({.id = 3});
    line({.item = 3, .type = "Purchase", .date = day(2024, 5, 1), .qty = vb::Null(), .amount = 100.0});
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetItemValuationPrice(3)));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 94")));
}

// The three known settings read different sources: Automatic multiplies stock by price, Items
// Opening Value adds up the stored values, and Manual nets the accounts of group 15.
TEST_F(Stock, OpeningStockValue)
{
    valuation(QStringLiteral("BasicPrice"));
    // Priced per box, 10 pieces of 12 boxes at 2: 240; priced per neither unit: 0.
    item({.id = 1, .perUnit = 2.0, .factor = 12.0, .opStock = 10.0, .opValue = 35.0, .basicPrice = 2.0});
    // Unit 9 is neither of the item's units, so Automatic counts nothing for it, yet its stored 15
    // still counts under Items Opening Value: 35 + 15 = 50.
    item({.id = 2, .perUnit = 9.0, .opStock = 10.0, .opValue = 15.0, .basicPrice = 2.0});
    const auto opening = [&](const QVariant& setting) {
        books().option(QStringLiteral("BillFooter1"), setting);
        return amount(GetOpeningStockValue());
    };
    EXPECT_DOUBLE_EQ(opening(QStringLiteral("Automatic")), 240);
    EXPECT_DOUBLE_EQ(opening(QStringLiteral("Items Opening Value")), 50);
    // Manual: group-15 accounts 500 D and 200 C (and 1000 D of no other); a
    // sub-group of 15 is left out, and so is a side that is neither.
    books().opening(2, 500.0, QStringLiteral("D"));
    books().account(120, QStringLiteral("Stock Two"), 15, 200.0, QStringLiteral("C"));
    books().account(121, QStringLiteral("Stock Odd"), 15, 900.0, QStringLiteral("X"));
    books().group(210, QStringLiteral("Stock Sub"), 15);
    books().account(122, QStringLiteral("Stock Sub Account"), 210, 700.0, QStringLiteral("D"));
    // 500 D - 200 C = 300; the 900 with side X and the 700 in the sub-group leave no trace.
    EXPECT_DOUBLE_EQ(opening(QStringLiteral("Manual")), 300);
    for (const QVariant& other : {QVariant(QStringLiteral("automatic")), QVariant(QString(QLatin1String(""))), vb::Null()})
        EXPECT_DOUBLE_EQ(opening(other), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Stock, ClosingStockValue)
{
    valuation(QStringLiteral("BasicPrice"));
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Automatic"));
    // No items: 0 under both and in all items.
    books().option(QStringLiteral("BillFooter1"), QStringLiteral("Automatic"));
    EXPECT_DOUBLE_EQ(amount(GetClosingStockValue(day(2025, 3, 31))), 0);
    EXPECT_DOUBLE_EQ(amount(GetOpeningStockValue()), 0);
    EXPECT_DOUBLE_EQ(amount(GetStockValueAllItems(day(2025, 3, 31))), 0);

    // One piece at the price: rounded to a whole number, halves to even; all
    // items keep two decimals. An item without movements counts its opening.
    item({.id = 1, .opStock = 1.0, .basicPrice = 1234.5});
    // The price stays in the table after the call, so the all-items value further down sees the
    // last one set, 1234.4.
    const auto closing = [&](double price) {
        db().Execute(QStringLiteral("Update Items Set BasicPrice = ? Where ItemID = 1"), {price});
        return amount(GetClosingStockValue(day(2025, 3, 31)));
    };
    EXPECT_DOUBLE_EQ(closing(1234.5), 1234);
    EXPECT_DOUBLE_EQ(closing(1235.5), 1236);
    EXPECT_DOUBLE_EQ(closing(1234.4), 1234);
    EXPECT_DOUBLE_EQ(amount(GetStockValueAllItems(day(2025, 3, 31))), 1234.4);

    // Priced per box: the alternate stock; per neither unit: 0.
    item({.id = 2, .perUnit = 2.0, .factor = 12.0, .opStock = 2.0, .basicPrice = 0.5});
    // Brings item 2 to 2 x 12 + 12 = 36 boxes, but 2 + 1 = 3 pieces; the two totals below differ
    // by which of these they multiply by 0.5.
    line({.item = 2, .type = "Purchase", .date = day(2024, 6, 1), .qty = 1.0, .altQty = 12.0});
    // Adds nothing to the closing stock, but 5 x 100 = 500 to the value of all items.
    item({.id = 3, .perUnit = 9.0, .opStock = 5.0, .basicPrice = 100.0});
    EXPECT_DOUBLE_EQ(closing(1000), 1000 + 36 * 0.5);
    // All items take every item's primary stock whatever it is priced by.
    EXPECT_DOUBLE_EQ(amount(GetStockValueAllItems(day(2025, 3, 31))), 1000 + 3 * 0.5 + 500);

    // Manual: the month's row, whatever the year.
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Manual"));
    books().closingStock(3, 777);
    EXPECT_DOUBLE_EQ(amount(GetClosingStockValue(day(2025, 3, 31))), 777);
    // Another year and another day of March find the same row, as the month alone is looked up.
    EXPECT_DOUBLE_EQ(amount(GetClosingStockValue(day(2019, 3, 1))), 777);
    // Makes certain that April has no row, so that the lookup below fails with a box instead of
    // counting 0.
    db().Execute(QStringLiteral("Delete From ClosingStock Where Month = 4"));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetClosingStockValue(day(2024, 4, 30))));

    // Any other setting: empty, no box.
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("manual"));
    EXPECT_TRUE(test::isEmptyResult(GetClosingStockValue(day(2025, 3, 31))));
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(Stock, FailingItemCountsZero)
{
    // An item whose stock fails shows its box and counts 0; the others add up.
    valuation(QStringLiteral("BasicPrice"));
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Automatic"));
    item({.id = 1, .opStock = 2.0, .basicPrice = 10.0});
    item({.id = 2, .opStock = 1.0, .basicPrice = 10.0});
    // The Null quantity makes the item's sales total Null, so its stock cannot be worked out.
    line({.item = 2, .type = "Sale", .date = day(2024, 5, 1), .qty = vb::Null()});
    expectBox();
    // Item 1 gives 2 x 10 = 20. Item 2 loses its opening piece as well, or the total would be 30.
    EXPECT_DOUBLE_EQ(amount(GetClosingStockValue(day(2025, 3, 31))), 20);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

// Automatic stock enters the profit at both ends, the opening as a cost and the closing as income.
// The stock lines move quantities only: the ledger's purchases stay at 5000 whatever is bought
// here.
TEST_F(Stock, ProfitWithAutomaticStock)
{
    books().addKnownBooks();
    books().option(QStringLiteral("BillFooter1"), QStringLiteral("Automatic"));
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Automatic"));
    valuation(QStringLiteral("BasicPrice"));
    // Opening 10 at 30 = 300; 4 bought in June, 6 sold in February: 8 left at 30 = 240.
    item({.id = 1, .opStock = 10.0, .basicPrice = 30.0});
    line({.item = 1, .type = "Purchase", .date = day(2024, 6, 1), .qty = 4.0});
    line({.item = 1, .type = "Sale", .date = day(2025, 2, 1), .qty = 6.0});
    EXPECT_DOUBLE_EQ(amount(GetGrossProfit(day(2025, 3, 31))), (8000 + 240) - (300 + 5000 + 200));
    // In June the closing stock is 10 + 4 = 14 at 30 = 420, as the sale comes in February, and the
    // result is a loss of 3680.
    EXPECT_DOUBLE_EQ(amount(GetGrossProfit(day(2024, 6, 30))), (1200 + 420) - (300 + 5000));
    // Starts from the 2740 gross profit of the same date, 8240 - 5500, and ends at 441.
    EXPECT_DOUBLE_EQ(amount(GetNetProfit(day(2025, 3, 31))), 2740 - 1500 - 100 - 999 + 300);
}

} // namespace
} // namespace palvo
