// The account list: searches that also list accounts with empty fields, the
// pages of 18 with their links, opening and starting accounts from it; the
// workbook import of a generated workbook; the address labels rendered.

#include "AccountMastersFixture.h"

#include "accounts/frmAccountBook.h"
#include "accounts/frmAccounts.h"
#include "common/PageStrip.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/office/XlsxWriter.h"
#include "platform/report/Render.h"
#include "platform/report/ReportFixtures.h"

#include <sqlite3.h>
#include <zip.h>
#include "platform/sys/sys.h"
#include "reports/ReportsForms.h"
#include "reports/frmCRViewer.h"
#include "support/FailedStore.h"
#include "support/OtherDesk.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <limits>

namespace palvo::test {
namespace {

// Opens the list window, works its page links and fills the books with numbered accounts; the
// import tests build on it too.
class AccountList : public AccountMastersTest {
protected:
    // Makes another window at each call, so a test can have two of them open at once. Settling
    // before the return means that the first listing can be checked straight away.
    frmAccountBook* open()
    {
        auto* w = static_cast<frmAccountBook*>(forms::newForm(QStringLiteral("frmAccountBook")));
        w->Show();
        showActive(w);
        settle();
        return w;
    }
    // The captions in the order shown. A star marks the current page, and the arrows lead to the
    // neighbouring block of pages.
    QStringList links(frmAccountBook* w) { return w->fraWindow->linkTexts(); }
    // The caption must match the link's text exactly, as in "2" or "->>". ASSERT_TRUE needs a void
    // function and leaves just this one: after a missing link the test records a failure and
    // carries on.
    void follow(frmAccountBook* w, const QString& caption)
    {
        QLabel* l = w->fraWindow->link(caption);
        ASSERT_TRUE(l) << "no link " << caption.toStdString();
        w->fraWindow->clickLink(l);
    }
    // n accounts named "Q001" ... of group 16, every one without Address2.
    void parties(int n)
    {
        // One transaction around the whole batch, so that a hundred accounts cost a single commit.
        dao::Transaction tx(db());
        // Numbers are padded to three digits so that the order by name is also the order by
        // number: without the zeros Q10 would come before Q2. The IDs run from 501 upwards.
        for (int i = 1; i <= n; ++i)
            books().account(500 + i, QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0')), 16, 0.0, QStringLiteral("D"));
        tx.Commit();
    }
};

TEST_F(AccountList, EmptyFieldsDoNotHideAccountsAndPagesHoldEighteen)
{
    frmAccountBook* w = open();
    // Every account is listed although none has an Address2.
    EXPECT_EQ(w->T_Results->text().toLong(), count(QStringLiteral("Account")));
    typeText(w->txtSearch, QStringLiteral("Q"));
    settle();
    // No account matches "Q" yet, so the empty result is checked first: a plain 0 instead of a
    // range, and no page links.
    EXPECT_EQ(w->T_Results->text(), QStringLiteral("0"));
    EXPECT_EQ(w->T_Showing_Records->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->fraWindow->T_Page.isEmpty());

    // Added behind the window's back. The changes of the search text below are what bring the new
    // accounts into the list.
    parties(100);
    w->txtSearch->setText(QStringLiteral("q0"));   // letter case does not count
    // Q001 to Q099 contain "q0" and Q100 does not, hence 99 of the 100.
    EXPECT_EQ(w->T_Results->text(), QStringLiteral("99"));
    w->txtSearch->setText(QStringLiteral("Q"));
    EXPECT_EQ(w->T_Results->text(), QStringLiteral("100"));
    // 100 accounts at 18 a page make five full pages (90) and a sixth with 10. The links show at
    // most five pages here, so page 6 lies behind the forward arrow.
    EXPECT_EQ(w->lv1->Rows(), 18);
    EXPECT_EQ(w->lv1->CellText(0, 1), QStringLiteral("Q001"));
    EXPECT_EQ(links(w), (QStringList{"1*", "2", "3", "4", "5", "->>"}));
    // The forward arrow opens the first page of the next block, page 6, which starts at 5 * 18 + 1
    // = 91.
    follow(w, QStringLiteral("->>"));
    EXPECT_EQ(links(w), (QStringList{"<<-", "6*"}));
    EXPECT_EQ(w->T_Showing_Records->text(), QStringLiteral("91 - 100"));
    EXPECT_EQ(w->lv1->Rows(), 10);
    // The back arrow lands on the last page of the block before, page 5, and not on page 1.
    follow(w, QStringLiteral("<<-"));
    EXPECT_EQ(links(w), (QStringList{"1", "2", "3", "4", "5*", "->>"}));
    follow(w, QStringLiteral("2"));
    // Page 2 runs from 18 + 1 = 19 to 36, and its first row is the 19th name.
    EXPECT_EQ(w->T_Showing_Records->text(), QStringLiteral("19 - 36"));
    EXPECT_EQ(w->lv1->CellText(0, 1), QStringLiteral("Q019"));

    // Descending on the first key, and everything at once without paging.
    w->chkDesc1->setValue(1);
    // With this box off the page links are hidden and the 100 matches of "Q", which is still in
    // the search box, fill the grid together.
    w->chkEnableFastSearch->setValue(0);
    w->SearchAccounts();
    EXPECT_FALSE(w->fraWindow->isVisible());
    EXPECT_EQ(w->lv1->Rows(), 100);
    EXPECT_EQ(w->lv1->CellText(0, 1), QStringLiteral("Q100"));
}

// Covers a search text with an apostrophe, which would end a quoted SQL text early if it were put
// in bare, and the choice of a birth month.
TEST_F(AccountList, BirthMonthAndAnApostropheSearch)
{
    books().account(601, QStringLiteral("O'Brien"), 16, 0.0, QStringLiteral("D"));
    // The only February birthday the test sets; the zero date given to account 101 falls on 30
    // December 1899, so the month search must not find it.
    db().Execute(QStringLiteral("Update Account Set Birthday = ? Where AccountID = 601"), {day(1980, 2, 11)});
    db().Execute(QStringLiteral("Update Account Set Birthday = ? Where AccountID = 101"), {vb::ZeroDate()});
    frmAccountBook* w = open();
    w->txtSearch->setText(QStringLiteral("O'"));
    EXPECT_EQ(w->lv1->Rows(), 1);
    w->txtSearch->clear();
    // Index 2 stands for February. The choice alone does not list anew: the count still covers
    // every account until SearchAccounts runs below. Index 0 further down lifts the month
    // condition again.
    forms::setListIndex(w->cboSearch3, 2);
    EXPECT_EQ(w->T_Results->text().toLong(), count(QStringLiteral("Account")));   // counts from the next search
    w->chkEnableFastSearch->setValue(1);
    w->SearchAccounts();
    ASSERT_EQ(w->lv1->Rows(), 1);
    EXPECT_EQ(w->lv1->CellText(0, 1), QStringLiteral("O'Brien"));
    // The Null repair's zero date shows as no birthday.
    forms::setListIndex(w->cboSearch3, 0);
    w->txtSearch->setText(QStringLiteral("Ram"));
    EXPECT_EQ(w->lv1->CellText(0, 9), QString());
}

// Follows the two ways out of the list: opening an account for change keeps the list loaded, while
// starting a new one closes it.
TEST_F(AccountList, OpensAnAccountForChangeAndStartsANewOne)
{
    frmAccountBook* w = open();
    w->txtSearch->setText(QStringLiteral("Creditor"));
    // The handler is called directly, without a mouse click that would choose a row, so the row
    // has to be set first.
    w->lv1->setRow(0);
    w->lv1_DblClick();
    settle();
    auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    ASSERT_EQ(masters.size(), 1);
    EXPECT_EQ(static_cast<frmAccounts*>(masters[0])->txtAccountName->text(), QStringLiteral("Creditor A"));
    EXPECT_TRUE(w->isLoaded());
    w->cmdNew_Click();
    settle();
    masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    // Two windows, because the new account gets its own and the one opened for change stays as it
    // is.
    ASSERT_EQ(masters.size(), 2);
    // The caption "&Save" shows that the new window is already taking an entry, without a first
    // click on the button.
    EXPECT_EQ(static_cast<frmAccounts*>(masters[1])->cmdAdd->Caption(), QStringLiteral("&Save"));
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccountBook")).isEmpty());
}

// ---- the import ----

class AccountImport : public AccountList {
protected:
    // Holds the workbooks a test writes; the folder and its contents go when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QString book;
    // Writes the workbook before each test, after the base fixture is ready. Columns filled are 1
    // name, 2 group, 3 amount, 4 side, 7 city, 13 birthday, 18 party type and 24 bill by bill or
    // credit limit.
    void SetUp() override
    {
        AccountList::SetUp();
        book = dir.filePath(QStringLiteral("accounts.xlsx"));
        office::XlsxWriter x;
        const int s = x.addSheet(QStringLiteral("Accounts"));
        x.setText(s, 1, 1, QStringLiteral("Name (row 1 is never read)"));
        struct Row {
            const char* name;
            const char* group;
            QVariant amount;
            const char* side;
            const char* party;
            // Column 24 serves two fields: "Y" turns bill by bill on and leaves the limit at 0, as
            // the first row shows, while a number such as 5000 becomes the credit limit and leaves
            // bill by bill off.
            QVariant billByBill;
        };
        // These become sheet rows 2 to 7, and the messages checked below name them by those
        // numbers, so a row added or moved here changes the expected texts. Row 3 clashes with an
        // account in the books, row 4 has no name, and row 7 repeats the name of row 2 within the
        // same run.
        const Row rows[] = {
            {"Anna Varghese", "Parish Members", -500.0, "", "Vat Party", QStringLiteral("Y")},
            {"ram traders", "Parish Members", 500.0, "", "", 1.0},   // exists as Ram Traders
            {"", "Ignored", 1.0, "", "", QVariant()},
            {"Binu Thomas", "sundry debtors", QStringLiteral("1,250"), "d", "vat party", 5000.0},
            {"Chacko Paul", "Parish Members", 300.0, "C", "Retail Party", QVariant()},
            {"Anna Varghese", "Other", 1.0, "", "", QVariant()},
        };
        // Data starts in row 2, below the heading.
        int r = 2;
        for (const Row& row : rows) {
            // For an empty name no cell is written at all, so the import meets a missing cell; the
            // side and the party type are treated alike.
            if (*row.name)
                x.setText(s, r, 1, QLatin1String(row.name));
            x.setText(s, r, 2, QLatin1String(row.group));
            x.setValue(s, r, 3, row.amount);
            if (*row.side)
                x.setText(s, r, 4, QLatin1String(row.side));
            x.setText(s, r, 7, QStringLiteral("Kottayam"));
            if (*row.party)
                x.setText(s, r, 18, QLatin1String(row.party));
            x.setValue(s, r, 24, row.billByBill);
            ++r;
        }
        // Only the first account gets a birthday, as a real date cell; dates typed as text have
        // their own test below.
        x.setDate(s, 2, 13, day(1975, 8, 15));
        x.save(book);
    }
};

// Walks through the whole import panel: choosing the file, a bad number of records, a refused
// question, a run with rows left out, and at last a file that cannot be read.
TEST_F(AccountImport, AGeneratedWorkbookAddsNewGroupsAndAccountsOnly)
{
    frmAccountBook* w = open();
    w->cmdImport->click();
    settle();
    EXPECT_TRUE(w->fraImport->isVisible());
    // Queued before the click, because the file dialog is answered while the handler is still
    // running. The message boxes below are answered ahead in the same way.
    boxes.fileName(book);
    w->cmdSelectExcelFile_Click();
    EXPECT_EQ(w->txtChallanDBPath->text(), book);

    // An empty text, zero and a text with no leading number all count as no number and stop the
    // import before its question.
    for (const char* none : {"", "0", "abc"}) {
        w->txtNoOfRecords->setText(QLatin1String(none));
        boxes.answer(QStringLiteral("No. of Records are empty"), vb::vbOK);
        w->cmdImportData_Click();
    }
    const long accounts = count(QStringLiteral("Account"));
    w->txtNoOfRecords->setText(QStringLiteral("1000"));
    boxes.answer(QStringLiteral("Getting data from excel file may take several minutes to complete\r"
                                "Minimum Estimated Time : 0.17 Mins\rAre you sure to fetch data from Excel Sheet"),
                 vb::vbNo);
    // The answer No must leave the books untouched, which the unchanged count shows.
    w->cmdImportData_Click();
    EXPECT_EQ(count(QStringLiteral("Account")), accounts);

    // Taken before the run: the first new group gets the highest ID plus one. "Parish Members" is
    // met in row 2, before "Other" in row 7, so this ID is its own.
    const double nextGroup = vb::CDbl(cell(QStringLiteral("Select Max(AccountsGroupID) From AccountsGroup"))) + 1;
    // "8abc" is read as 8, though the message repeats the text as typed. Rows 2 to 9 are asked for
    // and six of them are filled: three are imported and two named as left out, while the nameless
    // row 4 and the blank rows 8 and 9 appear in neither figure.
    w->txtNoOfRecords->setText(QStringLiteral("8abc"));
    boxes.answer(vb::vbYes).answer(QStringLiteral("3 of 8abc records successfully fetched\r2 left out:\r"
                                                  "Row 3: an account named \"ram traders\" exists\r"
                                                  "Row 7: an account named \"Anna Varghese\" exists"),
                                   vb::vbOK);
    w->cmdImportData_Click();
    EXPECT_EQ(count(QStringLiteral("Account")), accounts + 3);
    // One new group, under Sundry Debtors; "Other" came only with a skipped row... and is made all the same.
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select UnderGroupID From AccountsGroup Where AccountsGroupName = 'Parish Members'"))), 16);
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select AccountsGroupID From AccountsGroup Where AccountsGroupName = 'Parish Members'"))),
              nextGroup);
    EXPECT_EQ(count(QStringLiteral("AccountsGroup Where AccountsGroupName = 'Other'")), 1);
    // A row without a name is passed over before its group is made, unlike row 7, whose group
    // exists although its account was left out.
    EXPECT_EQ(count(QStringLiteral("AccountsGroup Where AccountsGroupName = 'Ignored'")), 0);

    // Fetches an account by its exact name. The check for a missing row is an EXPECT, since a
    // lambda returning a value cannot use ASSERT.
    auto account = [&](const char* name) {
        auto rs = db().OpenRecordset(QStringLiteral("Select * From Account Where AccountName = ?"), {QLatin1String(name)});
        EXPECT_FALSE(rs->Eof()) << name;
        return rs;
    };
    auto anna = account("Anna Varghese");
    // The sheet has -500 and no side: the sign becomes the side, C, and the balance is stored
    // without it.
    EXPECT_EQ(vb::CDbl(anna->Fields("OpBal").Value()), 500);
    EXPECT_EQ(anna->Fields("DC").Value().toString(), QStringLiteral("C"));
    EXPECT_EQ(anna->Fields("PartyType").Value().toString(), QStringLiteral("Vat Party"));
    EXPECT_TRUE(vb::CBool(anna->Fields("BillByBill").Value()));
    EXPECT_EQ(vb::CDbl(anna->Fields("CreditLimit").Value()), 0);
    EXPECT_EQ(anna->Fields("Birthday").Value().toDateTime().date(), QDate(1975, 8, 15));
    EXPECT_EQ(anna->Fields("City").Value().toString(), QStringLiteral("Kottayam"));
    auto binu = account("Binu Thomas");
    // The sheet says "sundry debtors": groups are matched without regard to letter case and the
    // account takes the spelling of the existing group.
    EXPECT_EQ(binu->Fields("AccountsGroupName").Value().toString(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(vb::CDbl(binu->Fields("OpBal").Value()), 1250);   // "1,250" read as the opening balances window reads it
    // A small "d" in the side column is accepted and stored as a capital.
    EXPECT_EQ(binu->Fields("DC").Value().toString(), QStringLiteral("D"));
    // Party types, unlike group names, must match in letter case: "vat party" is not recognised
    // and becomes "N.A.".
    EXPECT_EQ(binu->Fields("PartyType").Value().toString(), QStringLiteral("N.A."));
    EXPECT_FALSE(vb::CBool(binu->Fields("BillByBill").Value()));
    EXPECT_EQ(vb::CDbl(binu->Fields("CreditLimit").Value()), 5000);
    auto chacko = account("Chacko Paul");
    // Here the side column decides: 300 is positive, yet the stated C is kept.
    EXPECT_EQ(chacko->Fields("DC").Value().toString(), QStringLiteral("C"));
    EXPECT_EQ(vb::CDbl(chacko->Fields("OpBal").Value()), 300);
    // The clean-up leaves no empty field behind.
    EXPECT_EQ(chacko->Fields("Address").Value().toString(), QString());
    EXPECT_FALSE(vb::IsNull(chacko->Fields("PayeeID").Value()));

    // A file that is no workbook: the error box, nothing written.
    QFile bad(dir.filePath(QStringLiteral("bad.xlsx")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    // Closed before the import so that the text is really on disk when the file is opened.
    bad.close();
    w->txtChallanDBPath->setText(bad.fileName());
    boxes.answer(vb::vbYes);
    expectBox();
    w->cmdImportData_Click();
    // Still the three accounts of the successful run and no more.
    EXPECT_EQ(count(QStringLiteral("Account")), accounts + 3);
}

// Rows whose amounts the Currency type cannot hold, or whose name another
// account holds but for case and blanks, are left out and named; the others
// are imported.
TEST_F(AccountImport, RowsWithNoAmountOrAHeldNameAreLeftOutAndNamed)
{
    const QString path = dir.filePath(QStringLiteral("amounts.xlsx"));
    office::XlsxWriter x;
    const int s = x.addSheet(QStringLiteral("Accounts"));
    // The value goes into column 3, the amount, or column 24, the credit limit, so both cells are
    // tried with figures that cannot be stored, as numbers and as text.
    const struct {
        const char* name;
        int column;
        QVariant value;
    } rows[] = {
        {"Grouped", 3, QStringLiteral("1,250.00")},
        {"Infinite", 3, std::numeric_limits<double>::infinity()},
        {"Minus Inf", 3, QStringLiteral("-inf")},
        {"Not A Number", 3, std::numeric_limits<double>::quiet_NaN()},
        {"Too Large", 3, 1e20},
        {"Limit Inf", 24, QStringLiteral("INF")},
        {"Beyond A Double", 3, QStringLiteral("1e422")},
        {" cash ", 3, 10.0},
        {"Negative", 3, -75.5},
    };
    // The first entry lands in row 2 and the ninth in row 10. The cell names in the message follow
    // from this: "Limit Inf" is the sixth entry and uses column 24, hence X7.
    int r = 2;
    for (const auto& row : rows) {
        x.setText(s, r, 1, QLatin1String(row.name));
        x.setText(s, r, 2, QStringLiteral("Parish Members"));
        x.setValue(s, r, row.column, row.value);
        ++r;
    }
    x.save(path);

    frmAccountBook* w = open();
    const long accounts = count(QStringLiteral("Account"));
    w->txtChallanDBPath->setText(path);
    w->txtNoOfRecords->setText(QStringLiteral("9"));
    // The closing box is answered without giving its text; the text is compared in full below,
    // through the last box shown.
    boxes.answer(vb::vbYes).answer(vb::vbOK);
    w->cmdImportData_Click();
    // The value is quoted as the import read it, so 1e20 appears as "1e+20", and the clashing name
    // keeps its blanks although they were ignored when it was compared.
    EXPECT_EQ(boxes.last().text, QStringLiteral("2 of 9 records successfully fetched\r7 left out:\r"
                                                "Row 3, cell C3: \"inf\" is not an amount\r"
                                                "Row 4, cell C4: \"-inf\" is not an amount\r"
                                                "Row 5, cell C5: \"nan\" is not an amount\r"
                                                "Row 6, cell C6: \"1e+20\" is not an amount\r"
                                                "Row 7, cell X7: \"INF\" is not an amount\r"
                                                "Row 8, cell C8: \"1e422\" is not an amount\r"
                                                "Row 9: an account named \" cash \" exists"));
    // Just "Grouped" and "Negative" get through, the first and the last row, so a refused row does
    // not stop those after it.
    EXPECT_EQ(count(QStringLiteral("Account")), accounts + 2);
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select OpBal From Account Where AccountName = 'Grouped'"))), 1250);
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select OpBal From Account Where AccountName = 'Negative'"))), 75.5);
    EXPECT_EQ(cell(QStringLiteral("Select DC From Account Where AccountName = 'Negative'")).toString(), QStringLiteral("C"));
    // The Currency type ends a little above 9.2e14, so a figure over 1e15 in the table would mean
    // that one of the refused values had slipped in.
    EXPECT_EQ(count(QStringLiteral("Account Where OpBal > 1e15 Or CreditLimit > 1e15")), 0);
}

// Dates typed into a workbook's cells in any script are read as the date
// boxes read them; a cell that names no date is named with its row and the
// row left out, the other rows imported.
TEST_F(AccountImport, DatesOfAnyScriptAreReadAndACellThatIsNoDateIsNamed)
{
    const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
    office::XlsxWriter x;
    const int s = x.addSheet(QStringLiteral("Accounts"));
    // Column 13 is the birthday and column 14 the anniversary. The day comes first in typed dates,
    // so the Malayalam digits for 01-05-2000 mean 1 May; a date with the year first is refused,
    // and so is 31 February.
    const struct {
        const char* name;
        int column;
        QString text;
        QDate read;   // invalid: left out
    } rows[] = {
        {"Latin", 13, QStringLiteral("15/08/1975"), QDate(1975, 8, 15)},
        {"Devanagari", 13, QStringLiteral("१५/०८/१९७५"), QDate(1975, 8, 15)},
        {"Malayalam", 14, QStringLiteral("൦൧-൦൫-൨൦൦൦"), QDate(2000, 5, 1)},
        {"Year First", 13, QStringLiteral("1975-08-15"), QDate()},
        {"No Such Day", 14, QStringLiteral("31/02/2001"), QDate()},
        {"Words", 13, QStringLiteral("not a date"), QDate()},
    };
    int r = 2;
    for (const auto& row : rows) {
        x.setText(s, r, 1, QLatin1String(row.name));
        x.setText(s, r, 2, QStringLiteral("Parish Members"));
        x.setText(s, r, row.column, row.text);
        ++r;
    }
    // After the loop r is 8, so this seventh account follows the three refused rows. It holds a
    // true date cell, which must be read as well as the typed texts.
    x.setText(s, r, 1, QStringLiteral("Date Cell"));
    x.setDate(s, r, 13, day(1980, 1, 26));
    x.save(path);

    frmAccountBook* w = open();
    const long accounts = count(QStringLiteral("Account"));
    w->txtChallanDBPath->setText(path);
    w->txtNoOfRecords->setText(QStringLiteral("7"));
    boxes.answer(vb::vbYes).answer(vb::vbOK);
    w->cmdImportData_Click();
    // The columns appear by letter: M is column 13 and N is column 14.
    EXPECT_EQ(boxes.last().text, QStringLiteral("4 of 7 records successfully fetched\r3 left out:\r"
                                                "Row 5, cell M5: \"1975-08-15\" is not a date\r"
                                                "Row 6, cell N6: \"31/02/2001\" is not a date\r"
                                                "Row 7, cell M7: \"not a date\" is not a date"));
    // Three typed dates and the date cell make four.
    EXPECT_EQ(count(QStringLiteral("Account")), accounts + 4);
    for (const auto& row : rows) {
        // An invalid date marks a row that was left out, so there is no account to look up.
        if (!row.read.isValid())
            continue;
        const char* field = row.column == 13 ? "Birthday" : "Anniversary";
        EXPECT_EQ(cell(QStringLiteral("Select %1 From Account Where AccountName = ?").arg(QLatin1String(field)),
                       {QLatin1String(row.name)}).toDateTime().date(), row.read) << row.name;
    }
    EXPECT_EQ(cell(QStringLiteral("Select Birthday From Account Where AccountName = 'Date Cell'")).toDateTime().date(),
              QDate(1980, 1, 26));
}

// A row the database refuses, after rows it took: a text longer than its
// column, and a refusal of the database's own.
TEST_F(AccountImport, ARefusedRowUndoesTheWholeRunAndSaysSo)
{
    // The trigger is added over a connection of its own, straight into the database file, so that
    // the refusal comes from the database and not from a check in the import.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h), SQLITE_OK);
    sqlite3_exec(h,
                 "Create Trigger no_shut_bank Before Insert On Account When NEW.OT1 = 'Shut Bank'"
                 " Begin Select Raise(Abort, 'bank refused'); End;",
                 nullptr, nullptr, nullptr);
    // Closed before the window opens, so that this connection cannot stand in the way of the
    // import's own writes.
    sqlite3_close(h);
    frmAccountBook* w = open();
    // Column 7 is the city, given 300 characters; column 15 supplies the text in OT1 that the
    // trigger looks for.
    const struct {
        const char* what;
        int column;
        QVariant value;
    } refusals[] = {
        {"too long", 7, QString(300, QLatin1Char('x'))},
        {"trigger", 15, QStringLiteral("Shut Bank")},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        const QString path = dir.filePath(QStringLiteral("refused%1.xlsx").arg(r.column));
        office::XlsxWriter x;
        const int s = x.addSheet(QStringLiteral("Accounts"));
        // Row 2 is a good account with a new group, row 3 the refused one with another new group,
        // and row 4 would be good again. Undoing the run must therefore take back an account and
        // groups that were already written.
        x.setText(s, 2, 1, QStringLiteral("Anna Varghese"));
        x.setText(s, 2, 2, QStringLiteral("Parish Members"));
        x.setText(s, 3, 1, QStringLiteral("Binu Thomas"));
        x.setText(s, 3, 2, QStringLiteral("Choir"));
        x.setValue(s, 3, r.column, r.value);
        x.setText(s, 4, 1, QStringLiteral("Chacko Paul"));
        x.setText(s, 4, 2, QStringLiteral("Sundry Debtors"));
        x.save(path);

        const long accounts = count(QStringLiteral("Account"));
        const long groups = count(QStringLiteral("AccountsGroup"));
        // Empties the record of the round before, so that the two messages counted below are this
        // run's question and its error.
        boxes.clear();
        w->txtChallanDBPath->setText(path);
        w->txtNoOfRecords->setText(QStringLiteral("3"));
        boxes.answer(vb::vbYes);
        expectBox();
        w->cmdImportData_Click();

        EXPECT_EQ(count(QStringLiteral("Account")), accounts);
        // Groups are counted too, because they are made during the same run and must vanish with
        // the accounts.
        EXPECT_EQ(count(QStringLiteral("AccountsGroup")), groups);
        EXPECT_EQ(count(QStringLiteral("Account Where AccountName = 'Anna Varghese'")), 0);
        ASSERT_EQ(boxes.messages().size(), 2);
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\rNo account or group of this run was imported.")))
            << boxes.last().text.toStdString();
        // Nothing left in the queue: both answers were used, so no expected box failed to appear.
        EXPECT_EQ(boxes.pending(), 0);
    }
    // Nothing of a failed run is left open: the next run commits.
    frmAccountBook* again = open();
    again->txtChallanDBPath->setText(book);
    // One record means row 2 of the fixture's workbook, the same name the failed runs had taken
    // back. Had it stayed in the books, it would now be left out as existing.
    again->txtNoOfRecords->setText(QStringLiteral("1"));
    boxes.answer(vb::vbYes).answer(QStringLiteral("1 of 1 records successfully fetched"), vb::vbOK);
    again->cmdImportData_Click();
    EXPECT_EQ(count(QStringLiteral("Account Where AccountName = 'Anna Varghese'")), 1);
}

// A run whose commit another desk keeps out: the panel is left as it stood,
// its bar too, and the same click imports once that desk lets go.
TEST_F(AccountImport, ARunWhoseCommitFailsLeavesTheWindowAsItWas)
{
    ReadAtAnotherDesk desk;
    // Let go first, so that the window can open and list the accounts before the helper is given
    // the desk.
    desk.letGo();
    frmAccountBook* w = nullptr;
    // Unlike the account masters' saves, an import asks a question before it writes, so the
    // failing click needs answers of its own: the sixth callback queues Yes for the question and
    // OK for the error box. The opening callback sets w, which the click then uses.
    const FailedStore s{"an import",
                        [&] {
                            w = open();
                            w->txtChallanDBPath->setText(book);
                            w->txtNoOfRecords->setText(QStringLiteral("1"));
                            return w;
                        },
                        [&] { click(w->cmdImportData); },
                        [&] { return count(QStringLiteral("Account Where AccountName = 'Anna Varghese'")) == 1; },
                        [&] { boxes.answer(vb::vbYes).answer(QStringLiteral("1 of 1 records successfully fetched"), vb::vbOK); },
                        [&] { boxes.answer(vb::vbYes).answer(vb::vbOK); }};
    expectFailedStoreLeavesWindow(s, desk, boxes);
}

// The sample workbook the panel names is in the program folder, and it
// imports as its example row shows.
TEST_F(AccountImport, TheSampleWorkbookThePanelNamesImportsItsExampleAccount)
{
    frmAccountBook* w = open();
    w->cmdImport->click();
    settle();
    // Laid out from the share folder, as the program's first start does.
    sys::EnsureProgramFolder(test::shareFolder());
    const QString sample = sys::ProgramFolder() + QStringLiteral("/Account Data Import.xlsx");
    ASSERT_TRUE(QFileInfo::exists(sample));
    // Any label of the panel will do, so the wording around the file name may change, but the
    // quoted name must stay the same as the file's.
    bool named = false;
    for (const QLabel* l : w->fraImport->findChildren<QLabel*>())
        named = named || l->text().contains(QStringLiteral("\"Account Data Import.xlsx\""));
    EXPECT_TRUE(named);
    EXPECT_FALSE(w->cmdBack->Picture().isNull());

    w->txtChallanDBPath->setText(sample);
    w->txtNoOfRecords->setText(QStringLiteral("1"));
    boxes.answer(vb::vbYes).answer(QStringLiteral("1 of 1 records successfully fetched"), vb::vbOK);
    w->cmdImportData_Click();
    // The name is bound as a parameter because it contains an apostrophe. The address below has
    // one as well, so both must come through the import unharmed.
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Account Where AccountName = ?"), {QStringLiteral("Mary D'Souza")});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("AccountsGroupName").Value().toString(), QStringLiteral("Parish Members"));
    EXPECT_EQ(vb::CDbl(rs->Fields("OpBal").Value()), 1250);
    EXPECT_EQ(rs->Fields("DC").Value().toString(), QStringLiteral("D"));
    EXPECT_EQ(rs->Fields("Address").Value().toString(), QStringLiteral("St Mary's Street"));
    EXPECT_EQ(rs->Fields("Birthday").Value().toDateTime().date(), QDate(1975, 8, 15));
    EXPECT_EQ(vb::CDbl(rs->Fields("CreditLimit").Value()), 5000);
    EXPECT_EQ(vb::CDbl(rs->Fields("CreditDaysSale").Value()), 30);
}

// The rows asked for are all that is read of a sent workbook: what lies past
// them (here a damaged end, as a cut-off download leaves) is never reached.
TEST_F(AccountImport, OnlyTheRowsAskedForAreRead)
{
    const QString sent = dir.filePath(QStringLiteral("sent.xlsx"));
    {
        // The smallest package the import can open: the workbook, the link to its sheet, and the
        // sheet itself. The cells carry no references, so their order gives the column. Row 4
        // breaks off in the middle of a text and no element is closed after it, so a reader that
        // went on to the end would meet malformed XML.
        const char* parts[][2] = {
            {"xl/workbook.xml", "<workbook><sheets><sheet name=\"Accounts\" r:id=\"rId1\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/s.xml\"/></Relationships>"},
            {"xl/worksheets/s.xml",
             "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>Name</t></is></c></row>"
             "<row r=\"2\"><c t=\"inlineStr\"><is><t>Dinesh Kumar</t></is></c><c t=\"inlineStr\"><is><t>Parish Members</t></is></c>"
             "<c><v>100</v></c></row>"
             "<row r=\"3\"><c t=\"inlineStr\"><is><t>Elsy Mathew</t></is></c><c t=\"inlineStr\"><is><t>Parish Members</t></is></c>"
             "<c><v>-200</v></c></row><row r=\"4\"><c t=\"inlineStr\"><is><t>Cut off"},
        };
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(sent).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        // The last argument 0 leaves the buffer with the caller, and libzip reads it when the
        // archive is closed. The string literals live long enough; a temporary buffer here would
        // not.
        for (const auto& [name, xml] : parts)
            ASSERT_GE(zip_file_add(z, name, zip_source_buffer(z, xml, strlen(xml), 0), ZIP_FL_OVERWRITE), 0);
        // The file is written by this call, so it has to succeed before the window is given the
        // path.
        ASSERT_EQ(zip_close(z), 0);
    }
    frmAccountBook* w = open();
    w->cmdImport->click();
    settle();
    w->txtChallanDBPath->setText(sent);
    // Two records are rows 2 and 3, which are whole; the damage starts in row 4.
    w->txtNoOfRecords->setText(QStringLiteral("2"));
    boxes.answer(vb::vbYes).answer(QStringLiteral("2 of 2 records successfully fetched"), vb::vbOK);
    w->cmdImportData_Click();
    // The last whole row was read completely: -200 is stored as 200 on side C.
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select OpBal From Account Where AccountName = 'Elsy Mathew' And DC = 'C'"))), 200);
}

// ---- the labels ----

TEST_F(AccountList, LabelsOfTheListedAccountsRenderedToPdf)
{
    // The final check reads the text back out of the PDF with this tool, so without it the test is
    // skipped and does not fail.
    if (report::test::pdfTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    sys::EnsureProgramFolder(shareFolder());
    registerReportsForms();
    db().Execute(QStringLiteral("Insert Into Company (CompanyName, City) Values ('St Mark Church', 'Pune')"));
    // The print name differs from the account name on purpose: the staging rows are checked for
    // the one and the rendered page for the other.
    db().Execute(QStringLiteral("Update Account Set PrintName = 'M/s Ram Traders', Address = 'Market Road', City = 'Kochi',"
                                " CreditLimit = 0, Birthday = ? Where AccountID = 101"),
                 {day(1980, 3, 5)});
    db().Execute(QStringLiteral("Update Account Set PrintName = 'Creditor A Ltd' Where AccountID = 103"));
    frmAccountBook* w = open();
    w->txtSearch->setText(QStringLiteral("Cr"));
    ASSERT_EQ(w->lv1->Rows(), 1);
    w->txtSearch->setText(QString());
    w->chkEnableFastSearch->setValue(0);
    w->SearchAccounts();
    // Three listed accounts, the middle one deleted since.
    w->lv1->Clear();
    // Rows holding just an ID are enough, since printing looks the accounts up by it. 999 belongs
    // to no account and must be passed over without stopping the label after it.
    for (const char* id : {"101", "999", "103"})
        w->lv1->AddItem(QLatin1String(id));
    w->PrintAccountLabels();
    settle();

    // The staging table lies in the company list database and not in the books that db() gives.
    dao::Database& list = *connections().CompanyListDatabase;
    auto rs = list.OpenRecordset(QStringLiteral("Select * From Printing"));
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names << rs->Fields("T1").Value().toString();
    EXPECT_EQ(names, (QStringList{"Ram Traders", "Creditor A"}));
    // The loop above ran to the end, so go back to the first label before reading its other
    // fields.
    rs->MoveFirst();
    // The birthday is staged as text with the day first: 5 March 1980 becomes 05-03-1980.
    EXPECT_EQ(rs->Fields("T11").Value().toString(), QStringLiteral("05-03-1980"));
    EXPECT_EQ(rs->Fields("T22").Value().toString(), QStringLiteral("0"));
    EXPECT_EQ(rs->Fields("c1").Value().toString(), QStringLiteral("St Mark Church"));

    auto viewers = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer"));
    // Exactly one viewer, opened by the printing itself; its document is what gets rendered below.
    ASSERT_EQ(viewers.size(), 1);
    auto* v = static_cast<frmCRViewer*>(viewers[0]);
    ASSERT_TRUE(v->CRViewer1->document());
    QTemporaryDir outDir;
    const QString pdf = outDir.filePath(QStringLiteral("labels.pdf"));
    ASSERT_TRUE(report::writePdf(*v->CRViewer1->document(), pdf));
    const QString text = report::test::pdfPageText(pdf, 1);
    // Looks for the texts in this order: the church's name, the lines of the first label, then the
    // second label's print name. A swapped or missing label fails the check.
    EXPECT_TRUE(report::test::containsInOrder(text, {"St Mark Church", "M/s Ram Traders", "Market Road", "Kochi",
                                                     "Creditor A Ltd"}))
        << text.toStdString();

    // An empty grid prints nothing and leaves the staging rows.
    w->lv1->Clear();
    w->PrintAccountLabels();
    // Still the two rows of the first printing, so the staging table is not emptied before the
    // grid is found to be empty.
    EXPECT_EQ(long(vb::CDbl(list.OpenRecordset(QStringLiteral("Select Count(*) From Printing"))->Fields(0).Value())), 2);
}

} // namespace
} // namespace palvo::test
