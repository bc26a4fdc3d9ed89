/*
 * Checks how tabularDesign turns the columns of a DataSet into a printable table, by passing the
 * design to layout and reading the page texts back. stagingRows builds the wide, mostly empty
 * table for two of the tests, and its first argument sets how many text columns hold values, which
 * decides between an upright and a turned sheet. The other two tests build small tables of their
 * own: one row with letterhead columns, and a table with no rows whose columns are named by the
 * caller.
 */
#include "ReportFixtures.h"

namespace palvo::report {
namespace {

// A staging table as the report windows leave it: many columns, most empty,
// the organisation and title repeated on every row.
DataSet stagingRows(int textColumns, int rows = 80)
{
    // The table has 2 + 46 + 14 + 12 = 74 columns. With textColumns = 2 just ten of them hold
    // values, so a design that printed every column would fail the tests.
    QStringList cols = {QStringLiteral("FromDate"), QStringLiteral("ToDate")};
    for (int i = 1; i <= 46; ++i)
        cols << QStringLiteral("T%1").arg(i);
    for (int i = 1; i <= 14; ++i)
        cols << QStringLiteral("c%1").arg(i);
    for (int i = 1; i <= 12; ++i)
        cols << QStringLiteral("N%1").arg(i);
    DataSet d(cols);
    for (int r = 0; r < rows; ++r) {
        const int row = d.addEmptyRow();
        // r % 28 keeps the day between 1 and 28: row 27 gets 28 May and row 28 starts again at 1
        // May.
        d.setValue(row, QStringLiteral("FromDate"), vb::MakeDate(2024, 5, 1 + r % 28));
        // Keep textColumns below 16: T16 and T17 are overwritten further down with the heading
        // texts.
        for (int t = 1; t <= textColumns; ++t)
            d.setValue(row, QStringLiteral("T%1").arg(t), QStringLiteral("Item %1 of column %2").arg(r).arg(t));
        // N1 has fractions and N2 whole numbers, so row 0 must print as "0.00" in one column and
        // "0" in the other.
        d.setValue(row, QStringLiteral("N1"), 100.25 * r);
        d.setValue(row, QStringLiteral("N2"), double(r));
        d.setValue(row, QStringLiteral("c1"), QStringLiteral("Grace Church"));
        d.setValue(row, QStringLiteral("c2"), QStringLiteral("12 Hill Road"));
        d.setValue(row, QStringLiteral("c4"), QStringLiteral("Shillong"));
        d.setValue(row, QStringLiteral("T16"), QStringLiteral("Stock Register"));
        d.setValue(row, QStringLiteral("T17"), QStringLiteral("01-04-2024 to 31-03-2025"));
    }
    return d;
}

TEST(ReportTabular, ShowsTheColumnsThatHoldValuesUnderTheStagingHeading)
{
    const DataSet d = stagingRows(2);
    // The empty third field names no columns, which leaves the choice to what the rows hold.
    const Design design = tabularDesign(d, {QStringLiteral("crtStockRegister"), QStringLiteral("Stock"), {}, true});
    EXPECT_EQ(design.page.orientation, QPageLayout::Portrait);
    const Document doc = layout(design, d);
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList first = doc.texts(0);
    // The rows' own T16, "Stock Register", is expected as heading although the call passes
    // "Stock"; the letterhead test has no T16 and expects the passed title.
    EXPECT_TRUE(test::containsInOrder(first.join(u'\n'),
                                      {"Grace Church", "12 Hill Road, Shillong", "Stock Register", "01-04-2024 to 31-03-2025",
                                       "FromDate", "T1", "T2", "N1", "N2", "01-05-2024", "Item 0 of column 1", "0.00", "0",
                                       "02-05-2024", "Item 1 of column 1", "100.25", "1"}));
    // Empty columns and the heading's columns are not in the table.
    for (const char* absent : {"ToDate", "T3", "T16", "c1", "N3"})
        EXPECT_FALSE(first.contains(QLatin1String(absent))) << absent;
    EXPECT_EQ(first.count(QStringLiteral("Grace Church")), 1);
    EXPECT_TRUE(doc.texts(1).contains(QStringLiteral("Grace Church")));   // on every page
    // One arg() call replaces both %1 marks, so a three-page document must end with "Page 3 of 3".
    EXPECT_TRUE(doc.texts(doc.pageCount() - 1).contains(QStringLiteral("Page %1 of %1").arg(doc.pageCount())));
}

// Rows that hold the whole letterhead get it as every drawn design prints it.
TEST(ReportTabular, RowsWithTheWholeLetterheadGetTheOneEveryDesignPrints)
{
    QStringList cols = {QStringLiteral("T1")};
    for (int i = 1; i <= 15; ++i)
        cols << QStringLiteral("C%1").arg(i);
    DataSet d(cols);
    const int row = d.addEmptyRow();
    d.setValue(row, QStringLiteral("T1"), QStringLiteral("Hymn Book"));
    d.setValue(row, QStringLiteral("C1"), QStringLiteral("Grace Church"));
    d.setValue(row, QStringLiteral("C4"), QStringLiteral("Shillong"));
    d.setValue(row, QStringLiteral("C5"), QStringLiteral("0364 222"));
    d.setValue(row, QStringLiteral("C15"), QStringLiteral("AAAG1234K"));
    const Document doc = layout(tabularDesign(d, {QStringLiteral("crtStockRegister"), QStringLiteral("Stock"), {}, true}), d);
    EXPECT_TRUE(test::containsInOrder(doc.texts(0).join(u'\n'),
                                      {"Grace Church", "Shillong", "Phone:", "0364 222", "Tax ID:", "AAAG1234K", "Stock", "T1",
                                       "Hymn Book"}))
        << doc.texts(0).join(u'|').toStdString();
}

TEST(ReportTabular, WideTablesTurnTheSheetAndWrapTheirTexts)
{
    const DataSet d = stagingRows(12);
    const Design design = tabularDesign(d);
    EXPECT_EQ(design.page.orientation, QPageLayout::Landscape);
    // The rightmost edge of the detail items must stay inside the body; the 1e-6 allows for
    // rounding when widths are added up as doubles.
    double right = 0;
    for (const Item& it : design.detail.items)
        right = std::max(right, it.rect.right());
    EXPECT_LE(right, design.page.bodyWidth() + 1e-6);
    const Document doc = layout(design, d);
    // Every value is there, whole, across its wrapped lines.
    QString all;
    for (int p = 0; p < doc.pageCount(); ++p)
        all += doc.texts(p).join(u'\n') + u'\n';
    // A wrapped value is spread over several texts, so the line breaks become spaces before the
    // search. Row 79 and column 12 are the last ones filled.
    all.replace(u'\n', u' ');
    EXPECT_TRUE(all.contains(QLatin1String("Item 79 of column 12")));
}

TEST(ReportTabular, NamedColumnsInTheirOrderAndWithoutRows)
{
    // Without rows no column holds a value, so the headings can come only from the named list,
    // here in the reverse of the table's order.
    DataSet d({QStringLiteral("Name"), QStringLiteral("Amount")});
    const Design design = tabularDesign(d, {QStringLiteral("x"), QStringLiteral("Nothing Yet"),
                                            {QStringLiteral("Amount"), QStringLiteral("Name")}, true});
    const Document doc = layout(design, d);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(test::containsInOrder(doc.texts(0).join(u'\n'), {"Nothing Yet", "Amount", "Name", "Page 1 of 1"}));
}

} // namespace
} // namespace palvo::report
