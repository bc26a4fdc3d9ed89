// The grid as the user sees and drives it: painting, scrolling, mouse, keys
// and editing a cell.

#include "GridFixture.h"

#include "platform/vb/Error.h"
#include "support/WindowTest.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QFontMetrics>

#include <cmath>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

using namespace palvo;
using namespace palvo::controls;

namespace {

// The helpers turn a row and a display position into viewport pixels by asking the layout for
// widths, tops and heights, so the tests hold whatever the font. They take neither horizontal
// scrolling nor row numbers into account: use them only while the view is at the left and row
// numbers are off.
class GridWindow : public GridTest {
protected:
    // Three columns (Name, Amount numeric, Paid check box) and rows.
    void fill(int n = 5)
    {
        g->AddColumn("Name", 1500);
        g->AddColumn("Amount", 1200, 6, ZeroDave::dtNumeric);
        g->AddColumn("Paid", 600, 4, ZeroDave::dtCheckBox);
        // Row i gets the amount i * 10 and a tick when i is odd. Five rows therefore hold 0, 10,
        // 20, 30 and 40, which total 100, with rows 1 and 3 ticked; later totals are worked out
        // from this.
        for (int i = 0; i < n; ++i)
            g->AddRow(QStringLiteral("Name %1\t%2\t%3").arg(i).arg(i * 10).arg(i % 2 ? "True" : "False"));
        g->setRedraw(true);
    }
    QRgb pixel(int x, int y) const { return g->Surface().pixel(x, y); }
    static QColor rgb(long ole)
    {
        // An OLE colour keeps red in the lowest byte, then green, then blue, so 0x0000FF becomes
        // QColor(255, 0, 0). Reading it as a QRgb would swap red and blue.
        const quint32 c = quint32(ZeroDave::TranslateOleColor(ole));
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    // The centre of a cell on the screen.
    QPoint cell(int row, int position) const
    {
        // A position counts columns as displayed, and columnOrder() maps it to the column index.
        // With the order {2, 1, 0}, position 1 starts after the width of column 2 and is as wide
        // as column 1. The position must exist, as the index is not checked.
        int left = 0;
        for (int p = 0; p < position; ++p)
            left += a->pixelWidth(a->columnOrder()[size_t(p)]);
        const int w = a->pixelWidth(a->columnOrder()[size_t(position)]);
        // Half a default row height is added, so in a row that has grown by wrapping the point
        // lies above the true middle.
        return QPoint(left + w / 2, a->rowTop(row) + a->defaultRowHeight() / 2);
    }
    QPoint header(int position) const { return QPoint(cell(0, position).x(), a->headerHeight() / 2); }
    void click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::mouseClick(g->viewport(), Qt::LeftButton, m, p); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(g, k, m); }
};

TEST_F(GridWindow, LayoutMetricsAndHitTests)
{
    // With no columns no x hits anything. Below, columns without rows give -1 for a y as well, and
    // so does the value of the vertical bar, which is index 1; index 0 is the horizontal one.
    EXPECT_EQ(a->columnFromX(10), -1);
    g->AddColumn("A", 1500);
    g->AddColumn("B", 1500);
    EXPECT_EQ(a->rowFromY(50), -1);
    EXPECT_EQ(a->scrollValue(1), -1);
    // Every expected height is built from the line height of the header font. With h = 15 the
    // header is 30 for one line and 45 for two, and a row is 21.
    const int h = QFontMetrics(g->FontHeader()).height();
    EXPECT_EQ(a->textLineHeight(), h);
    EXPECT_EQ(a->headerHeight(), 2 * h);
    EXPECT_EQ(a->defaultRowHeight(), h + 6);
    g->setColumnHeaderLines(2);
    EXPECT_EQ(a->headerHeight(), 3 * h);
    g->setColumnHeaderSmall(true);
    g->setColumnHeaderLines(2);
    // The small style shrinks the two-line header: with h = 15 it is 30 / 3 + 15 = 25 pixels
    // instead of 45.
    EXPECT_EQ(a->headerHeight(), int(std::nearbyint(h * 2 / 3.0 + h)));
    g->setColumnHeaderSmall(false);
    g->setColumnHeaderLines(1);
    g->setCaption("Title");
    // nearbyint rounds a half to the even number by default, so h = 15 gives 22.5 and then 22. The
    // caption is counted in headerHeight(), which is why hiding the column headers leaves the
    // caption height and not zero.
    EXPECT_EQ(a->captionHeight(), int(std::nearbyint(h * 1.5)));
    EXPECT_EQ(a->headerHeight(), 2 * h + a->captionHeight());
    g->setColumnHeaders(false);
    EXPECT_EQ(a->headerHeight(), a->captionHeight());
    g->setColumnHeaders(true);
    g->setCaption("");

    rows({"a\tb", "c\td"});
    g->setRedraw(true);
    const int top = a->headerHeight(), rh = a->defaultRowHeight();
    // The first pixel still belongs to the header. With h = 15, top is 30 and a row is 21 high: y
    // 31 to 51 is row 0, 52 to 72 is row 1, and 73 is past the rows.
    EXPECT_EQ(a->rowFromY(top), -1);
    EXPECT_EQ(a->rowFromY(top + rh), 0);       // a row owns (top, bottom]
    EXPECT_EQ(a->rowFromY(top + rh + 1), 1);
    EXPECT_EQ(a->rowFromY(top + 2 * rh + 1), -1);
    // Widths are given in twips, 15 to a pixel, so 1500 puts the edge between the columns at x =
    // 100.
    EXPECT_EQ(a->columnFromX(100 + 4), 0);     // 4 pixels of slack past the edge
    EXPECT_EQ(a->columnFromX(100 + 5), 1);
    g->setMinVerticalOffset(4);
    EXPECT_EQ(a->defaultRowHeight(), h + 10);
    // The minimum is in twips and takes the place of the text height; the padding of 10 is still
    // added on top. With h = 15 the row goes from 25 to 35 + 10 = 45.
    g->setMinRowHeight(15 * (h + 20));
    EXPECT_EQ(a->defaultRowHeight(), h + 20 + 10);
}

TEST_F(GridWindow, PaintsSelectionTotalsLinesAndCheckBoxes)
{
    fill();
    g->setTotalsLineShow(true);
    g->setTotalsLineCaption(0, "Total");
    g->setRow(1);
    const QPoint sel = cell(1, 0);
    // The sample is taken 30 pixels right of the centre, x = 80 in a column 100 wide, because a
    // pixel of the text would give the text colour and not the background.
    EXPECT_EQ(QColor(pixel(sel.x() + 30, sel.y())), rgb((g->BackColorSel())))
        << "the selected row is drawn in the selection colour";
    const QPoint plain = cell(2, 0);
    const QColor rowColour(pixel(plain.x() + 30, plain.y()));
    EXPECT_NE(rowColour, rgb((g->BackColorSel())));

    // The vertical line at the left edge of the second column is in the grid colour.
    const int line = a->pixelWidth(0);
    EXPECT_EQ(QColor(pixel(line, plain.y())), rgb((g->GridColor())));

    // The totals band below the last row is not the row background.
    const int below = a->rowTop(4) + a->defaultRowHeight() + a->defaultRowHeight() / 2;
    EXPECT_NE(QColor(pixel(cell(0, 1).x(), below)), rowColour);

    // A checked and an unchecked check box differ.
    const QPoint on = cell(1, 2), off = cell(2, 2);
    int differing = 0;
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy)
            if (g->Surface().pixel(on.x() + dx, on.y() + dy) != g->Surface().pixel(off.x() + dx, off.y() + dy))
                ++differing;
    EXPECT_GT(differing, 5);
    EXPECT_FALSE(test::grabToPng(host.get(), "zerodave-grid").isEmpty());
}

TEST_F(GridWindow, CaptionRowNumbersAndAnotherHeaderStyle)
{
    g->setCaption("Members");
    g->setShowRowNumbers(true);
    g->setThemeStyle(6);
    g->setAllowWordWrap(true);
    g->setAllowColumnSort(true);
    g->AddColumn("Name", 1500, 4, 0, "", "", 4, true);
    g->AddColumn("Amount", 1200, 6, ZeroDave::dtNumeric, "#,##0.00");
    g->AddColumn("Progress", 1200, 4, ZeroDave::dtProgressBar);
    g->AddColumn("Go", 600, 5, ZeroDave::dtButton);
    g->AddRow("A name long enough to wrap onto a second line\t1234567.5\t\tGo");
    g->AddRow("Short\t-20\t\tGo");
    // The value is set before the sort, on the row that is then at 0. Sort(1, 2) puts -20 ahead of
    // 1234567.5, so that row ends at 1 and its progress value has to move with it.
    g->setCellProgressValue(0, 2, 60);
    g->setRedraw(true);
    g->Sort(1, 2);
    g->Refresh();
    EXPECT_GT(a->captionHeight(), 0);
    EXPECT_GE(a->rowNumberWidth(), 19);
    EXPECT_GT(g->RowHeight(1), a->defaultRowHeight());   // the wrapped row grew
    // The progress bar (of the row added first, now shown second) fills 60 % of its cell.
    const int left = a->rowNumberWidth() + a->pixelWidth(0) + a->pixelWidth(1);
    const int y = a->rowTop(1) + 5;
    // The column is 1200 twips or 80 pixels wide, so 60 % ends at 48. The two samples, 5 and 75
    // pixels in, lie on either side of that end.
    EXPECT_EQ(QColor(pixel(left + 5, y)), rgb(g->CellProgressBarColor()));
    EXPECT_NE(QColor(pixel(left + a->pixelWidth(2) - 5, y)), rgb(g->CellProgressBarColor()));
    EXPECT_FALSE(test::grabToPng(host.get(), "zerodave-styles").isEmpty());
}

TEST_F(GridWindow, ScrollsToTheLastRowAndColumn)
{
    for (int c = 0; c < 12; ++c)
        g->AddColumn(QStringLiteral("C%1").arg(c), 1200);
    for (int r = 0; r < 200; ++r)
        g->AddRow(QStringLiteral("r%1").arg(r));
    g->setRedraw(true);
    // These are assertions that stop the test, because the checks on the scrolled view mean
    // nothing if all rows and columns fit.
    ASSERT_TRUE(a->barShown(0));
    ASSERT_TRUE(a->barShown(1));
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), 199);
    EXPECT_EQ(g->RowLastVisible(), 199);
    EXPECT_LE(g->RowFirstVisible(), 199);
    // The lower bound shows that the view moved along with the current row: the first visible row
    // must be one of 181 to 199.
    EXPECT_GT(g->RowFirstVisible(), 180);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), 0);
    EXPECT_EQ(g->RowFirstVisible(), 0);
    // Without Ctrl, Home and End move along the columns: End goes to the last of the twelve, index
    // 11, and brings it into view.
    key(Qt::Key_End);
    EXPECT_EQ(a->currentColumn(), 11);
    EXPECT_GE(a->scrollValue(0), 1);   // scrolled so that the last column shows
    key(Qt::Key_Home);
    EXPECT_EQ(a->currentColumn(), 0);
    EXPECT_EQ(a->scrollValue(0), 0);
}

TEST_F(GridWindow, WheelAndScrollBarMoveTheView)
{
    fill(3);
    GridEvents ev(*g);
    // An angle delta of -120 is one notch of a common wheel, turned towards the user. The same
    // event is sent again below, once there is something to scroll, and then moves the view by
    // three rows.
    QWheelEvent none(QPointF(50, 50), g->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &none);
    EXPECT_EQ(ev.count("Scroll"), 0);   // everything fits: the bar is hidden

    // Clear() is followed by new rows only, so the columns of fill() stay in use; after ClearAll()
    // they have to be added again.
    g->Clear();
    for (int i = 0; i < 100; ++i)
        g->AddRow(QStringLiteral("r%1").arg(i));
    g->setRedraw(true);
    ev.log.clear();
    QWheelEvent down(QPointF(50, 50), g->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &down);
    EXPECT_EQ(g->RowFirstVisible(), 3);
    EXPECT_EQ(ev.count("Scroll"), 1);
    // The real scroll bar is driven here, so the path from its actions to the first visible row is
    // tested too. One single step is one row.
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(g->RowLastVisible(), 99);
    const int bottomTop = g->RowFirstVisible();
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(g->RowFirstVisible(), bottomTop - 1);
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(g->RowFirstVisible(), 0);
}

TEST_F(GridWindow, EnterAndEscapeWithoutTypingToEdit)
{
    fill();
    g->setAllowEdit(true);
    // The trigger is a bit mask. With this one, Enter on the current cell opens an edit, which the
    // assertion below depends on.
    g->setEditTrigger(4 | 16);
    g->RowColSet(0, 0);
    g->setFocus();
    GridEvents ev(*g);
    key(Qt::Key_Return);
    ASSERT_TRUE(g->EditPending());
    g->txtEdit()->setText("changed");
    // While an edit is open its keys go to the text box, not to the grid. Escape there drops the
    // text without raising AfterEdit and leaves the cell current, so the next Enter opens the same
    // cell again.
    QTest::keyClick(g->txtEdit(), Qt::Key_Escape);
    EXPECT_FALSE(g->EditPending());
    EXPECT_EQ(g->CellText(0, 0), "Name 0");
    EXPECT_EQ(ev.count("AfterEdit"), 0);
    key(Qt::Key_Return);
    g->txtEdit()->setText("changed");
    QTest::keyClick(g->txtEdit(), Qt::Key_Return);
    EXPECT_EQ(g->CellText(0, 0), "changed");
    EXPECT_EQ(g->Row(), 0);   // EditMove 0: the cell stays current
    // With bit 2 Enter and Escape never reach the host's KeyPress.
    ev.log.clear();
    g->setEditTrigger(2 | 4);
    key(Qt::Key_Escape);
    EXPECT_EQ(ev.count("KeyPress"), 0);
    EXPECT_EQ(ev.count("KeyDown 27"), 1);
}

TEST_F(GridWindow, HoldingTheButtonBelowTheRowsScrollsDown)
{
    g->AddColumn("A");
    for (int i = 0; i < 100; ++i)
        g->AddRow(QString::number(i));
    g->setRedraw(true);
    GridEvents ev(*g);
    const QPoint start = cell(0, 0);
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    const QPointF below(start.x(), g->viewport()->height() + 20);
    // The move is built by hand so that it reports the left button as held and a point 20 pixels
    // below the viewport.
    QMouseEvent move(QEvent::MouseMove, below, g->viewport()->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &move);
    // The wait runs the event loop. No further mouse move is sent, so the scrolling has to go on
    // by itself while the button is down.
    QTest::qWait(120);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, below.toPoint());
    const int top = g->RowFirstVisible();
    EXPECT_GT(top, 0);
    EXPECT_GT(ev.count("Scroll"), 0);
    QTest::qWait(60);
    EXPECT_EQ(g->RowFirstVisible(), top);   // the release ended it
}

TEST_F(GridWindow, PageKeysMoveTheViewNotTheRow)
{
    g->AddColumn("A");
    for (int i = 0; i < 100; ++i)
        g->AddRow(QString::number(i));
    g->setRedraw(true);
    g->setRow(0);
    g->setFocus();
    const int last = g->RowLastVisible();
    key(Qt::Key_PageDown);
    // The last visible row becomes the first one, so one row stays in sight from page to page.
    EXPECT_EQ(g->RowFirstVisible(), last);
    EXPECT_EQ(g->Row(), 0);
    key(Qt::Key_PageUp);
    EXPECT_EQ(g->RowFirstVisible(), 0);
    EXPECT_EQ(g->Row(), 0);

    g->setRowCheckBoxes(true);
    GridEvents ev(*g);
    key(Qt::Key_Space);
    EXPECT_TRUE(g->RowChecked(0));
    EXPECT_TRUE(ev.log.contains("RowCheckChanged 0"));
    EXPECT_EQ(ev.count("KeyPress"), 1);   // Space does not start a type-ahead search, the host still sees it
}

TEST_F(GridWindow, ClickAndDoubleClickRaiseTheirEventsInOrder)
{
    fill();
    GridEvents ev(*g);
    click(cell(2, 0));
    EXPECT_EQ(g->Row(), 2);
    // The whole log is compared, so an extra event fails the test as much as a wrong order. The
    // host hears of the new row before it gets MouseDown, and CellClick comes last, after the
    // release.
    EXPECT_EQ(ev.log, QStringList({"RowColChanged", "SelectionChanged", "MouseDown 1 0", "ColumnClick 0", "MouseUp 1 0",
                                   "Click", "CellClick 2 0 0"}));
    ev.log.clear();
    // The application sends a click, then the double click in place of the second press.
    click(cell(3, 0));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell(3, 0));
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(ev.count("DblClick"), 1);
    EXPECT_LT(ev.log.indexOf("CellClick 3 0 0"), ev.log.indexOf("DblClick"));
}

TEST_F(GridWindow, HeaderClicksSortThroughTheCycle)
{
    fill();
    g->setAllowColumnSort(true);
    GridEvents ev(*g);
    click(header(1));
    EXPECT_EQ(column(1), QStringList({"0", "10", "20", "30", "40"}));
    click(header(1));
    EXPECT_EQ(column(1), QStringList({"40", "30", "20", "10", "0"}));
    click(header(1));
    // The third click ends the sort: no column is the sort column any more. SortComplete is raised
    // for this step as well, hence three in all.
    EXPECT_EQ(a->sortColumn1(), -1);
    EXPECT_EQ(ev.count("SortComplete"), 3);
    EXPECT_EQ(ev.count("ColumnClick 1"), 3);
}

TEST_F(GridWindow, DraggingAColumnBorderResizesIt)
{
    fill();
    g->setAllowColumnResizing(true);
    GridEvents ev(*g);
    const int edge = a->pixelWidth(0);
    const int y = a->headerHeight() / 2;
    QTest::mouseMove(g->viewport(), QPoint(edge + 1, y));
    EXPECT_EQ(a->mousePointer(), 9);
    // The border can be caught one pixel past its edge. From 101 to 141 the pointer travels 40, so
    // a column of 100 pixels becomes 140, or 2100 twips.
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 1, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 41, y), g->viewport()->mapToGlobal(QPointF(edge + 41, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &move);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 41, y));
    EXPECT_EQ(a->pixelWidth(0), edge + 40);
    EXPECT_NEAR(g->ColWidth(0), (edge + 40) * 15.0, 1.0);
    EXPECT_GE(ev.count("ColumnSizeChanged 0"), 1);
}

TEST_F(GridWindow, DraggingAHeaderSwapsOrMovesColumns)
{
    fill();
    g->setAllowColumnResizing(false);
    g->setAllowColumnSwap(true);
    GridEvents ev(*g);
    auto drag = [&](int from, int to) {
        // Both points are worked out before the press, since the column order they are derived
        // from changes with the drag. The arguments are display positions, not column indexes.
        const QPoint a0 = header(from), b0 = header(to);
        QTest::mouseMove(g->viewport(), a0);
        QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, a0);
        QMouseEvent move(QEvent::MouseMove, QPointF(b0), g->viewport()->mapToGlobal(QPointF(b0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &move);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, b0);
    };
    drag(0, 2);
    EXPECT_EQ(a->columnOrder(), std::vector<int>({2, 1, 0}));
    EXPECT_TRUE(ev.log.contains("ColumnOrderChanged 2 0"));
    g->setAllowColumnDrag(true);   // drag wins over swap from here on
    drag(2, 0);
    // Moving takes the column at position 2 of {2, 1, 0}, which is column 0, to the front and
    // shifts the others: {0, 2, 1}. A swap would have given {0, 1, 2}. The event names the target
    // position first, then the start.
    EXPECT_EQ(a->columnOrder(), std::vector<int>({0, 2, 1}));
    EXPECT_TRUE(ev.log.contains("ColumnOrderChanged 0 2"));
}

TEST_F(GridWindow, CheckBoxesToggleByMouseAndSpace)
{
    fill();
    g->setRowCheckBoxes(true);
    g->Refresh();
    GridEvents ev(*g);
    // The row's own check box lies at the left edge of the row, so x = 5 hits it.
    click(QPoint(5, cell(1, 0).y()));
    EXPECT_TRUE(g->RowChecked(1));
    EXPECT_TRUE(ev.log.contains("RowCheckChanged 1"));

    // A check-box cell toggles through BeforeEdit and AfterEdit when editing is on.
    g->setRowCheckBoxes(false);
    g->setAllowEdit(true);
    g->Refresh();
    ev.log.clear();
    // The box sits at the left of the cell (alignment 4), one pixel in.
    const int side = a->defaultRowHeight() > 16 ? 16 : a->defaultRowHeight() - 4;
    const int boxLeft = a->pixelWidth(0) + a->pixelWidth(1) + 1;
    click(QPoint(boxLeft + side / 2, cell(2, 2).y()));
    // Row 2 starts as "False", so one click ticks it and stores "True". Space then works on the
    // current cell, which is why RowColSet comes before it.
    EXPECT_TRUE(g->CellChecked(2, 2));
    EXPECT_EQ(g->CellText(2, 2), "True");
    EXPECT_TRUE(ev.log.contains("AfterEdit 2 2 True"));

    g->RowColSet(2, 2);
    key(Qt::Key_Space);
    EXPECT_FALSE(g->CellChecked(2, 2));
}

TEST_F(GridWindow, KeysMoveSelectInsertAndDelete)
{
    fill();
    g->setMultiSelect(3);
    g->setFocus();
    GridEvents ev(*g);
    key(Qt::Key_Down);
    EXPECT_EQ(g->Row(), 0);   // no current row: the move starts at the top
    key(Qt::Key_Down);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(ev.log.last(), "KeyDown 40 0");
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(g->SelectedCount(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->SelectedCount(), 1);
    // The plain Up before this left row 1 as the only selected row. Shift+End extends from there
    // to the last row: rows 1 to 4, four in all.
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(g->SelectedCount(), 4);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g->SelectedCount(), 5);
    // There is no current column yet, so the first Right goes to column 0, just as the first Down
    // went to row 0.
    key(Qt::Key_Right);
    EXPECT_EQ(a->currentColumn(), 0);
    key(Qt::Key_Right);
    EXPECT_EQ(a->currentColumn(), 1);
    key(Qt::Key_Left);
    EXPECT_EQ(a->currentColumn(), 0);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageUp);

    g->setAllowInsert(true);
    // Column -1 makes the row current without a cell, so Insert and Delete act on the whole row.
    // The empty row goes in at 1 and pushes "Name 1" down; deleting it brings "Name 1" back.
    g->RowColSet(1, -1);
    ev.log.clear();
    key(Qt::Key_Insert);
    EXPECT_EQ(g->Rows(), 6);
    EXPECT_TRUE(g->RowAdded(1));
    EXPECT_EQ(g->CellText(1, 0), "");
    EXPECT_TRUE(ev.log.contains("BeforeInsert 1"));
    EXPECT_TRUE(ev.log.contains("AfterInsert 1"));

    g->setAllowDelete(true);
    g->RowColSet(1, -1);
    ev.log.clear();
    key(Qt::Key_Delete);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->CellText(1, 0), "Name 1");
    EXPECT_TRUE(ev.log.contains("BeforeDelete 1"));
    EXPECT_TRUE(ev.log.contains("AfterDelete"));

    // Delete in cell mode clears the cell and keeps the total.
    g->setFocusRectMode(2);
    g->RowColSet(3, 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(g->CellText(3, 1), "");
    // The insert and delete above left the five amounts as they were, so clearing the 30 in row 3
    // takes the total from 100 to 70.
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 70);
    EXPECT_EQ(g->Rows(), 5);

    // Typing finds the row by its first letters in the search column.
    g->ClearAll();
    g->AddColumn("Name");
    for (const char* n : {"Adams", "Smith", "Taylor"})
        g->AddRow(QString::fromLatin1(n));
    g->setRedraw(true);
    // The two keys must add up to one prefix, matched without regard to case: "sm" finds "Smith"
    // in row 1, while "m" alone starts none of the names.
    QTest::keyClicks(g, "sm");
    EXPECT_EQ(g->Row(), 1);
}

TEST_F(GridWindow, EditingACellCommitsAndCancels)
{
    fill();
    g->setAllowEdit(true);
    g->setEditMove(2);
    QString offered;
    // AfterEdit passes the text by reference. This handler only records it, so an empty string
    // later shows that no AfterEdit was raised.
    QObject::connect(g, &ZeroDave::AfterEdit, [&](int, int, QString& v, bool&) { offered = v; });
    GridEvents ev(*g);
    g->RowColSet(1, 1);
    g->setFocus();
    key(Qt::Key_F2);
    ASSERT_TRUE(g->EditPending());
    EXPECT_TRUE(g->txtEdit()->isVisible());
    EXPECT_EQ(g->txtEdit()->text(), "10");
    EXPECT_TRUE(ev.log.contains("BeforeEdit 1 1"));
    // The box lies over the cell.
    const QPoint centre = cell(1, 1);
    EXPECT_TRUE(g->txtEdit()->geometry().contains(centre));
    EXPECT_FALSE(test::grabToPng(host.get(), "zerodave-edit").isEmpty());
    g->txtEdit()->selectAll();
    QTest::keyClicks(g->txtEdit(), "2x5");   // the numeric filter drops the letter
    EXPECT_EQ(g->txtEdit()->text(), "25");
    QTest::keyClick(g->txtEdit(), Qt::Key_Return);
    EXPECT_FALSE(g->EditPending());
    EXPECT_EQ(offered, "25");
    EXPECT_EQ(g->CellText(1, 1), "25");
    // The old amount leaves the total and the new one enters it: 100 - 10 + 25 = 115.
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 115);
    EXPECT_TRUE(g->CellChanged(1, 1));
    EXPECT_EQ(g->Row(), 2);   // EditMove 2: the row below

    // Typing starts an edit with that character; Escape drops it.
    offered.clear();
    // The commit moved the current cell to row 2, column 1. The typed character replaces its "20"
    // in the box and is not added to it.
    QTest::keyClicks(g, "7");
    ASSERT_TRUE(g->EditPending());
    EXPECT_EQ(g->txtEdit()->text(), "7");
    QTest::keyClick(g->txtEdit(), Qt::Key_Escape);
    EXPECT_FALSE(g->EditPending());
    EXPECT_EQ(g->CellText(2, 1), "20");
    EXPECT_TRUE(offered.isEmpty());

    // The host refuses a value: the edit stays open.
    QObject::connect(g, &ZeroDave::AfterEdit, [](int, int, QString& v, bool& cancel) { cancel = v == "bad"; });
    g->ForceCellEdit(0, 0);
    g->txtEdit()->setText("bad");
    // When a handler sets cancel, UpdateCell() returns false and keeps the box open, so the text
    // can be corrected and offered again in the same edit.
    EXPECT_FALSE(g->UpdateCell());
    EXPECT_TRUE(g->EditPending());
    g->txtEdit()->setText("good");
    EXPECT_TRUE(g->UpdateCell());
    EXPECT_EQ(g->CellText(0, 0), "good");
}

TEST_F(GridWindow, HandPointerAndButtonCells)
{
    g->AddColumn("Link", 1500);
    g->AddColumn("Go", 600, 5, ZeroDave::dtButton);
    g->AddRow("open me\tGo");
    g->AddRow("plain\tGo");
    g->setCellHandPointer(0, 0, true);
    g->setRedraw(true);
    GridEvents ev(*g);
    QTest::mouseMove(g->viewport(), cell(0, 0));
    EXPECT_EQ(a->mousePointer(), 99);
    click(cell(0, 0));
    EXPECT_TRUE(ev.log.contains("CellHandClick 0 0 0"));
    // This cell is in the same column but was not marked, so the pointer goes back to 0: the mark
    // holds for one cell, not for a column.
    QTest::mouseMove(g->viewport(), cell(1, 0));
    EXPECT_EQ(a->mousePointer(), 0);
    // Clearing the log drops the hand click made above, so the zero count below speaks only for
    // the button cell.
    ev.log.clear();
    QTest::mouseMove(g->viewport(), cell(1, 1));
    click(cell(1, 1));
    EXPECT_TRUE(ev.log.contains("CellButtonClick 1 1"));
    EXPECT_EQ(ev.count("CellHandClick"), 0);
}

TEST_F(GridWindow, ABoundComboEditsItsColumn)
{
    fill();
    auto* combo = new QComboBox(host.get());
    combo->addItems({"Cash", "Bank"});
    combo->hide();
    g->BindControl(0, combo);
    g->setAllowEdit(true);
    QObject::connect(g, &ZeroDave::AfterEdit, [&](int, int col, QString& v, bool&) {
        EXPECT_EQ(v, "");   // a bound control gives no value of its own
        if (col == 0)
            v = combo->currentText();
    });
    g->ForceCellEdit(1, 0);
    ASSERT_TRUE(g->EditPending());
    EXPECT_TRUE(combo->isVisible());
    EXPECT_FALSE(g->txtEdit()->isVisible());
    // The combo is a child of the host, so its geometry is in host coordinates and the cell centre
    // has to be mapped from the viewport first.
    const QPoint c = g->viewport()->mapTo(host.get(), cell(1, 0));
    EXPECT_TRUE(combo->geometry().contains(c));
    combo->setCurrentIndex(1);
    // The commit offers an empty text, the handler fills in the combo's current entry, and that
    // "Bank" is what the cell stores.
    EXPECT_TRUE(g->UpdateCell());
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(g->CellText(1, 0), "Bank");
    EXPECT_THROW(g->BindControl(9, combo), palvo::vb::Error);
}

// A choose-only list drops down as its edit opens; a list that takes typing
// keeps the keys in its own box, the key that opened the edit first, and
// drops down only on F4 or Alt+Down.
TEST_F(GridWindow, ABoundListDropsAtOnceOnlyWhenItCannotBeTyped)
{
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        // Both passes use the same grid, so the columns and rows of the first must go before
        // fill() adds them again.
        g->ClearAll();
        fill();
        auto* combo = new QComboBox(host.get());
        combo->setEditable(editable);
        combo->addItems({"Cash", "Bank"});
        combo->hide();
        g->BindControl(0, combo);
        g->setAllowEdit(true);
        g->setEditTrigger(62);
        g->RowColSet(1, 0);
        g->setFocus();
        key(Qt::Key_Z);
        ASSERT_TRUE(g->EditPending());
        EXPECT_EQ(combo->view()->isVisible(), !editable);
        if (editable) {
            EXPECT_EQ(combo->currentText(), "z");
            QTest::keyClicks(combo, "ed");
            EXPECT_EQ(combo->currentText(), "zed");
            QTest::keyClick(combo, Qt::Key_F4);
            EXPECT_TRUE(combo->view()->isVisible());
        }
        combo->hidePopup();
        g->UpdateCell(false);
        // The order matters: the edit is closed and the column unbound before the combo is
        // deleted, so the grid is not left with a pointer to a deleted control for the next pass.
        g->BindControl(0, nullptr);
        delete combo;
    }
}

TEST_F(GridWindow, ACutCellShowsItsWholeTextInATip)
{
    g->AddColumn("Name", 600);
    g->AddColumn("Paid", 600, 4, ZeroDave::dtCheckBox);
    g->AddRow("A text far too long for its narrow cell\tTrue");
    g->AddRow("Ok\t");
    g->setRedraw(true);
    // The column is only 40 pixels wide, so this text is cut while the "Ok" below fits.
    EXPECT_EQ(a->toolTip(0, 0), "A text far too long for its narrow cell");
    EXPECT_EQ(a->toolTip(1, 0), "");   // fits
    EXPECT_EQ(a->toolTip(0, 1), "");   // check-box column
    g->ForceCellEdit(0, 0);
    EXPECT_EQ(a->toolTip(0, 0), "");   // an edit is open
}

TEST_F(GridWindow, TextFitting)
{
    fill();
    const QString three = "alpha beta gamma";
    const int width = QFontMetrics(g->Font()).horizontalAdvance("gamma ") + 2;
    // The width holds any one of the words but no two together, so each gets a line of its own,
    // joined by CR LF. The -1 sets no limit on the lines.
    EXPECT_EQ(a->fit(three, width, -1), "alpha\r\nbeta\r\ngamma");
    const QString limited = a->fit("one two three four five six seven eight", QFontMetrics(g->Font()).horizontalAdvance("one two "), 2);
    EXPECT_TRUE(limited.endsWith("...")) << limited.toStdString();
    // A limit of two lines leaves one line break, and the dots stand for the words dropped.
    EXPECT_EQ(limited.count("\r\n"), 1);
    // A single word is not split even when it is wider than the 5 pixels given.
    EXPECT_EQ(a->fit("unbreakable", 5, -1), "unbreakable");
}

} // namespace
