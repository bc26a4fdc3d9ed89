// The grid's tables, rows, columns and cells.

#include "GridFixture.h"
#include "support/WindowTest.h"

#include "grid/GridImageList.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

#include <QFontMetrics>
#include <QSettings>

#include <algorithm>

using namespace palvo::controls;

namespace {

// Gives the number of the error that f raises, or 0 when it raises none. An exception of another
// type passes through and fails the test.
long errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const palvo::vb::Error& e) {
        return e.Number();
    }
    return 0;
}

TEST(ZeroDaveRVal, ReadsNumbersAsTheGridDoes)
{
    struct Case {
        const char* text;
        double value;
    };
    // Blanks, commas, slashes and a currency sign are passed over, so "01/03/2024" is read as
    // 01032024, which is 1032024. Reading ends at the first letter that fits no number: "12 kg"
    // gives 12, while "Rs 100" gives 0. With two points both are dropped, so "1.5.3" gives 153.
    // The pound literal is split because "\xA320" would be read as one longer hex escape.
    const Case cases[] = {
        {" $1,234.50 ", 1234.5}, {"12 kg", 12}, {"Rs 100", 0}, {"01/03/2024", 1032024}, {"&H1F", 31},
        {"&O17", 15}, {"1E3", 1000}, {"true", -1}, {"FALSE", 0}, {"abc", 0}, {"-", 0}, {"", 0},
        {"-12.5", -12.5}, {"1.5.3", 153}, {"\xA3" "20", 20},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ZeroDave::rVal(QString::fromLatin1(c.text)), c.value) << c.text;
}

class Rows : public GridTest {};

TEST_F(Rows, AddRowSplitsAtTabsAndInsertsAtTheDisplayIndex)
{
    columns({"A", "B"});
    // The grid has two columns, so the third text has nowhere to go and is dropped.
    EXPECT_EQ(g->AddRow("a\tb\tc"), 0);
    EXPECT_EQ(column(0), QStringList({"a"}));
    EXPECT_EQ(g->CellText(0, 1), "b");
    g->AddRow("");
    EXPECT_EQ(g->CellText(1, 0), "");
    EXPECT_EQ(g->CellText(1, 1), "");

    g->ClearAll();
    columns({"A"});
    rows({"A", "B", "C"});
    EXPECT_EQ(g->AddRow("N", 1), 1);
    EXPECT_EQ(column(0), QStringList({"A", "N", "B", "C"}));
    // An index equal to the row count appends, as -1 does. The result is the index at which the
    // new row is shown.
    EXPECT_EQ(g->AddRow("M", 4), 4);
    EXPECT_EQ(g->AddRow("L", -1), 5);
    EXPECT_EQ(column(0).last(), "L");
}

TEST_F(Rows, ARowGivenCellByCellKeepsEachTextWhole)
{
    g->AddColumn("Label", 1000);
    g->AddColumn("Amount", 1000, 6, ZeroDave::dtNumeric);
    g->AddColumn("Paid", 600, 4, ZeroDave::dtCheckBox);
    // The cells come as a list, so the tab and the line break stay inside the first cell; AddRow
    // would split the text at the tab.
    const QStringList cells{"tab\there\r\nnext", "12.5", "1"};
    EXPECT_EQ(g->AddItemCells(cells, -1, false, false, false, true, 7), 0);
    EXPECT_EQ(g->AddItemCells({"short"}), 1);
    // Inserting at 0 moves the earlier rows down, so the row with data 7 is found at index 1
    // below. Cells not given stay empty.
    EXPECT_EQ(g->AddItemCells({"first", "2"}, 0), 0);
    const QStringList expected[] = {{"first", "2", ""}, cells, {"short", "", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g->CellText(r, c), expected[r][c]) << r << c;
    EXPECT_EQ(g->RowData(1), 7);
    // The three amounts are 2, 12.5 and an empty text that counts as 0, which makes 14.5.
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 14.5);
    EXPECT_TRUE(g->CellChecked(1, 2));
}

TEST_F(Rows, AddRowOnAGridWithoutColumnsMakesOneAsWideAsTheView)
{
    EXPECT_EQ(g->AddRow("x"), 0);
    ASSERT_EQ(g->Cols(), 1);
    // AddColumn stores one unit more than it is given, hence the 1 added to the view's width.
    EXPECT_NEAR(g->ColWidth(0), g->VisibleWidth() + 1, 1.0);
    EXPECT_EQ(g->CellText(0, 0), "x");
}

TEST_F(Rows, CheckBoxColumnFollowsTheTextAdded)
{
    g->AddColumn("Paid", 500, 4, ZeroDave::dtCheckBox);
    rows({"1", "0", "x"});
    // The inserted row pushes "0" and "x" down to 2 and 3. Of the texts used here only "1" ticks
    // the box.
    g->AddRow("1", 1);
    EXPECT_TRUE(g->CellChecked(0, 0));
    EXPECT_TRUE(g->CellChecked(1, 0));
    EXPECT_FALSE(g->CellChecked(2, 0));
    EXPECT_FALSE(g->CellChecked(3, 0));
}

TEST_F(Rows, RemoveRowKeepsTotalsAndANewRowStartsClean)
{
    g->AddColumn("Name");
    g->AddColumn("Amount", 1500, 4, ZeroDave::dtNumeric);
    rows({"a\t1", "b\t2.5", "c\tx"});
    // The text "x" counts as 0, so the total is 1 + 2.5. Adding 4 and removing the 2.5 then leaves
    // 5.
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 3.5);
    g->AddRow("d\t4", -1, true, true, true, true, 7);
    g->setRowTag(3, "tag");
    g->setRowImage(3, 2);
    g->RemoveRow(1);
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 5);
    EXPECT_EQ(column(0), QStringList({"a", "c", "d"}));
    EXPECT_EQ(g->RowData(2), 7);
    // The removed row carried flags, a tag, an image and data. The row added next takes its place
    // at the end and must show none of these.
    g->RemoveRow(2);
    g->AddRow("e\t1");
    EXPECT_FALSE(g->RowChecked(2));
    EXPECT_FALSE(g->RowLocked(2));
    EXPECT_FALSE(g->RowAdded(2));
    EXPECT_EQ(g->RowTag(2), "");
    EXPECT_EQ(g->RowImage(2), QVariant(0));
    EXPECT_FALSE(g->RowGroupHeader(2));
    EXPECT_EQ(errorOf([&] { g->RemoveRow(9); }), 9);
    EXPECT_EQ(errorOf([&] { (void)g->RowChanged(-1); }), 9);
    // The refused calls have left the rows as they were.
    EXPECT_EQ(g->Rows(), 3);
}

TEST_F(Rows, TotalsFollowTheColumnAfterReordering)
{
    g->AddColumn("Name");
    g->AddColumn("Amount", 1500, 4, ZeroDave::dtNumeric);
    rows({"a\t1", "b\t2.5", "c\tx"});
    // "Count" holds the highest column index and not the number of columns, so 1 stands for two
    // columns. The keys "0" and "1" then give the column for each position, here swapped.
    QSettings(QStringLiteral("Palvo"), QStringLiteral("totals")).setValue("Count", "1");
    QSettings(QStringLiteral("Palvo"), QStringLiteral("totals")).setValue("0", "1");
    QSettings(QStringLiteral("Palvo"), QStringLiteral("totals")).setValue("1", "0");
    g->ColOrderLoad("totals");
    EXPECT_EQ(a->columnOrder(), std::vector<int>({1, 0}));
    g->RemoveRow(1);
    // TotalsCol takes the column's own index and not its position: 1 is still Amount, although
    // Name is now shown there. Without the 2.5 the total is 1 + 0.
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 1);
}

TEST_F(Rows, RemovingTheOnlyRowEmptiesTheGridAndTurnsPaintingOff)
{
    columns({"A"});
    g->AddRow("a");
    g->setRedraw(true);
    GridEvents ev(*g);
    g->RemoveRow(0);
    EXPECT_EQ(g->Rows(), 0);
    EXPECT_EQ(ev.count("RowCountChanged"), 1);
    // Emptying the grid by removal turns painting off even though it was turned on above, so later
    // changes raise no paint pass until it is turned on again.
    EXPECT_FALSE(g->Redraw());
    const int paints = ev.paints;
    g->AddRow("b");
    g->setCellText(0, 0, "c");
    EXPECT_EQ(ev.paints, paints);
}

TEST_F(Rows, RemovingTheSelectedLastRowSelectsTheNewLastRow)
{
    columns({"A"});
    rows({"a", "b", "c"});
    g->setRow(2);
    ASSERT_TRUE(g->RowSelected(2));
    g->RemoveRow(2);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->RowSelected(1));

    g->setMultiSelect(1);
    GridEvents ev(*g);
    // Row 1 is both the last and the selected row here, so the selection has to move again and
    // that is reported once.
    g->RemoveRow(1);
    EXPECT_EQ(ev.count("SelectionChanged"), 1);
}

TEST_F(Rows, DeleteSelectedRemovesTheSelectedRows)
{
    columns({"A"});
    g->setMultiSelect(1);
    // With no rows at all the call has to do nothing.
    g->DeleteSelected();
    rows({"0", "1", "2", "3", "4"});
    // Removing one row shifts those below it, so the selected rows cannot simply be deleted by
    // their first indexes in rising order. Had that been done with 0, 2 and 3, the wrong rows
    // would be left.
    for (int r : {0, 2, 3})
        g->setRowSelected(r, true);
    GridEvents ev(*g);
    g->DeleteSelected();
    EXPECT_EQ(column(0), QStringList({"1", "4"}));
    // Each removed row is reported separately, which gives three signals and not one for the whole
    // call.
    EXPECT_EQ(ev.count("RowCountChanged"), 3);
    EXPECT_EQ(g->Row(), 0);
    EXPECT_EQ(g->Col(), -1);
}

TEST_F(Rows, RowReferencesAreFixed)
{
    columns({"A"});
    EXPECT_EQ(g->RowData(), 0);
    int row = 0, col = -1;
    EXPECT_FALSE(a->fixRef(row, col));
    for (int i = 0; i < 10; ++i)
        g->AddRow(QString::number(i), -1, false, false, false, true, 100 + i);
    // A row index past the end stands for the last row, so 99 reads row 9 with data 109. A
    // negative or omitted index stands for the current row.
    EXPECT_EQ(g->RowData(99), 109);
    EXPECT_EQ(g->RowData(), 100);
    g->setRow(4);
    EXPECT_EQ(g->RowData(), 104);
    EXPECT_EQ(g->RowData(-5), 104);

    g->AddColumn("B");
    g->AddColumn("C");
    // Columns are treated more strictly than rows: 7 is not brought back into range, the call
    // answers false and the value stays as it was.
    row = 1, col = 7;
    EXPECT_FALSE(a->fixRef(row, col));
    EXPECT_EQ(col, 7);
    // With current row 3 and column 2, the negative references -5 and -1 resolve to just these.
    a->setCurrent(3, 2);
    row = -5, col = -1;
    EXPECT_TRUE(a->fixRef(row, col));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 2);
}

TEST_F(Rows, RowPropertiesActOnTheRowShownAtTheIndex)
{
    columns({"A"});
    rows({"c", "a", "b"});
    g->Sort(0, 2);
    // Sorting changes the order shown and the index follows it: row 2 is now "c", which was added
    // first.
    g->setRowBackColor(2, 0x0000FF);
    EXPECT_EQ(g->CellText(2, 0), "c");
    EXPECT_EQ(g->CellBackColor(2, 0), 0x0000FF);
    EXPECT_NE(g->CellBackColor(0, 0), 0x0000FF);

    g->setRowVisible(0, false);
    g->setRowChecked(0, true);
    g->setRowChecked(1, true);
    // Row 0 is hidden but still counted.
    EXPECT_EQ(g->CheckedCount(), 2);
    g->setRowHeight(1, 33.4f);
    // The height is kept as a whole number, so 33.4 becomes 33.
    EXPECT_EQ(g->RowHeight(1), 33.0f);
}

// With word wrap a row is as high as the lines its texts take as Qt lays
// them out: in a wrapped column within the column less its margins, in
// another on lines of their own. Texts about the column's width, of narrow
// and wide letters, kerned pairs, accents, another script and line breaks.
TEST_F(Rows, AWrappedRowIsAsHighAsTheLinesItsTextsTake)
{
    g->setAllowWordWrap(true);
    g->AddColumn(QStringLiteral("Wrapped"), 1500, 4, 0, {}, {}, 4, true);
    g->AddColumn(QStringLiteral("Plain"), 1500);
    const int wrapWidth = a->pixelWidth(0), plainWidth = a->pixelWidth(1);
    const QFontMetrics fm(g->Font());
    // The wrapped text gets the column's width less 5 and has 2 added to its height; the plain
    // text breaks only at its own line ends. The higher of the two counts, but not less than one
    // standard line, and the vertical offset is added above and below.
    const auto expected = [&](const QString& wrapped, const QString& plain) {
        const int m = std::max(2 + fm.boundingRect(QRect(0, 2, wrapWidth - 5, 0), Qt::TextWordWrap, wrapped).height(),
                               fm.boundingRect(QRect(0, 0, plainWidth, 0), 0, plain).height());
        const int line = a->defaultRowHeight() - 2 * g->MinVerticalOffset() - 2;
        return std::max(m, line) + 2 * g->MinVerticalOffset();
    };
    QStringList texts{QString(), QStringLiteral("x"), QStringLiteral("\u00c9t\u00e9 \u00e0 P\u00e1lav\u00fc"),
                      QStringLiteral("\u0d06\u0d32\u0d2a\u0d4d\u0d2a\u0d41\u0d34"), QStringLiteral("one\r\ntwo")};
    // Each unit is repeated until the text is about three columns wide, so the lengths pass the
    // wrapping point in small steps, where an error in measuring would show.
    for (const QString& unit : {QStringLiteral("Value 123 of 10 "), QStringLiteral("WWW MMM "), QStringLiteral("il li "),
                                QStringLiteral("AV To Ty Wa "), QStringLiteral("Long")})
        for (QString t = unit; fm.horizontalAdvance(t) < 3 * wrapWidth; t += unit)
            texts << t.trimmed();
    int row = 0, wrappedRows = 0;
    for (const QString& t : texts) {
        g->AddItemCells({t, t});
        EXPECT_EQ(int(g->RowHeight(row)), expected(t, t)) << t.toStdString();
        // The comparison adds 1 for a row higher than one with empty texts.
        wrappedRows += int(g->RowHeight(row)) > expected(QString(), QString());
        ++row;
    }
    // This guards the test itself: without it the loop could pass even if no text had been long
    // enough to wrap.
    EXPECT_GT(wrappedRows, 10);
}

TEST_F(Rows, RowImageByNumberOrKey)
{
    GridImageList images;
    QPixmap px(16, 16);
    px.fill(Qt::red);
    images.Add(px, "one");
    images.Add(px, "two");
    g->setImageList(&images);
    columns({"A"});
    rows({"a"});
    // The row gives back the reference in the form it was set, a key as a key and a number as a
    // number. An unknown key becomes 0.
    g->setRowImage(0, QStringLiteral("two"));
    EXPECT_EQ(g->RowImage(0), QVariant(QStringLiteral("two")));
    g->setRowImage(0, 1);
    EXPECT_EQ(g->RowImage(0), QVariant(1));
    g->setRowImage(0, QStringLiteral("none"));
    EXPECT_EQ(g->RowImage(0), QVariant(0));
    g->setExpandRowImage(QStringLiteral("two"));
    g->setExpandRowImage(QStringLiteral("none"));
    // Unlike a row's image, this key is stored as its number, and the unknown key set after it
    // leaves the 2 in place.
    EXPECT_EQ(g->ExpandRowImage(), QVariant(2));
    // The list is local and is destroyed before the fixture's grid, so the grid has to let go of
    // it first.
    g->setImageList(nullptr);
}

TEST_F(Rows, FormatPoolCountsItsReferences)
{
    columns({"A", "B"});
    rows({"a\tb"});
    ASSERT_EQ(a->poolSize(), 1);
    // Both cells have the same look and share one pool entry, hence two references.
    EXPECT_EQ(a->refCount(0), 2);
    const long base = g->CellBackColor(0, 0);
    g->setCellBackColor(0, 0, 0x0000FF);
    EXPECT_EQ(a->refCount(0), 1);
    const int red = a->formatIndex(0, 0);
    EXPECT_NE(red, 0);
    EXPECT_EQ(a->refCount(red), 1);
    g->setCellBackColor(0, 1, 0x0000FF);
    // The pool is searched for an equal look before a new entry is made, so the second red cell
    // joins the first.
    EXPECT_EQ(a->formatIndex(0, 1), red);
    EXPECT_EQ(a->refCount(red), 2);
    g->setCellBackColor(0, 0, base);
    EXPECT_EQ(g->CellBackColor(0, 0), base);
    // Going back to the base look gives up one red reference and leaves that of the other cell.
    EXPECT_EQ(a->refCount(red), 1);

    // Ten distinct looks fill the grown pool; one more grows it again.
    g->Clear();
    for (int i = 0; i < 11; ++i)
        g->AddRow("x");
    for (int i = 0; i < 11; ++i)
        g->setCellForeColor(i, 0, 0x010101 * (i + 1));
    // The pool starts with 1 entry and grows by 10. The base look and ten colours fill 11, and the
    // eleventh colour takes it to 21.
    EXPECT_EQ(a->poolSize(), 21);
    g->Clear();
    EXPECT_EQ(a->poolSize(), 1);
    g->ClearAll();
    EXPECT_EQ(g->Cols(), 0);
}

TEST_F(Rows, RowTablesGrowAndShrinkByTheCacheIncrement)
{
    columns({"A"});
    EXPECT_EQ(a->lastSlot(), 0);
    g->AddRow("0");
    EXPECT_EQ(a->lastSlot(), 0);
    g->AddRow("1");
    // The value is the highest slot index, not a count. One row fits slot 0 and the second row
    // adds 11 slots; slots 0 to 11 hold twelve rows, so the thirteenth brings it to 22, and
    // removing one row lets it fall back to 11.
    EXPECT_EQ(a->lastSlot(), 11);
    for (int i = 2; i < 13; ++i)
        g->AddRow(QString::number(i));
    EXPECT_EQ(a->lastSlot(), 22);
    g->RemoveRow(0);
    EXPECT_EQ(a->lastSlot(), 11);
}

class Columns : public GridTest {};

TEST_F(Columns, AddColumnStoresOneUnitMoreAndPlacesTheColumn)
{
    EXPECT_EQ(g->AddColumn("Name", 1500), 0);
    // AddColumn stores 1501 for 1500, while setColWidth stores just what it is given. At 15 twips
    // to the pixel both make 100 pixels.
    EXPECT_FLOAT_EQ(g->ColWidth(0), 1501);
    EXPECT_EQ(a->pixelWidth(0), 100);
    g->setColWidth(0, 1500);
    EXPECT_FLOAT_EQ(g->ColWidth(0), 1500);
    g->AddColumn("B");
    g->AddColumn("C");
    // The last argument is the position: the new column is number 3 in the table but is shown
    // second, and the position is what is returned.
    EXPECT_EQ(g->AddColumn("D", 500, 4, 0, "", "", 4, false, 1), 1);
    EXPECT_EQ(a->columnOrder(), std::vector<int>({0, 3, 1, 2}));
    g->ClearAll();
    columns({"A", "B", "C"});
    // Position 0 and a position past the end both put the column last.
    EXPECT_EQ(g->AddColumn("D", 500, 4, 0, "", "", 4, false, 0), 3);
    EXPECT_EQ(g->AddColumn("E", 500, 4, 0, "", "", 4, false, 9), 4);
    EXPECT_EQ(a->columnOrder(), std::vector<int>({0, 1, 2, 3, 4}));
}

TEST_F(Columns, InputFilterByType)
{
    g->AddColumn("N", 500, 4, ZeroDave::dtNumeric);
    g->AddColumn("D", 500, 4, ZeroDave::dtDate);
    g->AddColumn("T");
    g->AddColumn("X", 500, 4, ZeroDave::dtNumeric, "", "123");
    EXPECT_EQ(g->ColInputFilter(0), "1234567890.-,");
    EXPECT_EQ(g->ColInputFilter(1), "1234567890./-");
    EXPECT_EQ(g->ColInputFilter(2), "");
    // A filter given by the caller replaces the one that comes with the type.
    EXPECT_EQ(g->ColInputFilter(3), "123");
}

TEST_F(Columns, ANewColumnGivesEveryRowAFormattedCell)
{
    columns({"A"});
    for (int i = 0; i < 5; ++i)
        g->AddRow("x");
    g->AddColumn("B", 500, 6);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(g->CellText(r, 1), "");
        EXPECT_EQ(g->CellAlignment(r, 1), 6);
        EXPECT_EQ(g->CellBackColor(r, 1), g->BackColor());
        // The cells of both columns share pool entry 0, although their alignments are 4 and 6, so
        // alignment is not part of a pooled look. Five rows with two cells make the 10 references
        // below.
        EXPECT_EQ(a->formatIndex(r, 1), 0);
    }
    EXPECT_EQ(a->refCount(0), 10);
}

TEST_F(Columns, PropertiesCheckTheirIndex)
{
    columns({"A", "B", "C"});
    EXPECT_EQ(errorOf([&] { (void)g->ColHeading(3); }), 9);
    EXPECT_EQ(errorOf([&] { g->setColFormat(-2, "x"); }), 9);
    // Not every member refuses a bad index: the column width and the totals caption ignore it, and
    // the total is 0, whereas heading and format raise error 9.
    EXPECT_EQ(errorOf([&] { g->setColWidth(7, 10); }), 0);
    EXPECT_EQ(g->TotalsCol(99), 0);
    EXPECT_EQ(errorOf([&] { g->setTotalsLineCaption(9, "x"); }), 0);
    EXPECT_TRUE(g->ColLocked(-1));
    // With columns but no current cell this is -1; after ClearAll it is 0.
    EXPECT_EQ(g->Col(), -1);
    g->ClearAll();
    EXPECT_EQ(g->Col(), 0);
    EXPECT_EQ(errorOf([&] { g->ColOrderSave("x"); }), 9);
    g->setColumnHeaderLines(0);
    EXPECT_EQ(g->ColumnHeaderLines(), 1);
}

TEST_F(Columns, AutoSizeByType)
{
    g->AddColumn("Paid", 100, 4, ZeroDave::dtCheckBox);
    g->AddColumn("Bar", 100, 4, ZeroDave::dtProgressBar);
    g->AddColumn("Name", 100);
    // With no rows there is nothing to measure, so the width stays at the stored 101.
    g->ColWidthAutoSize(2);
    EXPECT_FLOAT_EQ(g->ColWidth(2), 101);
    rows({"1\t50\tA rather long name"});
    g->ColWidthAutoSize();
    // A check box column gets a fixed width and a progress bar column keeps its own; only the text
    // column follows its content.
    EXPECT_FLOAT_EQ(g->ColWidth(0), 480);
    EXPECT_FLOAT_EQ(g->ColWidth(1), 101);
    EXPECT_GT(g->ColWidth(2), 800);
}

TEST_F(Columns, ForceFitFillsTheVisibleWidth)
{
    g->AddColumn("A", 1000);
    g->AddColumn("B", 3000);
    g->ColForceFit();
    EXPECT_NEAR(g->ColWidth(0) + g->ColWidth(1), g->VisibleWidth(), 2);
    // The fit keeps the proportion of the stored widths, which are 1001 and 3001 because of the
    // unit added by AddColumn.
    EXPECT_NEAR(g->ColWidth(1) / g->ColWidth(0), 3001.0 / 1001.0, 0.01);
}

// A window fits its columns at load, before the grid has its size: the fit
// holds at the first showing, as it does once the grid is shown.
TEST_F(Columns, ForceFitBeforeTheFirstShowingHoldsWhenShown)
{
    // The fixture's grid is already shown, so this test needs a window of its own to call the fit
    // before the first showing.
    QWidget window;
    window.resize(600, 300);
    auto* grid = new ZeroDave(&window);
    grid->setGeometry(0, 0, 600, 300);
    grid->AddColumn("ID", 0);
    grid->setColVisible(0, false);
    grid->AddColumn("Name", 4000);
    grid->AddColumn("City", 2000);
    grid->ColForceFit();
    window.show();
    palvo::test::settle();
    EXPECT_FALSE(grid->ColVisible(0));
    EXPECT_NEAR(grid->ColWidth(1) + grid->ColWidth(2), grid->VisibleWidth(), 4);
    EXPECT_NEAR(grid->ColWidth(1) / grid->ColWidth(2), 2.0, 0.01);
}

TEST_F(Columns, OrderAndWidthsRoundTripThroughTheSettings)
{
    columns({"A", "B", "C"});
    GridEvents ev(*g);
    // Settings outlast a test run, so entries left from an earlier one are removed first.
    QSettings(QStringLiteral("Palvo"), QStringLiteral("grid")).clear();
    g->ColOrderLoad("grid");   // no "Count": nothing happens
    EXPECT_EQ(ev.count("ColumnOrderChanged"), 0);
    g->ColOrderSave("grid");
    {
        QSettings s(QStringLiteral("Palvo"), QStringLiteral("grid"));
        EXPECT_EQ(s.value("Count").toString(), "2");
        // Position 0 now gets column 2 and position 2 gets column 0. The block ends the settings
        // object, which writes the values out before the grid reads them.
        s.setValue("0", "2");
        s.setValue("2", "0");
    }
    g->ColOrderLoad("grid");
    EXPECT_EQ(a->columnOrder(), std::vector<int>({2, 1, 0}));
    EXPECT_EQ(ev.log.last(), "ColumnOrderChanged 0 0");
    g->ColOrderRestore();
    EXPECT_EQ(a->columnOrder(), std::vector<int>({0, 1, 2}));

    // A damaged store never indexes outside the columns.
    QSettings(QStringLiteral("Palvo"), QStringLiteral("grid")).setValue("1", "7");
    // The store now holds 2, 7 and 0, and there is no column 7, so the present order is kept.
    g->ColOrderLoad("grid");
    EXPECT_EQ(a->columnOrder(), std::vector<int>({0, 1, 2}));

    g->setColWidth(1, 1234.5f);
    g->ColWidthsSave("grid");
    g->setColWidth(1, 10);
    // With its entry missing, column 2 keeps the 77 it has at loading time, while column 1 gets
    // its saved width back.
    QSettings(QStringLiteral("Palvo"), QStringLiteral("grid")).remove("W2");
    g->setColWidth(2, 77);
    g->ColWidthsLoad("grid");
    EXPECT_FLOAT_EQ(g->ColWidth(1), 1234.5f);
    EXPECT_FLOAT_EQ(g->ColWidth(2), 77);

    g->AddColumn("D");
    ev.log.clear();
    // The store was saved for three columns, so its highest index, 2, does not match the 3 of this
    // grid and nothing is loaded.
    g->ColOrderLoad("grid");   // "Count" 2 on a four-column grid
    EXPECT_EQ(ev.count("ColumnOrderChanged"), 0);
}

class Cells : public GridTest {};

TEST_F(Cells, CheckBoxCellsFollowTheirTextAndValue)
{
    g->AddColumn("Paid", 500, 4, ZeroDave::dtCheckBox);
    rows({""});
    g->setCellText(0, 0, "True");
    EXPECT_TRUE(g->CellChecked(0, 0));
    // A ticked box set by the text "True" counts as -1 in the total, but one set by the value 1
    // counts as 1, because the total is taken from the text.
    EXPECT_DOUBLE_EQ(g->TotalsCol(0), -1);
    for (const char* t : {"0", "", "abc"}) {
        g->setCellText(0, 0, QString::fromLatin1(t));
        EXPECT_FALSE(g->CellChecked(0, 0)) << t;
    }
    g->setCellText(0, 0, "True");
    g->setCellValue(0, 0, 1);
    EXPECT_TRUE(g->CellChecked(0, 0));
    EXPECT_EQ(g->CellText(0, 0), "1");
    EXPECT_DOUBLE_EQ(g->TotalsCol(0), 1);
    g->setCellValue(0, 0, 0);
    EXPECT_FALSE(g->CellChecked(0, 0));
    EXPECT_EQ(g->CellText(0, 0), "0");

    g->setCellText(0, 0, "");
    EXPECT_EQ(g->CellValue(0, 0), QVariant(false));
    g->setCellText(0, 0, "maybe");
    // An empty text reads as false, but a text that is neither a number nor a truth word gives an
    // invalid value.
    EXPECT_FALSE(g->CellValue(0, 0).isValid());
    g->setCellChecked(0, 0, true);
    EXPECT_EQ(g->CellText(0, 0), "True");
}

TEST_F(Cells, CellValueStoresNumbers)
{
    columns({"T"});
    rows({""});
    g->setCellValue(0, 0, "abc");
    // A value is turned into a number before it is stored as text, so words become 0, separators
    // disappear and true becomes -1.
    EXPECT_EQ(g->CellText(0, 0), "0");
    g->setCellValue(0, 0, "1,234.50");
    EXPECT_EQ(g->CellText(0, 0), "1234.5");
    g->setCellValue(0, 0, true);
    EXPECT_EQ(g->CellText(0, 0), "-1");
    g->setCellText(0, 0, "01/03/2024");
    // Reading drops the slashes: 01/03/2024 becomes 01032024, which is 1032024.
    EXPECT_EQ(g->CellValue(0, 0), QVariant(1032024.0));
    EXPECT_EQ(errorOf([&] { g->setCellValue(0, 0, palvo::vb::Null()); }), 94);
    // The Null is refused before anything is stored, so the old text remains.
    EXPECT_EQ(g->CellText(0, 0), "01/03/2024");
}

TEST_F(Cells, ProgressValuesAreClamped)
{
    g->AddColumn("Bar", 500, 4, ZeroDave::dtProgressBar);
    g->AddColumn("T");
    rows({"\t"});
    g->setCellProgressValue(0, 0, 150);
    EXPECT_EQ(g->CellProgressValue(0, 0), 100);
    g->setCellProgressValue(0, 0, -5);
    EXPECT_EQ(g->CellProgressValue(0, 0), 0);
    g->setCellProgressValue(0, 1, 50);
    // The second column is not of the progress type, so the 50 is ignored and no error is raised.
    EXPECT_EQ(g->CellProgressValue(0, 1), 0);
}

TEST_F(Cells, FormatCellsTakesOneModeOverTheRange)
{
    columns({"A", "B"});
    // An end of -1 means the last row or column. On a grid without rows the call has to do
    // nothing.
    g->FormatCells(0, -1, 0, -1, 32, "1");
    rows({"a\tb", "c\td"});
    const long fore = g->CellForeColor(1, 1);
    // Mode 5 joins the bits 4 and 1, and a call takes a single mode, so not even the colour of
    // mode 4 is set. A font name made of blanks is ignored too.
    g->FormatCells(0, -1, 0, -1, 5, "255");
    g->FormatCells(0, -1, 0, -1, 16, "   ");
    EXPECT_EQ(g->CellForeColor(1, 1), fore);
    EXPECT_EQ(g->CellFontName(1, 1), g->Font().family());
    g->FormatCells(0, -1, 0, -1, 4, "255");
    EXPECT_EQ(g->CellForeColor(1, 1), 255);
    g->FormatCells(0, -1, 0, -1, 8, "2");
    EXPECT_EQ(g->CellImage(1, 1), 2);
    // The range is first row, last row, first column, last column, so this is cell (0, 1) alone.
    g->FormatCells(0, 0, 1, 1, 32, "True");
    EXPECT_TRUE(g->CellFontBold(0, 1));
    EXPECT_FALSE(g->CellFontBold(1, 1));
    g->FormatCells(0, -1, 0, 0, 128, "1");
    EXPECT_TRUE(g->CellFontUnderline(1, 0));
    EXPECT_FALSE(g->CellWordWrap(1, 0));
    // For the alignment the value comes from the last argument and the text is not used.
    g->FormatCells(0, -1, 0, -1, 512, "", 6);
    EXPECT_EQ(g->CellAlignment(1, 1), 6);
    g->setCellImage(0, 0, QStringLiteral("no such key"));
    EXPECT_EQ(g->CellImage(0, 0), 0);
}

TEST_F(Cells, ReadsByPositionAndWritesByIndexAfterReordering)
{
    columns({"A", "B"});
    rows({"a\tb"});
    // Setting takes the column's own index, while reading takes the position. After the swap
    // column 0 is shown at position 1, and the colour is read there.
    g->setCellBackColor(0, 0, 0x00FF00);
    QSettings s(QStringLiteral("Palvo"), QStringLiteral("swap"));
    s.setValue("Count", "1");
    s.setValue("0", "1");
    s.setValue("1", "0");
    // The settings object is still alive when the grid reads the store, so the values have to be
    // written out first.
    s.sync();
    g->ColOrderLoad("swap");
    EXPECT_EQ(g->CellBackColor(0, 1), 0x00FF00);
    EXPECT_NE(g->CellBackColor(0, 0), 0x00FF00);
    EXPECT_EQ(errorOf([&] { (void)g->CellAlignment(-1, 0); }), 9);
    EXPECT_EQ(errorOf([&] { (void)g->CellFontBold(0, 2); }), 9);
}

TEST_F(Cells, FixedReferencesAndChangedMarks)
{
    columns({"A"});
    EXPECT_EQ(g->CellText(), "");
    rows({"c", "a", "b"});
    g->Sort(0, 2);
    g->setRow(1);
    // The pair stands for the current cell: row 1 of the sorted texts a, b, c. Row 99 stands for
    // the last one.
    EXPECT_EQ(g->CellText(-1, -1), "b");
    EXPECT_EQ(g->CellText(99, 0), "c");
    EXPECT_FALSE(g->CellsChanged());
    g->setCellTag(0, 0, "t");
    g->CellPicture(QPixmap(4, 4), 0, 0);
    // A tag or a picture does not mark a cell as changed; setting the text does, for the cell and
    // for its row.
    EXPECT_FALSE(g->CellsChanged());
    EXPECT_FALSE(g->CellPictureGet(0, 0).isNull());
    g->setCellText(2, 0, "z");
    EXPECT_TRUE(g->RowChanged(2));
    EXPECT_FALSE(g->RowChanged(0));
    EXPECT_TRUE(g->CellChanged(2, 0));
    EXPECT_TRUE(g->CellsChanged());
    g->Clear();
    EXPECT_FALSE(g->CellsChanged());
}

} // namespace
