// The group ledger, the continuous ledger and the capital accounts statement
// as the user reaches and drives them, on a fixture of known vouchers: every
// row kind and column, the order by date and side, the heading blocks, the
// selection of accounts and groups, the partners' shares, activation and
// opening a row's voucher.

#include "BooksFixture.h"

#include "books/FinalAccounts.h"
#include "books/frmBalanceSheet.h"
#include "books/frmCapitalLedger.h"
#include "books/frmGroupLedger.h"
#include "books/frmLedgerContinous.h"
#include "books/modLedgerRows.h"
#include "common/modAccounts.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QProgressBar>
#include <QRandomGenerator>

namespace palvo::test::books {
namespace {

using Rows = QList<QStringList>;

// Books shared by the group, continuous and capital ledger tests. SetUp writes a small set of
// accounts and vouchers whose figures the expected rows are worked out from, so a changed amount,
// date or voucher number here moves the literals in several tests. The helpers open a window and
// read its list back as plain strings, so that a test can compare rows, cells and order in one
// step.
class MultiLedgers : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        // Group 501 lies under 500, and 203 is put into 501 while 201 and 202 go into 500. That
        // lets a test tell a list of a group's own accounts from one that also walks down into
        // sub-groups.
        db().Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup,"
                                    " UnderGroupID, Tag, DC) Values (500, 'Parish Debtors', 'N', 16, 'Y', 'D')"));
        db().Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup,"
                                    " UnderGroupID, Tag, DC) Values (501, 'Sub Parish', 'N', 500, 'Y', 'D')"));
        VoucherWriter w = write();
        w.account(201, QStringLiteral("Beta Stores"), 500);
        // The opening credit of 100 is where Beta's running balances start. Its city shows up in
        // the group ledger as "Beta Stores : Pune", while Alpha, given no city here, ends in a
        // bare colon and blank.
        db().Execute(QStringLiteral("Update Account Set OpBal = 100, DC = 'C', City = 'Pune' Where AccountID = 201"));
        w.account(202, QStringLiteral("Alpha Church"), 500);
        w.account(203, QStringLiteral("Gamma Sub"), 501);
        w.account(301, QStringLiteral("Bank A"), 12);
        // One date, two vouchers: the group ledger lists the debit first,
        // the continuous ledger the smaller voucher first.
        w.voucher(6, day(2024, 4, 10), QStringLiteral("Payment"),
                  {{201, "Beta Stores", "D", 250.456, QStringLiteral("rent")}, {301, "Bank A", "C", 250.456}});
        // Same date as voucher 6 but a smaller number and the credit side, so the two sort orders
        // give different lists: 6 then 5 by side, 5 then 6 by number.
        w.voucher(5, day(2024, 4, 10), QStringLiteral("Journal"),
                  {{201, "Beta Stores", "C", 50}, {301, "Bank A", "D", 50}});
        // The bill number replaces the narration in the journal's particulars: "Bill No. B7" in
        // the group ledger, "Bill No. B7 Dated: " in the continuous one, where no bill date
        // follows.
        db().Execute(QStringLiteral("Update Voucher Set PurchaseBillNo = 'B7' Where VoucherID = 5"));
        w.voucher(7, day(2024, 5, 1), QStringLiteral("Quick Receipt"),
                  {{201, "Beta Stores", "C", 100}, {301, "Bank A", "D", 100}});
        // Set on Beta's line of the voucher alone, not on the bank's. The group ledger turns it
        // into "{Amt:120 + CD:20}", the continuous one into "Rcpt. No. : R9; ; {120+20}", with
        // nothing between the semicolons because the voucher has no short narration.
        db().Execute(QStringLiteral("Update Tran Set ON2 = 120, ON3 = 20, OT4 = 'R9' Where VoucherID = 7 And AccountID = 201"));
        // Gives Gamma Sub a posting inside the period, so its absence from the list of group 500
        // comes from its group and not from its being idle.
        w.voucher(8, day(2024, 5, 2), QStringLiteral("Journal"), {{203, "Gamma Sub", "D", 10}, {301, "Bank A", "C", 10}});
        // Outside the period.
        w.voucher(9, day(2024, 6, 1), QStringLiteral("Journal"), {{201, "Beta Stores", "D", 1}, {301, "Bank A", "C", 1}});
    }

    // Opens the main window on first use, picks the menu entry and takes the form from the
    // registry. The count is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value. With no form loaded, or one of another type, the result is null, so a test
    // asserts the pointer before it goes on.
    template <class W>
    W* reach(const char* menu, const char* form)
    {
        if (!main)
            openMain();
        choose(QString::fromLatin1(menu));
        const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(QString::fromLatin1(form));
        EXPECT_EQ(open.size(), 1);
        return open.isEmpty() ? nullptr : dynamic_cast<W*>(open.front());
    }

    // Leaves the window set to group 500 and April to May 2024 but presses nothing: the caller
    // clicks OK or relies on activation. A test that needs another group or date changes it
    // afterwards.
    frmGroupLedger* groupLedger()
    {
        auto* w = reach<frmGroupLedger>("mnuGroupLedger", "frmGroupLedger");
        w->cboAccountName->hidePopup();
        forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, 500));
        setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 4, 1), day(2024, 5, 31));
        return w;
    }

    // Copies the first given number of columns of each row in display order. Comparing the whole
    // result also catches an extra, missing or misplaced row, which single cell checks would miss.
    static Rows rowsOf(LedgerWindow* w, int columns)
    {
        Rows out;
        for (int r = 0; r < w->lineCount(); ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << w->cell(r, c);
            out << row;
        }
        return out;
    }
};

const QString d14(14, u'-');

// The five rows the group ledger puts before an account, each twelve cells wide. The period is
// written out as April to May 2024, so the block fits only lists built with the dates that
// groupLedger() sets. The account number column, 8, is empty here, which is how later code tells
// heading rows from the account's own.
Rows headingBlock(const QString& name)
{
    const QStringList blank(12);
    const QStringList dashed{d14, d14, d14, QString(26, u'-'), QString(43, u'-'), d14, d14, d14, "", "", "", ""};
    const QStringList heading{"", "", "Ledger Of ", name, "From 01-04-2024 To 31-05-2024", "", "", "", "", "", "", ""};
    return {blank, dashed, heading, dashed, blank};
}

// A date picked from the calendar (the code's own writes raise no Change).
void pick(forms::DatePicker* picker, const QDateTime& date) { static_cast<QDateEdit*>(picker)->setDate(date.date()); }

// Checks the complete list for group 500. Accounts come by name, so Alpha Church (202) stands
// before Beta Stores (201), and Alpha is listed although it has neither an opening balance nor a
// posting.
TEST_F(MultiLedgers, GroupLedgerListsEachDirectAccountUnderItsHeadingWithRunningBalances)
{
    frmGroupLedger* w = groupLedger();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("GROUP LEDGER"));
    // The box stays hidden because no earlier organisation is entered in Company; the test further
    // down fills that in and finds it shown.
    EXPECT_TRUE(w->chkLastYear->isHidden());
    EXPECT_EQ(w->lvLines->columnHeaderCount(), 12);
    w->cmdOK->click();
    settle();

    Rows expected = headingBlock(QStringLiteral("Alpha Church"));
    // A zero opening balance counts as a debit: "0.00" goes into the debit column and the balance
    // reads "0.00 Dr.".
    expected << QStringList{"01-04-2024", "", "", "Opening Balance", "", "0.00", "", "0.00 Dr.", "202",
                            "Alpha Church : ", "Y", ""};
    // Beta's balances run from 100 Cr.: less 250.456 gives 150.456 Dr., shown as 150.46; less 50
    // gives 100.46; less 100 gives 0.46. Voucher 6 precedes voucher 5 because the debit comes
    // first within a date, and voucher 9 of 1 June is absent.
    expected << headingBlock(QStringLiteral("Beta Stores"));
    expected << QStringList{"01-04-2024", "", "", "Opening Balance", "", "", "100.00", "100.00 Cr.", "201",
                            "Beta Stores : Pune", "Y", ""}
             << QStringList{"10-04-2024", "Pmnt", "6", "Bank A", "rent", "250.46", "", "150.46 Dr.", "201",
                            "Beta Stores : Pune", "Y", ""}
             << QStringList{"10-04-2024", "Jrnl", "5", "Bank A", "Bill No. B7", "", "50.00", "100.46 Dr.", "201",
                            "Beta Stores : Pune", "Y", ""}
             << QStringList{"01-05-2024", "Rect", "7", "Bank A", "{Amt:120 + CD:20}", "", "100.00", "0.46 Dr.", "201",
                            "Beta Stores : Pune", "Y", ""};
    EXPECT_EQ(rowsOf(w, 12), expected);
    // The hidden figures are the last account's, totals as shown.
    EXPECT_EQ((QStringList{w->txtOpBal->text(), w->txtTotalDr->text(), w->txtTotalCr->text(), w->txtBalance->text()}),
              (QStringList{"100.00 Cr.", "250.46", "150.00", "0.46 Dr."}));
    // The bar has to be gone again once the run is over.
    EXPECT_TRUE(w->ProgressBar1->isHidden());

    // A second OK gives the same list, not a doubled one.
    w->cmdOK->click();
    EXPECT_EQ(rowsOf(w, 12), expected);

    // A group whose accounts are all in its sub-group lists nothing.
    forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, 501));
    w->cmdOK->click();
    // Seven rows are the five of the heading, the opening row and voucher 8. Gamma Sub belongs
    // directly to 501, so it is listed here although the list for 500 left it out.
    EXPECT_EQ(w->lineCount(), 7);
    EXPECT_EQ(w->cell(2, 3), QStringLiteral("Gamma Sub"));
}

// Activation rebuilds the group ledger when session().BooksNeedRefresh is set and leaves it alone
// otherwise. The test drives both cases by switching to another window and back, without pressing
// OK.
TEST_F(MultiLedgers, GroupLedgerRecomputesOnActivationOnlyWhenMarkedAndOpensARowsVoucher)
{
    frmGroupLedger* w = groupLedger();
    ASSERT_TRUE(w);
    // Enter and Space on an empty list open nothing.
    pressKey(w->lvLines, Qt::Key_Return);
    pressKey(w->lvLines, Qt::Key_Space);
    EXPECT_TRUE(EntryStub::opened().isEmpty());

    // A second window has to take the activation first; showing the ledger while it is already in
    // front would not activate it anew.
    auto* other = new OtherWindow;
    other->Show();
    settle();
    // With the mark cleared, coming back must leave the list as it was, which is still empty
    // because OK has not been pressed.
    session().BooksNeedRefresh = false;
    w->Show();
    settle();
    EXPECT_EQ(w->lineCount(), 0);
    session().BooksNeedRefresh = true;
    other->Show();
    settle();
    w->Show();
    settle();
    // Fifteen rows without a click on OK. Rows 0 to 4 are Alpha's heading and 5 its opening row, 6
    // to 10 are Beta's heading and 11 its opening row, and 12 to 14 are vouchers 6, 5 and 7. The
    // row numbers selected below rest on this layout.
    ASSERT_EQ(w->lineCount(), 15);

    // A heading row and an opening row open nothing; a posting row its voucher.
    w->lvLines->setSelectedRow(7);
    pressKey(w->lvLines, Qt::Key_Return);
    // Row 10 is the blank line that closes Beta's heading block, a row without a voucher number.
    w->lvLines->setSelectedRow(10);
    pressKey(w->lvLines, Qt::Key_Space);
    EXPECT_TRUE(EntryStub::opened().isEmpty());
    w->lvLines->setSelectedRow(12);
    pressKey(w->lvLines, Qt::Key_Return);
    w->lvLines->setSelectedRow(13);
    pressKey(w->lvLines, Qt::Key_Space);
    // Return on row 12 and Space on row 13 each open a voucher, recorded in the order of the key
    // presses; the earlier presses on rows 7 and 10 have added nothing.
    EXPECT_EQ(EntryStub::opened(), (QList<double>{6, 5}));
    // The test last set this mark to true, so finding it false shows that the rebuild on
    // activation took it back.
    EXPECT_FALSE(session().BooksNeedRefresh);

    // The menu brings the one window forward.
    choose(QStringLiteral("mnuGroupLedger"));
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmGroupLedger")).size(), 1);
}

// Sets up a second data folder as the previous year and checks what ticking the box changes.
// Account 201 exists in both years with different opening balances, 40 Dr. then and 100 Cr. now,
// so the opening row shows which year it was taken from.
TEST_F(MultiLedgers, AMappedOrganisationListsLastYearsRowsOnlyWithTheBoxTicked)
{
    const QString previous = programFolder.path() + QStringLiteral("/Data 0");
    ASSERT_TRUE(placeTemplate(previous));
    {
        auto old = dao::OpenDatabase(previous + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        old->Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OM1)"
                                    " Values (201, 'Beta Stores', 500, 40, 'D', '')"));
        VoucherWriter(*old).voucher(3, day(2024, 3, 20), QStringLiteral("Payment"),
                                    {{201, "Beta Stores", "D", 60}, {301, "Bank Old", "C", 60}});
    }
    // Company's OM1 holds the folder of the earlier data. It is written before the window is
    // opened, and the window then shows the box.
    db().Execute(QStringLiteral("Update Company Set OM1 = ?, ON1 = 1"), {previous});
    frmGroupLedger* w = groupLedger();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->chkLastYear->isHidden());
    // The period now reaches back over the old voucher of 20 March. Its absence from the first
    // list is therefore due to the unticked box and not to the dates.
    w->dtpFromDate->setValue(day(2024, 3, 1));
    w->cmdOK->click();
    // Unticked: this year's opening balance and rows alone.
    EXPECT_EQ(w->cell(11, 7), QStringLiteral("100.00 Cr."));
    EXPECT_EQ(w->cell(12, 2), QStringLiteral("6"));
    w->chkLastYear->setChecked(true);
    w->cmdOK->click();
    // One row more than this year's fifteen, namely the old payment. Beta's opening row stays at
    // index 11, since the old row is inserted after it.
    ASSERT_EQ(w->lineCount(), 16);
    EXPECT_EQ((QStringList{w->cell(11, 5), w->cell(11, 7)}), (QStringList{"40.00", "40.00 Dr."}));
    EXPECT_EQ((QStringList{w->cell(12, 0), w->cell(12, 1), w->cell(12, 2), w->cell(12, 3), w->cell(12, 5), w->cell(12, 7)}),
              (QStringList{"20-03-2024", "Pmnt", "", "Bank Old", "60.00", "100.00 Dr."}));
    // This year's voucher 6 follows the old row. The balance is 40 + 60 + 250.456 = 350.456 Dr.,
    // so this year's opening credit of 100 is not counted as well; with it the figure would be
    // 250.46.
    EXPECT_EQ(w->cell(13, 2), QStringLiteral("6"));
    EXPECT_EQ(w->cell(13, 7), QStringLiteral("350.46 Dr."));
}

// Follows the window through its two stages: cmdOK1 fills the choice list for the option picked,
// and cmdOK builds the ledger from the ticked entries. Accounts are tried first, then groups, as
// the box that drops idle accounts acts at a different stage in each.
TEST_F(MultiLedgers, ContinuousLedgerSelectsAccountsLeavesIdleOnesOutAndBuildsTheirBlocks)
{
    // Delta Null is in group 16, outside 500, so it joins the choice of accounts but not the later
    // list for group 500.
    write().account(204, QStringLiteral("Delta Null"), 16);
    db().Execute(QStringLiteral("Update Account Set OpBal = Null Where AccountID = 204"));
    auto* w = reach<frmLedgerContinous>("mnuAB(17)", "frmLedgerContinous");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("LEDGER"));
    EXPECT_EQ(w->lvLines->columnHeaderCount(), 15);

    // The reply is set before the click, because the click is what raises the box. Without an
    // option chosen the mode stays 0 and the choice list empty.
    boxes.answer(QStringLiteral("Please Select One Option"), vb::vbOK);
    w->cmdOK1->click();
    EXPECT_EQ(w->SelectionMode, 0);
    EXPECT_EQ(w->lvwTemp->ListItemsCount(), 0);

    w->optSelectAccounts->setChecked(true);
    w->cmdOK1->click();
    EXPECT_EQ(w->SelectionMode, 1);
    ASSERT_GE(w->lvwTemp->ListItemsCount(), 4);
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 4, 1), day(2024, 5, 31));
    // The period and this box are set before Select All is clicked, since the ticking itself
    // passes over accounts that are idle in the period.
    w->chkRemove->setChecked(true);
    w->chkSelectAll->click();
    EXPECT_EQ(w->chkSelectAll->text(), QStringLiteral("Unselect All"));
    QStringList ticked;
    for (int i = 1; i <= w->lvwTemp->ListItemsCount(); ++i)
        if (w->lvwTemp->ListItems(i).Checked())
            ticked << w->lvwTemp->ListItems(i).Text();
    // Alpha Church has no opening balance and no entry: left out. Delta's
    // opening balance is Null, which is no 0: it stays.
    EXPECT_FALSE(ticked.contains(QStringLiteral("Alpha Church")));
    EXPECT_TRUE(ticked.contains(QStringLiteral("Beta Stores")));
    EXPECT_TRUE(ticked.contains(QStringLiteral("Delta Null")));
    // Alpha Church is now ticked by hand although the box for idle accounts is still on. The
    // expected rows include it, so with accounts chosen the box limits what Select All ticks and
    // not what is built. List items are counted from 1.
    for (int i = 1; i <= w->lvwTemp->ListItemsCount(); ++i)
        w->lvwTemp->ListItems(i).setChecked(w->lvwTemp->ListItems(i).Text() == QLatin1String("Beta Stores") ||
                                            w->lvwTemp->ListItems(i).Text() == QLatin1String("Alpha Church"));
    w->cmdOK->click();
    settle();
    const QString period = QStringLiteral(" From 01-04-2024 TO 31-05-2024");
    // There are no heading rows here; each row carries the account's name and the period in
    // columns 10 and 11. Within 10 April the smaller voucher number leads, so Beta runs 100 Cr.,
    // 150 Cr. after voucher 5, 100.46 Dr. after voucher 6 and 0.46 Dr. after voucher 7.
    const Rows expected{
        {"01-04-2024", "", "", "Opening Balance", "0.00", "", "0.00 Dr.", "", "", "202", "Account Of Alpha Church", period,
         "", "", ""},
        {"01-04-2024", "", "", "Opening Balance", "", "100.00", "100.00 Cr.", "", "", "201", "Account Of Beta Stores",
         period, "", "", ""},
        {"10-04-2024", "Jrnl", "5", "Bank A", "", "50.00", "150.00 Cr.", "Bill No. B7 Dated: ", "", "201",
         "Account Of Beta Stores", period, "", "", ""},
        {"10-04-2024", "Pmnt", "6", "Bank A", "250.46", "", "100.46 Dr.", "rent", "", "201", "Account Of Beta Stores",
         period, "", "", ""},
        {"01-05-2024", "Rect", "7", "Bank A", "", "100.00", "0.46 Dr.", "Rcpt. No. : R9; ; {120+20}", "", "201",
         "Account Of Beta Stores", period, "", "", ""}};
    EXPECT_EQ(rowsOf(w, 15), expected);
    // The boxes describe the last account built. The credit total of 250 takes in the opening 100
    // with the 50 and 100 posted, unlike the group ledger's 150.00, and whole figures appear
    // without decimals: 250.46 less 250 leaves 0.46.
    EXPECT_EQ((QStringList{w->txtAccountID->text(), w->txtAccountName->text(), w->txtTotalDr->text(),
                           w->txtTotalCr->text(), w->txtBalance->text()}),
              (QStringList{"201", "Beta Stores", "250.46", "250", "0.46"}));
    // After a build the button stays disabled until the period or the choice changes.
    EXPECT_FALSE(w->cmdOK->isEnabled());

    // A picker change empties the list and enables OK; activation rebuilds.
    pick(w->dtpFromDate, day(2024, 4, 1));
    // The second pick is a different day from the first, so at least one real change reaches the
    // window.
    pick(w->dtpFromDate, day(2024, 4, 2));
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_TRUE(w->cmdOK->isEnabled());
    auto* other = new OtherWindow;
    other->Show();
    settle();
    w->Show();
    settle();
    // The first posting is of 10 April, so starting on 2 April instead of the 1st loses no row:
    // two opening rows and Beta's three postings.
    EXPECT_EQ(w->lineCount(), 5);

    // Groups: the ticked group's accounts, the idle one left out with the box.
    w->optSelectGroups->setChecked(true);
    w->cmdOK1->click();
    EXPECT_EQ(w->SelectionMode, 2);
    // In this mode the second column of the choice list holds the group's number, which serves to
    // tick Parish Debtors alone.
    for (int i = 1; i <= w->lvwTemp->ListItemsCount(); ++i)
        w->lvwTemp->ListItems(i).setChecked(w->lvwTemp->ListItems(i).SubItems(1) == QLatin1String("500"));
    w->cmdOK->click();
    // Beta's opening row and three postings. The idle Alpha Church is dropped while building this
    // time, because a ticked group brings in its accounts without their being ticked one by one.
    EXPECT_EQ(w->lineCount(), 4);
    EXPECT_EQ(w->cell(0, 10), QStringLiteral("Account Of Beta Stores"));
    w->chkRemove->setChecked(false);
    w->cmdOK->click();
    EXPECT_EQ(w->lineCount(), 5);

    // Enter on a posting row opens its voucher.
    w->lvLines->setSelectedRow(2);
    // Row 2 is Beta's first posting; rows 0 and 1 are the opening rows of Alpha and Beta.
    pressKey(w->lvLines, Qt::Key_Return);
    EXPECT_EQ(EntryStub::opened().size(), 1);
}

// Adds two partners in group 1 and a profit to share. HalfYearlyDR serves as the percentage of
// each, 60 and 40, and the net result is 1000. Tests change the percentages or add a voucher to
// move the shares.
class CapitalStatement : public MultiLedgers {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the vouchers below post against Bank A, which it creates.
        MultiLedgers::SetUp();
        VoucherWriter w = write();
        w.account(401, QStringLiteral("Partner A"), 1);
        w.account(402, QStringLiteral("Partner B"), 1);
        db().Execute(QStringLiteral("Update Account Set OpBal = 5000, DC = 'C', HalfYearlyDR = 60 Where AccountID = 401"));
        db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = 40 Where AccountID = 402"));
        w.voucher(20, day(2024, 6, 1), QStringLiteral("Journal"),
                  {{401, "Partner A", "C", 500, QStringLiteral("brought in")}, {301, "Bank A", "D", 500}});
        // Income of 1000 makes the net profit.
        w.voucher(21, day(2024, 7, 1), QStringLiteral("Receipt"), {{301, "Bank A", "D", 1000}, {86, "Transport Fees", "C", 1000}});
    }

    // Opens the statement and sets the full year from April 2024 to March 2025, but builds
    // nothing. The dates are written from code, which raises no change; tests that need one use
    // pick() or type into a box.
    frmCapitalLedger* statement()
    {
        // The balance sheet opens it through the registry.
        auto* w = dynamic_cast<frmCapitalLedger*>(forms::openForm(QStringLiteral("frmCapitalLedger")));
        settle();
        if (w) {
            w->dtpFromDate->setValue(day(2024, 4, 1));
            w->dtpToDate->setValue(day(2025, 3, 31));
        }
        return w;
    }
};

TEST_F(CapitalStatement, ClosesEachPartnersLedgerWithItsShareOfTheProfit)
{
    // The shares below are worked out from a result of 1000, so the test stops here if the books
    // give another figure.
    const double profit = vb::CDbl(GetNetProfit(day(2025, 3, 31)));
    ASSERT_DOUBLE_EQ(profit, 1000);
    openMain();
    frmCapitalLedger* w = statement();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblGroup->text(), QStringLiteral("CAPITAL ACCOUNTS STATEMENT"));
    EXPECT_TRUE(w->cmdOK->isEnabled() && w->cmdPrint->isEnabled());
    EXPECT_EQ(w->lineCount(), 0);
    w->cmdOK->click();
    // Each partner starts with a row holding the name alone and ends with the share, dated on the
    // last day of the period and without a voucher number. Partner A goes from 5000 to 5500 with
    // voucher 20 and to 6100 with 60 percent of 1000; Partner B has no posting and ends at 400.
    const Rows expected{
        {"", "", "", "Partner A", "", "", "", "", ""},
        {"01-04-2024", "", "", "Opening Balance", "", "5000.00", "5000.00 Cr.", "Opening Balance", "Partner A"},
        {"01-06-2024", "Jrnl", "20", "Bank A", "", "500.00", "5500.00 Cr.", "brought in", "Partner A"},
        {"31-03-2025", "", "", "Net Profit Adjusted", "", "600.00", "6100.00 Cr.", "Net Profit Adjusted", "Partner A"},
        {"", "", "", "Partner B", "", "", "", "", ""},
        {"01-04-2024", "", "", "Opening Balance", "0.00", "", "0.00 Dr.", "Opening Balance", "Partner B"},
        {"31-03-2025", "", "", "Net Profit Adjusted", "", "400.00", "400.00 Cr.", "Net Profit Adjusted", "Partner B"}};
    EXPECT_EQ(rowsOf(w, 9), expected);
    // These are Partner B's figures, the last one built, written without decimals or side.
    EXPECT_EQ((QStringList{w->txtTotalDr->text(), w->txtTotalCr->text(), w->txtBalance->text()}),
              (QStringList{"0", "400", "400"}));
    EXPECT_FALSE(w->cmdOK->isEnabled());

    // A picked date empties the list; activation neither builds again nor
    // registers a tab of its own.
    pick(w->dtpToDate, day(2025, 3, 30));
    // Going to the 30th and back is a change each time, yet the period ends as it began, so the
    // rebuild below gives the same row numbers.
    pick(w->dtpToDate, day(2025, 3, 31));
    EXPECT_EQ(w->lineCount(), 0);
    auto* other = new OtherWindow;
    other->Show();
    settle();
    w->Show();
    settle();
    // Coming back leaves the list empty, where the continuous ledger would have built it again.
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_TRUE(w->cmdOK->isEnabled());

    // Enter on the posting row opens its voucher.
    w->cmdOK->click();
    w->lvLines->setSelectedRow(2);
    pressKey(w->lvLines, Qt::Key_Return);
    w->lvLines->setSelectedRow(3);
    pressKey(w->lvLines, Qt::Key_Space);
    // Row 2 is voucher 20. Row 3 is the share of the profit, which has no voucher, so Space on it
    // adds nothing.
    EXPECT_EQ(EntryStub::opened(), (QList<double>{20}));

    // The second opening brings the same window forward.
    EXPECT_EQ(forms::openForm(QStringLiteral("frmCapitalLedger")), w);
}

// The pickers are hidden: the boxes are where the period is given, and a
// date typed there empties the list as a picked one does.
TEST_F(CapitalStatement, ATypedDateEmptiesTheListAsAPickedOneDoes)
{
    openMain();
    frmCapitalLedger* w = statement();
    ASSERT_TRUE(w);
    // Each case pairs a box with what is typed into it: txtDate sets the end of the period and
    // txtFromDate its start, the latter given without a year.
    const struct {
        QLineEdit* box;
        const char* typed;
    } cases[] = {{w->txtDate, "31/05/2024"}, {w->txtFromDate, "02/04"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each pass begins with a built list and a disabled button; otherwise an empty list
        // afterwards would prove nothing.
        w->cmdOK->click();
        ASSERT_GT(w->lineCount(), 0);
        ASSERT_FALSE(w->cmdOK->isEnabled());
        replaceText(c.box, QString::fromLatin1(c.typed), true);
        // Tab takes the focus out of the box, and the typed date is checked after that.
        typeText(QStringLiteral("\t"));
        settle();
        EXPECT_EQ(w->lineCount(), 0);
        EXPECT_TRUE(w->cmdOK->isEnabled() && w->cmdPrint->isEnabled());
    }
    EXPECT_EQ(w->dtpToDate->Value(), day(2024, 5, 31));
    // Typed as "02/04", the date is completed with the year 2024.
    EXPECT_EQ(w->dtpFromDate->Value(), day(2024, 4, 2));
}

TEST_F(CapitalStatement, TheFinalBalanceSheetsCapitalRowOpensTheStatement)
{
    openMain();
    auto* sheet = dynamic_cast<frmBalanceSheet*>(forms::openForm(QStringLiteral("frmBalanceSheet")));
    ASSERT_TRUE(sheet);
    settle();
    sheet->chkFinalBalanceSheet->setValue(forms::vbChecked);
    // The button is enabled by hand and its handler called directly, so the sheet is built with
    // the option just set.
    sheet->cmdOK->setEnabled(true);
    sheet->cmdOK_Click();
    settle();
    // The capital head is found by the key "1" in the first column, not by its position. The -1
    // survives when no row matches, and the check after the loop then ends the test before a wrong
    // row is selected.
    int capital = -1;
    for (int r = 0; r < sheet->LV2->rowCount(); ++r)
        if (sheet->LV2->cell(r, 0) == QLatin1String("1"))
            capital = r;
    ASSERT_GE(capital, 0);
    sheet->LV2->setSelectedRow(capital);
    pressKey(sheet->LV2, Qt::Key_Space);
    settle();
    const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCapitalLedger"));
    ASSERT_EQ(open.size(), 1);
    auto* w = dynamic_cast<frmCapitalLedger*>(open.front());
    ASSERT_TRUE(w);
    // Loaded with the default period and nothing built.
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_FALSE(w->txtFromDate->text().isEmpty());
    // The same key on the same row again must bring up the statement already loaded, not a second
    // one.
    pressKey(sheet->LV2, Qt::Key_Space);
    settle();
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCapitalLedger")).size(), 1);
}

// A profit of 1,000.01 in equal halves leaves a paisa over: the lines of the
// balance sheet add up to the capital head and the statement's share rows
// are the same two shares, the paisa with the first account.
TEST_F(CapitalStatement, TheBalanceSheetAndTheStatementSplitAResultAlikeToItsPaisa)
{
    // Partner A keeps 60, so the percentages now add up to 110 and not 100, and the result is
    // shared equally.
    db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = 50 Where AccountID = 402"));
    VoucherWriter(db()).voucher(22, day(2024, 8, 1), QStringLiteral("Receipt"),
                                {{301, "Bank A", "D", 0.01}, {86, "Transport Fees", "C", 0.01}});
    openMain();
    auto* sheet = dynamic_cast<frmBalanceSheet*>(forms::openForm(QStringLiteral("frmBalanceSheet")));
    ASSERT_TRUE(sheet);
    settle();
    sheet->chkFinalBalanceSheet->setValue(forms::vbChecked);
    // Expanding lists the partners under the head, with keys made of "A" and the account number.
    sheet->chkExpand->setValue(forms::vbChecked);
    sheet->cmdOK->setEnabled(true);
    sheet->cmdOK_Click();
    settle();
    QStringList capital;
    for (int r = 0; r < sheet->LV2->rowCount(); ++r)
        if (QStringList{"1", "A401", "A402"}.contains(sheet->LV2->cell(r, 0)))
            capital << sheet->LV2->cell(r, 0) + u' ' + sheet->LV2->cell(r, 2) + sheet->LV2->cell(r, 3);
    // Half of 1000.01 is 500.005, split as 500.01 and 500.00. Partner A has 5000 + 500 + 500.01 =
    // 6000.01 and Partner B 500.00, together the 6500.01 of the head.
    EXPECT_EQ(capital, (QStringList{"1 6500.01", "A401 6000.01", "A402 500.00"}));

    frmCapitalLedger* w = statement();
    ASSERT_TRUE(w);
    w->cmdOK->click();
    // Row 3 is Partner A's share, after the name, the opening balance and voucher 20; row 6 is
    // Partner B's, who has no posting.
    EXPECT_EQ(w->cell(3, 5), QStringLiteral("500.01"));
    EXPECT_EQ(w->cell(6, 5), QStringLiteral("500.00"));
}

TEST_F(CapitalStatement, UnequalPercentsShareEquallyAndALossIsDebited)
{
    // 60 and an empty percent: no longer 100, so each takes half.
    db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = Null Where AccountID = 402"));
    frmCapitalLedger* w = statement();
    ASSERT_TRUE(w);
    w->cmdOK->click();
    EXPECT_EQ(w->cell(3, 5), QStringLiteral("500.00"));
    EXPECT_EQ(w->cell(6, 5), QStringLiteral("500.00"));

    // A loss of 2000 at 60/40: debit rows of 1200 and 800.
    db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = 40 Where AccountID = 402"));
    // Charges of 3000 against the income of 1000 turn the result into a loss of 2000.
    VoucherWriter(db()).voucher(22, day(2024, 8, 1), QStringLiteral("Payment"),
                                {{7, "Bank Charges", "D", 3000}, {301, "Bank A", "C", 3000}});
    pick(w->dtpToDate, day(2025, 3, 30));
    // The two picks enable OK again, which the build above had disabled, and leave the period as
    // it was.
    pick(w->dtpToDate, day(2025, 3, 31));
    w->cmdOK->click();
    EXPECT_EQ(w->cell(3, 3), QStringLiteral("Net Loss Adjusted"));
    EXPECT_EQ(w->cell(3, 4), QStringLiteral("1200.00"));
    // 5500 Cr. less 1200 leaves 4300 Cr. Partner B starts from nothing, so the 800 debited turns
    // that balance to the debit side.
    EXPECT_EQ(w->cell(3, 6), QStringLiteral("4300.00 Cr."));
    EXPECT_EQ(w->cell(6, 4), QStringLiteral("800.00"));
    EXPECT_EQ(w->cell(6, 6), QStringLiteral("800.00 Dr."));
    EXPECT_EQ((QStringList{w->txtTotalDr->text(), w->txtTotalCr->text(), w->txtBalance->text()}),
              (QStringList{"800", "0", "800"}));

    // Without capital accounts the list and the boxes stay empty.
    db().Execute(QStringLiteral("Update Account Set AccountsGroupID = 3 Where AccountsGroupID = 1"));
    pick(w->dtpToDate, day(2025, 3, 30));
    w->cmdOK->click();
    EXPECT_EQ(w->lineCount(), 0);
    // The box held 800 from the loss, so a run that finds no capital account has to clear the old
    // figures as well.
    EXPECT_TRUE(w->txtBalance->text().isEmpty());
    EXPECT_FALSE(w->cmdOK->isEnabled());
}

// ---- particulars: one table per rule set ----

struct Case {
    const char* what;
    // Changes a posting in which the optional fields are Null, so a case names just the fields its
    // rule looks at.
    std::function<void(ledgers::Posting&)> set;
    // The three texts expected for one and the same posting, from the group, continuous and
    // capital functions in this order.
    const char* group;
    const char* continuous;
    const char* capital;
};

TEST(LedgerParticulars, EachRuleSetAsGiven)
{
    const QVariant null = vb::Null();
    // Builds a posting with its optional fields Null. Null and an empty string are different
    // inputs: a quick payment with an empty cheque date still prints "Dt." in the continuous text,
    // so a case that wants an empty field sets it explicitly.
    const auto base = [&] {
        ledgers::Posting p;
        p.amount = 100;
        for (QVariant* v : {&p.shortNarration, &p.ot1, &p.ot2, &p.ot3, &p.ot4, &p.on1, &p.on2, &p.on3, &p.subType,
                            &p.farmerName, &p.billNo, &p.billDate, &p.longNarration, &p.chequeNo, &p.chequeDate,
                            &p.bankName, &p.vOn1, &p.vchNo})
            *v = null;
        p.voucherDate = day(2024, 4, 9);
        // Has to follow the loop, which sets vchNo to Null along with the rest. The 12 is what the
        // capital text shows for a sale: "Bill No. 12 Dated: 09-04-2024", even where the posting
        // has a bill number B1.
        p.vchNo = 12;
        return p;
    };
    // The same fields read differently in each ledger. A quick receipt with 120, 20, receipt R9
    // and narration "s" gives "s; {Amt:120 + CD:20}" in the group ledger, "Rcpt. No. : R9; s;
    // {120+20}" in the continuous one and just "s" in the capital statement.
    const std::vector<Case> cases{
        {"sale, retail, farmer and narration",
         [](auto& p) { p.type = "Sale"; p.subType = "Retail"; p.billNo = "B1"; p.farmerName = "Ravi"; p.longNarration = "n"; },
         "Bill No. B1 Name: Ravi;   n", "Bill No. B1 Name: Ravi;   n", "Bill No. 12 Dated: 09-04-2024"},
        {"sale, target, neither bill nor farmer",
         [](auto& p) { p.type = "Sale"; p.subType = "Target"; p.longNarration = "n"; },
         "n", "Bill No.  Dated: 09-04-2024;   n", "Bill No. 12 Dated: 09-04-2024"},
        {"sale return, commodity without bill",
         [](auto& p) { p.type = "Sale Return"; p.subType = "Commodity"; },
         "Bill No. ", "", ""},
        {"purchase, multi, bill without date or narration",
         [](auto& p) { p.type = "Purchase"; p.subType = "Multi"; p.billNo = "P4"; },
         "Bill No. P4;  ", "Bill No. P4 Dt: \r", "Bill No. P4 Dated: "},
        {"purchase, multi sale, bill, date and narration",
         [](auto& p) { p.type = "Purchase"; p.subType = "Multi Sale"; p.billNo = "P4"; p.billDate = "01-04-2024"; p.longNarration = "n"; },
         "Bill No. P4 Dt: 01-04-2024\rn", "Bill No. P4 Dt: 01-04-2024\rn", "Bill No. P4 Dated: 01-04-2024"},
        {"cash receipt with a cheque",
         [](auto& p) { p.type = "Cash Receipt"; p.chequeNo = "77"; p.chequeDate = "2/4/24"; p.bankName = "SBI"; },
         "Chq No. 77 Dated: 2/4/24 Bank: SBI", "Chq No. 77 Dated: 2/4/24 Bank: SBI", "Chq No. 77 Dated: 2/4/24 Bank: SBI"},
        {"cheque payment: the voucher's ON1 decides, the posting's is shown",
         [](auto& p) { p.type = "Chq Issd"; p.tranType = QStringLiteral("Cheque Payment"); p.vOn1 = 1; p.on1 = 5501; p.shortNarration = "s"; },
         "Chq No. 5501; s", "Chq No. 5501; s", ""},
        {"payment without short narration",
         [](auto& p) { p.type = "Payment"; p.shortNarration = ""; p.longNarration = "long"; },
         "long", "long", "long"},
        {"quick receipt with a discount and a receipt number",
         [](auto& p) { p.type = "Quick Receipt"; p.on2 = 120; p.on3 = 20; p.ot4 = "R9"; p.shortNarration = "s"; },
         "s; {Amt:120 + CD:20}", "Rcpt. No. : R9; s; {120+20}", "s"},
        {"quick payment with a cheque of empty date",
         [](auto& p) { p.type = "Quick Payment"; p.ot1 = "C1"; p.ot2 = ""; p.ot3 = "HDFC"; p.ot4 = "R2"; p.on2 = 100; },
         "Chq No.: C1, HDFC;To Rcpt. No.: R2; ", "Chq No.: C1, Dt.; HDFC;", ""},
        {"bank entry with a cheque number only",
         [](auto& p) { p.type = "Deposit"; p.chequeNo = "9"; p.longNarration = "n"; },
         "Chq No. 9; n", "n", "n"},
        {"journal with a bill number",
         [](auto& p) { p.type = "Journal"; p.billNo = "J1"; p.longNarration = "n"; p.shortNarration = "s"; },
         "Bill No. J1", "Bill No. J1 Dated: ", "s"},
        {"giving with only an empty short narration",
         [](auto& p) { p.type = "Giving"; p.shortNarration = ""; },
         "", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh posting for each case, so no field carries over from the one before.
        ledgers::Posting p = base();
        c.set(p);
        EXPECT_EQ(ledgers::groupParticulars(p), QString::fromUtf8(c.group)) << c.what;
        EXPECT_EQ(ledgers::continuousParticulars(p), QString::fromUtf8(c.continuous)) << c.what;
        EXPECT_EQ(ledgers::capitalParticulars(p), QString::fromUtf8(c.capital)) << c.what;
    }
}

// ---- the ledgers agree with the books on generated data ----

TEST_F(MultiLedgers, ClosingBalancesAgreeWithTheAccountQueriesToThePaisa)
{
    // The fixed seed yields the same vouchers on each run, so a failure can be repeated.
    QRandomGenerator random(33);
    {
        // The vouchers are written in one transaction, and the ledger is built only after its
        // commit.
        dao::Transaction tx(db());
        VoucherWriter w = write();
        for (int i = 0; i < 300; ++i) {
            const double a = 201 + random.bounded(2);
            // The upper bound is excluded, so amounts run from 0.01 to 19999.99 in whole paise.
            const double amount = double(random.bounded(1, 2000000)) / 100.0;
            const bool debit = random.bounded(2) == 0;
            // Numbers 100 to 399 stay clear of the fixture's own vouchers 5 to 9, and the dates
            // end 299 days after 1 April, on 25 January 2025.
            w.voucher(100 + i, day(2024, 4, 1).addDays(random.bounded(300)), QStringLiteral("Journal"),
                      {{a, "x", debit ? "D" : "C", amount}, {301, "Bank A", debit ? "C" : "D", amount}});
        }
        tx.Commit();
    }
    frmGroupLedger* w = groupLedger();
    ASSERT_TRUE(w);
    // Widens the period to the year's end so that it covers the generated dates; voucher 9 of 1
    // June now counts too.
    w->dtpToDate->setValue(day(2025, 3, 31));
    w->cmdOK->click();
    // Each account's shown amounts and last balance against the books.
    for (double account : {202.0, 201.0}) {
        // Column 8 holds the account number on opening and posting rows and is empty on heading
        // rows, so the scan ends with the index of the account's last row, where the closing
        // balance stands.
        int last = -1;
        for (int r = 0; r < w->lineCount(); ++r)
            if (w->cell(r, 8) == vb::CStr(account))
                last = r;
        ASSERT_GE(last, 0);
        double shown = 0, books = 0;
        for (int r = 0; r < w->lineCount(); ++r)
            if (w->cell(r, 8) == vb::CStr(account))
                shown += vb::Val(w->cell(r, 5)) - vb::Val(w->cell(r, 6));
        books = vb::CDbl(GetBalanceAsOn(account, day(2025, 3, 31)));
        // The sum of the shown debits less credits includes the opening row. Voucher 6 shows
        // 250.46 for the 250.456 written, 0.004 more, which the tolerance allows for.
        EXPECT_NEAR(shown, books, 0.005) << account;
        // The running balance must match as text, side included, so rounding that crept in row by
        // row would show here.
        EXPECT_EQ(w->cell(last, 7), ledgers::balanceText(books)) << account;
    }
}

} // namespace
} // namespace palvo::test::books
