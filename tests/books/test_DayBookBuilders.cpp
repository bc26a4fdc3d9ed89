// The day book cum cash book's further builders: the filtered and the plain
// day pages (cash balances always shown) beside the OK build, and the cash
// account's own book in LV2.

#include "BooksFixture.h"

#include "accounts/modQuickEntry.h"
#include "books/frmDayBookDetailed.h"
#include "common/modNarration.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"

#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>

#include <cmath>
#include <tuple>

namespace palvo::test::books {
namespace {

class DayPages : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        writeCashDay();
    }

    frmDayBookDetailed* open(const QDateTime& from, const QDateTime& to)
    {
        auto* w = openWindow<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed"));
        setBookPeriod(w, from, to);
        w->chkDailySummary->setValue(forms::vbUnchecked);
        return w;
    }
    static void boxesTo(frmDayBookDetailed* w, int cash, int credit)
    {
        w->chkCash->setValue(cash);
        w->chkCredit->setValue(credit);
    }

    static QList<QStringList> book(forms::ModelListView* lv) { return cells(lv, {1, 2, 3, 4, 5, 6, 7, 8, 9}); }

    // Cash receipts of `amounts` against Sales, and cash payments to Expenses, on one day.
    void receiptsAndPayments(double firstId, const QDateTime& date, int receipts, int payments)
    {
        VoucherWriter w = write();
        double id = firstId;
        for (int i = 0; i < receipts; ++i, ++id)
            w.voucher(id, date, QStringLiteral("Receipt"), {{1, "Cash", "D", 10.0 + i}, {104, "Sales", "C", 10.0 + i}});
        for (int i = 0; i < payments; ++i, ++id)
            w.voucher(id, date, QStringLiteral("Payment"), {{106, "Expenses", "D", 20.0 + i}, {1, "Cash", "C", 20.0 + i}});
    }
};

const QString kRule = QStringLiteral("------------");

TEST_F(DayPages, ReachedByTheMenuEachBuilderFillsItsOwnList)
{
    openMain();
    choose(QStringLiteral("mnuDayBookDetailed"));
    auto* w = dynamic_cast<frmDayBookDetailed*>(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDayBookDetailed")).front());
    ASSERT_TRUE(w);
    setBookPeriod(w, day(2024, 5, 1), day(2024, 5, 1));
    w->chkDailySummary->setValue(forms::vbUnchecked);
    EXPECT_FALSE(w->LV2->isVisibleTo(w));
    EXPECT_EQ(w->LV2->columnHeaderCount(), frmDayBookDetailed::kColumns);
    EXPECT_NEAR(w->LV2->columnWidthTwips(1), 4000, 15);
    EXPECT_NEAR(w->LV2->columnWidthTwips(6), 4000, 15);
    EXPECT_EQ(w->LV2->columnWidthTwips(4), 0);
    EXPECT_EQ(w->LV2->columnWidthTwips(9), 0);

    w->cmdOK->click();
    const QList<QStringList> ok = everything(w->lv1);
    ASSERT_EQ(ok.size(), 13);

    w->BuildCashAccountDayBook();
    EXPECT_TRUE(w->LV2->isVisibleTo(w));
    EXPECT_FALSE(w->lv1->isVisibleTo(w));
    EXPECT_FALSE(w->fraDetails->isVisibleTo(w));
    const QList<QStringList> want = {
        {"Date:  01-05-2024", "", "", "", "|", "Date:  01-05-2024", "", "", ""},
        {"", "", "", "", "|", "", "", "", ""},
        {"Opening Balance", "", "500.00", "", "|", "", "", "", ""},
        {"Sales", "Rcpt", "200.00", "", "|", "Expenses", "Pmnt", "50.00", ""},
        {"", "", "", "", "|", "", "", "", ""},
        {"", "", kRule, "", "|", "", "", kRule, ""},
        {"", "Total:", "700.00", "", "|", "", "Total:", "50.00", ""},
        {"", "", "", "", "|", "Closing Balance", "", "650.00", ""},
        {"", "", kRule, "", "|", "", "", kRule, ""},
        {"", "Grand Total", "700.00", "", "|", "", "Grand Total", "700.00", ""},
        {"==================", "=========", "=========", "", "|", "==================", "=========", "=========", ""},
        {"", "", "", "", "", "", "", "", ""},
    };
    EXPECT_EQ(book(w->LV2), want);
    EXPECT_EQ(w->lv1->ListItemsCount(), 13);   // the day pages stay as they were

    // Both two-sided builders show lv1 again; with both boxes ticked and no
    // summary each gives the OK build's rows.
    w->BuildDayBookCumCashBookPlain();
    EXPECT_TRUE(w->lv1->isVisibleTo(w));
    EXPECT_FALSE(w->LV2->isVisibleTo(w));
    EXPECT_EQ(everything(w->lv1), ok);
    w->BuildCashAccountDayBook();
    w->BuildDayBookCumCashBookFiltered();
    EXPECT_TRUE(w->lv1->isVisibleTo(w));
    EXPECT_FALSE(w->LV2->isVisibleTo(w));
    EXPECT_EQ(everything(w->lv1), ok);
    EXPECT_FALSE(w->fraDetails->isVisibleTo(w));
}

TEST_F(DayPages, BalancesStandByTheirSideAndOnlyDaysWithPostingsGetAPage)
{
    write().voucher(4, day(2024, 5, 3), QStringLiteral("Payment"), {{106, "Expenses", "D", 900}, {1, "Cash", "C", 900}});
    write().voucher(5, day(2024, 5, 4), QStringLiteral("Journal"), {{101, "Party", "D", 5}, {104, "Sales", "C", 5}});
    const struct {
        double opening;   // OpBal of cash, debit positive
        int page;         // 0 = 1 May, 1 = 3 May (payments only), 2 = 4 May (no cash)
        QList<QStringList> rows;   // the page's rows from its opening balance on, to its grand total
    } cases[] = {
        // A credit opening of 250.50 stands on the right and counts there.
        {-250.5, 0,
         {{"", "", "", "", "|", "Opening Balance", "", "250.50", ""},
          {"Sales", "Rcpt", "200.00", "", "|", "Expenses", "Pmnt", "50.00", ""},
          {"Sales", "Jrnl", "", "300.00", "|", "Party", "Jrnl", "", "300.00"},
          {"", "", "", "", "|", "", "", "", ""},
          {"", "", kRule, kRule, "|", "", "", kRule, kRule},
          {"", "Total:", "200.00", "300.00", "|", "", "Total:", "300.50", "300.00"},
          {"Closing Balance", "", "100.50", "", "|", "", "", "", ""},
          {"", "", kRule, kRule, "|", "", "", kRule, kRule},
          {"", "Grand Total", "300.50", "300.00", "|", "", "Grand Total", "300.50", "300.00"}}},
        // Payments only: the first payment directly below the opening row.
        {1150, 1,
         {{"Opening Balance", "", "1300.00", "", "|", "", "", "", ""},
          {"", "", "", "", "|", "Expenses", "Pmnt", "900.00", ""},
          {"", "", "", "", "|", "", "", "", ""},
          {"", "", kRule, kRule, "|", "", "", kRule, kRule},
          {"", "Total:", "1300.00", "0.00", "|", "", "Total:", "900.00", "0.00"},
          {"", "", "", "", "|", "Closing Balance", "", "400.00", ""},
          {"", "", kRule, kRule, "|", "", "", kRule, kRule},
          {"", "Grand Total", "1300.00", "0.00", "|", "", "Grand Total", "1300.00", "0.00"}}},
        // Zero balances: the opening on the left, the closing on the right.
        {750, 2,
         {{"Opening Balance", "", "0.00", "", "|", "", "", "", ""},
          {"Sales", "Jrnl", "", "5.00", "|", "Party", "Jrnl", "", "5.00"},
          {"", "", "", "", "|", "", "", "", ""},
          {"", "", kRule, kRule, "|", "", "", kRule, kRule},
          {"", "Total:", "0.00", "5.00", "|", "", "Total:", "0.00", "5.00"},
          {"", "", "", "", "|", "Closing Balance", "", "0.00", ""},
          {"", "", kRule, kRule, "|", "", "", kRule, kRule},
          {"", "Grand Total", "0.00", "5.00", "|", "", "Grand Total", "0.00", "5.00"}}},
    };
    for (const auto& c : cases) {
        db().Execute(QStringLiteral("Update Account Set OpBal = ?, DC = ? Where AccountID = 1"),
                     {std::abs(c.opening), QString::fromLatin1(c.opening < 0 ? "C" : "D")});
        auto* w = open(day(2024, 5, 1), day(2024, 5, 4));
        for (bool plain : {false, true}) {
            w->ProgressBar1->setValue(0);
            plain ? w->BuildDayBookCumCashBookPlain() : w->BuildDayBookCumCashBookFiltered();
            const QList<QStringList> rows = book(w->lv1);
            // Three pages of 13, 12 and 12 rows; 2 May has no page.
            ASSERT_EQ(rows.size(), 37);
            const int start = c.page == 0 ? 0 : c.page == 1 ? 13 : 25;
            const QString date = QStringList{"01", "03", "04"}[c.page];
            EXPECT_EQ(rows[start][0], QStringLiteral("Date:  ") + date + QStringLiteral("-05-2024"));
            EXPECT_EQ(rows.mid(start + 2, c.rows.size()), c.rows) << c.opening << " plain " << plain;
            // "|" in every row but the last; the bar set up over the three days.
            for (int r = 0; r < rows.size(); ++r)
                EXPECT_EQ(rows[r][4], r + 1 < rows.size() ? QStringLiteral("|") : QString()) << r;
            EXPECT_EQ(w->ProgressBar1->maximum(), 3);
            EXPECT_EQ(w->ProgressBar1->value(), 3);
            EXPECT_FALSE(w->ProgressBar1->isVisible());
        }
        w->Unload();
    }
}

TEST_F(DayPages, OneDayLeavesTheProgressBarAloneAndAnInvertedPeriodIsRefused)
{
    auto* w = open(day(2024, 5, 1), day(2024, 5, 1));
    w->ProgressBar1->setRange(0, 77);
    w->ProgressBar1->setValue(5);
    w->BuildDayBookCumCashBookPlain();
    EXPECT_EQ(w->lv1->ListItemsCount(), 13);
    EXPECT_EQ(w->ProgressBar1->maximum(), 77);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_FALSE(w->ProgressBar1->isVisible());

    setBookPeriod(w, day(2024, 5, 2), day(2024, 5, 1));
    for (int i = 0; i < 2; ++i) {
        w->fraDetails->show();
        boxes.answer(QStringLiteral("From Date can not be greater than TO Date"), vb::vbOK);
        i == 0 ? w->BuildDayBookCumCashBookPlain() : w->BuildDayBookCumCashBookFiltered();
        EXPECT_EQ(w->lv1->ListItemsCount(), 0);
        EXPECT_TRUE(w->fraDetails->isVisible());
    }
}

TEST_F(DayPages, PaymentsFillTheReceiptRowsFromTheTopAndRunOnBelowThem)
{
    receiptsAndPayments(10, day(2024, 5, 6), 3, 5);
    receiptsAndPayments(20, day(2024, 5, 7), 5, 2);
    auto* w = open(day(2024, 5, 6), day(2024, 5, 7));
    w->BuildDayBookCumCashBookPlain();
    const QList<QStringList> rows = book(w->lv1);
    // 6 May: rows 3 to 7 are the entries, receipts in the first three.
    for (int k = 0; k < 5; ++k) {
        const QStringList& r = rows[3 + k];
        EXPECT_EQ(r[0], k < 3 ? QStringLiteral("Sales") : QString()) << k;
        EXPECT_EQ(r[2], k < 3 ? QString::number(10 + k) + QStringLiteral(".00") : QString());
        EXPECT_EQ(r[5], QStringLiteral("Expenses"));
        EXPECT_EQ(r[7], QString::number(20 + k) + QStringLiteral(".00"));
    }
    EXPECT_EQ(rows[8], (QStringList{"", "", "", "", "|", "", "", "", ""}));
    EXPECT_EQ(rows[9][2], kRule);
    // 7 May: five receipt rows, the last three with an empty right half.
    const int start = int(rows.indexOf(QStringList{"Date:  07-05-2024", "", "", "", "|", "Date:  07-05-2024", "", "", ""}));
    ASSERT_GT(start, 0);
    for (int k = 0; k < 5; ++k) {
        const QStringList& r = rows[start + 3 + k];
        EXPECT_EQ(r[0], QStringLiteral("Sales"));
        EXPECT_EQ(r[5], k < 2 ? QStringLiteral("Expenses") : QString()) << k;
    }
    EXPECT_EQ(rows[start + 8][0], QString());
    EXPECT_EQ(rows[start + 9][2], kRule);
}

TEST_F(DayPages, TheFilterActsOnThePaymentsSideToo)
{
    const struct {
        int cash, credit;
        QStringList left, right;   // the entries' particulars
    } cases[] = {
        {1, 0, {"Sales"}, {"Expenses"}},            // the journal's Party debit is no cash payment
        {0, 1, {"Sales"}, {"Party"}},               // nor the cash payment a credit one
        {1, 1, {"Sales", "Sales"}, {"Expenses", "Party"}},
        {0, 0, {"Sales", "Sales"}, {"Expenses", "Party"}},
    };
    auto* w = open(day(2024, 5, 1), day(2024, 5, 1));
    for (const auto& c : cases) {
        boxesTo(w, c.cash, c.credit);
        w->BuildDayBookCumCashBookFiltered();
        const QList<QStringList> rows = book(w->lv1);
        QStringList left, right;
        // The entries: the rows below the opening row up to the first empty one.
        for (int r = 3; r < rows.size() && !(rows[r][0].isEmpty() && rows[r][5].isEmpty()); ++r) {
            if (!rows[r][0].isEmpty())
                left << rows[r][0];
            if (!rows[r][5].isEmpty())
                right << rows[r][5];
        }
        EXPECT_EQ(left, c.left) << c.cash << c.credit;
        EXPECT_EQ(right, c.right) << c.cash << c.credit;
        // The balances always stand, whatever the boxes say.
        EXPECT_EQ(rows[2][0], QStringLiteral("Opening Balance"));
    }
}

TEST_F(DayPages, APostingWithoutATypeFailsWhereTheBuilderHasNoRoomForIt)
{
    const auto typeless = [this](double voucher, double account) {
        db().Execute(QStringLiteral("Update Tran Set TranType = Null Where VoucherID = ? And AccountID = ?"), {voucher, account});
    };
    // A payment posting without a type: the filtered builder leaves "Type" empty ...
    typeless(2, 106);
    auto* w = open(day(2024, 5, 1), day(2024, 5, 1));
    w->BuildDayBookCumCashBookFiltered();
    EXPECT_EQ(w->lv1->text(3, 6), QStringLiteral("Expenses"));
    EXPECT_EQ(w->lv1->text(3, 7), QString());
    EXPECT_EQ(w->lv1->text(3, 8), QStringLiteral("50.00"));
    EXPECT_EQ(w->lv1->ListItemsCount(), 13);
    w->cmdOK->click();   // as the OK build does on both sides
    EXPECT_EQ(w->lv1->text(3, 7), QString());

    // ... the plain one ends there with 94, the rows so far kept, no separators.
    boxes.answer(vb::vbOK);
    w->BuildDayBookCumCashBookPlain();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : 94"))) << boxes.last().text.toStdString();
    EXPECT_EQ(w->lv1->ListItemsCount(), 5);
    EXPECT_EQ(w->lv1->text(3, 6), QStringLiteral("Expenses"));
    EXPECT_EQ(w->lv1->text(0, 5), QString());

    // On the receipts side both end at once after the account's name.
    typeless(1, 104);
    for (int plain = 0; plain < 2; ++plain) {
        boxes.answer(vb::vbOK);
        plain ? w->BuildDayBookCumCashBookPlain() : w->BuildDayBookCumCashBookFiltered();
        EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : 94")));
        EXPECT_EQ(book(w->lv1).size(), 4);
        EXPECT_EQ(w->lv1->text(3, 1), QStringLiteral("Sales"));
        EXPECT_EQ(w->lv1->text(3, 2), QString());
        EXPECT_EQ(w->lv1->text(0, 5), QString());
    }
}

// --- The cash account's book -------------------------------------------------

class CashAccountBook : public DayPages {
protected:
    QList<QStringList> build(const QDateTime& from, const QDateTime& to)
    {
        auto* w = open(from, to);
        w->BuildCashAccountDayBook();
        window = w;
        return book(w->LV2);
    }
    // The line rows of the only page: those between its opening row and its blank row.
    static QList<QStringList> lines(const QList<QStringList>& rows)
    {
        QList<QStringList> out;
        for (int r = 3; r < rows.size() && rows[r] != QStringList{"", "", "", "", "|", "", "", "", ""}; ++r)
            out << rows[r];
        return out;
    }
    frmDayBookDetailed* window = nullptr;
};

TEST_F(CashAccountBook, ReceiptAndCombinedReceiptOfSixHundredAndFourHundred)
{
    write().voucher(10, day(2024, 5, 8), QStringLiteral("Receipt"),
                    {{1, "Cash", "D", 1000, QStringLiteral("cash in")}, {104, "Sales", "C", 600, QStringLiteral("first")},
                     {105, "Sales Two", "C", 400, QStringLiteral("second")}});
    QList<QStringList> rows = build(day(2024, 5, 8), day(2024, 5, 8));
    EXPECT_EQ(lines(rows), (QList<QStringList>{{"Sales", "Rcpt", "1000.00", "cash in", "|", "", "", "", ""}}));
    EXPECT_EQ(rows[6][2], QStringLiteral("1650.00"));   // the opening of 650 and the receipt
    window->Unload();

    db().Execute(QStringLiteral("Update Tran Set TranType = 'Combined Receipt' Where VoucherID = 10"));
    rows = build(day(2024, 5, 8), day(2024, 5, 8));
    EXPECT_EQ(lines(rows), (QList<QStringList>{{"Sales", "Rect", "600.00", "first", "|", "", "", "", ""},
                                               {"Sales Two", "Rect", "400.00", "second", "|", "", "", "", ""}}));
    EXPECT_EQ(rows[7][2], QStringLiteral("1650.00"));
    EXPECT_EQ(rows[10], (QStringList{"", "Grand Total", "1650.00", "", "|", "", "Grand Total", "1650.00", ""}));
}

TEST_F(CashAccountBook, TwoReceiptLinesAndFivePaymentLines)
{
    receiptsAndPayments(10, day(2024, 5, 9), 2, 5);
    const QList<QStringList> rows = build(day(2024, 5, 9), day(2024, 5, 9));
    const QList<QStringList> l = lines(rows);
    ASSERT_EQ(l.size(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(l[k][0], k < 2 ? QStringLiteral("Sales") : QString()) << k;
        EXPECT_EQ(l[k][5], QStringLiteral("Expenses"));
        EXPECT_EQ(l[k][7], QString::number(20 + k) + QStringLiteral(".00"));
    }
    EXPECT_EQ(rows[9][2], kRule);
    // Receipts 21, payments 110, the day opening at 500 + 200 - 50 - 0.
    EXPECT_EQ(rows[10], (QStringList{"", "Total:", "671.00", "", "|", "", "Total:", "110.00", ""}));
    EXPECT_EQ(rows[11], (QStringList{"", "", "", "", "|", "Closing Balance", "", "561.00", ""}));
}

TEST_F(CashAccountBook, CashRowsWithoutACounterPostingShowTheirNarrationAlone)
{
    // A receipt of cash alone, and a payment of cash alone that falls beside it.
    write().voucher(10, day(2024, 5, 8), QStringLiteral("Receipt"), {{1, "Cash", "D", 70, QStringLiteral("found")}});
    write().voucher(11, day(2024, 5, 8), QStringLiteral("Payment"), {{1, "Cash", "C", 30, QStringLiteral("lost")}});
    write().voucher(12, day(2024, 5, 8), QStringLiteral("Payment"), {{1, "Cash", "C", 5, QStringLiteral("dropped")}});
    const QList<QStringList> rows = build(day(2024, 5, 8), day(2024, 5, 8));
    EXPECT_EQ(lines(rows), (QList<QStringList>{{"", "", "", "found", "|", "", "", "", "lost"},
                                               {"", "", "", "", "|", "", "", "", "dropped"}}));
    // Nothing counted: the day's totals are its opening alone, though the
    // balances move by the cash rows.
    EXPECT_EQ(rows[7], (QStringList{"", "Total:", "650.00", "", "|", "", "Total:", "0.00", ""}));
    EXPECT_EQ(rows[8][7], QStringLiteral("685.00"));
}

TEST_F(CashAccountBook, QuickVouchersShowTheirPartyAndTheCashAmount)
{
    QuickEntry e;
    e.TransactionType = QStringLiteral("Quick Receipt");
    e.VchNo = 7;
    e.Date = day(2024, 5, 10);
    e.AccountID = 1;
    e.AccountName = QStringLiteral("Cash");
    e.PartyID = 101;
    e.PartyName = QStringLiteral("Party");
    e.TotalAmount = 1000;
    e.BasicAmount = 950;
    e.BillSundryAmount = 50;
    e.LongNarration = QStringLiteral("Pew rent");
    e.postings = quickPostings(false, e, QStringLiteral("Discount"));
    const double receipt = SaveQuickEntry(db(), e);
    ASSERT_GT(receipt, 0);
    // A quick payment: from its Voucher row while it has no Tran1 rows.
    write().voucher(20, day(2024, 5, 10), QStringLiteral("Quick Payment"), {{106, "Expenses", "D", 300}, {1, "Cash", "C", 300}});
    db().Execute(QStringLiteral("Update Voucher Set PartyName = 'Expenses', ItemsAmount = 280 Where VoucherID = 20"));

    QList<QStringList> rows = build(day(2024, 5, 10), day(2024, 5, 10));
    QList<QStringList> l = lines(rows);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].mid(0, 3), (QStringList{"Party", "Rect", "950.00"}));
    EXPECT_TRUE(l[0][3].contains(QLatin1String("Pew rent"))) << l[0][3].toStdString();
    EXPECT_EQ(l[0].mid(5, 3), (QStringList{"Expenses", "Pmnt", "280.00"}));
    window->Unload();

    // With Tran1 rows, one line each.
    for (const auto& [account, name, amount] : {std::tuple{106.0, "Expenses", 120.0}, std::tuple{101.0, "Party", 180.0}})
        db().Execute(QStringLiteral("Insert Into Tran1 (VoucherID, [Date], TranType, AccountID, AccountName, DC, ON2)"
                                    " Values (20, ?, 'Quick Payment', ?, ?, 'D', ?)"),
                     {day(2024, 5, 10), account, QString::fromLatin1(name), amount});
    rows = build(day(2024, 5, 10), day(2024, 5, 10));
    l = lines(rows);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].mid(5, 3), (QStringList{"Expenses", "Pmnt", "120.00"}));
    EXPECT_EQ(l[1].mid(5, 3), (QStringList{"Party", "Pmnt", "180.00"}));
    EXPECT_EQ(l[1].mid(0, 3), (QStringList{"", "", ""}));
    window->Unload();

    // Without the Tran1 table the run ends at the quick payment.
    db().Execute(QStringLiteral("Drop Table Tran1"));
    boxes.answer(vb::vbOK);
    rows = build(day(2024, 5, 10), day(2024, 5, 10));
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(rows.size(), 4);   // up to the quick receipt's line
    EXPECT_EQ(rows[0][4], QString());
}

TEST_F(CashAccountBook, AToDateBeforeTheFromDateShowsTheBookEmpty)
{
    auto* w = open(day(2024, 5, 2), day(2024, 5, 1));
    w->BuildCashAccountDayBook();
    EXPECT_EQ(w->LV2->ListItemsCount(), 0);
    EXPECT_TRUE(w->LV2->isVisibleTo(w));
    EXPECT_FALSE(w->lv1->isVisibleTo(w));
    // A period without cash postings leaves it empty too.
    setBookPeriod(w, day(2024, 5, 2), day(2024, 5, 9));
    w->BuildCashAccountDayBook();
    EXPECT_EQ(w->LV2->ListItemsCount(), 0);
}

} // namespace
} // namespace palvo::test::books
