#include "ReportFixtures.h"
#include "platform/sys/Folders.h"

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
        ASSERT_TRUE(dir.isValid());
        rows = std::make_shared<DataSet>(test::ledgerRows());
        viewer.resize(800, 600);
        viewer.showReport(test::ledgerDesign(), rows);
        viewer.show();
    }
    template <typename W>
    W* child(const char* name) { return viewer.findChild<W*>(QLatin1String(name)); }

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
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_EQ(child<QLabel>("pageCount")->text(), QStringLiteral("of 3"));
    auto* first = child<QToolButton>("firstPage");
    auto* previous = child<QToolButton>("previousPage");
    auto* next = child<QToolButton>("nextPage");
    auto* last = child<QToolButton>("lastPage");
    auto* number = child<QSpinBox>("pageNumber");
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
    number->setValue(3);
    EXPECT_EQ(viewer.currentPage(), 2);
    QTest::keyClick(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer.currentPage(), 1);
}

TEST_F(ReportViewerWindow, ZoomScalesThePage)
{
    auto* page = child<QScrollArea>("pages")->widget();
    const int at115 = page->width();
    viewer.setZoom(230);
    EXPECT_EQ(viewer.zoom(), 230);
    EXPECT_NEAR(page->width() - 24, (at115 - 24) * 2, 2);
    viewer.setZoom(5000);
    EXPECT_EQ(viewer.zoom(), ReportViewer::kMaxZoom);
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
    if (!test::pdfTool("pdfinfo").isEmpty()) {
        EXPECT_EQ(test::pdfPageCount(path + QStringLiteral(".pdf")), 3);
    }

    boxes.fileName(QString());   // cancelled: nothing written, no message
    EXPECT_FALSE(viewer.exportPdf());
    boxes.fileName(dir.filePath(QStringLiteral("missing/folder/x.pdf")));
    boxes.answer(vb::vbOK);
    EXPECT_FALSE(viewer.exportPdf());
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages()[0].startsWith(QLatin1String("The PDF file could not be written:")))
        << boxes.messages()[0].toStdString();
}

// Not the working folder: the user's documents, the desktop when there are none.
TEST_F(ReportViewerWindow, TheExportDialogsStartInTheDocumentsFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QDir::homePath()));   // the test binary's private home
    for (bool withDocuments : {false, true}) {
        if (withDocuments)
            QDir().mkpath(documents);
        else
            QDir(documents).removeRecursively();
        QDir().mkpath(sys::DesktopFolder());
        const QString expected = withDocuments ? documents : sys::DesktopFolder();
        boxes.fileName(QString());
        viewer.exportPdf();
        boxes.fileName(QString());
        viewer.exportCsv();
        ASSERT_GE(boxes.boxes().size(), 2);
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
    const auto currency = [](qint64 units) { return QVariant::fromValue(vb::Currency{units}); };
    d.addRow({QStringLiteral("Smith, John"), 1234.5, vb::MakeDate(2024, 4, 1), vb::Null(), currency(1000), QVariant(0.1f)});
    d.addRow({QStringLiteral("=SUM(A1)"), -20.0, vb::Null(), vb::Null(), currency(-12345678), QVariant(-2.5f)});
    d.addRow({QStringLiteral("He said \"hi\""), 0.0, vb::Null(), vb::Null(), currency(0), QVariant(1e7f)});
    auto data = std::make_shared<DataSet>(d);
    Design design;
    design.detail = band(5, {field({0, 0, 50, 5}, QStringLiteral("T1"))});
    viewer.showReport(design, data);
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    boxes.fileName(path);
    ASSERT_TRUE(viewer.exportCsv());
    QFile f(path);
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

TEST_F(ReportViewerWindow, PrintsThroughThePrintDialog)
{
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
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
    viewer.clear();
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(child<QLabel>("pageCount")->text(), QStringLiteral("of 0"));
    for (const char* name : {"firstPage", "nextPage", "print", "exportPdf", "exportCsv"})
        EXPECT_FALSE(child<QToolButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(viewer.print());   // no dialog is shown
    EXPECT_FALSE(viewer.exportPdf());
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 0);
}

TEST(ReportRun, PrinterDestinationGoesToThePrinterWithoutADialog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("direct.pdf"));
    setPrintRedirect(path);
    palvo::test::ScriptedDialogs boxes;   // any dialog would fail the test
    palvo::test::ScopedDialogs installBoxes{boxes};
    run(test::ledgerDesign(), std::make_shared<DataSet>(test::ledgerRows()), Destination::Printer);
    setPrintRedirect({});
    ASSERT_TRUE(QFile::exists(path));

    std::shared_ptr<const Document> previewed;
    setPreviewHandler([&](std::shared_ptr<const Document> d, std::shared_ptr<const DataSet>) { previewed = d; });
    run(test::ledgerDesign(), std::make_shared<DataSet>(test::ledgerRows()), Destination::Preview);
    setPreviewHandler({});
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewed->pageCount(), 3);
}

} // namespace
} // namespace palvo::report
