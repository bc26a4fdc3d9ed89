// The giving receipts: the ticked givings staged in the company list's
// Printing with the giver as payer, previewed and printed through the advice
// design, and the refusal to print when nothing is ticked.

#include "GivingFixture.h"

#include "common/AmountInWords.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QRadioButton>

namespace palvo::test::members {
namespace {

using vb::vbOK;

// Each test gets its own report design and company record in the program folder. Previews go to a
// handler that keeps the document and its rows, so a test can tell whether a report ran by whether
// previewed is set.
class GivingPrint : public GivingTest {
protected:
    void SetUp() override
    {
        GivingTest::SetUp();
        // QFile::copy does not create folders, so Reports has to exist first.
        QDir().mkpath(programFolder.file(QStringLiteral("Reports")));
        ASSERT_TRUE(QFile::copy(shareFolder() + QStringLiteral("/Reports/Tran.json"),
                                programFolder.file(QStringLiteral("Reports/Tran.json"))));
        exec(QStringLiteral("Insert Into Company (CompanyName, City) Values ('St Mark Church', 'Pune')"));
        report::setPreviewHandler([this](std::shared_ptr<const report::Document> d, std::shared_ptr<const report::DataSet> rows) {
            previewed = d;
            previewRows = rows;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture and is registered outside it, so it is cleared before
        // the fixture goes; the print redirect is cleared so that a later test does not inherit
        // the PDF path.
        report::setPreviewHandler({});
        report::setPrintRedirect({});
        GivingTest::TearDown();
    }
    dao::Database& list() { return *connections().CompanyListDatabase; }
    // Reads one column of a staged row, counting rows from 0 in N1 order. An empty table gives a
    // null QVariant. The loop steps without looking at Eof, so row must stay within the staged
    // rows.
    QVariant stagedValue(const QString& column, int row = 0)
    {
        auto rs = list().OpenRecordset(QStringLiteral("Select ") + column + QStringLiteral(" From Printing Order By N1"));
        for (int i = 0; i < row; ++i)
            rs->MoveNext();
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    std::shared_ptr<const report::Document> previewed;
    std::shared_ptr<const report::DataSet> previewRows;
};

TEST_F(GivingPrint, TickedGivingsAreStagedPreviewedAndPrintedAsReceipts)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("150"), QStringLiteral("50"));
    w->cboShortNarration->setEditText(QStringLiteral("Harvest"));
    save(w);
    fillGiving(w, QStringLiteral("Beena Thomas"), QStringLiteral("75.5"), QString());
    save(w);
    // The later giving is listed first and ListItems counts from 1, so item 2 is giving 1, Anil
    // Kumar's, and item 1 is Beena Thomas's.
    ASSERT_EQ(listedIds(w), (QStringList{"2", "1"}));
    OpenCompanyListDatabase();
    // A marker row: it must survive the refused preview and be gone after the successful one. It
    // has no N1, and SQLite sorts nulls first, so if it stayed, stagedValue would return it as row
    // 0.
    list().Execute(QStringLiteral("Insert Into Printing (T1) Values ('left by another window')"));

    // Nothing ticked: a message, nothing staged, no report.
    click(w->cmdPrint);
    settle();
    EXPECT_TRUE(w->fraPrint->isVisibleTo(w));
    EXPECT_TRUE(w->optVoucher->isChecked());
    // The reply is queued before the click because the message box opens while the click is being
    // handled.
    boxes.answer(QStringLiteral("No Giving selected to Print."), vbOK);
    click(w->cmdPreview);
    settle();
    EXPECT_FALSE(previewed);
    EXPECT_EQ(vb::CStr(stagedValue(QStringLiteral("T1"))), QStringLiteral("left by another window"));

    // The first giving ticked: one receipt row for the giver.
    w->LVDr->ListItems(2).setChecked(true);
    click(w->cmdPrint);
    click(w->cmdPreview);
    settle();
    ASSERT_TRUE(previewed);
    ASSERT_TRUE(previewRows);
    EXPECT_EQ(previewRows->rowCount(), 1);
    EXPECT_FALSE(w->fraPrint->isVisibleTo(w));
    // The giving of 150 with an advantage of 50 is receipted at the full 150, in figures in T16
    // and in words in M7. The date typed as 15/5 comes out as 15-May-2024.
    const QList<QPair<const char*, QString>> staged{
        {"N1", "1"}, {"T1", "Anil Kumar"}, {"T2", "12 Hill Road"}, {"T3", "Camp"}, {"T4", "Pune"}, {"T5", "MH"},
        {"T9", "15-May-2024"}, {"T10", "1"}, {"T11", "Received With Thanks from : "}, {"T16", "Rs. : 150.00"},
        {"T17", "Receipt No."}, {"T18", "Cheques Subject to realisation"}, {"T32", "RECEIPT"}, {"M4", "Harvest"},
        {"M7", AmountInWords(QStringLiteral("150"))}, {"c1", "St Mark Church"}, {"c4", "Pune"}};
    for (const auto& [column, expected] : staged)
        EXPECT_EQ(vb::CStr(vb::Nz(stagedValue(QLatin1String(column)), QString())), expected) << column;

    // Both ticked, printed without a dialog (to a PDF here).
    w->LVDr->ListItems(1).setChecked(true);
    const QString pdf = programFolder.file(QStringLiteral("receipts.pdf"));
    report::setPrintRedirect(pdf);
    click(w->cmdPrint);
    click(w->cmdPrint1);
    settle();
    // Row 1 is the second receipt in N1 order. This is checked ahead of the skip below, so the
    // staging is tested even where pdftotext is absent.
    EXPECT_EQ(vb::CStr(stagedValue(QStringLiteral("T1"), 1)), QStringLiteral("Beena Thomas"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    if (report::test::pdfTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QString text;
    // Pages count from 1. Their text is joined, so the checks hold however the receipts are spread
    // over the pages.
    for (int p = 1; p <= report::test::pdfPageCount(pdf); ++p)
        text += report::test::pdfPageText(pdf, p);
    for (const QString& expected : {QStringLiteral("Anil Kumar"), QStringLiteral("Beena Thomas"), QStringLiteral("RECEIPT"),
                                    AmountInWords(QStringLiteral("150")), QStringLiteral("Rs. : 75.50"),
                                    QStringLiteral("St Mark Church")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

// Staging is made to fail inside the database, to show that the error is reported and stops the
// run before any preview.
TEST_F(GivingPrint, AFailedFillRunsNoReport)
{
    storedGiving(1, day(2024, 5, 15), 12, QStringLiteral("Anil Kumar"), 10);
    frmGiving* w = openGiving();
    w->dtpDate->setValue(day(2024, 5, 15));
    // The list is filled for the giving's own day, so that there is an item 1 to tick.
    w->FillDayList();
    w->LVDr->ListItems(1).setChecked(true);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(programFolder.file(QStringLiteral("Rivaveved12.mdb"))).constData(), &h), SQLITE_OK);
    // The trigger aborts each insert into Printing while leaving the table in place. It is stored
    // in the database file, so it also acts on the window's own connection after this one is
    // closed.
    sqlite3_exec(h, "Create Trigger fail_staging Before Insert On Printing Begin Select Raise(Abort, 'disk full'); End;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    click(w->cmdPrint);
    boxes.answer(vbOK);
    click(w->cmdPreview);
    settle();
    // Only the start of the message is compared; the answer above was queued without an expected
    // text.
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(w->fraPrint->isVisibleTo(w));   // an error leaves the panel open
}

} // namespace
} // namespace palvo::test::members
