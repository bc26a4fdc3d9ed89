// The control-wide settings, their store, the repaint switch and the events.

#include "GridFixture.h"

#include <QEvent>

using namespace palvo::controls;

namespace {

// Checks how the grid's control-wide settings behave when they are saved and loaded through a
// property map, set one at a time with their side effects, or changed while painting is switched
// off. The tests act on the fixture's grid, and two of them also build a second grid on the same
// host to look at a new or freshly loaded control. Two of the repaint tests count drawing passes
// or log events through a GridEvents recorder. Call order matters, since some setters change a
// neighbouring setting or act differently under the current theme, edit state or switch.
class Settings : public GridTest {};

TEST_F(Settings, SavingAndLoadingGivesEverySettingBack)
{
    g->setThemeColor(5);
    g->setAllowColumnSort(true);
    g->setAllowEdit(true);
    g->setEditTrigger(54);
    g->setEditMove(1);
    g->setMultiSelect(3);
    g->setCaption("Members");
    g->setGridLines(2);
    g->setBackColorSel(0x123456);
    g->setRowCheckBoxes(true);
    g->setFreezeAtCol(1);
    g->setSearchColumn(2);
    g->setTotalsLineShow(true);
    g->setShowRowNumbersVary(true);
    g->setCellProgressBarColor(0x00FF00);
    QFont f("Sans", 13);
    g->setFont(f);
    const QVariantMap saved = g->WriteProperties();

    ZeroDave other(host.get());
    other.ReadProperties(saved);
    // Comparing the whole maps catches a key that is saved but not read back, provided its value
    // differs from what loading gives without it. A new setting therefore needs a non-default
    // value above.
    EXPECT_EQ(other.WriteProperties(), saved);
    EXPECT_EQ(other.BackColorSel(), 0x123456);
    EXPECT_EQ(other.EditTrigger(), 54);
    // No call above sets this mode: turning editing on raised it to 2, and the saved map has to
    // carry that side effect as well.
    EXPECT_EQ(other.FocusRectMode(), 2);
    EXPECT_EQ(other.Font().pointSize(), 13);
    // Loading leaves the repaint switch off, so a host must turn it on itself before the grid
    // draws.
    EXPECT_FALSE(other.Redraw());
}

TEST_F(Settings, LoadingAnEmptyStoreAndFixedValues)
{
    ZeroDave fresh(host.get());
    EXPECT_TRUE(fresh.AllowColumnResizing());
    EXPECT_FALSE(fresh.ShowRowNumbersVary());
    // A missing key does not mean "leave as it is". Loading falls back to its own defaults, which
    // differ from those of a new grid: resizing goes from true to false, varying row numbers from
    // false to true.
    fresh.ReadProperties({});
    EXPECT_FALSE(fresh.AllowColumnResizing());
    EXPECT_TRUE(fresh.ShowRowNumbersVary());
    // Negative stored values do not survive loading: -1 comes out as 1, -2 as 2, and the increment
    // -5 as 10.
    fresh.ReadProperties({{"GridLines", -1}, {"MultiSelect", -2}, {"CacheIncrement", -5}});
    EXPECT_EQ(fresh.GridLines(), 1);
    EXPECT_EQ(fresh.MultiSelect(), 2);
    EXPECT_EQ(fresh.CacheIncrement(), 10);
    fresh.setCacheIncrement(-5);
    EXPECT_EQ(fresh.CacheIncrement(), 10);
    // Zero is accepted as an increment, unlike a negative number, so the limit lies below 0.
    fresh.setCacheIncrement(0);
    EXPECT_EQ(fresh.CacheIncrement(), 0);
}

TEST_F(Settings, ThemeColoursOverwriteSavedColoursUnlessCustom)
{
    QVariantMap saved = g->WriteProperties();
    saved["BackColorSel"] = 0x123456;
    saved["ThemeColor"] = 0;
    // The theme wins over the stored colour: with theme 0 the saved 0x123456 is replaced by
    // 0xC56A31. Under theme 5 the same map keeps it.
    g->ReadProperties(saved);
    EXPECT_EQ(g->BackColorSel(), 0xC56A31);
    EXPECT_EQ(g->GridColor(), 0xF9BE96);
    saved["ThemeColor"] = 5;
    g->ReadProperties(saved);
    EXPECT_EQ(g->BackColorSel(), 0x123456);
    // Following the desktop takes the blue set.
    saved["ThemeColor"] = 6;
    g->ReadProperties(saved);
    EXPECT_EQ(g->BackColorSel(), 0xC56A31);
    // The highlight style also rewrites the selection's text colour.
    g->setFocusRowHighlightStyle(1);
    EXPECT_EQ(g->ForeColorSel(), 0x80000008L);
}

TEST_F(Settings, SettersDoTheirExtraWork)
{
    QStringList notices;
    QObject::connect(g, &ZeroDave::PropertyChanged, [&](const QString& k) { notices << k; });
    g->setAllowColumnDrag(true);
    // Drag and swap exclude each other: turning swap on drops drag, and turning swap off again
    // does not bring drag back.
    g->setAllowColumnSwap(true);
    EXPECT_FALSE(g->AllowColumnDrag());
    g->setAllowColumnSwap(false);
    EXPECT_FALSE(g->AllowColumnDrag());
    g->setAllowColumnDrag(true);
    g->setAllowColumnDrag(false);
    EXPECT_FALSE(g->AllowColumnSwap());

    g->setFocusRectMode(1);
    g->setAllowEdit(true);
    EXPECT_EQ(g->FocusRectMode(), 1);
    g->setFocusRectMode(0);
    // Editing is already on, yet the setter still does its extra work: mode 0 becomes 2, while the
    // mode 1 chosen earlier was left alone.
    g->setAllowEdit(true);
    EXPECT_EQ(g->FocusRectMode(), 2);

    notices.clear();
    g->setThemeColor(g->ThemeColor());
    EXPECT_TRUE(notices.isEmpty());
    const long from = g->ThemeCustomColorFrom();
    // Outside theme 5 the new colour is dropped, but the notice is still raised. A listener must
    // read the value back and not take the notice as proof of a change.
    g->setThemeCustomColorFrom(0x00FF00);
    EXPECT_EQ(g->ThemeCustomColorFrom(), from);
    EXPECT_EQ(notices, QStringList({"ThemeColorFrom"}));
    g->setThemeColor(5);
    g->setThemeCustomColorFrom(0x00FF00);
    EXPECT_EQ(g->ThemeCustomColorFrom(), 0x00FF00);

    notices.clear();
    g->setAllowEdit(true);
    g->setRowCheckBoxes(true);
    g->setFocusRectHide(true);
    g->setFocusRowHighlight(false);
    g->setAllowColumnHover(false);
    // Several notices carry a name other than the setter's, and hosts listen for these strings.
    // "Editable" comes even though editing was already on, whereas setting the same theme again
    // raised nothing.
    EXPECT_EQ(notices, QStringList({"Editable", "CheckBoxes", "HideSelection", "FullRowSelect", "HotHeaderTracking"}));
}

// Each bar shown or hidden resizes the viewport and its drawing surface: a
// style that leaves the bars as they are changes nothing.
TEST_F(Settings, ScrollBarStyleShowsTheBarsTheSettingAllowsAndMovesNoOther)
{
    int resizes = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* c) : n(c) {}
        // The comma operator counts a resize and then returns false, so the viewport still
        // receives the event.
        bool eventFilter(QObject*, QEvent* e) override { return *n += e->type() == QEvent::Resize, false; }
    } counter(&resizes);
    g->viewport()->installEventFilter(&counter);
    const struct {
        int bars;
        bool horizontal, vertical;
    } cases[] = {{2, true, true}, {0, true, false}, {1, false, true}, {3, true, true}};
    for (const auto& c : cases) {
        g->setScrollBars(c.bars);
        g->setScrollBarStyle(0);
        EXPECT_EQ(a->barShown(0), c.horizontal) << c.bars;
        EXPECT_EQ(a->barShown(1), c.vertical) << c.bars;
        // The first style call may show or hide bars, so counting starts after it; the repeated
        // call must cause no resize.
        resizes = 0;
        g->setScrollBarStyle(0);
        EXPECT_EQ(resizes, 0) << c.bars;
    }
}

TEST_F(Settings, ShowRowNumbersWaitsForAnOpenEdit)
{
    g->AddColumn("A");
    rows({"a"});
    g->ForceCellEdit(0, 0);
    ASSERT_TRUE(g->EditPending());
    // With an edit pending the setter leaves the value at false.
    g->setShowRowNumbers(true);
    EXPECT_FALSE(g->ShowRowNumbers());
}

TEST_F(Settings, MultiSelectOffLeavesOnlyTheCurrentRowSelected)
{
    g->AddColumn("A");
    rows({"a", "b", "c", "d"});
    g->setMultiSelect(1);
    g->setRow(2);
    g->setRowSelected(0, true);
    g->setRowSelected(3, true);
    // Rows 0, 2 and 3 may be selected by now; the current row 2 is the one that stays.
    g->setMultiSelect(0);
    EXPECT_EQ(g->SelectedCount(), 1);
    EXPECT_TRUE(g->RowSelected(2));
}

class RepaintSwitch : public GridTest {};

TEST_F(RepaintSwitch, NothingIsDrawnUntilRedrawAndThenOnce)
{
    GridEvents ev(*g);
    g->AddColumn("A");
    // Few rows: every pass reaches the last row and raises RequestRowData.
    for (int i = 0; i < 5; ++i)
        g->AddRow(QString::number(i));
    g->setBackColorSel(0x0000FF);
    g->setGridLines(2);
    EXPECT_EQ(ev.paints, 0);
    g->setRedraw(true);
    EXPECT_EQ(ev.paints, 1);
    g->setRedraw(false);
    // Switching on draws if something changed while the switch was off. Nothing did here, so the
    // count stays at 1.
    g->setRedraw(true);
    EXPECT_EQ(ev.paints, 1);
    g->setCellText(0, 0, "x");
    EXPECT_EQ(ev.paints, 2);
    // Painting suspended by an operation leaves the switch as the host set it.
    a->setPaintEnabled(false);
    // A draw asked for during the suspension is not made up when painting is enabled again.
    a->drawGrid();
    a->setPaintEnabled(true);
    EXPECT_TRUE(g->Redraw());
    EXPECT_EQ(ev.paints, 2);
}

TEST_F(RepaintSwitch, RedrawKeepsTheFrozenColumnsOutOfTheScroll)
{
    for (int i = 0; i < 12; ++i)
        g->AddColumn(QString::number(i), 1500);
    g->AddRow("x");
    g->setRedraw(true);
    ASSERT_TRUE(a->barShown(0));
    g->setFreezeAtCol(2);
    // Columns 0 to 2 are frozen, so the first column that can scroll is 3.
    EXPECT_EQ(a->scrollValue(0), 3);
    g->setFreezeAtCol(-1);
    g->setRedraw(true);
    // Unfreezing and redrawing do not send the scroll position back to 0.
    EXPECT_EQ(a->scrollValue(0), 3);
}

TEST_F(RepaintSwitch, EventsOfTheRowMembers)
{
    g->AddColumn("A");
    GridEvents ev(*g);
    rows({"a", "b"});
    g->setRow(1);
    g->RemoveRow(0);
    g->Clear();
    g->ClearAll();
    // A removal, Clear and ClearAll follow the move to row 1, yet the log holds a single count
    // change after the selection events.
    EXPECT_EQ(ev.log, QStringList({"RowCountChanged", "RowCountChanged", "RowColChanged", "SelectionChanged",
                                   "RowCountChanged"}));
}

} // namespace
