// The cash and bank book: its roads (menu, drill-down), its lines against the
// other side with running and day balances, the lists it clears, and its
// print into report 47.

#include "LedgerFixture.h"

#include "books/frmCashBook.h"
#include "books/frmLedger2.h"
#include "controls/button/DrawnButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo::test::books {
namespace {

// Drives the cash book window over fixed May 2024 postings and compares its list, totals and
// printed rows with known figures. A test opens the window, sets the period and account, and
// clicks OK to fill the list; a drill-down or a return to the window can fill it too. Printing
// works from the list last run, so the print test runs OK first and then moves the controls.
// EntryStub and ViewerStub record which voucher or report was asked for.
class CashBook : public LedgerTest {
protected:
    // Chooses the account and period but leaves the list empty, so a test can act before the first
    // OK. Any number other than 1 picks Bank SBI.
    frmCashBook* open(double account = 1)
    {
        auto* w = openWindow<frmCashBook>(QStringLiteral("frmCashBook"));
        setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 5, 1), day(2024, 5, 31));
        // findText gives -1 for a name not in the box, which would leave no account chosen.
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(account == 1 ? QStringLiteral("Cash") : QStringLiteral("Bank SBI")));
        return w;
    }
};

TEST_F(CashBook, LinesNameTheOtherSideAndCountEachPostingOnce)
{
    auto* w = open();
    w->cmdOK->click();
    EXPECT_EQ(w->txtOpBal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->lblDC->text(), QStringLiteral("Cr."));   // a zero opening
    // After the narration come the day's opening as debit, credit and text, then its closing as
    // debit and credit. The lines of one day repeat the same pair: 1 May opens at 0 and closes at
    // 500 - 600 - 400, a credit of 500, which is the opening of 2 May. A voucher's second line
    // leaves date and type blank.
    const QList<QStringList> expected = {
        {"1", "01-05-2024", "Rcpt", "Donations", "500.00", "", "500.00 Dr.", "Sunday offering", "0.00", "", "0.00 Dr.", "", "500.00"},
        {"2", "01-05-2024", "Pmnt", "Electricity", "", "600.00", "100.00 Cr.", "Bills", "0.00", "", "0.00 Dr.", "", "500.00"},
        {"2", "", "", "Rent", "", "400.00", "500.00 Cr.", "Bills", "0.00", "", "0.00 Dr.", "", "500.00"},
        // The party's cash part of a discounted settlement.
        {"3", "02-05-2024", "Pmnt", "Ram Traders", "", "950.00", "1450.00 Cr.", "", "", "500.00", "500.00 Cr.", "", "1450.00"},
        {"4", "03-05-2024", "Giving", "Donations", "300.00", "", "1150.00 Cr.", "", "", "1450.00", "1450.00 Cr.", "", "950.00"},
        // Cash and bank debited together: one line of the cash row's own amount.
        {"5", "03-05-2024", "Jrnl", "Ram Traders", "200.00", "", "950.00 Cr.", "", "", "1450.00", "1450.00 Cr.", "", "950.00"},
    };
    EXPECT_EQ(cells(w->lv1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), expected);
    // 500 + 300 + 200 received against 600 + 400 + 950 paid leaves 950 on the credit side.
    EXPECT_EQ(w->txtTotalReceipt->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(w->txtTotalPayment->text(), QStringLiteral("1950.00"));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("950.00 Cr."));

    // A debit opening goes into the receipts total; a period without postings lists nothing.
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 5, 2), day(2024, 5, 2));
    w->cmdOK->click();
    EXPECT_EQ(w->txtOpBal->text(), QStringLiteral("500.00"));
    EXPECT_EQ(w->lblDC->text(), QStringLiteral("Cr."));
    // The credit opening of 500 counts as a payment, added to the day's 950.
    EXPECT_EQ(w->txtTotalPayment->text(), QStringLiteral("1450.00"));
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 6, 2), day(2024, 6, 30));
    db().Execute(QStringLiteral("Update Account Set OpBal = 1500 Where AccountID = 1"));
    w->cmdOK->click();
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    EXPECT_EQ(w->lblDC->text(), QStringLiteral("Dr."));
    // With no lines in the period, the receipts total is the debit opening alone.
    EXPECT_EQ(w->txtTotalReceipt->text(), QStringLiteral("600.00"));
    EXPECT_EQ(w->txtTotalPayment->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("600.00 Dr."));
}

TEST_F(CashBook, TheBankBooksJournalLineCarriesItsOwnAmount)
{
    auto* w = open(201);
    w->cmdOK->click();
    // The same voucher shows 200.00 in the cash book; here only the bank's 100.00 may appear, not
    // the 300.00 of both.
    EXPECT_EQ(cells(w->lv1, {1, 3, 4, 6}), (QList<QStringList>{{"03-05-2024", "Ram Traders", "100.00", "100.00 Dr."}}));
}

TEST_F(CashBook, MenuShowsOneWindowAndEachDrillDownAnother)
{
    openMain();
    choose(QStringLiteral("mnuCashViewer"));
    // The second choice must find the window already open, not add another.
    choose(QStringLiteral("mnuCashViewer"));
    auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCashBook"));
    ASSERT_EQ(open.size(), 1);
    auto* shared = dynamic_cast<frmCashBook*>(open.front());
    EXPECT_EQ(shared->lblHeader->text(), QStringLiteral("CASH BOOK"));
    EXPECT_EQ(shared->lv1->ListItemsCount(), 0);
    EXPECT_EQ(shared->cboAccountName->currentIndex(), -1);
    // Cash, the bank and the petty cash of the group under cash; by name.
    QStringList names;
    for (int i = 0; i < shared->cboAccountName->count(); ++i)
        names << shared->cboAccountName->itemText(i);
    EXPECT_EQ(names, (QStringList{"Bank SBI", "Cash", "Petty Cash"}));

    OpenAccountLedger(1);
    OpenAccountLedger(1);
    settle();
    // The earlier list is a snapshot and has to be fetched again. Three are expected: the menu's
    // window and one for each drill-down.
    open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCashBook"));
    ASSERT_EQ(open.size(), 3);
    auto* drilled = dynamic_cast<frmCashBook*>(open.back());
    EXPECT_EQ(drilled->cboAccountName->currentText(), QStringLiteral("Cash"));
    // A drill-down fills its list without a click on OK, unlike the menu's window.
    EXPECT_GT(drilled->lv1->ListItemsCount(), 0);
    // An account of a group under cash opens its ledger instead.
    OpenAccountLedger(202);
    settle();
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmLedger2")).size(), 1);
}

TEST_F(CashBook, AListThatNoLongerFitsTheChoiceGoes)
{
    auto* w = open();
    showActive(w);
    w->cmdOK->click();
    const int lines = w->lv1->ListItemsCount();
    ASSERT_GT(lines, 0);
    w->dtpFromDate->setValue(day(2024, 5, 2));
    // A date set from code leaves the list standing; only the key press below counts as a change
    // by the user.
    EXPECT_EQ(w->lv1->ListItemsCount(), lines);
    focus(w->dtpToDate);
    pressKey(Qt::Key_Down);   // as the user changes it
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    EXPECT_EQ(w->txtTotalPayment->text(), QStringLiteral("1950.00"));   // kept until the next run
    w->cmdOK->click();
    // The list must be filled again, or the check after the Return key would pass on an empty one.
    ASSERT_GT(w->lv1->ListItemsCount(), 0);
    keyOn(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
}

TEST_F(CashBook, RowsOpenTheirVoucherAndActivationRebuildsOnlyWithAnAccount)
{
    auto* w = openWindow<frmCashBook>(QStringLiteral("frmCashBook"));
    session().BooksNeedRefresh = true;
    switchBackTo(w);
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());   // no run for account 0
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 5, 1), day(2024, 5, 31));
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Cash")));
    switchBackTo(w);
    // Coming back to the window rebuilt the list by itself, as OK was never clicked in this test.
    ASSERT_EQ(w->lv1->ListItemsCount(), 6);
    w->lv1->setSelectedRow(2);
    pressKey(w->lv1, Qt::Key_Return);
    // The selected row belongs to the voucher listed on two lines, which opens once.
    EXPECT_EQ(EntryStub::opened(), (QList<double>{2}));
}

TEST_F(CashBook, PrintStagesEachLineWithTheOpeningAndTheDayBalances)
{
    auto* w = open();
    w->cmdPrint->click();   // nothing listed
    EXPECT_EQ(ViewerStub::opened(), 0);
    w->cmdOK->click();
    // Changed after OK and still expected in the headings below, so company details are read when
    // printing.
    db().Execute(QStringLiteral("Update Company Set TINNo = 'T-1', ITPAN = 'AAAT1'"));
    // Later changes of the controls do not reach the print.
    w->dtpFromDate->setValue(day(2024, 4, 1));
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Bank SBI")));
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 47);
    const QList<QStringList> rows = printing(db(), {"N1", "FromDate", "T2", "T3", "N2", "N3", "T4", "T6", "N4", "N5", "T11", "N6", "N7"});
    // Unlike the list, the print numbers every line, 1 to 6, and repeats the date on a voucher's
    // second line, though not its type. Blank amounts are staged as 0, a narration is indented in
    // brackets, and an empty one is null.
    const QList<QStringList> expected = {
        {"1", "01/05/2024", "Rcpt", "Donations", "500", "0", "500.00 Dr.", "        (Sunday offering)", "0", "0", "0.00 Dr.", "0", "500"},
        {"2", "01/05/2024", "Pmnt", "Electricity", "0", "600", "100.00 Cr.", "        (Bills)", "0", "0", "0.00 Dr.", "0", "500"},
        {"3", "01/05/2024", "", "Rent", "0", "400", "500.00 Cr.", "        (Bills)", "0", "0", "0.00 Dr.", "0", "500"},
        {"4", "02/05/2024", "Pmnt", "Ram Traders", "0", "950", "1450.00 Cr.", "<null>", "0", "500", "500.00 Cr.", "0", "1450"},
        {"5", "03/05/2024", "Giving", "Donations", "300", "0", "1150.00 Cr.", "<null>", "0", "1450", "1450.00 Cr.", "0", "950"},
        {"6", "03/05/2024", "Jrnl", "Ram Traders", "200", "0", "950.00 Cr.", "<null>", "0", "1450", "1450.00 Cr.", "0", "950"},
    };
    EXPECT_EQ(rows, expected);
    const QList<QStringList> heads = printing(db(), {"T16", "T8", "c1", "c4", "C8", "C15"});
    // The headings are staged on each of the six rows, not once for the report.
    EXPECT_EQ(heads.size(), 6);
    for (const QStringList& h : heads)
        EXPECT_EQ(h, (QStringList{"Account of Cash From 01-05-2024 To 31-05-2024", "Op. Bal. = 0.00 Cr.", "St Mark's", "Pune", "T-1",
                                  "AAAT1"}));
}

} // namespace
} // namespace palvo::test::books
