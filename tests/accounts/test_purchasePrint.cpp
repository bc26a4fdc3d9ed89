// The purchase bill's print: the rows it stages for the bill design, and
// where each setting sends the bill.

#include "PurchaseFixture.h"

#include "platform/report/RecordsetSource.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFixtures.h"
#include "platform/sys/Folders.h"
#include "reports/ReportsForms.h"

#include <QDir>
#include <QFile>

namespace palvo::test {
namespace {

// Prints a purchase bill through SendToPrinting and checks both halves of the work: the rows left
// in the Printing table of the company list database, and where the report then goes. SetUp turns
// the printer into a PDF file and the preview into a captured document, so a test tells the
// destinations apart by printedPdf, by previewed, or by the session's report fields. A test fills
// the window with billOnScreen(), writes the options with setting(), calls SendToPrinting and
// reads the rows back with staged(). One window prints under several settings in turn, so a result
// has to be cleared before the next print is judged.
class PurchasePrint : public PurchaseTest {
protected:
    void SetUp() override
    {
        // Runs first, because the program folder and the database used below belong to the base
        // fixture.
        PurchaseTest::SetUp();
        registerReportsForms();
        QFile::copy(shareFolder() + QStringLiteral("/Rivaveved12.mdb"), programFolder.file(QStringLiteral("Rivaveved12.mdb")));
        // QFile::copy gives the copy the permissions of its source. A read-only file in the share
        // folder would leave a read-only database, so write permission is added before anything
        // opens it.
        QFile::setPermissions(programFolder.file(QStringLiteral("Rivaveved12.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        sys::EnsureProgramFolder(shareFolder());
        db().Execute(QStringLiteral("Update Account Set Address = '12 Mill Road', City = 'Pune', Phone = '2233', TINNo = 'T-9'"
                                    " Where AccountID = 103"));
        // Emptied first, so that the row inserted next is the one company whose name and DealsIn
        // can turn up in the staged rows.
        db().Execute(QStringLiteral("Delete From Company"));
        db().Execute(QStringLiteral("Insert Into Company (CompanyName, City, DealsIn) Values ('St Mark', 'Pune', 'Books')"));
        QDir().mkpath(QStringLiteral(PALVO_BUILD_DIR "/test-output"));
        printedPdf = QStringLiteral(PALVO_BUILD_DIR "/test-output/") +
                     QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     QStringLiteral("-bill.pdf");
        // The tests take the existence of this file as proof of a print, so one left by an earlier
        // run has to go.
        QFile::remove(printedPdf);
        report::setPrintRedirect(printedPdf);
        report::setPreviewHandler([this](std::shared_ptr<const report::Document> doc, std::shared_ptr<const report::DataSet>) {
            previewed = std::move(doc);
        });
        OpenCompanyListDatabase();
    }
    void TearDown() override
    {
        // Both hooks are set by free functions and would outlast the test. The preview handler
        // holds this fixture's pointer, so it is taken back before the fixture ends.
        report::setPrintRedirect({});
        report::setPreviewHandler({});
        PurchaseTest::TearDown();
    }
    dao::Database& list() { return *connections().CompanyListDatabase; }
    QString staged(const char* column, int row = 0)
    {
        auto rs = list().OpenRecordset(QStringLiteral("Select * From Printing"));
        for (int i = 0; i < row; ++i)
            rs->MoveNext();
        return rs->Eof() ? QStringLiteral("<none>") : vb::CStr(vb::Nz(rs->Fields(QLatin1String(column)).Value(), QStringLiteral("<null>")));
    }
    int stagedRows() { return int(vb::CDbl(list().OpenRecordset(QStringLiteral("Select Count(*) From Printing"))->Fields(0).Value())); }
    void setting(const QString& ot9, const QVariant& printWhat, const QVariant& n12)
    {
        db().Execute(QStringLiteral("Update Options Set OT9 = ?, PrintWhat = ?, N12 = ?"), {ot9, printWhat, n12});
    }
    // Lines in rows 0, 2 and 3 (row 1 blank), a percentage, an absolute and a
    // "2" charge, as the window shows them.
    frmPurchase* billOnScreen()
    {
        frmPurchase* w = openNew();
        w->dtpDate->setValue(day(2024, 5, 7));
        forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Creditor A")));
        w->txtVchNo->setText(QStringLiteral("41"));
        w->txtVehicleNo->setText(QStringLiteral("MH 12"));
        w->cboStation->setEditText(QStringLiteral("Pune"));
        // The last column is quantity times rate: 3 x 12.5 = 37.5, 2 x 100 = 200 and 1.5 x 4 = 6.
        // Together they make the goods total of 243.5 that the first charge is worked on.
        const char* lines[][6] = {{"1", "Rice", "fine", "3", "12.5", "37.5"}, {"", "", "", "", "", ""},
                                  {"2", "Oil", "", "2", "100", "200"},      {"3", "Salt", "loose", "1.5", "4", "6"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c)
                w->Grid->setCellText(r, c, QLatin1String(lines[r][c]));
        const char* charges[][7] = {{"Tax", "243.5", "5", "+", "12.18", "3", "%"}, {"Discount", "", "", "-", "2", "2", "0"},
                                    {"Bags", "6.5", "1.5", "+", "9.75", "7", "2"}, {"Misc", "", "", "", "4", "8", "3"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c)
                w->Grid2->setCellText(r, c, QLatin1String(charges[r][c]));
        w->CalculateBillTotals();
        return w;
    }
    QString printedPdf;
    std::shared_ptr<const report::Document> previewed;
};

TEST_F(PurchasePrint, TheBillIsStagedOneRowALineWithItsHeaderChargesAndTotals)
{
    frmPurchase* w = billOnScreen();
    // A row left from another print: the count of 3 below, not 4, shows that staging empties the
    // table first.
    list().Execute(QStringLiteral("Insert Into Printing (T1) Values ('old')"));
    setting(QStringLiteral("N"), QStringLiteral("Other"), vb::Null());   // fills the table, shows nothing
    w->SendToPrinting();
    ASSERT_EQ(stagedRows(), 3);
    // N1 holds the row of the grid and not a running count, so the blank row 1 leaves a gap
    // between 0 and 2.
    EXPECT_EQ((QStringList{staged("N1", 0), staged("N1", 1), staged("N1", 2)}), (QStringList{"0", "2", "3"}));
    EXPECT_EQ(staged("T1"), QStringLiteral("Creditor A"));
    EXPECT_EQ(staged("T2"), QStringLiteral("12 Mill Road"));
    EXPECT_EQ(staged("T8"), QStringLiteral("T-9"));
    EXPECT_EQ(staged("T9"), QStringLiteral("07-May-2024"));
    EXPECT_EQ(staged("T10"), QStringLiteral("41"));
    EXPECT_EQ(staged("T33"), QStringLiteral("Pune"));
    EXPECT_EQ(staged("T15", 2), QStringLiteral("Salt"));
    EXPECT_EQ(staged("T17", 2), QStringLiteral("1.5"));
    EXPECT_EQ(staged("T18", 0), QStringLiteral("12.50"));
    EXPECT_EQ(staged("T35", 1), QStringLiteral("Dhara"));
    EXPECT_EQ(staged("T26"), QStringLiteral("243.50"));
    // The signed charges: 12.18 - 2.00 + 9.75 = 19.93, and 243.50 + 19.93 = 263.43. "Misc" has no
    // sign, and its 4 is left out of the sum.
    EXPECT_EQ(staged("T27"), QStringLiteral("19.93"));
    EXPECT_EQ(staged("T28", 2), QStringLiteral("263.43"));
    EXPECT_EQ(staged("M7"), QStringLiteral("Rupees Two Hundred Sixty Three & Fourty Three Paise Only"));
    // Each charge starts with its own carriage return. The bracket appears where a base and a rate
    // are filled in, so Discount has none, and the percent sign follows the rate of the "%" charge
    // alone.
    EXPECT_EQ(staged("M2"), QStringLiteral("\r(+) Tax  (243.5 x 5%)\r(-) Discount\r(+) Bags  (6.5 x 1.5)"));
    EXPECT_EQ(staged("M3"), QStringLiteral("\r12.18\r2.00\r9.75"));
    EXPECT_EQ(staged("M15", 1), QStringLiteral("\r(+) Tax\r(-) Discount\r(+) Bags"));
    EXPECT_EQ(staged("c1"), QStringLiteral("St Mark"));
    EXPECT_EQ(staged("C13"), QStringLiteral("Books"));
    EXPECT_FALSE(previewed);
    EXPECT_FALSE(QFile::exists(printedPdf));
    // A grid without rows leaves the table as it was.
    w->Grid->Clear();
    w->SendToPrinting();
    EXPECT_EQ(stagedRows(), 3);
}

TEST_F(PurchasePrint, EachSettingSendsTheBillWhereItSays)
{
    // The page text is read back with this tool; without it the test is skipped and not failed.
    if (report::test::pdfTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    frmPurchase* w = billOnScreen();
    // "Open Source" through the window's control: its destination, the preview until a direct print.
    setting(QStringLiteral("N"), QStringLiteral("Open Source"), 1);
    w->SendToPrinting();
    ASSERT_TRUE(previewed);
    const QString pdf = QStringLiteral(PALVO_BUILD_DIR "/test-output/purchase-bill-preview.pdf");
    QString error;
    ASSERT_TRUE(report::writePdf(*previewed, pdf, &error)) << error.toStdString();
    // Runs of white space become one blank, which is why the charge is looked for with a single
    // space before its bracket although it is staged with two.
    const QString text = report::test::pdfPageText(pdf, 1).simplified();
    for (const char* shown : {"St Mark", "Creditor A", "12 Mill Road", "Rice", "Dhara", "Salt", "12.50", "(+) Tax (243.5 x 5%)",
                              "(-) Discount", "12.18", "263.43", "Rupees Two Hundred Sixty Three"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << " in " << text.toStdString();
    // Dropped so that the next check of previewed speaks for the next print alone.
    previewed.reset();
    // OT9 "Y": straight to the printer whatever PrintWhat holds; later prints keep that destination.
    setting(QStringLiteral("Y"), QStringLiteral("Open Source"), 1);
    w->SendToPrinting();
    EXPECT_FALSE(previewed);
    ASSERT_TRUE(QFile::exists(printedPdf));
    EXPECT_TRUE(report::test::pdfPageText(printedPdf, 1).contains(QStringLiteral("Oil")));
    // Removed so that finding the file again proves a second print.
    QFile::remove(printedPdf);
    setting(QStringLiteral("N"), QStringLiteral("Open Source"), 1);
    w->SendToPrinting();
    EXPECT_TRUE(QFile::exists(printedPdf));
    // Plain "Open Source" (N12 Null) and "Bill" go to the report window.
    setting(QStringLiteral("N"), QStringLiteral("Open Source"), vb::Null());
    w->SendToPrinting();
    settle();
    EXPECT_EQ(session().ReportNumber, 1001);
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("Sales_Bill1.rpt"));
    EXPECT_EQ(session().ExternalReportTable, QStringLiteral("Printing"));
    setting(QStringLiteral("N"), QStringLiteral("Bill"), 0);
    w->SendToPrinting();
    settle();
    EXPECT_EQ(session().ReportNumber, 52);
    EXPECT_FALSE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer")).isEmpty());
}

// "Other" shows nothing, so the staged rows are the one trace of a print here. With "N" or an
// empty option two clicks stage no row. With a lower-case "y" the question comes first, and Yes
// stages the bill's 3 rows.
TEST_F(PurchasePrint, ThePrintButtonAsksOnlyUnderAskForBillPrinting)
{
    setting(QStringLiteral("N"), QStringLiteral("Other"), vb::Null());
    frmPurchase* w = billOnScreen();
    w->txtVoucherID->setText(QStringLiteral("7"));
    w->cmdPrint->setEnabled(true);   // as for a loaded bill
    for (const char* ask : {"N", ""}) {
        db().Execute(QStringLiteral("Update Options Set AskForBillPrinting = ?"), {QLatin1String(ask)});
        w->cmdPrint->click();
    }
    EXPECT_EQ(stagedRows(), 0);
    db().Execute(QStringLiteral("Update Options Set AskForBillPrinting = 'y'"));
    boxes.answer(QStringLiteral("Do you want to Print Bill"), vb::vbYes);
    w->cmdPrint->click();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Bill Print"));
    EXPECT_EQ(stagedRows(), 3);
}

} // namespace
} // namespace palvo::test
