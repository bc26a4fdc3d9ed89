/*
 * Drives a ReportViewer through its buttons, keys and public calls, and checks what comes out on
 * screen, as PDF, as CSV and on the printer. The ReportViewerWindow fixture shows the ledger
 * sample in a viewer and installs scripted dialogs, whose answers a test sets before the call that
 * opens them. Two plain tests need no window: one writes a grouped book straight into a buffer,
 * the other sends run to a redirected printer and then to a preview handler. CSV results are
 * compared byte for byte, line ends included.
 */
#include "ReportFixtures.h"
#include "platform/report/BookCsv.h"
#include "platform/sys/Folders.h"

#include <QBuffer>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace palvo::report {
namespace {

class ReportViewerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its temporary folder.
        ASSERT_TRUE(dir.isValid());
        rows = std::make_shared<DataSet>(test::ledgerRows());
        viewer.resize(800, 600);
        viewer.showReport(test::ledgerDesign(), rows);
        viewer.show();
    }
    // Finds a widget by class and object name. findChild returns null when either differs, and the
    // tests use the result unchecked, so renaming a widget in the viewer crashes them instead of
    // failing an expectation.
    template <typename W>
    W* child(const char* name) { return viewer.findChild<W*>(QLatin1String(name)); }

    // The order of these members matters: installBoxes refers to boxes and must come after it.
    // Destruction runs in reverse, so the viewer goes first, while its dialogs, folder and rows
    // still exist.
    test::Boxes boxes;
    palvo::test::ScopedDialogs installBoxes{boxes};
    QTemporaryDir dir;
    std::shared_ptr<DataSet> rows;
    ReportViewer viewer;
};

TEST_F(ReportViewerWindow, OpensAt115PerCentOnTheFirstPageAndPagesThrough)
{
    EXPECT_EQ(viewer.zoom(), 115);
    EXPECT_EQ(child<QComboBox>("zoom")->currentText(), QStringLiteral("115%"));
    EXPECT_EQ(viewer.pageCount(), 3);
    // currentPage counts from 0 while the page number box counts from 1: after one click on next
    // they read 1 and 2.
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_EQ(child<QLabel>("pageCount")->text(), QStringLiteral("of 3"));
    auto* first = child<QToolButton>("firstPage");
    auto* previous = child<QToolButton>("previousPage");
    auto* next = child<QToolButton>("nextPage");
    auto* last = child<QToolButton>("lastPage");
    auto* number = child<QSpinBox>("pageNumber");
    // On the first page there is nothing to go back to, so both backward buttons are off; the last
    // page turns off the forward pair in the same way.
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(number->value(), 2);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    viewer.nextPage();   // past the end stays on the last page
    EXPECT_EQ(viewer.currentPage(), 2);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), 1);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(viewer.currentPage(), 0);
    // Here the box drives the viewer instead of following it: number 3 selects page index 2.
    number->setValue(3);
    EXPECT_EQ(viewer.currentPage(), 2);
    // The key goes to the viewer itself, so it has to handle Page Up without the scroll area
    // having the focus.
    QTest::keyClick(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer.currentPage(), 1);
}

TEST_F(ReportViewerWindow, ZoomScalesThePage)
{
    auto* page = child<QScrollArea>("pages")->widget();
    const int at115 = page->width();
    viewer.setZoom(230);
    EXPECT_EQ(viewer.zoom(), 230);
    // 24 pixels of the width do not scale and are taken off both sides before comparing. From 115
    // to 230 the rest doubles: a width of 1000 would become 976 * 2 + 24 = 1976, give or take 2
    // for rounding.
    EXPECT_NEAR(page->width() - 24, (at115 - 24) * 2, 2);
    // A zoom beyond the limit is cut to kMaxZoom, not refused.
    viewer.setZoom(5000);
    EXPECT_EQ(viewer.zoom(), ReportViewer::kMaxZoom);
    // Fitted means no wider than the viewport, so nothing scrolls sideways, and less than 40
    // pixels short of it.
    viewer.fitWidth();
    EXPECT_LE(page->width(), child<QScrollArea>("pages")->viewport()->width());
    EXPECT_GT(page->width(), child<QScrollArea>("pages")->viewport()->width() - 40);
}

TEST_F(ReportViewerWindow, ExportsThePagesToPdf)
{
    const QString path = dir.filePath(QStringLiteral("ledger"));   // the suffix is added
    boxes.fileName(path);
    ASSERT_TRUE(viewer.exportPdf());
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".pdf")));
    // The page count is checked only where pdfinfo is installed; elsewhere the existence of the
    // file has to do.
    if (!test::pdfTool("pdfinfo").isEmpty()) {
        EXPECT_EQ(test::pdfPageCount(path + QStringLiteral(".pdf")), 3);
    }

    boxes.fileName(QString());   // cancelled: nothing written, no message
    EXPECT_FALSE(viewer.exportPdf());
    // The parent folder does not exist, so the write must fail after the dialog was accepted. The
    // OK for the resulting message is set beforehand because the box opens inside exportPdf.
    boxes.fileName(dir.filePath(QStringLiteral("missing/folder/x.pdf")));
    boxes.answer(vb::vbOK);
    EXPECT_FALSE(viewer.exportPdf());
    // Exactly one message over the whole test also proves that the successful and the cancelled
    // export showed none.
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages()[0].startsWith(QLatin1String("The PDF file could not be written:")))
        << boxes.messages()[0].toStdString();
}

// Not the working folder: the user's documents, the desktop when there are none.
TEST_F(ReportViewerWindow, TheExportDialogsStartInTheDocumentsFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The loop below deletes this folder with all its contents, so the test stops here unless the
    // folder lies under the home folder.
    ASSERT_TRUE(documents.startsWith(QDir::homePath()));   // the test binary's private home
    for (bool withDocuments : {false, true}) {
        if (withDocuments)
            QDir().mkpath(documents);
        else
            QDir(documents).removeRecursively();
        // The desktop folder is the fallback and has to exist for the turn without documents.
        QDir().mkpath(sys::DesktopFolder());
        const QString expected = withDocuments ? documents : sys::DesktopFolder();
        // Both dialogs are cancelled, so no file is written; the test looks only at the path each
        // dialog offered.
        boxes.fileName(QString());
        viewer.exportPdf();
        boxes.fileName(QString());
        viewer.exportCsv();
        ASSERT_GE(boxes.boxes().size(), 2);
        // The log of boxes keeps growing over both turns, so the last two entries are the PDF and
        // CSV dialogs of this turn.
        const auto shown = boxes.boxes().mid(boxes.boxes().size() - 2);
        for (const auto& b : shown) {
            EXPECT_EQ(QFileInfo(b.defaultText).absolutePath(), expected) << b.title.toStdString();
        }
    }
}

TEST_F(ReportViewerWindow, ExportsTheRowsToCsv)
{
    DataSet d({QStringLiteral("T1"), QStringLiteral("N1"), QStringLiteral("FromDate"), QStringLiteral("T2"),
               QStringLiteral("N2"), QStringLiteral("N3")});
    // Currency counts in ten-thousandths: 1000 units are 0.1 and -12345678 units are -1234.5678.
    const auto currency = [](qint64 units) { return QVariant::fromValue(vb::Currency{units}); };
    // 0.1f widened to a double would print as 0.10000000149..., so the expected "0.1" shows that a
    // Single is written with its own precision.
    d.addRow({QStringLiteral("Smith, John"), 1234.5, vb::MakeDate(2024, 4, 1), vb::Null(), currency(1000), QVariant(0.1f)});
    // FromDate is null here but filled in the first row, so its column stays and this row gets an
    // empty field; T2 is null in every row and loses its column.
    d.addRow({QStringLiteral("=SUM(A1)"), -20.0, vb::Null(), vb::Null(), currency(-12345678), QVariant(-2.5f)});
    d.addRow({QStringLiteral("He said \"hi\""), 0.0, vb::Null(), vb::Null(), currency(0), QVariant(1e7f)});
    auto data = std::make_shared<DataSet>(d);
    // This design only serves to make pages. setDocument is not given it, so the export takes its
    // columns from the data, though the page prints T1 alone.
    Design design;
    design.detail = band(5, {field({0, 0, 50, 5}, QStringLiteral("T1"))});
    // Pages shown without a design (the text pages): the rows as staged.
    viewer.setDocument(std::make_shared<Document>(layout(design, *data)), data);
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    boxes.fileName(path);
    ASSERT_TRUE(viewer.exportCsv());
    QFile f(path);
    // Opened without the Text flag, so the \r\n line ends are compared exactly as written.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // T2 holds nothing and stays out; a text that would run as a formula is
    // defused; Currency and Single come out with their own digits.
    EXPECT_EQ(f.readAll().toStdString(),
              "\xEF\xBB\xBF"
              "T1,N1,FromDate,N2,N3\r\n"
              "\"Smith, John\",1234.5,01-04-2024,0.1,0.1\r\n"
              "'=SUM(A1),-20,,-1234.5678,-2.5\r\n"
              "\"He said \"\"hi\"\"\",0,,0,10000000\r\n");
}

// A book goes out as its page shows it: the columns its lines print, left
// to right, under the captions printed over them; amounts as numbers with a
// point, their side kept; no letterhead, title or period.
TEST_F(ReportViewerWindow, ExportsABookUnderItsPrintedCaptions)
{
    const QStringList columns = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "C8", "C9", "C15", "T16", "T17",
                                 "T1", "T2", "T3", "T4", "N3", "T7", "T6", "T11", "T12"};
    DataSet d(columns);
    // Puts the twelve letterhead, title and period values in front, so each call below lists only
    // the nine from T1 to T12, in the order of the column list: T4, N3, T7, T6.
    const auto row = [&](QVariantList values) {
        d.addRow(QVariantList{"St Mary's Church, Kottayam", "Church Road", "", "Kottayam", "0481 256000", "", "", "India", "", "",
                              "Ledger of Cash", "01-04-2024 To 31-03-2025"} + values);
    };
    // The commas of Indian digit grouping are dropped and the side stays: "1,23,456.50 Dr." goes
    // out as "123456.50 Dr.". The comma in "Sales, Hall" is text and puts the field in quotes.
    row({"01-05-2024", "Rcpt", "Sales, Hall", "1,23,456.50", 0.0, "1,23,456.50 Dr.", "Harvest offering", "x", ""});
    row({"02-05-2024", "Pmnt", "=Candles", "", 50.0, "1,23,406.50 Dr.", vb::Null(), "x", ""});
    // N3 goes out with the two decimals of its print format, so 1234567.891 becomes 1234567.89.
    row({"03-05-2024", "Jrnl", "Suspense", "-2,500.00", 1234567.891, "1,20,906.50 Cr.", "", "x", ""});
    Design design;
    design.pageHeader = band(40, letterhead({0, 0, 190, 4.5}, {{}, 12, true}));
    design.pageHeader.items.push_back(field({0, 26, 120, 5}, QStringLiteral("T16")));
    design.pageHeader.items.push_back(field({120, 26, 70, 5}, QStringLiteral("T17")));
    // Each caption starts at the same x as the detail field beneath it, such as Debit and T4 at
    // 100. T16 and T17 sit higher in the same header and must not be taken for captions.
    for (const auto& [x, w, caption] : std::initializer_list<std::tuple<double, double, const char*>>{
             {0, 16.5, "Date"}, {18, 19, "Type"}, {38.5, 60, "Particulars"}, {100, 28, "Debit"}, {129.5, 26.5, "Credit"},
             {157.5, 32.5, "Balance"}})
        design.pageHeader.items.push_back(text({x, 34, w, 5}, QLatin1String(caption)));
    // T6 is on a second line under T3, so both fall below "Particulars"; the second gets the
    // caption "Particulars (2)" and follows the fields of the first line. zeroBlank leaves the
    // credit of 0.0 in the first row empty instead of "0.00".
    design.detail = band(9, {field({0, 0, 16.5, 4.5}, QStringLiteral("T1")), field({18, 0, 19, 4.5}, QStringLiteral("T2")),
                             field({38.5, 0, 60, 4.5}, QStringLiteral("T3")),
                             field({38.5, 4.5, 61.5, 4.5}, QStringLiteral("T6")),
                             field({100, 0, 28, 4.5}, QStringLiteral("T4"), {}, HAlign::Right),
                             field({129.5, 0, 26.5, 4.5}, QStringLiteral("N3"), QStringLiteral("0.00"), HAlign::Right).zeroBlank(),
                             field({157.5, 0, 32.5, 4.5}, QStringLiteral("T7"), {}, HAlign::Right)});
    // T11 is printed only in the report footer and T12 nowhere, so neither reaches the file
    // although the rows hold "x" for T11.
    design.reportFooter = band(6, {field({100, 0, 90, 5}, QStringLiteral("T11"))});
    viewer.showReport(design, std::make_shared<DataSet>(d));
    const QString path = dir.filePath(QStringLiteral("book.csv"));
    boxes.fileName(path);
    ASSERT_TRUE(viewer.exportCsv());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(),
              "\xEF\xBB\xBF"
              "Date,Type,Particulars,Debit,Credit,Balance,Particulars (2)\r\n"
              "01-05-2024,Rcpt,\"Sales, Hall\",123456.50,,123456.50 Dr.,Harvest offering\r\n"
              "02-05-2024,Pmnt,'=Candles,,50.00,123406.50 Dr.,\r\n"
              "03-05-2024,Jrnl,Suspense,-2500.00,1234567.89,120906.50 Cr.,\r\n");
}

// A book grouped by account: the heading that names each group's account
// goes with its rows; the period, the same on every row, does not.
TEST(BookCsv, AGroupedBookNamesEachGroupOnItsRowsAndLeavesThePeriodOut)
{
    // Reads the design from the source tree, so changing the captions or columns of that file
    // changes the text expected below.
    const Design design = loadDesignFile(QStringLiteral(PALVO_SOURCE_DIR "/src/books/designs/crtCapitalLedger.json"));
    // T16 differs between the groups and comes out as the first column, under an empty caption;
    // T17 has the same period on both rows and is left out.
    DataSet d({"T8", "T16", "T17", "T1", "T2", "T3", "T6", "N2", "N3", "T7", "T11", "c1"});
    d.addRow({"Partner A", "Account of Partner A From ", "01-04-2024 To 31-03-2025", "01-04-2024", "", "Opening Balance", vb::Null(),
              0.0, 1000.0, "1,000.00 Cr.", "x", "St Mark"});
    d.addRow({"Partner B", "Account of Partner B From ", "01-04-2024 To 31-03-2025", "01-06-2024", "Jrnl", "Cash", "share",
              250.5, 0.0, "250.50 Dr.", "x", "St Mark"});
    // The expected text has no byte order mark, unlike the viewer's exports above: writeBookCsv
    // does not write one itself.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeBookCsv(design, d, out);
    EXPECT_EQ(out.data().toStdString(), ",Date,Type,Name,Long Narration,Debit,Credit,Balance\r\n"
                                        "Account of Partner A From ,01-04-2024,,Opening Balance,,,1000.00,1000.00 Cr.\r\n"
                                        "Account of Partner B From ,01-06-2024,Jrnl,Cash,share,250.50,,250.50 Dr.\r\n");
}

TEST_F(ReportViewerWindow, PrintsThroughThePrintDialog)
{
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    // The scripted dialog is accepted and prints to this file, so no real printer is needed.
    boxes.printFile = path;
    boxes.print(true);
    EXPECT_TRUE(viewer.print());
    EXPECT_EQ(boxes.paper.toSize(), QSize(148, 105));   // the dialog starts from the report's paper
    ASSERT_TRUE(QFile::exists(path));
    if (!test::pdfTool("pdfinfo").isEmpty()) {
        EXPECT_EQ(test::pdfPageCount(path), 3);
    }

    boxes.print(false);   // cancelled
    EXPECT_FALSE(viewer.print());
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_F(ReportViewerWindow, EmptyViewerOffersNothing)
{
    // SetUp has already loaded three pages, so this also checks that clear takes a shown report
    // away and turns the buttons off.
    viewer.clear();
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(child<QLabel>("pageCount")->text(), QStringLiteral("of 0"));
    for (const char* name : {"firstPage", "nextPage", "print", "exportPdf", "exportCsv"})
        EXPECT_FALSE(child<QToolButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(viewer.print());   // no dialog is shown
    EXPECT_FALSE(viewer.exportPdf());
    // With no pages at all, paging on must leave the index at 0.
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 0);
}

TEST(ReportRun, PrinterDestinationGoesToThePrinterWithoutADialog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("direct.pdf"));
    // The redirect is set outside the run call and outlives it, so it is cleared right after;
    // otherwise later printing would go to a folder that is deleted with this test.
    setPrintRedirect(path);
    palvo::test::ScriptedDialogs boxes;   // any dialog would fail the test
    palvo::test::ScopedDialogs installBoxes{boxes};
    run(test::ledgerDesign(), std::make_shared<DataSet>(test::ledgerRows()), Destination::Printer);
    setPrintRedirect({});
    ASSERT_TRUE(QFile::exists(path));

    std::shared_ptr<const Document> previewed;
    // The handler holds a reference to the local previewed, so it must be removed before the test
    // returns. It has to be called before run returns, because the result is checked straight
    // afterwards.
    setPreviewHandler([&](std::shared_ptr<const Document> d, std::shared_ptr<const DataSet>) { previewed = d; });
    run(test::ledgerDesign(), std::make_shared<DataSet>(test::ledgerRows()), Destination::Preview);
    setPreviewHandler({});
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->pageCount(), 3);
}

} // namespace
} // namespace palvo::report
