// The fees receipt book from the Display menu: its eight filters and total,
// the bank columns and their export, report 922 and the receipt slip read
// back from PDF, and a receipt reopened from a row, changed and deleted.

#include "SchoolFixture.h"

#include "common/AmountInWords.h"
#include "common/modListView.h"
#include "platform/forms/ModelListView.h"
#include "platform/office/Workbook.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFixtures.h"
#include "reports/frmCRViewer.h"
#include "school/frmReceiptBook.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

namespace palvo::test::school {
namespace {

using vb::vbOK;

// Drives the fees receipt book over a known set of stored receipts and checks what it lists,
// totals, exports and prints. SetUp stores the receipts and puts a recording opener in place of
// the spreadsheet program; a test then opens the book from its menu with a fixed period and fills
// the list by clicking OK. Print works from that list, making a workbook when the bank columns are
// shown and a report when they are not. The last test goes from a listed row back into the receipt
// window and reads the list again once the data has changed.
class ReceiptBookTest : public SchoolTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the rows below are stored through it.
        SchoolTest::SetUp();
        // The opener notes the path it is given and answers with the flag. It captures this, so
        // the flag is read at each call and a test can still change it after SetUp.
        setSpreadsheetOpener([this](const QString& path) {
            workbooks << path;
            return spreadsheetProgram;
        });
        // Two on one day (in receipt number order), a Null section, classes 1, 10, 12 and 2.
        storedReceipt(1, day(2024, 5, 2), 2, 501, QStringLiteral("A-17"), QStringLiteral("Ravi"), QStringLiteral("10"),
                      QStringLiteral("A"), 1500, QStringLiteral("State Bank"));
        // Voucher 2 carries receipt number 1 and voucher 1 carries number 2 on the same day, so a
        // list in voucher order would show.
        storedReceipt(2, day(2024, 5, 2), 1, 502, QStringLiteral("A-18"), QStringLiteral("Rani"), QStringLiteral("1"),
                      QVariant(), 250.25);
        storedReceipt(3, day(2024, 6, 9), 3, 501, QStringLiteral("A-17"), QStringLiteral("Ravi"), QStringLiteral("12"),
                      QStringLiteral("B"), 99.5);
        storedReceipt(4, day(2024, 7, 1), 4, 502, QStringLiteral("B-1"), QStringLiteral("Rani"), QStringLiteral("2"),
                      QStringLiteral("A"), 10);
        storedReceipt(5, day(2025, 4, 2), 5, 502, QStringLiteral("B-1"), QStringLiteral("Rani"), QStringLiteral("2"),
                      QStringLiteral("A"), 7);   // after the period
        // A voucher of another type dated inside the period. If the book listed it, the total
        // would be 5 too high.
        exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, [Date], ReceiptAmt) Values (6, 'Receipt', ?, 5)"),
             {day(2024, 5, 2)});
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture, so it is taken away before the fixture goes.
        setSpreadsheetOpener({});
        // Removes the whole folder around each workbook, not just the file; this also clears up
        // after a workbook that was moved elsewhere.
        for (const QString& path : workbooks)
            QDir(QFileInfo(path).absolutePath()).removeRecursively();
        SchoolTest::TearDown();
    }
    bool spreadsheetProgram = true;
    // Opens the book for 1 April 2024 to 31 March 2025, which leaves out the receipt of 2 April
    // 2025. The check inside doesn't stop the test, because ASSERT_TRUE can't be used in a
    // function that returns a value; callers have to assert the pointer themselves.
    frmReceiptBook* openBook()
    {
        choose(QStringLiteral("mnuFeesReceiptBook"));
        frmReceiptBook* w = newest<frmReceiptBook>();
        EXPECT_TRUE(w);
        if (w) {
            w->dtpFromDate->setValue(day(2024, 4, 1));
            w->dtpToDate->setValue(day(2025, 3, 31));
        }
        return w;
    }
    // Column 0 holds the voucher ID, so a list's content and order can be compared as one string
    // list. Rows count from 0 here, while ListItems counts from 1.
    static QStringList listed(const frmReceiptBook* w)
    {
        QStringList ids;
        for (int r = 0; r < w->LV1->ListItemsCount(); ++r)
            ids << w->LV1->text(r, 0);
        return ids;
    }
    // Filters and dates take effect only through this click, so call it after setting them and
    // before reading the list.
    static void ok(frmReceiptBook* w)
    {
        click(w->cmdOK);
        settle();
    }
    QStringList workbooks;
};

TEST_F(ReceiptBookTest, FiltersNarrowByTheBeginningOfTheirColumnAndTheTotalFollows)
{
    frmReceiptBook* w = openBook();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->LV1->ListItemsCount(), 0);   // nothing before OK
    EXPECT_TRUE(w->txtTotalDr->text().isEmpty());
    ok(w);
    EXPECT_EQ(listed(w), (QStringList{"2", "1", "3", "4"}));   // the Null section listed too
    // 250.25 + 1500 + 99.5 + 10 = 1859.75.
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("1,859.75"));
    // The whole row of a cash receipt: the Null section reads as an empty text, and the four
    // columns after the mode are empty.
    const QStringList first = {"2", "02-05-2024", "1", "Rani Kumar", "Mr R", "1", "", "A-18", "7", "250.25", "Cash", "", "", "", ""};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(w->LV1->text(0, c), first[c]) << c;
    // Amounts in the rows have two decimals but no thousands separator, unlike the total.
    EXPECT_EQ(w->LV1->text(1, 9), QStringLiteral("1500.00"));

    struct Case {
        QLineEdit* box;
        const char* text;
        QStringList ids;
        const char* total;
    };
    // The expected IDs keep the list's order by date and receipt number, and each total is the sum
    // of the rows left. Section A, for instance, keeps vouchers 1 and 4: 1500 + 10 = 1510.
    const QList<Case> cases = {
        {w->txtSearch, "1", {"2", "1", "3"}, "1,849.75"},   // classes 1, 10 and 12
        {w->txtSearch1, "a-1", {"2", "1", "3"}, "1,849.75"},
        {w->txtSearch3, "ran", {"2", "4"}, "260.25"},
        {w->txtSearch3, "Kumar", {}, "0.00"},   // the first name only
        {w->txtSearch4, "A", {"1", "4"}, "1,510.00"},
        {w->txtSearch5, "state", {"1"}, "1,500.00"},
        {w->txtSearch2, "Nor", {"2", "1", "3", "4"}, "1,859.75"},
        {w->txtSearch, "1?", {"1", "3"}, "1,599.50"},   // the pattern characters keep their meaning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Still the result of the case before: clearing a box at the end of a round doesn't refill
        // the list.
        const QStringList before = listed(w);
        c.box->setText(QLatin1String(c.text));
        EXPECT_EQ(listed(w), before);   // typing runs nothing
        ok(w);
        EXPECT_EQ(listed(w), c.ids);
        EXPECT_EQ(w->txtTotalDr->text(), QLatin1String(c.total));
        // Emptied so that the next case filters by its own box alone.
        c.box->clear();
    }
    // With the boxes empty the dates alone decide, and June holds just the receipt of the 9th.
    w->dtpFromDate->setValue(day(2024, 6, 1));
    w->dtpToDate->setValue(day(2024, 6, 30));
    ok(w);
    EXPECT_EQ(listed(w), QStringList{"3"});
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ReceiptBookTest, BankColumnsShowAndTheListGoesToAWorkbook)
{
    frmReceiptBook* w = openBook();
    ASSERT_TRUE(w);
    ok(w);
    // The bank columns are in the list from the start and are hidden by a width of zero.
    EXPECT_EQ(w->LV1->columnWidthTwips(11), 0);
    click(w->chkBankDetails);
    settle();
    // A pixel is 15 twips at 96 dpi, so the tolerance of 20 allows for rounding to whole pixels.
    for (int c = 10; c <= 14; ++c)
        EXPECT_NEAR(w->LV1->columnWidthTwips(c), 1500, 20) << c;
    // With the bank details ticked, Print makes a workbook instead of the report.
    click(w->cmdPrint);
    settle();
    ASSERT_EQ(workbooks.size(), 1);
    const office::Sheet s = office::ReadWorkbook(workbooks[0]).sheets[0];
    EXPECT_EQ(s.cell(1, 1), QVariant(QStringLiteral("RECEIPT BOOK")));
    // The title is in row 1 and the headings are in row 3. The ID column is left out, so list
    // column 1, the date, lands in sheet column 1 and the other columns keep their numbers.
    EXPECT_EQ(s.cell(3, 1), QVariant(QStringLiteral("Date")));
    EXPECT_EQ(s.cell(3, 10), QVariant(QStringLiteral("Mode")));
    // Row 4 is the first receipt, so row 5 is voucher 1; its mode column names the bank.
    EXPECT_EQ(s.cell(5, 10), QVariant(QStringLiteral("State Bank")));
    // Four receipts in rows 4 to 7, with nothing written below them.
    EXPECT_EQ(s.lastRow(), 7);
    click(w->chkBankDetails);
    settle();
    EXPECT_EQ(w->LV1->columnWidthTwips(12), 0);
}

// On a machine without a spreadsheet program the list is saved where the
// user says and a plain note names the file: no error number.
TEST_F(ReceiptBookTest, WithoutASpreadsheetProgramTheWorkbookIsSavedWhereTheUserSays)
{
    spreadsheetProgram = false;
    frmReceiptBook* w = openBook();
    ASSERT_TRUE(w);
    ok(w);
    click(w->chkBankDetails);
    settle();
    const QString chosen = programFolder.file(QStringLiteral("Exports/RECEIPT BOOK.xlsx"));
    // The replies are lined up before the click, since the boxes come up while Print is running.
    boxes.fileName(chosen);
    boxes.answer(QStringLiteral("No program is set up to open spreadsheet files, so the workbook was saved as\r") + chosen,
                 vbOK);
    click(w->cmdPrint);
    settle();
    // The save dialog had already proposed this folder and name, so the user could simply accept.
    EXPECT_EQ(boxes.boxes().front().defaultText, chosen);
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_EQ(office::ReadWorkbook(chosen).sheets[0].cell(5, 10), QVariant(QStringLiteral("State Bank")));
    // The opener was still tried once with the first path. After it reported no program, the
    // workbook is found at the chosen place and no longer at that path.
    ASSERT_EQ(workbooks.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(workbooks[0]));
}

TEST_F(ReceiptBookTest, Report922StagesTheListAndReadsBackFromPdf)
{
    if (report::test::pdfTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    frmReceiptBook* w = openBook();
    ASSERT_TRUE(w);
    // An empty list prints nothing: the last report's rows stay out of sight.
    exec(QStringLiteral("Insert Into Printing (T1) Values ('left by another report')"));
    // The bank details are not ticked in this test, so Print takes the report route. OK has not
    // been clicked yet, so the list is empty.
    boxes.answer(QStringLiteral("No Fees Receipt to Print."), vbOK);
    click(w->cmdPrint);
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer")).isEmpty());

    ok(w);
    // Set before printing, because the report is expected to show it.
    exec(QStringLiteral("Update Company Set DealsIn = 'Kerala'"));   // the state, as the organisation window keeps it
    click(w->cmdPrint);
    settle();
    EXPECT_EQ(session().ReportNumber, 922);
    // Read without a filter, so the row left by another report would show up here if staging had
    // not removed it.
    auto rs = db().OpenRecordset(QStringLiteral("Select N1, T1, T2, T3, T5, T6, N2, T16, c1 From Printing Order By N1"));
    QStringList staged;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        // A Null would come out as <null>. The first row is expected with an empty section
        // instead, so the Null section has to be staged as an empty text.
        for (int i = 0; i < 9; ++i)
            row << vb::CStr(vb::Nz(rs->Fields(i).Value(), QStringLiteral("<null>")));
        staged << row.join(u'|');
    }
    const QString title = QStringLiteral("RECEIPT BOOK FROM : 01-04-2024 TO 31-03-2025");
    // N1 numbers the rows in list order, and the period's title and the school's name are repeated
    // on each row.
    EXPECT_EQ(staged, (QStringList{"1|02-05-2024|1|Rani Kumar|1||250.25|" + title + "|St Mark School",
                                   "2|02-05-2024|2|Ravi Kumar|10|A|1500|" + title + "|St Mark School",
                                   "3|09-06-2024|3|Ravi Kumar|12|B|99.5|" + title + "|St Mark School",
                                   "4|01-07-2024|4|Rani Kumar|2|A|10|" + title + "|St Mark School"}));
    const QList<forms::Form*> viewers = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer"));
    // Exactly one viewer: the refused print at the start must not have left one open.
    ASSERT_EQ(viewers.size(), 1);
    auto* viewer = dynamic_cast<frmCRViewer*>(viewers.front());
    ASSERT_TRUE(viewer && viewer->CRViewer1->document());
    EXPECT_EQ(viewer->Caption(), QStringLiteral("Receipt Book"));   // the window named by its report
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("book.pdf"));
    ASSERT_TRUE(report::writePdf(*viewer->CRViewer1->document(), pdf));
    const QString text = report::test::pdfPageText(pdf, 1);
    for (const QString& expected : {title, QStringLiteral("Rani Kumar"), QStringLiteral("St Mark School"),
                                    QStringLiteral("Kerala"), QStringLiteral("1,859.75"), QStringLiteral("1,500.00")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(ReceiptBookTest, ARowReopensItsReceiptWhichIsChangedDeletedAndPrinted)
{
    // A receipt saved through the window, with two lines.
    frmMiscFeesReceipt* fees = openReceipt();
    ASSERT_TRUE(fees);
    newReceipt(fees);
    fees->dtpDate->setValue(day(2024, 8, 5));
    addLine(fees, QStringLiteral("Tuition Fees"), QStringLiteral("500"));
    addLine(fees, QStringLiteral("Library Fees"), QStringLiteral("250.5"));
    save(fees);
    // The receipt just saved has the highest voucher ID.
    const double id = vb::CDbl(value(QStringLiteral("Select Max(VoucherID) From Voucher")));

    frmReceiptBook* w = openBook();
    ASSERT_TRUE(w);
    ok(w);
    // 5 August comes after the other receipts in the period, so the new one is in the last row.
    ASSERT_EQ(listed(w).last(), vb::CStr(id));
    // Raised by hand, so that finding it lowered afterwards shows that reopening the receipt did
    // it.
    session().BooksNeedRefresh = true;
    w->LV1->setSelectedRow(w->LV1->ListItemsCount() - 1);
    pressKey(w->LV1, Qt::Key_Space);
    settle();
    closePopup();
    EXPECT_FALSE(session().BooksNeedRefresh);
    EXPECT_EQ(fees->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(fees->txtVoucherID->text(), vb::CStr(id));
    // The space after the name belongs to the expected text.
    EXPECT_EQ(fees->txtStudent1->text(), QStringLiteral("Ravi "));
    ASSERT_EQ(fees->LV1->ListItemsCount(), 2);
    EXPECT_EQ(fees->LV1->ListItems(1).SubItems(2), QStringLiteral("500"));   // as stored
    EXPECT_EQ(fees->LV1->ListItems(2).SubItems(2), QStringLiteral("250.5"));
    EXPECT_TRUE(fees->cmdPrint->isEnabled());

    // The slip of what the window shows, read back from PDF.
    exec(QStringLiteral("Update Company Set DealsIn = 'Kerala'"));
    // Shared ownership keeps the document alive after the preview call has returned.
    std::shared_ptr<const report::Document> slip;
    report::setPreviewHandler([&](std::shared_ptr<const report::Document> d, std::shared_ptr<const report::DataSet>) { slip = d; });
    click(fees->cmdPrint);
    settle();
    // The handler refers to a local variable, so it is removed before that goes out of scope.
    report::setPreviewHandler({});
    // The slip is staged in the company list database, not in the one report 922 uses.
    dao::Database& list = require(connections().CompanyListDatabase);
    EXPECT_EQ(vb::CDbl(list.OpenRecordset(QStringLiteral("Select Count(*) From Printing"))->Fields(0).Value()), 2);
    // Fields counts from 0 in the order selected: 2 is T3, 3 is T6 and 6 is M7. The record set
    // stands on its first row, the tuition line.
    auto staged = list.OpenRecordset(QStringLiteral("Select N1, T1, T3, T6, T7, T11, M7 From Printing Order By N1"));
    EXPECT_EQ(vb::CStr(staged->Fields(3).Value()), QStringLiteral("Tuition Fees"));
    EXPECT_EQ(vb::CStr(staged->Fields(2).Value()), QStringLiteral("Ravi "));
    // 500 + 250.5 = 750.5, turned into words by the same function the expected value uses; the
    // wording itself is checked in the PDF below.
    EXPECT_EQ(vb::CStr(staged->Fields(6).Value()), AmountInWords(QStringLiteral("750.5")));
    ASSERT_TRUE(slip);
    // Without pdftotext only this part is left out, so the changing and deleting below still run.
    if (!report::test::pdfTool("pdftotext").isEmpty()) {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("slip.pdf"));
        ASSERT_TRUE(report::writePdf(*slip, pdf));
        const QString text = report::test::pdfPageText(pdf, 1);
        for (const QString& expected : {QStringLiteral("FEES RECEIPT"), QStringLiteral("Ravi"), QStringLiteral("Tuition Fees"),
                                        QStringLiteral("Library Fees"), QStringLiteral("St Mark School"),
                                        QStringLiteral("Kerala"), QStringLiteral("Rupees Seven Hundred")})
            EXPECT_TRUE(text.simplified().contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }

    // Changed: the same voucher, the new set of rows.
    addLine(fees, QStringLiteral("Transport Fees"), QStringLiteral("100"));
    // 750.50 + 100, shown before anything is saved.
    EXPECT_EQ(fees->txtReceiptAmt->text(), QStringLiteral("850.50"));
    save(fees);
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID = ?"), {id}), 1);
    // Two old lines and one new. Saving must replace the stored rows, since adding to them would
    // give five.
    EXPECT_EQ(count(QStringLiteral("FeesTransaction"), QStringLiteral("VoucherID = ?"), {id}), 3);
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select ReceiptAmt From Voucher Where VoucherID = ?"), {id})), 850.5);
    // Saving a second time must not leave a second row for this account.
    EXPECT_EQ(count(QStringLiteral("Tran"), QStringLiteral("VoucherID = ? And AccountID = 86"), {id}), 1);

    // Deleted from the reopened receipt; the stored ones stay.
    ok(w);
    w->LV1->setSelectedRow(w->LV1->ListItemsCount() - 1);
    pressKey(w->LV1, Qt::Key_Space);
    settle();
    closePopup();
    // Answers are given in the order the boxes come up: the question, the notice, then the
    // window's own cancel question.
    boxes.answer(QStringLiteral("Are you sure you want to Delete this Fees Transaction?"), vb::vbYes);
    boxes.answer(QStringLiteral("Fees Transaction Deleted"), vbOK);
    boxes.answer(kCancel(), vb::vbYes);
    click(fees->cmdDelete);
    settle();
    // Counts can't be negative, so a sum of zero means that each of the three tables is clear of
    // this voucher.
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID = ?"), {id}) +
                  count(QStringLiteral("FeesTransaction"), QStringLiteral("VoucherID = ?"), {id}) +
                  count(QStringLiteral("Tran"), QStringLiteral("VoucherID = ?"), {id}),
              0);
    // The five stored receipts and the voucher of the other type.
    EXPECT_EQ(count(QStringLiteral("Voucher")), 6);
    EXPECT_EQ(fees->cmdNew->Caption(), QStringLiteral("&New"));
    // With the receipt gone, a second Delete has nothing to work on and only says so.
    boxes.answer(QStringLiteral("No Fees Transaction to Delete."), vbOK);
    fees->fraFeesInformation->setEnabled(true);
    click(fees->cmdDelete);
    settle();
}

} // namespace
} // namespace palvo::test::school
