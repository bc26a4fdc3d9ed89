// The prints of the multi-account ledgers: the staging rows each window
// writes, and what reports 38, 93 and 171 and the two report files show of
// them, read back from PDF (93 and LedgerContinous1 a page per account).

#include "reports/ReportsFixture.h"

#include "books/BooksForms.h"
#include "books/frmCapitalLedger.h"
#include "books/frmGroupLedger.h"
#include "books/frmLedgerContinous.h"
#include "common/AccountsFixture.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace palvo::test::reports {
namespace {

// Opens the group, continuous and capital ledger windows on a small set of books and checks what
// printing makes of them at three points: the lines in the window, the rows written to the
// Printing table, and the text and page count of the report shown. SetUp writes the accounts and
// vouchers, open() brings up a window with its period set, and OK must build the list before Print
// has anything to stage. Print works from the list that OK built, not from the controls as they
// stand; the group and capital tests check this by changing them in between.
class LedgerPrints : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A skip raised in the base SetUp ends that function alone, so this one has to stop
        // itself.
        if (IsSkipped())
            return;
        // open() asks for a window by its name, so the forms are registered before any test runs.
        registerBooksForms();
        Books b(org());
        b.financialYear(day(2024, 4, 1), day(2025, 3, 31));
        b.group(500, QStringLiteral("Parish Debtors"), 16);
        // Ram Traders ends May at 100 + 2000 - 500 = 1600.00 Dr. and Sita Stores at 70.00 Dr.,
        // together the 1670.00 Dr. expected for the group.
        b.account(201, QStringLiteral("Ram Traders"), 500, 100.0, QStringLiteral("D"));
        b.account(202, QStringLiteral("Sita Stores"), 500, 0.0, QStringLiteral("D"));
        b.account(301, QStringLiteral("Bank A"), 12, 0.0, QStringLiteral("D"));
        b.account(401, QStringLiteral("Partner A"), 1, 1000.0, QStringLiteral("C"));
        b.account(402, QStringLiteral("Partner B"), 1, 0.0, QStringLiteral("D"));
        // The capital statement takes this column as the partner's share in percent: a result of
        // 1000 gives Partner A 600 and Partner B 400.
        org().Execute(QStringLiteral("Update Account Set HalfYearlyDR = 60 Where AccountID = 401"));
        org().Execute(QStringLiteral("Update Account Set HalfYearlyDR = 40 Where AccountID = 402"));
        b.voucher(1, day(2024, 4, 20), QStringLiteral("Journal"), {{201, "D", 2000}, {301, "C", 2000}});
        b.voucher(2, day(2024, 5, 2), QStringLiteral("Journal"), {{301, "D", 500}, {201, "C", 500}});
        b.voucher(3, day(2024, 5, 3), QStringLiteral("Journal"), {{202, "D", 70}, {301, "C", 70}});
        b.voucher(4, day(2024, 6, 1), QStringLiteral("Journal"), {{401, "C", 300}, {301, "D", 300}});
        // This receipt makes the whole result of 1000. Dated 2 June, it lies outside a period
        // ending 31 May, where no profit share is expected.
        b.voucher(5, day(2024, 6, 2), QStringLiteral("Receipt"), {{301, "D", 1000}, {86, "C", 1000}});
        // Voucher 1 alone gets a narration, so the rows of the other vouchers show what is staged
        // without one.
        org().Execute(QStringLiteral("Update Voucher Set LongNarration = 'opening stock' Where VoucherID = 1"));
        b.option(QStringLiteral("PrintCompanyName"), QStringLiteral("Y"));
        b.nameTranAccounts();
    }

    // The caller must pair the name with its class, since the static cast checks nothing. The
    // dates are written after Load and Show so that they replace whatever the window starts with;
    // a test that needs another To date sets it afterwards.
    template <class W>
    W* open(const char* name)
    {
        auto* w = static_cast<W*>(forms::newForm(QString::fromLatin1(name)));
        w->Load();
        w->Show();
        settle();
        w->dtpFromDate->setValue(day(2024, 4, 1));
        w->dtpToDate->setValue(day(2024, 5, 31));
        return w;
    }

    frmLedgerContinous* continuous()
    {
        auto* w = open<frmLedgerContinous>("frmLedgerContinous");
        w->optSelectAccounts->setChecked(true);
        // The accounts can be ticked only once this click has filled lvwTemp; cmdOK_Click then
        // builds the ledger from the ticks.
        w->cmdOK1_Click();
        // List items count from 1. Each one is set either way, so a tick already standing on
        // another account is taken off.
        for (int i = 1; i <= w->lvwTemp->ListItemsCount(); ++i) {
            const QString id = w->lvwTemp->ListItems(i).SubItems(1);
            w->lvwTemp->ListItems(i).setChecked(id == QLatin1String("201") || id == QLatin1String("202"));
        }
        w->cmdOK_Click();
        return w;
    }

    static int staged(dao::Database& db)
    {
        return db.OpenRecordset(QStringLiteral("Select Count(*) From Printing"))->Fields(0).Value().toInt();
    }
    // Reads one column of a staged row, with rows counted from 0 in the order the table returns
    // them, as the query sets none. Null reads as a marker of its own, so a test can tell it from
    // an empty text.
    static QString column(dao::Database& db, const char* c, int row)
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select ") + QLatin1String(c) + QStringLiteral(" From Printing"));
        for (int i = 0; i < row && !rs->Eof(); ++i)
            rs->MoveNext();
        const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
        return vb::IsNull(v) ? QStringLiteral("<null>") : vb::CStr(v);
    }
    // Gives 0 when no viewer is open or it holds no document, so a missing report fails the page
    // checks without a crash.
    int pages()
    {
        frmCRViewer* v = viewer();
        return v && v->CRViewer1->document() ? v->CRViewer1->document()->pageCount() : 0;
    }
};

TEST_F(LedgerPrints, GroupLedgerReport38PrintsTheLedgerRowsOfItsLastOk)
{
    auto* w = open<frmGroupLedger>("frmGroupLedger");
    // Nothing listed yet: nothing staged, no report.
    w->cmdPrint_Click();
    EXPECT_FALSE(viewer());
    forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, 500));
    w->cmdOK_Click();
    // Five of these 15 lines are staged: the opening and two postings of Ram Traders, the opening
    // and one posting of Sita Stores.
    ASSERT_EQ(w->lineCount(), 15);
    // Choosing another group and period after the OK does not rename the rows.
    forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, 12));
    w->dtpToDate->setValue(day(2025, 3, 31));
    w->cmdPrint_Click();
    settle();
    EXPECT_EQ(session().ReportNumber, 38);
    ASSERT_EQ(staged(org()), 5);
    EXPECT_EQ(column(org(), "T1", 0), QStringLiteral("01-04-2024"));
    EXPECT_EQ(column(org(), "T3", 0), QStringLiteral("Opening Balance"));
    EXPECT_EQ(column(org(), "N1", 0), QStringLiteral("0"));
    EXPECT_EQ(column(org(), "N4", 0), QStringLiteral("201"));
    EXPECT_EQ(column(org(), "T6", 1), QStringLiteral("(opening stock)"));
    // Voucher 2 has no narration, and the column is then Null, not an empty pair of brackets.
    EXPECT_EQ(column(org(), "T6", 2), QStringLiteral("<null>"));
    // The period is still the one of the OK, although the To picker now stands at 31 March 2025.
    EXPECT_EQ(column(org(), "T17", 0), QStringLiteral("  From : 01-04-2024 To 31-05-2024"));
    EXPECT_EQ(column(org(), "T18", 0), QStringLiteral("Group : Parish Debtors"));
    // The group's closing balance, 1600 + 70, stands in a column of the detail rows and is read
    // here from the last one.
    EXPECT_EQ(column(org(), "T19", 4), QStringLiteral("1670.00 Dr."));
    EXPECT_EQ(column(org(), "c1", 0), QStringLiteral("St Mark Church"));
    const QString text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"St Mark Church", "Ledger of Ram Traders :", "From : 01-04-2024 To 31-05-2024",
                                       "Opening Balance", "100.00", "100.00 Dr.", "20-04-2024", "Jrnl", "Bank A",
                                       "(opening stock)", "2000.00", "2100.00 Dr.", "500.00", "1600.00 Dr.", "Total",
                                       "2100.00", "500.00", "Ledger of Sita Stores", "70.00 Dr.",
                                       "Group : Parish Debtors", "1670.00 Dr."}))
        << text.toStdString();

    // Without the setting the organisation columns stay empty.
    Books(org()).option(QStringLiteral("PrintCompanyName"), QStringLiteral("y"));
    // The setting is compared by case, so a small y counts as off. Printing again without a new OK
    // stages the same list afresh and picks up the changed setting.
    w->cmdPrint_Click();
    // Empty text, not Null, which column() would have shown as its marker.
    EXPECT_EQ(column(org(), "c1", 0), QStringLiteral(""));
}

TEST_F(LedgerPrints, ContinuousLedgerReports38And93AndBothReportFiles)
{
    frmLedgerContinous* w = continuous();
    ASSERT_EQ(w->lineCount(), 5);
    w->cmdPrint_Click();
    settle();
    EXPECT_EQ(session().ReportNumber, 38);
    ASSERT_EQ(staged(org()), 5);
    // This window indents the narration by eight spaces, where the group ledger stages it flush.
    EXPECT_EQ(column(org(), "T6", 1), QStringLiteral("        (opening stock)"));
    EXPECT_EQ(column(org(), "T16", 4), QStringLiteral("Account Of Sita Stores"));
    EXPECT_EQ(column(org(), "T17", 4), QStringLiteral(" From 01-04-2024 TO 31-05-2024"));
    QString text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"Account Of Ram Traders", "Opening Balance", "2100.00 Dr.", "1600.00 Dr.",
                                       "Account Of Sita Stores", "70.00 Dr."}))
        << text.toStdString();
    // Report 38 runs the accounts on without a break, so both fit one page.
    EXPECT_EQ(pages(), 1);

    // A page per account.
    w->chkNewPage->setChecked(true);
    // The tick box changes the report number alone; the list from the earlier OK is printed again
    // without rebuilding it.
    w->cmdPrint_Click();
    settle();
    EXPECT_EQ(session().ReportNumber, 93);
    text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"Account Of Ram Traders", "1600.00 Dr.", "Account Of Sita Stores"}));
    EXPECT_EQ(pages(), 2);

    // The report files over the company list's staging; the organisation's
    // staging keeps the last print.
    w->chkOpenSource->setChecked(true);
    w->cmdPrint_Click();
    settle();
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("Reports\\LedgerContinous1.rpt"));
    // Both tables hold five rows, so the counts alone do not show which one this print wrote; the
    // emptied table further down settles that.
    EXPECT_EQ(staged(companyList()), 5);
    EXPECT_EQ(staged(org()), 5);
    text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"St Mark Church", "Account Of Ram Traders", "Account Of Sita Stores"}));
    EXPECT_EQ(pages(), 2);
    w->chkNewPage->setChecked(false);
    // With the organisation's staging emptied first, a count of 0 after the print proves that this
    // route writes to the company list alone.
    org().Execute(QStringLiteral("Delete From Printing"));
    w->cmdPrint_Click();
    settle();
    // The new-page box chooses between the two report files just as it does between reports 38 and
    // 93.
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("Reports\\LedgerContinous.rpt"));
    EXPECT_EQ(staged(org()), 0);
    text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"Account Of Ram Traders", "2100.00 Dr.", "Account Of Sita Stores", "70.00"}));
    EXPECT_EQ(pages(), 1);
}

TEST_F(LedgerPrints, CapitalStatementReport171StagesEachPartnersOwnClosingBalance)
{
    auto* w = open<frmCapitalLedger>("frmCapitalLedger");
    // Widens the period past the 31 May that open() sets, so that the June journal of Partner A
    // and the receipt that makes the profit both count.
    w->dtpToDate->setValue(day(2025, 3, 31));
    w->cmdPrint_Click();
    EXPECT_FALSE(viewer());
    w->cmdOK_Click();
    // Heading, opening, posting, share; heading, opening, share.
    ASSERT_EQ(w->lineCount(), 7);
    w->cmdPrint_Click();
    settle();
    EXPECT_EQ(session().ReportNumber, 171);
    // The two heading lines are not staged; their text travels in T16 and T17 of the detail rows.
    ASSERT_EQ(staged(org()), 5);
    EXPECT_EQ(column(org(), "T16", 0), QStringLiteral("Account of Partner A From "));
    EXPECT_EQ(column(org(), "T17", 0), QStringLiteral("01-04-2024 To 31-03-2025"));
    EXPECT_EQ(column(org(), "T3", 2), QStringLiteral("Net Profit Adjusted"));
    // The share row comes from no voucher, so its N1 is 0 and its T2 empty.
    EXPECT_EQ(column(org(), "N1", 2), QStringLiteral("0"));
    EXPECT_EQ(column(org(), "T2", 2), QStringLiteral(""));
    // 60 percent of the result of 1000.
    EXPECT_EQ(column(org(), "N3", 2), QStringLiteral("600"));
    // The first row already carries the partner's closing balance, 1000 + 300 + 600 = 1900, not
    // the running balance at that row.
    EXPECT_EQ(column(org(), "T10", 0), QStringLiteral("1900.00 Cr."));
    // Partner B starts from nothing and ends with the share of 400; a figure carried over from
    // Partner A would show here.
    EXPECT_EQ(column(org(), "T11", 4), QStringLiteral("Cl. Bal.: 400.00 Cr."));
    EXPECT_EQ(column(org(), "T8", 4), QStringLiteral("Partner B"));
    const QString text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"St Mark Church", "Account of Partner A From", "01-04-2024 To 31-03-2025",
                                       "Opening Balance", "1000.00 Cr.", "1300.00 Cr.", "Adjusted", "600.00", "1900.00 Cr.", "Cl. Bal.: 1900.00 Cr.", "Account of Partner B",
                                       "400.00 Cr.", "Cl. Bal.: 400.00 Cr."}))
        << text.toStdString();
}

// The list printed is the one built for the period the page names: a To
// date typed after the OK empties it, and a picker written by the code alone
// does not rename the rows.
TEST_F(LedgerPrints, CapitalStatementPrintsTheRowsOfThePeriodItNames)
{
    auto* w = open<frmCapitalLedger>("frmCapitalLedger");
    // Enters a date as a user would and leaves the box with Tab, so the window's own handling of
    // typed dates runs. Setting the picker's value, as open() does, does not take that path.
    const auto type = [](QLineEdit* box, const char* date) {
        replaceText(box, QString::fromLatin1(date), true);
        typeText(QStringLiteral("\t"));
        settle();
    };
    type(w->txtFromDate, "01/04");
    type(w->txtDate, "31/03/2025");
    w->cmdOK_Click();
    ASSERT_EQ(w->lineCount(), 7);   // the journal of 01-06-2024 and the year's shares among them
    type(w->txtDate, "31/05/2024");
    // Confirms that the typed date was taken over, so the missing report below comes from the
    // emptied list and not from a date the window failed to read.
    ASSERT_EQ(w->dtpToDate->Value(), day(2024, 5, 31));
    w->cmdPrint_Click();
    settle();
    EXPECT_FALSE(viewer());

    w->cmdOK_Click();
    // Written by code, this leaves the list of the last OK standing, so Print must still name 31
    // May and not the date now in the picker.
    w->dtpToDate->setValue(day(2025, 3, 31));
    w->cmdPrint_Click();
    settle();
    EXPECT_EQ(session().ReportNumber, 171);
    // Each partner's opening balance alone: nothing moved and no result by then.
    ASSERT_EQ(staged(org()), 2);
    // Partner B has a zero opening and is staged all the same, which makes two rows.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(column(org(), "T17", i), QStringLiteral("01-04-2024 To 31-05-2024")) << i;
        EXPECT_EQ(column(org(), "T1", i), QStringLiteral("01-04-2024")) << i;
        EXPECT_EQ(column(org(), "T3", i), QStringLiteral("Opening Balance")) << i;
    }
}

} // namespace
} // namespace palvo::test::reports
