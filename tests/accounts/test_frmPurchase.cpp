// The stock purchase window driven by keys: a bill's lines and charges, the
// rows it writes and how the books read them, its refusals, reopening,
// updating, deleting, paging through bills, the rights and back-date rule,
// the masters F3 opens, a save failing half way, and the roads to it.

#include "PurchaseFixture.h"
#include "DocumentsFixture.h"

#include "accounts/frmBillSundry.h"
#include "accounts/frmAccounts.h"
#include "accounts/modPurchase.h"
#include "common/modAccounts.h"
#include "common/modLookups.h"
#include "common/modOpeners.h"
#include "common/modStock.h"
#include "support/OtherDesk.h"

#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>

namespace palvo::test {
namespace {

using Purchase = PurchaseTest;

// Drives one bill from the first key to the stored rows, so each figure on screen can be followed
// into the tables and the postings. The amounts are picked to need rounding at each stage: a line
// of 66.666, a tax of 5.2085 and a typed charge of 1.725.
TEST_F(Purchase, ABillByKeysWritesItsRowsFieldByFieldAndBalances)
{
    frmPurchase* w = openNew();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("STOCK PURCHASE"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));   // no purchase bill yet
    EXPECT_EQ(w->Grid->Rows(), 17);
    EXPECT_EQ(w->Grid2->Rows(), 17);
    party(w, QStringLiteral("Creditor A"));
    EXPECT_EQ(w->lblOPBal->text(), QStringLiteral("(Bal. = Rs. 0.00 Dr.)"));
    EXPECT_TRUE(w->fraTransport->isVisibleTo(w));
    w->txtVehicleNo->setText(QStringLiteral("MH 12"));
    w->cboTransport->setEditText(QStringLiteral("Roadways"));
    w->cboLongNarration->setEditText(QStringLiteral("April stock"));
    toLines(w);
    EXPECT_FALSE(w->fraTransport->isVisibleTo(w));
    line(w, QStringLiteral("Rice"), QStringLiteral("fine"), QStringLiteral("3"), QStringLiteral("12.5"));
    EXPECT_EQ(w->Grid->CellText(0, frmPurchase::icAmount), QStringLiteral("37.5"));
    EXPECT_EQ(w->Grid->Row(), 1);   // the next line's item list is open
    line(w, QStringLiteral("Oil"), QStringLiteral("tin"), QStringLiteral("2"), QStringLiteral("33.333"));
    EXPECT_EQ(w->Grid->CellText(1, frmPurchase::icAmount), QStringLiteral("66.666"));
    // The line amounts keep their full decimals and only their sum is rounded: 37.5 + 66.666 =
    // 104.166, shown as 104.17. This rounded figure is also the base that the tax below is taken
    // on.
    EXPECT_EQ(w->lblBasic->text(), QStringLiteral("104.17"));
    // The quantities are added across items whatever their units: 3 Kg of Rice and 2 Ltr of Oil
    // make 5, which is also what the bill stores as TotalNug.
    EXPECT_EQ(w->lblNug->text(), QStringLiteral("5"));
    toCharges(w);
    charge(w, QStringLiteral("Tax"));                          // 5% of 104.17 = 5.2085 -> 5.21
    charge(w, QStringLiteral("Discount"), QStringLiteral("1.725"));   // typed: 1.72
    EXPECT_EQ(w->Grid2->CellText(0, frmPurchase::ccAmount), QStringLiteral("5.21"));
    EXPECT_EQ(w->Grid2->CellText(1, frmPurchase::ccAmount), QStringLiteral("1.72"));
    // The sign of each head decides how it enters the total: +5.21 for Tax and -1.72 for Discount
    // give 3.49, and 104.17 + 3.49 = 107.66.
    EXPECT_EQ(w->lblCharges->text(), QStringLiteral("3.49"));
    EXPECT_EQ(w->lblTotalAmount->text(), QStringLiteral("107.66"));
    save(w);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraParty->isEnabled());
    EXPECT_EQ(w->Grid->Rows(), 0);
    // A new bill leaves this flag as it was. An update and a deletion set it, as the tests on
    // saved bills further down expect.
    EXPECT_FALSE(session().BooksNeedRefresh);

    const double id = lastVoucher();
    EXPECT_EQ(rows(QStringLiteral("Select TransactionType, VchNo, VehicleNo, AccountID, AccountName, TotalNug, TotalKg,"
                                  " ItemsAmount, BillSundryAmount, TotalAmount, Transport, Freight, LongNarration"
                                  " From Voucher Where VoucherID = ?"),
                   {id}),
              QStringList{"Purchase|1|MH 12|103|Creditor A|5|0|104.17|3.49|107.66|Roadways||April stock"});
    // The item rows keep the unrounded amounts, so Oil is stored as 66.666 although the bill's
    // ItemsAmount is the rounded 104.17. ON1 counts the lines from 0 and gives the order in which
    // they were entered. The empty field before the last two is Oil's missing alternate unit.
    EXPECT_EQ(rows(QStringLiteral("Select ItemID, ItemName, ShortNarration, Qty, Price, Subtotal, ON1, AccountID, per,"
                                  " PrimaryUnitName, AlternateUnitName, SelectedPrice, BasicAmount From [Transaction]"
                                  " Where VoucherID = ? Order By ON1"),
                   {id}),
              (QStringList{"1|Rice|fine|3|12.5|37.5|0|103|Kg|Kg|Bag|12.5|37.5",
                           "2|Oil|tin|2|33.333|66.666|1|103|Ltr|Ltr||33.333|66.666"}));
    // Tax was worked out, so its base of 104.17 and its rate of 5 are stored with the amount.
    // Discount was typed, so both of those are 0 and its amount stands alone, without a sign of
    // its own: the minus is in BillSundryType.
    EXPECT_EQ(rows(QStringLiteral("Select BillSundryID, BillSundryName, OnValue, Percentage, BillSundryType, Amount"
                                  " From BillSundryTransaction Where VoucherID = ?"),
                   {id}),
              (QStringList{"3|Tax|104.17|5|+|5.21", "2|Discount|0|0|-|1.72"}));
    // The party is credited with the whole bill and the purchases account is debited with the
    // items alone. Each charge goes to its own head's account, a plus as a debit and a minus as a
    // credit. Both sides come to 109.38: 104.17 + 5.21 against 107.66 + 1.72. The long narration
    // goes on the party and purchases postings and not on those of the charges.
    EXPECT_EQ(postings(id), (QStringList{"103 C 107.66 Creditor A / April stock", "5 D 104.17 Purchases / April stock",
                                         "110 D 5.21 Freight Inward / ", "111 C 1.72 Discount Received / "}));
    EXPECT_EQ(imbalance(id), 0);
}

// Covers two separate rules of the item grid: when Enter in the amount cell may go on to the next
// line, and when Enter in the remarks cell adds more lines.
TEST_F(Purchase, EnterInAmountGoesOnByTheNextLineRuleAndRemarksGrowTheLines)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    controls::ZeroDave* g = w->Grid;
    // Writes the cells directly instead of typing them, so that lines can be put into states which
    // the key steps would not leave behind, such as an item with an amount of 0.
    auto fill = [&](int r, const char* id, const char* name, const char* amount) {
        g->setCellText(r, frmPurchase::icID, QLatin1String(id));
        g->setCellText(r, frmPurchase::icName, QLatin1String(name));
        g->setCellText(r, frmPurchase::icAmount, QLatin1String(amount));
    };
    // Ends the edit left open by the step before, puts the cursor on the amount of line r, presses
    // Enter and returns the row the cursor lands on. The same number back means that the grid
    // refused to go on.
    auto enterOnAmount = [&](int r) {
        g->UpdateCell();
        g->RowColSet(r, frmPurchase::icAmount);
        focus(g);
        pressKey(g, Qt::Key_Return);
        settle();
        return g->Row();
    };
    // The first line has no line above it, so it is judged by itself: it needs an item and an
    // amount other than 0 before Enter goes on.
    EXPECT_EQ(enterOnAmount(0), 0) << "first line without an item";
    fill(0, "1", "Rice", "0");
    EXPECT_EQ(enterOnAmount(0), 0) << "first line with an amount of 0";
    fill(0, "1", "Rice", "10");
    EXPECT_EQ(enterOnAmount(0), 1);
    fill(1, "2", "Oil", "");
    fill(2, "3", "Salt", "0");
    EXPECT_EQ(enterOnAmount(2), 2) << "the line above has an empty amount";
    fill(1, "2", "Oil", "5");
    EXPECT_EQ(enterOnAmount(2), 3) << "the line above is good, this one's amount 0 does not matter";
    // Both of the last two lines are made good, so that the end of the grid is the only thing left
    // that can hold the cursor on row 16.
    fill(16, "1", "Rice", "1");
    fill(15, "1", "Rice", "1");
    EXPECT_EQ(enterOnAmount(16), 16) << "the last row";
    // Although the row could not change, the cursor has still moved from the amount to the name
    // column.
    EXPECT_EQ(g->Col(), frmPurchase::icName);

    auto enterOnRemarks = [&](int r) {
        g->UpdateCell();
        g->RowColSet(r, frmPurchase::icRemarks);
        focus(g);
        pressKey(g, Qt::Key_Return);
        settle();
        return g->Rows();
    };
    // Growth goes by the row number and not by how many lines are left. Rows 14 and 16 add
    // nothing, while row 15 between them adds 17 lines, and does so again when 34 are already
    // there. Row 30 adds 17 too, taking 51 to 68.
    EXPECT_EQ(enterOnRemarks(14), 17);
    EXPECT_EQ(enterOnRemarks(16), 17);
    EXPECT_EQ(enterOnRemarks(15), 34);
    EXPECT_EQ(enterOnRemarks(15), 51);
    EXPECT_EQ(enterOnRemarks(30), 68);
    // The buttons the step held come back as they were.
    EXPECT_TRUE(w->cmdNew->isEnabled());
    EXPECT_TRUE(w->cmdClose->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
}

// Each head brings its own sign, base and rate when it is chosen with Enter, and that setup
// decides where the cursor goes next. The table takes one head for each kind of setup and gives
// each its own charge line.
TEST_F(Purchase, EachHeadTakesItsSignSymbolBaseAndRateAndWorksOutItsAmount)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    line(w, QStringLiteral("Rice"), QStringLiteral("a"), QStringLiteral("4"), QStringLiteral("83.3325"));   // 333.33
    // The heads read their base from the totals as last worked out, so the totals are brought up
    // to date once before the first head is chosen: 4 x 83.3325 = 333.33.
    w->CalculateBillTotals();
    struct Case {
        const char* head;
        const char* onValue;
        const char* rate;
        const char* sign;
        int cursor;
        const char* amount;   // after Enter on "On Value"; "" when none is worked out
    };
    // The cursor shows which path a head takes. With a rate it stops at "On Value", where Enter
    // works out the amount; without a rate it goes straight to the amount to be typed; "Misc"
    // stays on the name. The base for Surcharge is still 333.33 although two charges stand above
    // it, because the totals are not brought up to date inside the loop.
    const Case cases[] = {
        {"Tax", "333.33", "5", "+", frmPurchase::ccOnValue, "16.67"},        // 16.6665
        {"Rebate", "333.33", "10", "-", frmPurchase::ccOnValue, "33.33"},    // 33.333, ItemsTotal
        {"Surcharge", "333.33", "10", "+", frmPurchase::ccOnValue, "33.33"}, // the total as last worked out
        {"Octroi", "", "2", "+", frmPurchase::ccOnValue, "0"},               // "Net": no base
        {"Cartage", "", "", "+", frmPurchase::ccAmount, ""},
        {"Loading", "0", "3", "+", frmPurchase::ccOnValue, "0"},             // "Total Kg" is always 0
        {"Bags", "4", "1.5", "+", frmPurchase::ccOnValue, "6"},              // the total quantity
        {"Misc", "", "", "+", frmPurchase::ccName, ""},                      // sign and symbol only
    };
    int r = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        w->Grid2->setFocus();
        w->Grid2->ForceCellEdit(r, frmPurchase::ccName);
        settle();
        forms::setListIndex(w->cboBillSundryName, w->cboBillSundryName->findText(QLatin1String(c.head)));
        pressKey(w->cboBillSundryName, Qt::Key_Return);
        settle();
        EXPECT_EQ(w->Grid2->CellText(r, frmPurchase::ccOnValue), QLatin1String(c.onValue));
        EXPECT_EQ(w->Grid2->CellText(r, frmPurchase::ccRate), QLatin1String(c.rate));
        EXPECT_EQ(w->Grid2->CellText(r, frmPurchase::ccSign), QLatin1String(c.sign));
        EXPECT_EQ(w->Grid2->Col(), c.cursor);
        if (c.cursor == frmPurchase::ccOnValue) {
            // Enter on the base multiplies it by the rate and goes on to the rate cell, so the
            // amount is already filled in before the rate is confirmed. For Bags that is 4 x 1.5 =
            // 6, a rate for each unit of quantity and not a percentage.
            pressKey(w->Grid2, Qt::Key_Return);
            settle();
            EXPECT_EQ(w->Grid2->CellText(r, frmPurchase::ccAmount), QLatin1String(c.amount));
            EXPECT_EQ(w->Grid2->Col(), frmPurchase::ccRate);
        }
        // Ends the edit on this line before the loop opens one on the next line.
        w->Grid2->UpdateCell();
        ++r;
    }
    // Total charges are the rounded sum of the signed lines.
    w->CalculateBillTotals();
    // Octroi and Loading add 0, and the empty amounts of Cartage and Misc count as nothing, so
    // four lines make up the sum.
    EXPECT_EQ(w->lblCharges->text(), QStringLiteral("22.67"));   // 16.67 - 33.33 + 33.33 + 6
}

// The same key means different things by place: a blank is text in the remarks, a step to the
// charges from the quantity, and a step to the save button from the charges. The two ways of
// removing a line also differ, in whether a spare line is added and whether the totals follow.
TEST_F(Purchase, SpaceF9AndTheDeleteCellsMoveAndRemoveLines)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    line(w, QStringLiteral("Rice"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("10"));
    line(w, QStringLiteral("Oil"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("5"));
    // A blank in "Remarks" is typed; in "Qty" it goes to the first charge line.
    w->cboItemName->hide();
    w->Grid->UpdateCell();
    w->Grid->RowColSet(0, frmPurchase::icRemarks);
    focus(w->Grid);
    // The blank between the letters must stay in the text. The \r at the end is Enter, which
    // closes the edit so that the cell holds what was typed.
    typeText(QStringLiteral("x y\r"));
    EXPECT_EQ(w->Grid->CellText(0, frmPurchase::icRemarks), QStringLiteral("x y"));
    toCharges(w);
    EXPECT_TRUE(w->Grid2->EditPending());
    EXPECT_EQ(w->Grid2->Row(), 0);
    charge(w, QStringLiteral("Cartage"), QStringLiteral("7"));
    // Space on the charges outside an edit: the save button.
    w->Grid2->UpdateCell();
    focus(w->Grid2);
    pressKey(w->Grid2, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdNew);

    // F9 asks; No keeps the line, Yes removes it and keeps the count.
    w->Grid->RowColSet(0, frmPurchase::icQty);
    focus(w->Grid);
    boxes.answer(QStringLiteral("Are you sure to delete the selected entry"), vb::vbNo);
    pressKey(w->Grid, Qt::Key_F9);
    EXPECT_EQ(w->Grid->CellText(0, frmPurchase::icName), QStringLiteral("Rice"));
    boxes.answer(vb::vbYes);
    pressKey(w->Grid, Qt::Key_F9);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Delete"));
    EXPECT_EQ(w->Grid->CellText(0, frmPurchase::icName), QStringLiteral("Oil"));
    // F9 takes a line out and puts an empty one at the end, so there are still 17, and the total
    // drops from 25 to Oil's 5.00 at once.
    EXPECT_EQ(w->Grid->Rows(), 17);
    EXPECT_EQ(w->lblBasic->text(), QStringLiteral("5.00"));
    // The "Delete" cell removes at once, appends nothing and leaves the totals.
    emit w->Grid->CellButtonClick(0, frmPurchase::icDelete);
    // Here the grid becomes one line shorter, 17 to 16, as no empty line is put back.
    EXPECT_EQ(w->Grid->Rows(), 16);
    EXPECT_EQ(w->lblBasic->text(), QStringLiteral("5.00"));
    emit w->Grid2->CellButtonClick(0, frmPurchase::ccDelete);
    EXPECT_EQ(w->Grid2->Rows(), 16);
    EXPECT_EQ(w->Grid2->CellText(0, frmPurchase::ccName), QString());
}

// Removes one obstacle at a time to show the order in which the save checks: the party first, then
// whether there is any item to save, then the date. Each refusal must leave the tables and the
// entry on screen as they were.
TEST_F(Purchase, TheSaveRefusesWithoutPartyItemsOrAValidDateAndWritesNothing)
{
    frmPurchase* w = openNew();
    const QStringList before = everything();
    forms::setListIndex(w->cboAccountName, -1);   // the focused list took its first name
    // The expected message and its answer are set before the click, because the box is asked and
    // answered while the click is still running.
    boxes.answer(QStringLiteral("Party Name is not Valid"), vb::vbOK);
    w->cmdNew->click();
    party(w, QStringLiteral("Creditor A"));
    // A name but no quantity, rate or amount; a remark and amount but no item.
    w->Grid->setCellText(0, frmPurchase::icID, QStringLiteral("1"));
    w->Grid->setCellText(0, frmPurchase::icName, QStringLiteral("Rice"));
    w->Grid->setCellText(1, frmPurchase::icRemarks, QStringLiteral("loose"));
    w->Grid->setCellText(1, frmPurchase::icAmount, QStringLiteral("50"));
    boxes.answer(QStringLiteral("No Items to Save"), vb::vbOK);
    w->cmdNew->click();
    // The picker's range is widened so that 1 April 2025, one day past the end of the year, can be
    // set at all. The refusal then has to come from the save's own check and not from the limits
    // of the picker.
    w->dtpDate->setMinDate(QDate(2000, 1, 1));
    w->dtpDate->setMaxDate(QDate(2100, 1, 1));
    w->dtpDate->setValue(day(2025, 4, 1));
    // A quantity alone is enough to make the first line an item to save, which takes the save past
    // "No Items to Save". The second line still has an amount without an item, yet the date is
    // what gets refused, so the date is checked before such lines are.
    w->Grid->setCellText(0, frmPurchase::icQty, QStringLiteral("1"));
    boxes.answer(QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                                "Date must be within 01-04-2024 and 31-03-2025"),
                 vb::vbOK);
    w->cmdNew->click();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Invalid Date"));
    EXPECT_EQ(boxes.last().icon(), vb::vbCritical);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    // A refused save keeps even the lines it would not accept, so that the user can go on from
    // what was typed.
    EXPECT_EQ(w->Grid->CellText(1, frmPurchase::icRemarks), QStringLiteral("loose"));
}

// Separates two kinds of unfinished line. An item with neither quantity nor amount is dropped
// without a word, but an amount without an item stops the save, because it has already been
// counted in the bill's total.
TEST_F(Purchase, ALineWithoutQuantityOrAmountIsLeftOutAndOneWithoutAnItemIsRefusedByItsNumber)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    line(w, QStringLiteral("Rice"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("25"));
    // An item chosen on the second line, then Space to the charges: no quantity, no amount.
    forms::setListIndex(w->cboItemName, w->cboItemName->findText(QStringLiteral("Oil")));
    pressKey(w->cboItemName, Qt::Key_Return);
    settle();
    toCharges(w);
    EXPECT_EQ(w->Grid->CellText(1, frmPurchase::icName) + u'|' + w->Grid->CellText(1, frmPurchase::icQty), QStringLiteral("Oil|"));
    // An amount on the third line, which has no item.
    w->Grid->UpdateCell();
    w->Grid->RowColSet(2, frmPurchase::icAmount);
    focus(w->Grid);
    typeText(QStringLiteral("50\r"));
    settle();
    w->Grid->UpdateCell();
    w->CalculateBillTotals();
    // The amount without an item counts on screen: 50 for Rice and 50 from the third line. If the
    // save merely skipped that line, the bill would hold 100 while its item rows added up to 50.
    EXPECT_EQ(w->lblBasic->text(), QStringLiteral("100.00"));
    const QStringList before = everything();
    boxes.answer(QStringLiteral("Line 3 has a quantity or an amount but no item"), vb::vbOK);
    w->cmdNew->click();
    settle();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_EQ(w->Grid->Row(), 2);
    EXPECT_EQ(w->Grid->Col(), frmPurchase::icName);

    // Without the stray amount the item rows add up to the bill's item amount.
    w->Grid->setCellText(2, frmPurchase::icAmount, QString());
    save(w);
    const double id = lastVoucher();
    // The Oil line without a quantity leaves no row behind, so Rice alone makes up the stored item
    // amount of 50.
    EXPECT_EQ(rows(QStringLiteral("Select ItemName, Qty, Subtotal From [Transaction] Where VoucherID = ?"), {id}),
              QStringList{"Rice|2|50"});
    EXPECT_EQ(rows(QStringLiteral("Select ItemsAmount From Voucher Where VoucherID = ?"), {id}), QStringList{"50"});
}

// The head list that opens on the next charge line shows the last head:
// taken with Enter and left without an amount, that line is no charge.
TEST_F(Purchase, AChargeLineWithAHeadButNoAmountIsNotWritten)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    line(w, QStringLiteral("Rice"), QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("25"));
    toCharges(w);
    charge(w, QStringLiteral("Cartage"), QStringLiteral("85.50"));
    EXPECT_EQ(w->Grid2->Row(), 1);
    // Chooses the head and gives no amount, which leaves the second line with a name and an empty
    // amount.
    charge(w, QStringLiteral("Cartage"));
    EXPECT_EQ(w->Grid2->CellText(1, frmPurchase::ccName), QStringLiteral("Cartage"));
    EXPECT_EQ(w->lblCharges->text(), QStringLiteral("85.50"));
    save(w);
    const double id = lastVoucher();
    EXPECT_EQ(rows(QStringLiteral("Select BillSundryName, Amount From BillSundryTransaction Where VoucherID = ?"), {id}),
              QStringList{"Cartage|85.5"});
    // A line written without an amount would show up here as a posting of 0. The balance check
    // below could not find it, since a posting of 0 changes neither side.
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) From Tran Where VoucherID = ? And Amount = 0"), {id}), QStringList{"0"});
    EXPECT_EQ(imbalance(id), 0);
}

// Compares the picture left by normal cursor moves with one drawn again in full. A frame left
// behind on the old cell, or missing on the new one, makes the two differ.
TEST_F(Purchase, TheCurrentCellFrameIsDrawnWhereTheNextKeyGoes)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    forms::setListIndex(w->cboItemName, w->cboItemName->findText(QStringLiteral("Rice")));
    pressKey(w->cboItemName, Qt::Key_Return);
    settle();
    ASSERT_EQ(w->Grid->Col(), frmPurchase::icRemarks);
    // The copy keeps the pixels as they are now. The redraw below paints the grid's surface again,
    // so without a copy there would be nothing to compare with.
    const QImage shown = w->Grid->Surface().copy();
    w->Grid->Refresh();   // drawn afresh from where the cursor is
    EXPECT_TRUE(w->Grid->Surface() == shown);
}

// Space on the open item list of an empty line: the list closes, the line
// stays empty, the next Enter chooses a charge; the item grid keeps no
// frame once the keys go to the charges. The next bill's item list starts at
// its first item, whatever the last bill chose.
TEST_F(Purchase, SpaceOnTheItemListLeavesTheLineEmptyAndANewBillsListStartsAtItsTop)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    line(w, QStringLiteral("Salt"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("5"));
    ASSERT_TRUE(w->Grid->EditPending());
    ASSERT_EQ(w->Grid->Row(), 1);
    // Rice is selected in the open list but not confirmed. Space must drop that choice and not
    // write it into the line, which the empty name cell below shows.
    forms::setListIndex(w->cboItemName, w->cboItemName->findText(QStringLiteral("Rice")));
    pressKey(w->cboItemName, Qt::Key_Space);
    settle();
    EXPECT_FALSE(w->cboItemName->isVisible());
    EXPECT_FALSE(w->Grid->EditPending());
    ASSERT_TRUE(w->Grid2->EditPending());
    EXPECT_EQ(w->Grid->CellText(1, frmPurchase::icName), QString());
    // The current cell looks like the empty cell beside it, no frame drawn.
    using controls::ZeroDaveTestAccess;
    const QImage& grid = w->Grid->Surface();
    QRect current = ZeroDaveTestAccess::windowCellRect(*w->Grid, 1, frmPurchase::icName);
    QRect beside = ZeroDaveTestAccess::windowCellRect(*w->Grid, 1, frmPurchase::icRemarks);
    // The name and remarks columns can differ in width, and two images of different size are never
    // equal, so both areas are cut to the narrower width before they are compared.
    current.setWidth(std::min(current.width(), beside.width()));
    beside.setWidth(current.width());
    EXPECT_TRUE(grid.copy(current) == grid.copy(beside));
    charge(w, QStringLiteral("Cartage"), QStringLiteral("2"));
    EXPECT_EQ(w->Grid->CellText(1, frmPurchase::icName), QString());
    EXPECT_EQ(w->Grid2->CellText(0, frmPurchase::ccName), QStringLiteral("Cartage"));
    // Space on the next charge line's open list: the save button, the line empty.
    ASSERT_TRUE(w->Grid2->EditPending());
    // The second charge line opened its list by itself after the first charge was taken. Space
    // there ends the charges as it ended the items one grid earlier, and leaves the line without a
    // head.
    pressKey(w->cboBillSundryName, Qt::Key_Space);
    settle();
    EXPECT_FALSE(w->cboBillSundryName->isVisible());
    EXPECT_FALSE(w->Grid2->EditPending());
    EXPECT_EQ(QApplication::focusWidget(), w->cmdNew);
    EXPECT_EQ(w->Grid2->CellText(1, frmPurchase::ccName), QString());
    save(w);

    w->cmdNew->click();
    settle();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    ASSERT_TRUE(w->Grid->EditPending());
    // One step down from the top of Oil, Rice, Salt gives Rice. Had the list kept Rice, the last
    // choice made in it, the same step would have ended on Salt.
    pressKey(w->cboItemName, Qt::Key_Down);
    pressKey(w->cboItemName, Qt::Key_Return);
    settle();
    EXPECT_EQ(w->Grid->CellText(0, frmPurchase::icName), QStringLiteral("Rice"));   // Oil, Rice, Salt
}

// A new bill proposes the date of the latest voucher. When that date lies outside the financial
// year, the picker must show the nearer end of the year, and the window must open ready for entry
// without a message.
TEST_F(Purchase, ADefaultDateOutsideTheYearTakesTheNearerEndOfThePicker)
{
    const struct {
        QDateTime latest;
        QDate shown;
    } cases[] = {
        {day(2025, 6, 1), QDate(2025, 3, 31)},
        {day(2023, 12, 1), QDate(2024, 4, 1)},
    };
    for (const auto& c : cases) {
        // An older file or an import: the latest voucher outside the year.
        db().Execute(QStringLiteral("Delete From Voucher"));
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date]) Values (1, 'Journal', 1, ?)"),
                     {c.latest});
        frmPurchase* w = openNew();
        EXPECT_EQ(w->dtpDate->Value().date(), c.shown);
        EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
        // The window is closed before the next case, which needs a new window because the default
        // date is worked out on opening.
        w->Unload();
        settle();
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Adds ready-made stored bills for the tests that need them. The cells are filled directly for
// speed of setup, but the rows are written by the window's own save, so that the numbers, postings
// and totals are those a user's bill would get. Each bill is made in a window of its own, which is
// closed again before the new identifier is returned.
class SavedBills : public PurchaseTest {
protected:
    // A bill by the window's own save, with the lines and charges given.
    double bill(const QDateTime& date, const QString& partyName, std::initializer_list<std::tuple<int, double, double>> items,
                std::initializer_list<std::pair<int, const char*>> charges = {})
    {
        frmPurchase* w = openNew();
        fill(w, date, partyName, items, charges);
        save(w);
        w->Unload();
        settle();
        return lastVoucher();
    }
    // Fills the date, party, lines and charges of an open window and does not save, so a test can
    // add to the entry first. Writing the cells runs none of the key steps, so everything the save
    // needs has to be given here, including the amount, which is quantity x rate without rounding.
    void fill(frmPurchase* w, const QDateTime& date, const QString& partyName,
              std::initializer_list<std::tuple<int, double, double>> items, std::initializer_list<std::pair<int, const char*>> charges = {})
    {
        w->dtpDate->setValue(date);
        forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(partyName));
        int r = 0;
        for (const auto& [item, qty, rate] : items) {
            w->Grid->setCellText(r, frmPurchase::icID, QString::number(item));
            w->Grid->setCellText(r, frmPurchase::icName, w->cboItemName->itemText(w->cboItemName->findData(double(item))));
            w->Grid->setCellText(r, frmPurchase::icQty, vb::CStr(qty));
            w->Grid->setCellText(r, frmPurchase::icRate, vb::CStr(rate));
            w->Grid->setCellText(r, frmPurchase::icAmount, vb::CStr(qty * rate));
            ++r;
        }
        r = 0;
        for (const auto& [head, amount] : charges) {
            // The name and the sign come from the stored head, so a test gives only the identifier
            // and a positive amount, and a head of type "-" is still taken off the bill. The base
            // and the rate stay empty, as for a typed charge.
            auto rs = db().OpenRecordset(QStringLiteral("Select BillSundryName, BillSundryType From BillSundry Where BillSundryID = ?"), {head});
            w->Grid2->setCellText(r, frmPurchase::ccName, rs->Fields(0).Value().toString());
            w->Grid2->setCellText(r, frmPurchase::ccSign, rs->Fields(1).Value().toString());
            w->Grid2->setCellText(r, frmPurchase::ccID, QString::number(head));
            w->Grid2->setCellText(r, frmPurchase::ccAmount, QLatin1String(amount));
            ++r;
        }
    }
};

// Opens a stored bill twice. The first time it is saved as it stands and the tables must come out
// the same; the second time a line and the number are changed, and the bill must keep its
// identifier and not become a second one.
TEST_F(SavedBills, AReopenedBillShowsItsLinesAndAnUnchangedUpdateRewritesItUnderItsIdentifier)
{
    const double id = bill(day(2024, 5, 3), QStringLiteral("Creditor A"), {{1, 2, 40}, {3, 10, 5}}, {{1, "12.5"}, {2, "2"}});
    const QStringList stored = everything();
    OpenVoucherForModify(id);
    settle();
    ASSERT_EQ(windows().size(), 1);
    frmPurchase* w = windows().front();
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdFirst->isEnabled());   // opened from a list: navigation stays off
    EXPECT_EQ(w->txtVoucherID->text(), vb::CStr(id));
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Creditor A"));
    // A loaded grid holds the stored lines and 17 empty ones after them for additions.
    EXPECT_EQ(w->Grid->Rows(), 2 + 17);
    EXPECT_EQ(w->Grid->CellText(1, frmPurchase::icName), QStringLiteral("Salt"));
    EXPECT_EQ(w->Grid2->Rows(), 2 + 17);
    EXPECT_EQ(w->Grid2->CellText(0, frmPurchase::ccSymbol), QStringLiteral("0"));
    // 2 x 40 + 10 x 5 = 130 for the items, then + 12.5 - 2 for the charges.
    EXPECT_EQ(w->lblTotalAmount->text(), QStringLiteral("140.50"));
    EXPECT_FALSE(w->fraTransport->isVisibleTo(w));
    // The flag is cleared here so that only the save that follows can have set it.
    session().BooksNeedRefresh = false;
    save(w);
    EXPECT_EQ(everything(), stored);
    EXPECT_TRUE(session().BooksNeedRefresh);

    // A changed update: its lines afresh, under the same identifier.
    OpenVoucherForModify(id);
    settle();
    w = windows().back();
    w->Grid->setCellText(0, frmPurchase::icQty, QStringLiteral("3"));
    // Writing the quantity into the cell does not work out the amount, so 3 x 40 = 120 is written
    // as well. The bill then comes to 120 + 50 + 12.5 - 2 = 180.5.
    w->Grid->setCellText(0, frmPurchase::icAmount, QStringLiteral("120"));
    // A new number is stored, and the update says so.
    const QString was = w->txtVchNo->text();
    replaceText(w->txtVchNo, QStringLiteral("77"), true);
    save(w, QStringLiteral("\rSaved as No. 77 in place of No. ") + was);
    EXPECT_EQ(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = ?"), {id}).toInt(), 77);
    EXPECT_EQ(count(QStringLiteral("Voucher")), 1);
    EXPECT_EQ(value(QStringLiteral("Select TotalAmount From Voucher Where VoucherID = ?"), {id}).toDouble(), 180.5);
    EXPECT_EQ(imbalance(id), 0);
}

// A stored bill may name a party that the list no longer offers and may hold Null texts. Loading
// must still show the party, and saving must not replace it with another account.
TEST_F(SavedBills, AStoredPartyOutsideTheListAndNullsLoadAsStored)
{
    const double id = bill(day(2024, 5, 3), QStringLiteral("Creditor A"), {{1, 1, 10}});
    // The party moved out of the party groups, the bill's texts Null.
    db().Execute(QStringLiteral("Update Account Set AccountsGroupID = 25 Where AccountID = 103"));
    db().Execute(QStringLiteral("Update Voucher Set VchNo = Null, VehicleNo = Null, Transport = Null Where VoucherID = ?"), {id});
    const QStringList stored = everything();
    OpenVoucherForModify(id);
    settle();
    frmPurchase* w = windows().back();
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Creditor A"));
    EXPECT_EQ(w->txtVchNo->text(), QString());
    EXPECT_EQ(w->Grid->CellText(0, frmPurchase::icName), QStringLiteral("Rice"));
    // With the number Null there is no largest number to count on from, so the numbering starts at
    // 1 and the message tells the user which number was given.
    save(w, QStringLiteral("\rSaved as No. 1"));   // numbered under automatic numbering, and told
    // Null texts come back empty; the party is kept.
    EXPECT_EQ(value(QStringLiteral("Select AccountID From Voucher Where VoucherID = ?"), {id}).toDouble(), 103);
    // The first posting is the party's, so its first five characters show the account and the
    // side: account 103 is still credited.
    EXPECT_EQ(postings(id).value(0).left(5), QStringLiteral("103 C"));
}

// A stored bill dated outside the year opens as it stands; its save still
// asks for a date inside the year and writes nothing.
TEST_F(SavedBills, ABillDatedOutsideTheYearOpensAndItsSaveAsksForADateInsideIt)
{
    const double id = bill(day(2024, 5, 3), QStringLiteral("Creditor A"), {{1, 1, 10}});
    db().Execute(QStringLiteral("Update Voucher Set [Date] = ? Where VoucherID = ?"), {day(2025, 6, 1), id});
    const QStringList stored = everything();
    boxes.clear();
    OpenVoucherForModify(id);
    settle();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'\n').toStdString();
    ASSERT_EQ(windows().size(), 1);
    frmPurchase* w = windows().front();
    // The picker keeps a stored date beyond the year end. A new bill's proposed date would be
    // moved to 31 March here, but doing that to a stored bill would change it just by opening it.
    EXPECT_EQ(w->dtpDate->Value(), day(2025, 6, 1));
    EXPECT_EQ(w->lblDay->text(), QStringLiteral("Sun"));
    EXPECT_EQ(w->Grid->CellText(0, frmPurchase::icName), QStringLiteral("Rice"));
    boxes.answer(QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                                "Date must be within 01-04-2024 and 31-03-2025"),
                 vb::vbOK);
    w->cmdNew->click();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Invalid Date"));
    EXPECT_EQ(everything(), stored);
}

// The lists are read when the window opens; its own saves and deletions keep
// them as a fresh read over the bills would draw them.
TEST_F(SavedBills, TheTransportTermsAndStationListsKeepWhatAFreshReadDraws)
{
    const double first = bill(day(2024, 5, 1), QStringLiteral("Creditor A"), {{1, 1, 10}});   // the texts left empty
    frmPurchase* w = openNew();
    QComboBox* const combos[] = {w->cboTransport, w->cboPaymentTerms, w->cboStation};
    const auto shown = [&] {
        QList<QStringList> out;
        for (QComboBox* c : combos) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            out << items;
        }
        return out;
    };
    // Builds the expected lists with the same fill routine and a query over the stored vouchers,
    // in combo boxes that are thrown away. Whatever rules the database has for sorting and for
    // equal texts are therefore part of the expectation.
    const auto fresh = [&] {
        QList<QStringList> out;
        for (const char* column : {"Transport", "PaymentTerms", "Station"}) {
            QComboBox c;
            FillComboText(&c, QStringLiteral("Select Distinct %1 From Voucher Order By %1").arg(QLatin1String(column)), false);
            QStringList items;
            for (int i = 0; i < c.count(); ++i)
                items << c.itemText(i);
            out << items;
        }
        return out;
    };
    const auto texts = [&](const char* transport, const char* terms, const char* station) {
        w->cboTransport->setEditText(QString::fromUtf8(transport));
        w->cboPaymentTerms->setEditText(QString::fromUtf8(terms));
        w->cboStation->setEditText(QString::fromUtf8(station));
    };
    // After a save the window stands on "New", and a click there starts the next bill. The first
    // call finds the new bill already open, so it must not click, because the button would then
    // mean "Save".
    const auto saveNew = [&](const char* transport, const char* terms, const char* station) {
        if (w->cmdNew->Caption() == QStringLiteral("&New"))
            w->cmdNew->click();
        fill(w, day(2024, 5, 2), QStringLiteral("Creditor A"), {{1, 1, 10}});
        texts(transport, terms, station);
        save(w);
        return lastVoucher();
    };
    EXPECT_EQ(shown(), (QList<QStringList>{{""}, {""}, {""}}));   // an empty text is a text

    const double second = saveNew("roadways", "7 Days", "pune");
    EXPECT_EQ(shown(), fresh());
    EXPECT_EQ(shown().value(0), (QStringList{"", "roadways"}));
    const double third = saveNew("Roadways", "Cash", "Banana");   // the same transport but for case
    saveNew("Éclair", "cash", "apple");                          // sorted without case, bytes beyond ASCII
    EXPECT_EQ(shown(), fresh());
    // "roadways" and "Roadways" count as one text and the earlier bill's spelling is shown. Case
    // does not matter for the order either, so "apple" comes before "Banana", but the accented
    // letter comes after the plain ones.
    EXPECT_EQ(shown().value(0), (QStringList{"", "roadways", "Éclair"}));
    EXPECT_EQ(shown().value(2), (QStringList{"", "apple", "Banana", "pune"}));

    // An update keeps a text another bill holds, drops one no bill holds any
    // more and shows a text changed only in case as the first holder stores it.
    w->ModifyFields(second);
    texts("City Carriers", "7 days", "Satara");
    save(w);
    EXPECT_EQ(shown(), fresh());
    // The second bill gave up "roadways", so the third bill is now the first holder and its
    // spelling, "Roadways", takes over. No other bill had "pune", so that text goes. "7 Days" had
    // this one holder, so its new spelling is shown.
    EXPECT_EQ(shown().value(0), (QStringList{"", "City Carriers", "Roadways", "Éclair"}));
    EXPECT_FALSE(shown().value(2).contains(QStringLiteral("pune")));
    EXPECT_TRUE(shown().value(1).contains(QStringLiteral("7 days")));

    // Deletions: the empty texts go with the last bill holding them.
    for (double id : {first, third}) {
        w->ModifyFields(id);
        boxes.answer(vb::vbYes).answer(QStringLiteral("Voucher Deleted."), vb::vbOK);
        w->cmdDelete->click();
        EXPECT_EQ(shown(), fresh()) << id;
    }
    EXPECT_EQ(shown().value(0), (QStringList{"City Carriers", "Éclair"}));
    // The texts typed stay in their boxes.
    saveNew("Rail", "", "Typed");
    EXPECT_EQ(shown(), fresh());
    EXPECT_EQ(w->cboStation->currentText(), QStringLiteral("Typed"));
    EXPECT_EQ(w->cboPaymentTerms->currentText(), QString());
}

// With the item rows gone, the party can only come from the bill's own row. The window must still
// open it for update, with the usual 17 empty lines and nothing above them.
TEST_F(SavedBills, ABillWithoutItemLinesReopensFromItsOwnParty)
{
    const double id = bill(day(2024, 5, 3), QStringLiteral("Creditor A"), {{1, 1, 10}});
    db().Execute(QStringLiteral("Delete From [Transaction] Where VoucherID = ?"), {id});
    OpenVoucherForModify(id);
    settle();
    frmPurchase* w = windows().back();
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Creditor A"));
    EXPECT_EQ(w->Grid->Rows(), 17);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
}

// A second bill is kept beside the deleted one, so the test sees both that all four tables lose
// the rows of the one and that the postings of the other remain.
TEST_F(SavedBills, DeleteAsksAndRemovesEveryRowOfTheBill)
{
    const double keep = bill(day(2024, 5, 1), QStringLiteral("Creditor A"), {{1, 1, 10}});
    const double id = bill(day(2024, 5, 3), QStringLiteral("Ram Traders"), {{2, 1, 10}}, {{1, "3"}});
    OpenVoucherForModify(id);
    settle();
    frmPurchase* w = windows().back();
    boxes.answer(QStringLiteral("Date: 03-05-2024\rType: Purchase\rAre you sure you want to Delete this Voucher?"), vb::vbNo);
    w->cmdDelete->click();
    EXPECT_EQ(count(QStringLiteral("Voucher")), 2);
    session().BooksNeedRefresh = false;
    boxes.answer(vb::vbYes).answer(QStringLiteral("Voucher Deleted."), vb::vbOK);
    w->cmdDelete->click();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Deleted"));
    for (const char* t : {"Voucher", "[Transaction]", "BillSundryTransaction", "Tran"})
        EXPECT_EQ(value(QStringLiteral("Select Count(*) From ") + QLatin1String(t) + QStringLiteral(" Where VoucherID = ?"), {id}).toInt(), 0) << t;
    // The bill that stays has no charges, so it has two postings: the party's credit and the
    // purchases debit.
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Tran Where VoucherID = ?"), {keep}).toInt(), 2);
    EXPECT_TRUE(session().BooksNeedRefresh);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    // Navigation was off while the bill opened from the list was on screen. Deleting it brings the
    // window back to idle, and the buttons work again.
    EXPECT_TRUE(w->cmdFirst->isEnabled());
}

// The loaded bill's Delete checks what was read against another desk's
// change: No reloads it and deletes nothing, Yes deletes it.
TEST_F(SavedBills, ADeleteOverAnotherDesksChangeAsksFirst)
{
    const double id = bill(day(2024, 5, 3), QStringLiteral("Ram Traders"), {{2, 1, 10}}, {{1, "3"}});
    OpenVoucherForModify(id);
    settle();
    frmPurchase* w = windows().back();
    // Writes through a second connection, so the window knows nothing of the change and still
    // holds the bill as it first read it. The doubled quote is SQL's way of writing one quote
    // inside a text.
    otherInstance()->Execute(QStringLiteral("Update Voucher Set LongNarration = 'A''s note' Where VoucherID = ?"), {id});
    // Two questions follow each other within one click: first the usual one before deleting, then
    // the one about the other desk's change. The Yes to the first must not carry over to the
    // second.
    boxes.answer(vb::vbYes).answer(changedAtAnotherDeskAtDelete(QStringLiteral("bill")), vb::vbNo);
    w->cmdDelete->click();
    settle();
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From [Transaction] Where VoucherID = ?"), {id}).toInt(), 1);
    EXPECT_EQ(w->cboLongNarration->currentText(), QStringLiteral("A's note"));
    // The bill has to be changed again, because the No above loaded it anew and that first change
    // now belongs to what the window has read. Without a second change the deletion would have
    // nothing to ask about.
    otherInstance()->Execute(QStringLiteral("Update Voucher Set LongNarration = 'A''s second note' Where VoucherID = ?"), {id});
    boxes.answer(vb::vbYes)
        .answer(changedAtAnotherDeskAtDelete(QStringLiteral("bill")), vb::vbYes)
        .answer(QStringLiteral("Voucher Deleted."), vb::vbOK);
    w->cmdDelete->click();
    settle();
    for (const char* t : {"Voucher", "[Transaction]", "BillSundryTransaction", "Tran"})
        EXPECT_EQ(value(QStringLiteral("Select Count(*) From ") + QLatin1String(t) + QStringLiteral(" Where VoucherID = ?"), {id}).toInt(), 0) << t;
}

// Two things can happen to a bill while it is open here. If it was changed, No gives up this
// window's text and loads the other desk's. If it was deleted, there is nothing to choose, and the
// save must not bring the bill back.
TEST_F(SavedBills, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndLosesNothing)
{
    const double id = bill(day(2024, 5, 3), QStringLiteral("Ram Traders"), {{2, 1, 10}}, {{1, "3"}});
    OpenVoucherForModify(id);
    settle();
    frmPurchase* w = windows().back();
    // Changed at another desk, reloaded: its narration stays and shows.
    otherInstance()->Execute(QStringLiteral("Update Voucher Set LongNarration = 'A''s note' Where VoucherID = ?"), {id});
    const QStringList changed = everything();
    w->cboLongNarration->setEditText(QStringLiteral("B's note"));
    boxes.answer(changedAtAnotherDesk(QStringLiteral("bill")), vb::vbNo);
    w->cmdNew->click();
    settle();
    EXPECT_EQ(everything(), changed);
    EXPECT_EQ(w->cboLongNarration->currentText(), QStringLiteral("A's note"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // Deleted at another desk: told, and not written back.
    DeletePurchaseBill(*otherInstance(), id);
    const QStringList deleted = everything();
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("bill")), vb::vbOK);
    w->cmdNew->click();
    settle();
    EXPECT_EQ(everything(), deleted);
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From [Transaction] Where VoucherID = ?"), {id}).toInt(), 0);
}

// The identifiers rise from a to c but the dates run c, a, b. The identifier on screen picks the
// candidates, those above or those below it, and the date then orders them. The two orders differ
// on purpose, so that paging by only one of them would land on a wrong bill.
TEST_F(SavedBills, NavigationPagesThroughBillsAByIdentifierOrderedByDate)
{
    const double a = bill(day(2024, 4, 5), QStringLiteral("Creditor A"), {{1, 1, 1}});
    const double b = bill(day(2024, 4, 10), QStringLiteral("Creditor A"), {{1, 1, 2}});
    const double c = bill(day(2024, 4, 1), QStringLiteral("Creditor A"), {{1, 1, 3}});
    frmPurchase* w = openNew();
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    w->cmdClose->click();   // idle: no bill on screen
    auto shown = [&] { return vb::Val(w->txtVoucherID->text()); };
    // With no bill on screen, First takes the earliest date of all the bills, which is c on 1
    // April.
    w->cmdFirst->click();
    EXPECT_EQ(shown(), c);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    boxes.answer(QStringLiteral("No More Records"), vb::vbOK);
    // Next looks among identifiers above the one on screen. c has the highest, so there are no
    // more records, although a and b are later by date.
    w->cmdNext->click();
    EXPECT_EQ(boxes.last().title, QStringLiteral("That's All"));
    EXPECT_EQ(shown(), c);
    // Previous takes the last by date among identifiers below c. Those are a on 5 April and b on
    // 10 April, so b comes up.
    w->cmdPrev->click();
    EXPECT_EQ(shown(), b);
    w->cmdNext->click();
    EXPECT_EQ(shown(), c);
    w->cmdFirst->click();   // below c: a, b by date
    EXPECT_EQ(shown(), a);
    // Page keys, candidates by date: Page Up the next above, Shift+Page Down
    // the first below, Shift+Page Up the last above, Page Down the last below.
    focus(w->txtVchNo);
    pressKey(Qt::Key_PageUp);
    EXPECT_EQ(shown(), c);   // above a: c (1 April), b (10 April)
    pressKey(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(shown(), a);   // below c: a (5 April), b (10 April)
    pressKey(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(shown(), b);
    pressKey(Qt::Key_PageDown);
    EXPECT_EQ(shown(), a);   // below b: a alone
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    w->cmdClose->click();
    // Without a bill on screen, Last takes the latest date of all, b on 10 April, and not the
    // highest identifier, which is c.
    w->cmdLast->click();
    EXPECT_EQ(shown(), b);
}

// The later bill in June makes the April one a back-dated bill. The row for "Back Date" refuses
// Modify and grants Delete, yet both buttons are hidden on the earlier bill.
TEST_F(SavedBills, RightsAndTheBackDateRuleHideTheButtonsAndTheSaveChecksThemAgain)
{
    const double early = bill(day(2024, 4, 2), QStringLiteral("Creditor A"), {{1, 1, 10}});
    bill(day(2024, 6, 1), QStringLiteral("Creditor A"), {{1, 1, 20}});
    db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], [Modify], [Delete], [View], [Print])"
                                " Values ('CLERK', 'Back Date', 'Y', 'N', 'Y', 'Y', 'Y')"));
    session().CurrentUserPosition = QStringLiteral("CLERK");
    OpenVoucherForModify(early);
    settle();
    frmPurchase* w = windows().back();
    EXPECT_FALSE(w->cmdNew->isVisibleTo(w));
    EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
    const QStringList stored = everything();
    // Hiding a button does not stop a click made from code, so this reaches the handlers
    // themselves. The tables must stay as they are even then.
    w->cmdNew->click();      // hidden, yet clicked: the save checks the date itself
    w->cmdDelete->click();
    EXPECT_EQ(everything(), stored);
    w->Unload();
    settle();
    // A new bill: an earlier date hides the save button on leaving the date.
    w = openNew();
    // The new bill proposes the latest voucher date, 1 June, which is not back-dated, so the save
    // button is there at first.
    EXPECT_TRUE(w->cmdNew->isVisibleTo(w));
    focus(w->dtpDate);
    w->dtpDate->setValue(day(2024, 5, 1));
    // The rule is applied when the date loses the focus. The focus is therefore put on the date
    // first and moved to the next box after the change.
    focus(w->txtVchNo);
    EXPECT_FALSE(w->cmdNew->isVisibleTo(w));
    EXPECT_EQ(w->lblDay->text(), QStringLiteral("Wed"));

    // "Purchase" View refused: the opener shows nothing.
    db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], [Modify], [Delete], [View], [Print])"
                                " Values ('CLERK', 'Purchase', 'N', 'N', 'N', 'N', 'N')"));
    // The number of windows is taken before the call, as the new bill's window is still open. With
    // View refused the opener must add none.
    const int open = windows().size();
    OpenVoucherForModify(early);
    settle();
    EXPECT_EQ(windows().size(), open);
}

// Makes the database itself fail while a charge is being posted and expects the whole save to be
// undone, both for a new bill and for an update. The window must stay in entry with its lines, so
// that the user can try again.
TEST_F(SavedBills, ASaveFailingHalfWayChangesNoBookAndKeepsTheBillOnScreen)
{
    // This bill has to be saved before the trigger exists, since its own charge would otherwise
    // fail in the same way.
    const double id = bill(day(2024, 5, 3), QStringLiteral("Creditor A"), {{1, 2, 40}}, {{1, "5"}});
    sqlite3* h = nullptr;
    // The trigger is made through a connection of its own and stored in the database file, so the
    // program's connection meets it on its next write. The file is an SQLite database in spite of
    // its ending.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h), SQLITE_OK);
    sqlite3_exec(h, "Create Trigger fail_charge Before Insert On Tran When NEW.AccountID = 110"
                    " Begin Select Raise(Abort, 'disk went away'); End;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    const QStringList before = everything();
    // Lists every column of the item rows. An update replaces its lines, so rows that were removed
    // and not brought back after the failure would show up here.
    const QStringList lines = rows(QStringLiteral("Select * From [Transaction] Order By VoucherID, ON1"));
    for (bool update : {false, true}) {
        SCOPED_TRACE(update ? "update" : "new");
        frmPurchase* w = nullptr;
        if (update) {
            OpenVoucherForModify(id);
            settle();
            w = windows().back();
        } else {
            w = openNew();
            // The party, one line and one charge are the least that gets this save as far as
            // posting the charge, where the trigger stops it.
            forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Creditor A")));
            w->Grid->setCellText(0, frmPurchase::icID, QStringLiteral("1"));
            w->Grid->setCellText(0, frmPurchase::icName, QStringLiteral("Rice"));
            w->Grid->setCellText(0, frmPurchase::icAmount, QStringLiteral("9"));
            w->Grid2->setCellText(0, frmPurchase::ccName, QStringLiteral("Cartage"));
            w->Grid2->setCellText(0, frmPurchase::ccSign, QStringLiteral("+"));
            w->Grid2->setCellText(0, frmPurchase::ccID, QStringLiteral("1"));
            w->Grid2->setCellText(0, frmPurchase::ccAmount, QStringLiteral("1"));
        }
        const QString caption = w->cmdNew->Caption();
        boxes.answer(vb::vbOK);
        w->cmdNew->click();
        settle();
        EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : "))) << boxes.last().text.toStdString();
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(rows(QStringLiteral("Select * From [Transaction] Order By VoucherID, ON1")), lines);
        // The caption tells a new bill from an update. It must not change after the failure, so
        // that the next click tries the same kind of save again.
        EXPECT_EQ(w->cmdNew->Caption(), caption);
        EXPECT_TRUE(w->fraParty->isEnabled());
        EXPECT_EQ(w->Grid->CellText(0, frmPurchase::icName), QStringLiteral("Rice"));
    }
}

// The number is proposed on opening but can be taken by another window before the save. Automatic
// numbering moves on to the next number and says so; a number typed by hand is refused, because it
// is the user's own choice.
TEST_F(SavedBills, AnotherBillTakingTheNumberMeanwhileMovesAnAutomaticNumberAndRefusesAManualOne)
{
    frmPurchase* w = openNew();
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));
    // Saves a whole bill from a second window while the first is still open and showing the same
    // number 1.
    bill(day(2024, 5, 3), QStringLiteral("Creditor A"), {{1, 1, 10}});   // takes 1
    forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Ram Traders")));
    w->Grid->setCellText(0, frmPurchase::icID, QStringLiteral("1"));
    w->Grid->setCellText(0, frmPurchase::icName, QStringLiteral("Rice"));
    w->Grid->setCellText(0, frmPurchase::icAmount, QStringLiteral("9"));
    save(w, QStringLiteral("\rSaved as No. 2 in place of No. 1"));
    EXPECT_EQ(rows(QStringLiteral("Select VchNo From Voucher Order By VoucherID")), (QStringList{"1", "2"}));

    mode(QStringLiteral("Purchase"), QStringLiteral("Manual"));
    w->cmdNew->click();
    // Under manual numbering no number is proposed, so the box starts empty and the test types 2,
    // which the bill just saved already holds.
    EXPECT_EQ(w->txtVchNo->text(), QString());
    w->txtVchNo->setText(QStringLiteral("2"));
    forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Ram Traders")));
    w->Grid->setCellText(0, frmPurchase::icID, QStringLiteral("1"));
    w->Grid->setCellText(0, frmPurchase::icName, QStringLiteral("Rice"));
    w->Grid->setCellText(0, frmPurchase::icAmount, QStringLiteral("9"));
    boxes.answer(QStringLiteral("Bill No. Already exists"), vb::vbOK);
    w->cmdNew->click();
    EXPECT_EQ(count(QStringLiteral("Voucher")), 2);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));

    // "Not Required": the box is grey and out of the tab order; a Null largest proposes 1.
    mode(QStringLiteral("Purchase"), QStringLiteral("Automatic"));
    // Makes the largest number Null while there are still vouchers, a different case from an empty
    // table. Counting on from Null must still give 1.
    db().Execute(QStringLiteral("Update Voucher Set VchNo = Null"));
    frmPurchase* n = openNew();
    EXPECT_EQ(n->txtVchNo->text(), QStringLiteral("1"));
    mode(QStringLiteral("Purchase"), QStringLiteral("Not Required"));
    n = openNew();
    EXPECT_EQ(n->txtVchNo->text(), QString());
    EXPECT_FALSE(forms::TabStop(n->txtVchNo));
}

// Checks the stored bills from the reading side: the charges, stock, valuation and balance
// routines must agree with the amounts the save wrote, above all where three decimals had to be
// rounded.
TEST_F(SavedBills, BillsWithMinusAndThreeDecimalChargesAgreeWithTheStockAndAccountQueries)
{
    const double b1 = bill(day(2024, 5, 3), QStringLiteral("Creditor A"), {{1, 10, 40}, {2, 2, 120}}, {{1, "61.725"}, {2, "3.335"}});
    const double b2 = bill(day(2024, 6, 3), QStringLiteral("Creditor A"), {{1, 5, 46}}, {{2, "0.125"}});
    for (double id : {b1, b2}) {
        EXPECT_EQ(imbalance(id), 0);
        // The charges are added up again from their rows and compared with the sum stored on the
        // bill, so rounding them differently in the two places would show.
        EXPECT_DOUBLE_EQ(vb::CDbl(GetBillSundryNet(id)),
                         vb::CDbl(value(QStringLiteral("Select BillSundryAmount From Voucher Where VoucherID = ?"), {id})));
    }
    EXPECT_DOUBLE_EQ(vb::CDbl(value(QStringLiteral("Select BillSundryAmount From Voucher Where VoucherID = ?"), {b1})), 58.38);   // 61.72 - 3.34 (half-even)
    // The quantities of both bills add up: 10 + 5 of the first item.
    EXPECT_DOUBLE_EQ(vb::CDbl(GetItemStock(1)), 15);
    EXPECT_DOUBLE_EQ(vb::CDbl(GetItemStock(2)), 2);
    // The mean is taken over the rates and not weighted by quantity. Weighted, the price would be
    // (10 x 40 + 5 x 46) / 15 = 42.
    EXPECT_DOUBLE_EQ(vb::CDbl(GetItemValuationPrice(1)), 43);   // the mean of 40 and 46
    // 15 x 43 + 2 x 120 = 885, so the mean price from above is applied to the whole stock of the
    // first item.
    EXPECT_DOUBLE_EQ(vb::CDbl(GetClosingStockValue(day(2025, 3, 31))), std::round(15 * 43.0 + 2 * 120.0));
    double sum = 0;
    auto accounts = db().OpenRecordset(QStringLiteral("Select AccountID From Account"));
    // Adds the balances of all the accounts. Balanced bills add nothing to this sum, so it must
    // equal the difference already in the opening balances. Both sides are compared as whole
    // paise, since sums of doubles can differ in their last digits.
    for (; !accounts->Eof(); accounts->MoveNext())
        sum += vb::CDbl(vb::Nz(GetBalanceAsOn(vb::CDbl(accounts->Fields(0).Value()), day(2025, 3, 31)), 0));
    EXPECT_EQ(std::llround(sum * 100), std::llround(vb::CDbl(vb::Nz(GetOpeningDifference(), 0)) * 100));
}

TEST_F(SavedBills, GeneratedBillsBalanceToThePaisa)
{
    // A fixed seed gives the same twelve bills in each run, so a failure can be repeated.
    QRandomGenerator rng(40);
    QList<double> ids;
    for (int n = 0; n < 12; ++n) {
        frmPurchase* w = openNew();
        // The offsets run from 0 to 299 days, so the latest possible date is 25 January 2025. Each
        // bill falls inside the year and before the day for which the balances are taken at the
        // end.
        w->dtpDate->setValue(day(2024, 4, 1).addDays(rng.bounded(300)));
        forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(n % 2 ? QStringLiteral("Creditor A") : QStringLiteral("Ram Traders")));
        for (int r = 0; r < 3; ++r) {
            const int item = 1 + rng.bounded(3);
            // Rates run from 0 to 99.999 in steps of a thousandth, so a line amount often has
            // three decimals and the item total has to be rounded.
            const double qty = 1 + rng.bounded(20), rate = rng.bounded(100000) / 1000.0;
            w->Grid->setCellText(r, frmPurchase::icID, QString::number(item));
            w->Grid->setCellText(r, frmPurchase::icName, w->cboItemName->itemText(w->cboItemName->findData(double(item))));
            w->Grid->setCellText(r, frmPurchase::icQty, vb::CStr(qty));
            w->Grid->setCellText(r, frmPurchase::icRate, vb::CStr(rate));
            w->Grid->setCellText(r, frmPurchase::icAmount, vb::CStr(qty * rate));
        }
        // Charges worked out by the window from a "%" head and typed with three decimals.
        w->CalculateBillTotals();
        for (int r = 0; r < 2; ++r) {
            w->Grid2->setFocus();
            w->Grid2->ForceCellEdit(r, frmPurchase::ccName);
            settle();
            forms::setListIndex(w->cboBillSundryName, w->cboBillSundryName->findText(r ? QStringLiteral("Discount") : QStringLiteral("Tax")));
            pressKey(w->cboBillSundryName, Qt::Key_Return);
            settle();
            // Tax stops on the base, where Enter works out its amount. Discount goes straight to
            // the amount cell, so a figure is typed there instead.
            if (r == 0)
                pressKey(w->Grid2, Qt::Key_Return);
            else
                typeText(QString::number(rng.bounded(100000) / 1000.0, 'f', 3) + QStringLiteral("\r"));
            settle();
        }
        save(w);
        ids << lastVoucher();
        w->Unload();
        settle();
    }
    double sum = 0;
    for (double id : ids)
        EXPECT_EQ(imbalance(id), 0) << id;
    auto accounts = db().OpenRecordset(QStringLiteral("Select AccountID From Account"));
    for (; !accounts->Eof(); accounts->MoveNext())
        sum += vb::CDbl(vb::Nz(GetBalanceAsOn(vb::CDbl(accounts->Fields(0).Value()), day(2025, 3, 31)), 0));
    EXPECT_EQ(std::llround(sum * 100), std::llround(vb::CDbl(vb::Nz(GetOpeningDifference(), 0)) * 100));
}

// ---- the masters F3 opens ----

TEST_F(Purchase, F3OnThePartyListAddsACreditorWhichTheWindowTakesOnce)
{
    frmPurchase* w = openNew();
    // The window has to be the active one, since the keys go to the focused box and taking over an
    // account depends on returning to the window.
    showActive(w);
    focus(w->cboAccountName);
    pressKey(w->cboAccountName, Qt::Key_F3);
    settle();
    const auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    ASSERT_EQ(masters.size(), 1);
    auto* m = static_cast<frmAccounts*>(masters.front());
    EXPECT_EQ(GetComboId(m->cboAccountsGroupName), 17);
    // The mark that the master was opened from a caller is already back at 0 while the master is
    // still open, so a later opening by another road does not find it set.
    EXPECT_EQ(masterHandOff().MasterOpenedFromCaller, 0);
    // The master saves and hands the account back; the window takes it.
    HandBackToCaller(MasterKind::Account, m, 103);   // as its save does
    m->Unload();
    // Coming back to the window is the moment at which it looks for an account handed back and
    // selects it in the list.
    showActive(w);
    settle();
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Creditor A"));
    // Once: a later return to the window keeps the user's choice.
    forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Bank")));
    // Opens another window just to leave this one and return to it. If the account handed back
    // were still waiting, this second return would put Creditor A over the user's choice of Bank.
    forms::openForm(QStringLiteral("frmBillSundry"));
    settle();
    showActive(w);
    settle();
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Bank"));
}

TEST_F(Purchase, F3OnTheHeadListOpensTheHeadsWhoseNextNewHeadComesBackAndClosesThem)
{
    frmPurchase* w = openNew();
    showActive(w);
    // The charge heads window can be closed or already open when F3 is pressed. Opened by F3 it is
    // at once ready for a new head; already open it stays as it was, and the user has to click New
    // first. In both cases the next head saved comes back to the bill.
    for (bool openAlready : {false, true}) {
        SCOPED_TRACE(openAlready ? "open already" : "not open");
        if (openAlready) {
            forms::openForm(QStringLiteral("frmBillSundry"));
            settle();
            showActive(w);
        }
        w->Grid2->setFocus();
        w->Grid2->ForceCellEdit(0, frmPurchase::ccName);
        settle();
        pressKey(w->cboBillSundryName, Qt::Key_F3);
        settle();
        const auto heads = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmBillSundry"));
        // F3 must use the window that is already open and not add a second one.
        ASSERT_EQ(heads.size(), 1);
        auto* h = static_cast<frmBillSundry*>(heads.front());
        if (openAlready)
            h->cmdNew->click();
        EXPECT_EQ(h->cmdNew->Caption(), QStringLiteral("&Save"));
        const QString name = openAlready ? QStringLiteral("Packing") : QStringLiteral("Hamali");
        h->txtBillSundryName->setText(name);
        forms::setListIndex(h->cboAccountName, h->cboAccountName->findText(QStringLiteral("Freight Inward")));
        h->cmdNew->click();   // no message: handed back, closed
        settle();
        EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmBillSundry")).isEmpty());
        showActive(w);
        settle();
        EXPECT_EQ(w->cboBillSundryName->currentText(), name);
        // The identifier handed back is cleared once it has been taken, so that a later return to
        // the window does not select the same head again.
        EXPECT_EQ(masterHandOff().ReturnedBillSundryId, 0);
    }
}

TEST_F(Purchase, F3OnTheItemListOpensNothingAndLeavesTheSharedFlags)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    toLines(w);
    // Counts the open forms of all kinds, because the key must not open any master here, whichever
    // form that might be.
    const int open = forms::loadedForms().size();
    pressKey(w->cboItemName, Qt::Key_F3);
    settle();
    EXPECT_EQ(forms::loadedForms().size(), open);
    EXPECT_EQ(masterHandOff().MasterOpenedFromCaller, 0);
}

// During a bill the first Close only cancels the entry, after asking. The window goes back to
// idle, and a second Close then closes it without a question.
TEST_F(Purchase, CloseAsksDuringABillAndClosesWhenIdle)
{
    frmPurchase* w = openNew();
    party(w, QStringLiteral("Creditor A"));
    w->txtVehicleNo->setText(QStringLiteral("MH 1"));
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbNo);
    w->cmdClose->click();
    EXPECT_EQ(w->txtVehicleNo->text(), QStringLiteral("MH 1"));
    boxes.answer(vb::vbYes);
    w->cmdClose->click();
    EXPECT_EQ(w->txtVehicleNo->text(), QString());
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Creditor A"));   // lists keep their choice
    w->cmdClose->click();
    settle();
    EXPECT_TRUE(windows().isEmpty());
}

// ---- the roads ----

using PurchaseRoad = OnMainWindow<PurchaseTest>;

// Each menu item has a matching command from the shell, and both must end in the same window.
// Bills may be open side by side, so each call adds one, while the charge heads window is opened
// once and then used again.
TEST_F(PurchaseRoad, TheMenuItemsAndTheShellCommandsOpenTheWindows)
{
    for (const char* item : {"mnuStockPurchase", "mnuChargeHeads", "mnuItemSets"})
        EXPECT_TRUE(main->menuUsable(QLatin1String(item))) << item;
    choose(QStringLiteral("mnuStockPurchase"));
    choose(QStringLiteral("mnuStockPurchase"));
    EXPECT_EQ(open("frmPurchase").size(), 2);
    EXPECT_EQ(static_cast<frmPurchase*>(open("frmPurchase")[0])->cmdNew->Caption(), QStringLiteral("&Save"));
    main->otherCommand(QStringLiteral("StockPurchase"), 0);
    settle();
    EXPECT_EQ(open("frmPurchase").size(), 3);
    choose(QStringLiteral("mnuChargeHeads"));
    // The second road finds the window from the menu still open, so the count stays at one. It
    // also opens idle, on "New", because no bill asked for a new head.
    main->otherCommand(QStringLiteral("ChargeHeads"), 0);
    settle();
    ASSERT_EQ(open("frmBillSundry").size(), 1);
    EXPECT_EQ(open("frmBillSundry")[0]->lblHeader->text(), QStringLiteral(" OTHER CHARGES HEAD"));
    EXPECT_EQ(static_cast<frmBillSundry*>(open("frmBillSundry")[0])->cmdNew->Caption(), QStringLiteral("&New"));
    choose(QStringLiteral("mnuItemSets"));
    ASSERT_EQ(open("frmDefaultBillSundry").size(), 1);
    EXPECT_EQ(open("frmDefaultBillSundry")[0]->lblHeader->text(), QStringLiteral("SET ENTRY"));
}

// All three menu items go by the "Purchase" rights together. They are hidden when every right is
// refused, and a single right, here Add, is enough to bring all three back.
TEST_F(PurchaseRoad, TheItemsAreHiddenWhenEveryPurchaseRightIsRefused)
{
    db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], [Modify], [Delete], [View], [Print])"
                                " Values ('CLERK', 'Purchase', 'N', 'N', 'N', 'N', 'N')"));
    session().CurrentUserPosition = QStringLiteral("CLERK");
    openMenus();
    for (const char* item : {"mnuStockPurchase", "mnuChargeHeads", "mnuItemSets"})
        EXPECT_FALSE(main->menuVisible(QLatin1String(item))) << item;
    db().Execute(QStringLiteral("Update UserProfile Set [Add] = 'Y' Where Position = 'CLERK'"));
    // The menus are opened again because the changed right is read at that point.
    openMenus();
    for (const char* item : {"mnuStockPurchase", "mnuChargeHeads", "mnuItemSets"})
        EXPECT_TRUE(main->menuVisible(QLatin1String(item))) << item;
}

} // namespace
} // namespace palvo::test
