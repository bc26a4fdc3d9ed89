// The handy cash book: its road, the day blocks with the balances brought
// and carried forward beside the day's sums by kind, the days it shows, the
// refusal without an account and the print into report 92.

#include "LedgerFixture.h"

#include "books/frmHandyCashBook.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"

#include <QComboBox>

namespace palvo::test::books {
namespace {

// Adds three vouchers of 1 July 2024 to the shared ledger data. Bank SBI enters that day at
// 100.00, so 200 and 500 in and 300 out leave it at 500.00, the figure the later days carry on.
class HandyCashBook : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        VoucherWriter w = write();
        w.voucher(11, day(2024, 7, 1), QStringLiteral("Receipt"), {{201, "Bank SBI", "D", 200}, {204, "Donations", "C", 200}});
        // The one voucher here that credits the bank. Its 300.00 has to appear on the payments
        // side under its kind, while the two debits stand on the receipts side.
        w.voucher(12, day(2024, 7, 1), QStringLiteral("Payment"), {{206, "Rent", "D", 300}, {201, "Bank SBI", "C", 300}});
        w.voucher(13, day(2024, 7, 1), QStringLiteral("Giving"), {{201, "Bank SBI", "D", 500}, {204, "Donations", "C", 500}});
    }

    // Fills in the period, account and tick box but does not press OK, so each test decides when
    // the book is built. A name missing from the list gives findText -1, which leaves no account
    // chosen.
    frmHandyCashBook* open(const QString& account, const QDateTime& from, const QDateTime& to, bool allDates = false)
    {
        auto* w = openWindow<frmHandyCashBook>(QStringLiteral("frmHandyCashBook"));
        setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(account));
        w->chkShow->setValue(allDates ? forms::vbChecked : forms::vbUnchecked);
        return w;
    }

    // Spells one expected row of six columns: column 0 blank, receipts text and amount in 1 and 2,
    // the bar in 3, payments text and amount in 4 and 5. The bar comes last among the arguments so
    // that most rows can omit it.
    static QStringList row(const char* r, const char* ra, const char* p, const char* pa, const char* bar = "|")
    {
        return {"", r, ra, bar, p, pa};
    }
};

TEST_F(HandyCashBook, ADaySumsEachSideByKindBetweenTheBalances)
{
    auto* w = open(QStringLiteral("Bank SBI"), day(2024, 7, 1), day(2024, 7, 1));
    w->cmdOK->click();
    const QString eq36(36, QLatin1Char('=')), eq12(12, QLatin1Char('='));
    // One day's block has seven fixed rows (date, blank, blank, rule, totals, double rule, closing
    // blank) plus the body between them. Giving stands above Receipt although its voucher was
    // written last. Both sides reach 800.00: 100 + 500 + 200 against 300 + 500. Only the last row
    // has no bar.
    const QList<QStringList> expected = {
        row("Date:  01-07-2024", "", "Date:  01-07-2024", ""),
        row("", "", "", ""),
        row("Opening Balance", "100.00", "Payment", "300.00"),
        row("Giving", "500.00", "Closing Balance", "500.00"),
        row("Receipt", "200.00", "", ""),
        row("", "", "", ""),
        row("", "------------------", "", "------------------"),
        row("Total Dr. Side", "800.00", "Total Cr. Side", "800.00"),
        {"", eq36, eq12, "|", eq36, eq12},
        row("", "", "", "", ""),
    };
    EXPECT_EQ(cells(w->lv1, {0, 1, 2, 3, 4, 5}), expected);
    // The rows are sums: none opens a voucher.
    showActive(w);
    // Row 3 is the Giving sum, a row that does have a posting behind it, and Return on it must
    // still open nothing.
    w->lv1->setSelectedRow(3);
    pressKey(w->lv1, Qt::Key_Return);
    EXPECT_TRUE(EntryStub::opened().isEmpty());
}

TEST_F(HandyCashBook, DaysWithoutPostingsShowOnlyWhenAllDatesAreAsked)
{
    auto* w = open(QStringLiteral("Cash"), day(2024, 5, 4), day(2024, 5, 4));
    w->cmdOK->click();
    // The single day asked for has no posting in Cash, so with the box unticked the list stays
    // empty.
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    w->chkShow->setValue(forms::vbChecked);
    w->cmdOK->click();
    // A credit balance: brought forward on the payments side, carried on the receipts side below it.
    EXPECT_EQ(w->lv1->ListItemsCount(), 9);
    // Rows 2 and 3 are the body of the block. A credit balance needs two body rows, which makes 7
    // + 2 = 9 rows for the day.
    EXPECT_EQ(cells(w->lv1, {1, 2, 4, 5}).mid(2, 2), (QList<QStringList>{{"", "", "Opening Balance", "950.00"},
                                                                         {"Closing Balance", "950.00", "", ""}}));
    // Row 6 holds the totals. The receipts side reaches 950.00 through the carried balance alone.
    EXPECT_EQ(w->lv1->text(6, 2), QStringLiteral("950.00"));
    // A debit balance: one row holds both.
    auto* bank = open(QStringLiteral("Bank SBI"), day(2024, 7, 2), day(2024, 7, 3), true);
    bank->cmdOK->click();
    // With both balances in one row a day takes 7 + 1 = 8 rows, so two days give 16.
    EXPECT_EQ(bank->lv1->ListItemsCount(), 16);
    EXPECT_EQ(cells(bank->lv1, {1, 2, 4, 5}).at(2), (QStringList{"Opening Balance", "500.00", "Closing Balance", "500.00"}));
    // Row 15 closes the second block and carries no bar, unlike the double rule in row 14 above
    // it.
    EXPECT_EQ(bank->lv1->text(15, 3), QString());
    EXPECT_EQ(bank->lv1->text(14, 3), QStringLiteral("|"));
    // A To date before the From date walks no day.
    setPeriod(bank->dtpFromDate, bank->dtpToDate, day(2024, 7, 3), day(2024, 7, 2));
    bank->cmdOK->click();
    EXPECT_EQ(bank->lv1->ListItemsCount(), 0);
}

TEST_F(HandyCashBook, OkWithoutAnAccountAsksForOneAndBuildsNothing)
{
    // The list is filled first so that the refusal can be told from a rebuild: the row count must
    // be the same afterwards.
    auto* w = open(QStringLiteral("Bank SBI"), day(2024, 7, 1), day(2024, 7, 1), true);
    w->cmdOK->click();
    const int rows = w->lv1->ListItemsCount();
    w->cboAccountName->setCurrentIndex(-1);
    // The answer is queued before the click that raises the message. Nothing pending afterwards
    // shows that this very text was asked, and the box count shows that it was asked once.
    boxes.answer(QStringLiteral("Select a valid account name"), vb::vbOK);
    w->cmdOK->click();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(w->lv1->ListItemsCount(), rows);
}

TEST_F(HandyCashBook, MenuShowsOneWindowAndPrintStagesTheRowsUnderTheBuiltPeriod)
{
    openMain();
    choose(QStringLiteral("mnuHandyCashBook"));
    // The second choice of the menu must bring back the window already loaded, which is why one
    // loaded form is expected below.
    choose(QStringLiteral("mnuHandyCashBook"));
    const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmHandyCashBook"));
    ASSERT_EQ(open.size(), 1);
    auto* w = dynamic_cast<frmHandyCashBook*>(open.front());
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("HANDY CASH BOOK"));
    EXPECT_EQ(w->chkShow->Value(), forms::vbUnchecked);
    // Nothing has been built yet, so Print must not reach the viewer.
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), 0);

    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 7, 1), day(2024, 7, 1));
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Bank SBI")));
    w->cmdOK->click();
    // Changes the From date after the build without pressing OK. The staged heading must still
    // read 01-07-2024, the period the rows belong to.
    w->dtpFromDate->setValue(day(2024, 6, 1));
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 92);
    const QList<QStringList> rows = printing(db(), {"T16", "T1", "T2", "T3", "T4", "T5", "c1", "c4"});
    ASSERT_EQ(rows.size(), 10);
    // Staged row 2 is the same opening and payment row that the list shows, with the heading and
    // the organisation's name and place repeated beside it.
    EXPECT_EQ(rows.at(2), (QStringList{"CASH BOOK FROM 01-07-2024", "Opening Balance", "100.00", "|", "Payment", "300.00",
                                       "St Mark's", "Pune"}));
    EXPECT_EQ(rows.at(9).at(3), QString());
    EXPECT_EQ(rows.at(8).at(3), QStringLiteral("|"));
}

} // namespace
} // namespace palvo::test::books
