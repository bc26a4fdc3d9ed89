// The day book cum cash book: its options panel, the two-sided day blocks
// with the cash opening and closing balance, the filters, the daily
// summaries, the entry texts of trade postings and the drill-down per half.

#include "BooksFixture.h"

#include "books/DayBookEntryTexts.h"
#include "books/frmDayBookDetailed.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"

#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>

#include <map>

namespace palvo::test::books {
namespace {

using palvo::books::EntrySource;
using palvo::books::EntryTexts;
using palvo::books::ItemLine;
using palvo::books::PostingFacts;
using palvo::books::Side;
using palvo::books::VoucherFacts;

// Each test starts with the cash day already written: on 1 May 2024 voucher 1 receives 200 for
// sales, voucher 2 pays 50 of expenses and voucher 3 is a journal of 300 between Party and Sales,
// on top of a cash opening of 500. A change to that day shifts the figures and row numbers
// expected below.
class CumCashBook : public BooksTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the cash day is written into what it sets up.
        BooksTest::SetUp();
        writeCashDay();
    }

    // Sets the two dates and the summary box but leaves OK to the caller, so a test can change
    // more options first, or check a refusal.
    frmDayBookDetailed* open(const QDateTime& from, const QDateTime& to, bool summary = false)
    {
        auto* w = openWindow<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed"));
        w->dtpFromDate->setValue(from);
        w->dtpToDate->setValue(to);
        // The box is ticked when the window opens, so it is set either way here. Left ticked, it
        // would add summary text to the day block and break the exact row lists.
        w->chkDailySummary->setValue(summary ? forms::vbChecked : forms::vbUnchecked);
        return w;
    }

    // The book of one day built by OK with the two filter boxes.
    frmDayBookDetailed* built(const QDateTime& on, bool cash, bool credit)
    {
        auto* w = open(on, on);
        // Both boxes must be set before OK, which builds the rows from them. Cash alone keeps the
        // vouchers that touch cash, credit alone the others; with neither ticked both kinds are
        // listed, but without the balances.
        w->chkCash->setValue(cash ? 1 : 0);
        w->chkCredit->setValue(credit ? 1 : 0);
        w->cmdOK->click();
        return w;
    }

    // Reads columns 1 to 9, so index n of a row is column n + 1 of the list: 0 to 3 are the left
    // half, 4 is the divider and 5 to 8 are the right half. The voucher ids used by the drill-down
    // are not in here.
    static QList<QStringList> book(frmDayBookDetailed* w) { return cells(w->lv1, {1, 2, 3, 4, 5, 6, 7, 8, 9}); }
};

TEST_F(CumCashBook, OpensFromItsMenuCommandOnTheOptionsPanel)
{
    openMain();
    choose(QStringLiteral("mnuDayBookDetailed"));
    // The second choice must find the window that is already open; a second instance would make
    // the count below 2.
    choose(QStringLiteral("mnuDayBookDetailed"));
    const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDayBookDetailed"));
    ASSERT_EQ(open.size(), 1);
    auto* w = dynamic_cast<frmDayBookDetailed*>(open.front());
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(w->txtHeading->text(), QStringLiteral("DAY BOOK CUM CASH BOOK FROM 01-05-2024 TO 01-05-2024"));
    for (forms::CheckBox* c : {w->chkCash, w->chkCredit, w->chkDailySummary, w->chkPrintItemDetails, w->chkPrintBillNo,
                               w->chkCompanyName})
        EXPECT_EQ(c->Value(), forms::vbChecked) << c->objectName().toStdString();
    EXPECT_EQ(w->chkOpenSource->Value(), forms::vbUnchecked);
    EXPECT_TRUE(w->fraDetails->isVisible());
    // Opening the window builds nothing; the rows come with OK.
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
}

// Credited accounts stand left and debited ones right, and the cash postings themselves get no
// row. Cash runs 500 + 200 = 700 on the left; less the 50 paid, 650 is the closing balance, which
// brings the right half up to 700 as well. The journal stays in the Amount column, 300 on each
// side, and does not touch the balance.
TEST_F(CumCashBook, TheWorkedExampleDay)
{
    auto* w = open(day(2024, 5, 1), day(2024, 5, 1));
    w->cmdOK->click();
    const QString rule = QStringLiteral("------------");
    // One day block is 13 rows here: four of heading, blank and opening around two posting rows,
    // then the totals, the closing balance between the rules, the grand totals, the double line
    // and a blank. Other tests index into this layout.
    const QList<QStringList> want = {
        {"Date:  01-05-2024", "", "", "", "|", "Date:  01-05-2024", "", "", ""},
        {"", "", "", "", "|", "", "", "", ""},
        {"Opening Balance", "", "500.00", "", "|", "", "", "", ""},
        {"Sales", "Rcpt", "200.00", "", "|", "Expenses", "Pmnt", "50.00", ""},
        {"Sales", "Jrnl", "", "300.00", "|", "Party", "Jrnl", "", "300.00"},
        {"", "", "", "", "|", "", "", "", ""},
        {"", "", rule, rule, "|", "", "", rule, rule},
        {"", "Total:", "700.00", "300.00", "|", "", "Total:", "50.00", "300.00"},
        {"", "", "", "", "|", "Closing Balance", "", "650.00", ""},
        {"", "", rule, rule, "|", "", "", rule, rule},
        {"", "Grand Total", "700.00", "300.00", "|", "", "Grand Total", "700.00", "300.00"},
        {"==================", "=========", "=========", "=========", "|", "==================", "=========", "=========", "========="},
        {"", "", "", "", "", "", "", "", ""},
    };
    EXPECT_EQ(book(w), want);
    EXPECT_EQ(w->lblDate->text(), QStringLiteral("From 01-05-2024 To 01-05-2024"));
    EXPECT_FALSE(w->fraDetails->isVisible());
    EXPECT_FALSE(w->ProgressBar1->isVisible());
    EXPECT_TRUE(w->cmdOK->isEnabled());

    // Close shows the options again and keeps the rows; a second Close closes.
    w->cmdClose->click();
    EXPECT_TRUE(w->fraDetails->isVisible());
    EXPECT_EQ(w->lv1->ListItemsCount(), 13);
    w->cmdClose->click();
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDayBookDetailed")).isEmpty());
}

TEST_F(CumCashBook, FiltersAndTheCashBox)
{
    // A payment on the following day. It must not show up in the book of 1 May, and it gives the
    // last part of this test a day on which nothing is left once cash vouchers are filtered out.
    write().voucher(4, day(2024, 5, 2), QStringLiteral("Payment"), {{106, "Expenses", "D", 900}, {1, "Cash", "C", 900}});
    // Vouchers 1 and 2 make the row Sales / Expenses, voucher 3 the row Sales / Party. The
    // balances appear only in the cash-only case of these three, since a cash balance says nothing
    // about a list without cash vouchers or one with no filter chosen.
    const struct {
        bool cash, credit;
        QList<QStringList> postings;   // the posting rows' particulars, left and right
        bool balances;
    } cases[] = {
        {true, false, {{"Sales", "Expenses"}}, true},
        {false, true, {{"Sales", "Party"}}, false},
        {false, false, {{"Sales", "Expenses"}, {"Sales", "Party"}}, false},
    };
    for (const auto& c : cases) {
        auto* w = built(day(2024, 5, 1), c.cash, c.credit);
        QList<QStringList> postings;
        bool balances = false;
        for (const QStringList& r : book(w)) {
            // Either balance may stand in either half, but in this data the opening is a debit on
            // the left and the closing is on the right, so one look at each half is enough.
            if (r[0].startsWith(QLatin1String("Opening")) || r[5].startsWith(QLatin1String("Closing")))
                balances = true;
            else if (!r[1].isEmpty() && !r[1].contains(QLatin1Char(':')) && !r[1].startsWith(QLatin1String("Grand")) &&
                     !r[1].startsWith(QLatin1Char('=')))
                postings << QStringList{r[0], r[5]};
        }
        EXPECT_EQ(postings, c.postings) << c.cash << c.credit;
        EXPECT_EQ(balances, c.balances);
        w->Unload();
    }
    // Credit only, on a day whose vouchers all touch cash: the block with zero totals.
    auto* w = built(day(2024, 5, 2), false, true);
    const QList<QStringList> rows = book(w);
    // The full block of 13 rows loses the opening, the closing and the two posting rows, which
    // leaves 9 and moves the totals from index 7 to index 4.
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[4], (QStringList{"", "Total:", "0.00", "0.00", "|", "", "Total:", "0.00", "0.00"}));
}

// A side lists its postings by voucher whatever order they were written in,
// and a voucher is a cash voucher by its cash posting on any day.
TEST_F(CumCashBook, PostingsByVoucherAndTheCashPostingOfAnotherDay)
{
    // Written as 9, 8, 7 so that the expected order 7, 8, 9 can only come from sorting by voucher,
    // not from the order of writing.
    VoucherWriter v = write();
    v.voucher(9, day(2024, 5, 2), QStringLiteral("Receipt"), {{1, "Cash", "D", 70}, {105, "Sales Two", "C", 70}});
    v.voucher(8, day(2024, 5, 2), QStringLiteral("Journal"), {{101, "Party", "D", 40}, {104, "Sales", "C", 40}});
    v.voucher(7, day(2024, 5, 2), QStringLiteral("Receipt"), {{1, "Cash", "D", 25}, {105, "Sales Two", "C", 25}});
    // Moves only the cash posting of voucher 7 to 30 April; its Sales Two posting stays on 2 May.
    // A test for cash that looked at postings of the same day alone would take the voucher for a
    // credit one and put its 25.00 in the Amount column.
    db().Execute(QStringLiteral("Update Tran Set Date = ? Where VoucherID = 7 And AccountID = 1"), {day(2024, 4, 30)});
    // The halves are filled independently: Party of voucher 8 stands in the first row on the
    // right, beside Sales Two of voucher 7, because it is the first debit of the day. The rows
    // pair positions, not vouchers.
    const struct {
        bool cash, credit;
        QList<QStringList> postings;   // left name, Cash, Amount; right name, Cash, Amount
    } cases[] = {
        {true, true, {{"Sales Two", "25.00", "", "Party", "", "40.00"}, {"Sales", "", "40.00", "", "", ""}, {"Sales Two", "70.00", "", "", "", ""}}},
        {true, false, {{"Sales Two", "25.00", "", "", "", ""}, {"Sales Two", "70.00", "", "", "", ""}}},
        {false, true, {{"Sales", "", "40.00", "Party", "", "40.00"}}},
    };
    for (const auto& c : cases) {
        auto* w = built(day(2024, 5, 2), c.cash, c.credit);
        QList<QStringList> postings;
        // Posting rows are picked by the voucher type of their left half, which serves here
        // because the left half is the longer one in each case.
        for (const QStringList& r : book(w))
            if (r[1] == QLatin1String("Rcpt") || r[1] == QLatin1String("Jrnl"))
                postings << QStringList{r[0], r[2], r[3], r[5], r[7], r[8]};
        EXPECT_EQ(postings, c.postings) << c.cash << c.credit;
        // The opening balance counts the cash posting of 30 April.
        if (c.cash) {
            // 500 opening + 200 - 50 from 1 May + 25 from the moved posting = 675. The 70 of
            // voucher 9 belongs to the day itself and is not in it.
            EXPECT_EQ(book(w)[2], (QStringList{"Opening Balance", "", "675.00", "", "|", "", "", "", ""}));
        }
        w->Unload();
    }
}

TEST_F(CumCashBook, ACreditOpeningStandsRightAndDaysWithoutPostingsGiveNoRows)
{
    // Turns the cash opening into a credit of 1000, so cash is overdrawn throughout: -1000 + 200 -
    // 50 = -850 after day 1, and the balances change halves.
    db().Execute(QStringLiteral("Update Account Set OpBal = 1000, DC = 'C' Where AccountID = 1"));
    write().voucher(5, day(2024, 5, 3), QStringLiteral("Receipt"), {{1, "Cash", "D", 10}, {104, "Sales", "C", 10}});
    auto* w = open(day(2024, 5, 1), day(2024, 5, 3));
    w->cmdOK->click();
    const QList<QStringList> rows = book(w);
    // Day 1: a credit opening on the right of its own row.
    EXPECT_EQ(rows[2], (QStringList{"", "", "", "", "|", "Opening Balance", "", "1000.00", ""}));
    // The opening takes a row of its own even though its left half is free; the first posting on
    // the left does not move up beside it.
    EXPECT_EQ(rows[3][0], QStringLiteral("Sales"));
    EXPECT_EQ(rows[3][5], QStringLiteral("Expenses"));
    // A credit closing on the left; the cash grand totals agree.
    EXPECT_EQ(rows[8], (QStringList{"Closing Balance", "", "850.00", "", "|", "", "", "", ""}));
    // Left 200 + 850 closing, right 50 + 1000 opening: both 1050. The closing balance goes to
    // whichever half is short, so the two totals meet.
    EXPECT_EQ(rows[10], (QStringList{"", "Grand Total", "1050.00", "300.00", "|", "", "Grand Total", "1050.00", "300.00"}));
    // Day 2 has nothing; day 3 opens where day 1 closed.
    EXPECT_EQ(rows[13][0], QStringLiteral("Date:  03-05-2024"));
    // Row 13 is the first after the 13 rows of day 1, so the opening of day 3 is at 13 + 2 and its
    // posting at 13 + 3.
    EXPECT_EQ(rows[15][5], QStringLiteral("Opening Balance"));
    EXPECT_EQ(rows[15][7], QStringLiteral("850.00"));
    EXPECT_EQ(rows[16][0], QStringLiteral("Sales"));
    EXPECT_EQ(rows[16][5], QString());
    // Day 3 has a single posting row and so 12 rows: 13 + 12 = 25. The double line at 23 still
    // carries the divider, the closing blank row at 24 does not.
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(w->lv1->text(23, 5), QStringLiteral("|"));
    EXPECT_EQ(w->lv1->text(24, 5), QString());
}

TEST_F(CumCashBook, FromLaterThanToIsRefused)
{
    auto* w = open(day(2024, 5, 2), day(2024, 5, 1));
    // The reply is set up before the click, since the message comes up while the click is being
    // handled.
    boxes.answer(QStringLiteral("From Date can not be greater than TO Date"), vb::vbOK);
    w->cmdOK->click();
    // A refusal leaves the window as it was: no rows, the options still showing and OK ready for
    // corrected dates.
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    EXPECT_TRUE(w->fraDetails->isVisible());
    EXPECT_TRUE(w->cmdOK->isEnabled());
    // Print does nothing with an empty list.
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), 0);
}

TEST_F(CumCashBook, DailySummariesOfGroups22And23)
{
    write().voucher(6, day(2024, 5, 1), QStringLiteral("Receipt"), {{1, "Cash", "D", 25.5}, {105, "Sales Two", "C", 25.5}});
    // Debits and credits the same account, so a summary that netted the two would lose the 40. The
    // sale summary counts credits, 25.50 + 40 = 65.50, and the purchase summary debits, 40.00.
    write().voucher(7, day(2024, 5, 1), QStringLiteral("Journal"), {{105, "Sales Two", "D", 40}, {105, "Sales Two", "C", 40}});
    const QString sale = GetDailySaleSummary(day(2024, 5, 1));
    // The order of the accounts is not fixed, so both are accepted. Sales is 200 + 300 = 500, cash
    // and journal together. Each entry ends in a carriage return, the last one too.
    EXPECT_TRUE(sale == QStringLiteral("Sales = 500.00\rSales Two = 65.50\r") || sale == QStringLiteral("Sales Two = 65.50\rSales = 500.00\r"))
        << sale.toStdString();
    EXPECT_EQ(GetDailyPurchaseSummary(day(2024, 5, 1)), QStringLiteral("Sales Two = 40.00\r"));
    // A day without postings gives an empty text, not a line with 0.00.
    EXPECT_EQ(GetDailySaleSummary(day(2024, 5, 9)), QString());
    auto* w = open(day(2024, 5, 1), day(2024, 5, 1), true);
    w->cmdOK->click();
    // With the summary on, the block ends in the double line with no blank row after it, so the
    // summary is the row before the last: sales in column 1 and purchases in column 6, the first
    // columns of the two halves.
    const int last = w->lv1->ListItemsCount() - 1;
    EXPECT_EQ(w->lv1->text(last - 1, 1), sale);
    EXPECT_EQ(w->lv1->text(last - 1, 6), QStringLiteral("Sales Two = 40.00\r"));
    EXPECT_EQ(w->lv1->text(last, 1), QStringLiteral("=================="));
}

TEST_F(CumCashBook, HeadingFollowsThePickersOnEnterInTheToBox)
{
    auto* w = open(day(2024, 5, 1), day(2024, 5, 1));
    showActive(w);
    w->txtDate->clear();
    // Only the day is typed; the box completes it to 05-05-2024. The first Enter makes the heading
    // from the picker, which still holds 1 May at that moment.
    typeText(w->txtDate, QStringLiteral("05\r"));
    settle();
    // The picker takes the typed date only as the box loses the focus.
    EXPECT_EQ(w->txtHeading->text(), QStringLiteral("DAY BOOK CUM CASH BOOK FROM 01-05-2024 TO 01-05-2024"));
    EXPECT_EQ(w->dtpToDate->Value(), day(2024, 5, 5));
    // By now the picker holds 5 May, so a second Enter in the same box brings the heading up to
    // date.
    typeText(w->txtDate, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(w->txtHeading->text(), QStringLiteral("DAY BOOK CUM CASH BOOK FROM 01-05-2024 TO 05-05-2024"));
}

TEST_F(CumCashBook, DrillDownOpensTheHalfClickedOrTheLeftOnAKey)
{
    auto* w = open(day(2024, 5, 1), day(2024, 5, 1));
    w->cmdOK->click();
    showActive(w);
    // Row 3 holds voucher 1 on the left and voucher 2 on the right.
    EXPECT_EQ(w->lv1->text(3, frmDayBookDetailed::kLeftVoucherColumn), QStringLiteral("1"));
    EXPECT_EQ(w->lv1->text(3, frmDayBookDetailed::kRightVoucherColumn), QStringLiteral("2"));
    w->lv1->setSelectedRow(3);
    // A key says nothing about a half, so Return opens the left voucher, 1.
    pressKey(w->lv1, Qt::Key_Return);
    // Column 8 lies in the right half, so the double click opens voucher 2. The click is aimed at
    // the centre of that cell, since the position decides the half.
    const QModelIndex right = w->lv1->lines()->index(3, 8);
    w->lv1->setCurrentIndex(right);
    doubleClick(w->lv1->viewport(), w->lv1->visualRect(right).center());
    // A row with only a right half (none here) and a total row open nothing.
    w->lv1->setSelectedRow(7);
    pressKey(w->lv1, Qt::Key_Space);
    // Exactly two entries in this order: the Space on the totals row, index 7, must have added
    // none.
    EXPECT_EQ(EntryStub::opened(), (QList<double>{1, 2}));
}

// The voucher facts and item lines of the entry-text cases.
class Facts : public EntrySource {
public:
    std::map<double, VoucherFacts> vouchers;
    std::map<double, std::vector<ItemLine>> lines;
    std::map<double, QVariant> surcharges;
    // Returns null for an id without facts, which is how the last case brings about the error. The
    // pointer leads into the map and holds as long as that entry is there.
    const VoucherFacts* voucher(double id) override
    {
        auto it = vouchers.find(id);
        return it == vouchers.end() ? nullptr : &it->second;
    }
    // An id not yet in the map gets an empty list, so a voucher without items needs no entry.
    std::vector<ItemLine> items(double id) override { return lines[id]; }
    // Tells no surcharge, Null, from a surcharge of 0, as voucher 4 has; neither may add text to
    // the adjustments.
    QVariant surcharge(double id) override { return surcharges.count(id) ? surcharges[id] : vb::Null(); }
};

TEST(EntryTexts, ParticularsItemsAndAdjustmentsBySidePassAndKind)
{
    Facts f;
    const QVariant null = vb::Null();
    // Voucher 1 is the one with a bill number and date. The others have none, so their texts fall
    // back on the voucher number, such as 44, where the rule shows a number at all.
    f.vouchers[1] = {QStringLiteral("B-17"), vb::MakeDate(2024, 5, 3), 9.0, QStringLiteral("Rice bought"), null, 5.0, 0.0};
    f.vouchers[2] = {QString(), null, 44.0, QStringLiteral("Cash sale"), QStringLiteral("Target"), 0.0, 0.0};
    f.vouchers[3] = {QString(), null, 51.0, QString(), null, 0.0, 0.0};
    f.vouchers[4] = {QString(), null, 7.0, QString(), null, null, 12.5};
    // Each item carries two pairs of rate and amount. The Sale and Purchase Return cases use the
    // first, 2 x 40 = 80, the Sale Return of voucher 4 the second, 3 x 5.5 = 16.5; the pairs
    // differ so that a mix-up shows.
    f.lines[2] = {{QStringLiteral("Rice"), 2.0, 40.0, 80.0, 41.0, 82.0}, {QStringLiteral("Oil"), 1.0, 120.5, 120.5, 121.0, 121.0}};
    f.lines[4] = {{QStringLiteral("Salt"), 3.0, 5.0, 15.0, 5.5, 16.5}};
    f.surcharges[1] = 2.0;
    f.surcharges[4] = 0.0;
    // The two cases of voucher 3 on the right differ only in the second pass, which is what adds
    // the number 51. With the sub type Target a discount of 5 and a surcharge of 2 are listed as
    // adjustments; without it the same voucher 1 lists none.
    const struct {
        Side side;
        double voucher;
        const char* kind;
        const char* subType;
        QVariant shortNarration;
        bool cash;   // pass 2 too
        EntryTexts want;
    } cases[] = {
        {Side::Left, 1, "Purchase", "", null, false, {"", "", " [Bill No.: B-17 Dt. 03/05/2024]\rRice bought", ""}},
        {Side::Left, 2, "Sale", "Target", null, true,
         {"Rice\rOil\r", "(2 x 40 = 80)\r(1 x 120.5 = 120.5)\r", " [Vch No.: 44]\rCash sale", ""}},
        {Side::Right, 3, "Purchase", "", null, true, {"", "", " [Vch No.: 51]", ""}},
        {Side::Right, 3, "Purchase", "", null, false, {"", "", "", ""}},
        {Side::Right, 2, "Sale", "Target", null, false,
         {"Rice\rOil\r", "(2 x 40 = 80)\r(1 x 120.5 = 120.5)\r", " [Vch No.: 44]\rCash sale", ""}},
        {Side::Left, 1, "Purchase", "Target", null, false, {"", "", " [Bill No.: B-17 Dt. 03/05/2024]\rRice bought", "(-) Discount = 5.00;  (+) Srch = 2.00"}},
        {Side::Left, 4, "Sale Return", "Commodity", null, false, {"Salt\r", "(3 x 5.5 = 16.5)\r", "", ""}},
        {Side::Left, 4, "Purchase Return", "Target", null, true, {"Salt\r", "(3 x 5 = 15)\r", "", "(+) VAT = 12.50;  "}},
        {Side::Left, 3, "I Form", "", QStringLiteral("Form"), false, {"", "", " [I Form No.: 51]", ""}},
        {Side::Left, 3, "Payment", "", QStringLiteral("Bulb"), true, {"", "", "Bulb", ""}},
        {Side::Right, 2, "Sale Return", "", null, true, {"", "", "Cash sale", ""}},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Fresh texts for each case, because the builder adds to what it is given.
        EntryTexts t;
        PostingFacts p{c.voucher, QString::fromLatin1(c.kind), QString::fromLatin1(c.subType), c.shortNarration};
        BuildDayBookEntryTexts(c.side, p, 1, f, t);
        // The second pass works on the same texts as the first, so what is compared is the result
        // of both together. Items must not be listed twice by it, as the Sale case of voucher 2
        // shows.
        if (c.cash)
            BuildDayBookEntryTexts(c.side, p, 2, f, t);
        EXPECT_EQ(t.itemNames, c.want.itemNames) << i;
        EXPECT_EQ(t.itemCalculations, c.want.itemCalculations) << i;
        EXPECT_EQ(t.particulars, c.want.particulars) << i;
        EXPECT_EQ(t.adjustments, c.want.adjustments) << i;
        ++i;
    }
    // A rule reading a voucher that has no row ends the build.
    EntryTexts t;
    PostingFacts missing{99, QStringLiteral("Payment"), QString(), vb::Null()};
    EXPECT_THROW(BuildDayBookEntryTexts(Side::Left, missing, 1, f, t), vb::Error);
}

} // namespace
} // namespace palvo::test::books
