/*
 * Lays out one sample ledger and checks it through three outputs: a PDF written to a file, a page
 * range sent to a printer, and a page drawn as an image. The fixture builds the document afresh
 * for each PDF test, which then writes it and reads page counts and text back through command-line
 * tools. The image test stands apart from the fixture, since it needs no such tools: it counts
 * dark pixels inside rectangles given in millimetres.
 */
#include "ReportFixtures.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace palvo::report {
namespace {

using test::containsInOrder;

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so every test on this
        // fixture is skipped without the tools.
        if (test::pdfTool("pdftotext").isEmpty() || test::pdfTool("pdfinfo").isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
    // Must stay declared before doc: members are initialised in declaration order, and the layout
    // reads these rows.
    DataSet rows = test::ledgerRows();
    Document doc = layout(test::ledgerDesign(), rows);
};

TEST_F(ReportPdf, PagesTextsAndTotals)
{
    const QString path = dir.filePath(QStringLiteral("ledger.pdf"));
    QString error;
    ASSERT_TRUE(writePdf(doc, path, &error)) << error.toStdString();
    ASSERT_EQ(test::pdfPageCount(path), 3);
    const auto expected = test::ledgerPageTexts();
    const auto absent = test::ledgerPageAbsent();
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QString text = test::pdfPageText(path, p);
        EXPECT_TRUE(containsInOrder(text, expected[size_t(p - 1)]));
        for (const QString& a : absent[size_t(p - 1)])
            EXPECT_FALSE(text.contains(a)) << a.toStdString();
    }
    // The grand totals stand on one line, under the amount columns.
    const QString last = test::pdfPageText(path, 3);
    // Takes what follows the first "Grand Total" up to the line's end; simplified() then reduces
    // the column spacing to single blanks.
    const QString totals = last.section(QStringLiteral("Grand Total"), 1).section(u'\n', 0, 0);
    EXPECT_EQ(totals.simplified(), QStringLiteral("7,400.50 2,862.25"));
}

TEST_F(ReportPdf, PrinterGetsTheChosenPagesThroughTheSamePainting)
{
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(doc, printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(print(doc, printer));
    ASSERT_EQ(test::pdfPageCount(path), 2);
    // Page 1 of the printed file is page 2 of the report, hence index 1; the footer still counts
    // the whole report.
    EXPECT_TRUE(containsInOrder(test::pdfPageText(path, 1), test::ledgerPageTexts()[1]));
    EXPECT_TRUE(containsInOrder(test::pdfPageText(path, 2), {"Grand Total", "Page 3 of 3"}));
}

TEST_F(ReportPdf, WritingToAFolderThatDoesNotExistFails)
{
    QString error;
    EXPECT_FALSE(writePdf(doc, dir.filePath(QStringLiteral("no/such/folder/x.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReportPng, RendersAPage)
{
    const DataSet rows = test::ledgerRows();
    const Document doc = layout(test::ledgerDesign(), rows);
    const double dpi = 150;
    const QImage page = renderPage(doc, 0, dpi);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page1.png"));
    ASSERT_TRUE(page.save(path, "PNG"));
    QImage img(path);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), qRound(148 / 25.4 * dpi));
    EXPECT_EQ(img.height(), qRound(105 / 25.4 * dpi));
    // Truncates, so px(148) at 150 dpi is 874, the image's width, and the half-open loops below
    // stay inside it.
    auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
    auto inkIn = [&](double x0, double y0, double x1, double y1) {
        int ink = 0;
        for (int y = px(y0); y < px(y1); ++y)
            for (int x = px(x0); x < px(x1); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    };
    EXPECT_EQ(inkIn(0, 0, 148, 9.5), 0);            // the top margin is clean
    EXPECT_EQ(inkIn(0, 0, 9.5, 105), 0);            // so is the left one
    EXPECT_GT(inkIn(50, 10, 98, 15), 50);           // the organisation's name, centred
    EXPECT_EQ(inkIn(10, 10, 45, 15), 0);
    EXPECT_GT(inkIn(90, 24, 113, 29), 20);          // "1,000.00" in the debit column of the first row
    // At 150 dpi the strip is one pixel row, y = 141, and 755 pixels wide; more than 377 must be
    // dark.
    EXPECT_GT(inkIn(10, 23.9, 138, 24.2), px(128) / 2);   // the rule under the captions
}

} // namespace
} // namespace palvo::report
