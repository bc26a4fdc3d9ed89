// The pane's layout and hit test.

#include "controls/navpane/PaneLayout.h"

#include <gtest/gtest.h>

using namespace palvo::controls::navpane;

namespace {

// Checks layoutPane and hitTestPane on a pane of 200 by 400 pixels, without any widget. layoutPane
// takes the geometry and the item list, writes the items' rect and compact flag into that list and
// returns the shared bands. hitTestPane reads the geometry, those bands and the same list, so a
// test has to lay out before it hits. Horizontal places are in pixels, vertical ones mostly in
// fifteenths of a pixel: the height of 400 counts as 6000 and a button of 36 as 540.
QList<PaneItemPlace> visibleItems(int n) { return QList<PaneItemPlace>(n, PaneItemPlace{}); }

PaneGeometry pane200x400(int visible)
{
    PaneGeometry g;
    g.scaleWidth = 200;
    g.scaleHeight = 400;
    g.itemHeight = 36;
    g.visibleItems = visible;
    return g;
}

} // namespace

TEST(PaneLayout, ThreeBigButtonsAndALimitedToolbarRow)
{
    QList<PaneItemPlace> items = visibleItems(12);
    const PaneLayout l = layoutPane(pane200x400(3), items);

    // The top is in fifteenths (6000 - 450 for the toolbar row), but the bottom is the pane height
    // in pixels.
    EXPECT_EQ(l.menuButton, (PaneRect{185, 5550, 200, 400}));
    // Three buttons and the toolbar row come off the height: 6000 - 3 * 540 - 450 = 3930, and 3930
    // / 15 is the splitterTop of 262.
    EXPECT_EQ(l.buttonsTopStart, 3930);
    EXPECT_EQ(l.buttonsTop, 5550);
    EXPECT_EQ(l.splitterTop, 262);
    EXPECT_EQ(l.splitter, (PaneRect{0, 3730, 200, 3930}));
    EXPECT_EQ(l.panel, (PaneRect{10, 10, 198, 3810}));
    EXPECT_EQ(l.laidOutCount, 3); // small buttons are not counted

    const int bigTops[] = {3930, 4470, 5010};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].rect, (PaneRect{0, bigTops[i], 200, bigTops[i] + 540})) << i;
        EXPECT_FALSE(items[i].compact);
    }
    // n = 9 limited to round(185 / 23) = 8, so the row starts at -4 and the
    // ninth small button reaches into the menu button.
    for (int i = 3; i < 12; ++i) {
        const int x = -4 + 23 * (i - 3);
        EXPECT_EQ(items[i].rect, (PaneRect{x, 5550, x + 22, 5970})) << i;
        EXPECT_TRUE(items[i].compact);
    }
}

TEST(PaneLayout, NoBigButtons)
{
    QList<PaneItemPlace> items = visibleItems(3);
    items[1].visible = false;
    items[1].rect = {1, 2, 3, 4};
    const PaneLayout l = layoutPane(pane200x400(0), items);
    EXPECT_EQ(l.splitterTop, 370);
    // The band is only 20 deep here, against 200 above big buttons, hence the extra reach of the
    // grip tested below.
    EXPECT_EQ(l.splitter, (PaneRect{0, 5530, 200, 5550}));
    EXPECT_EQ(l.panel.bottom, 5550 - 150);
    EXPECT_EQ(l.laidOutCount, 2);
    // The row of two visible buttons, 23 pixels apiece, ends 20 before the right edge: 200 - 20 -
    // 2 * 23 = 134.
    EXPECT_EQ(items[0].rect, (PaneRect{134, 5550, 156, 5970}));
    EXPECT_EQ(items[1].rect, PaneRect{}); // hidden: no place
    EXPECT_EQ(items[2].rect, (PaneRect{157, 5550, 179, 5970}));

    // The grip reaches 10 pixels above its band: 5530 \ 15 - 10 = 358 to 370.
    const PaneGeometry g = pane200x400(0);
    EXPECT_TRUE(hitTestPane(g, l, items, 50, 358).onGrip);
    EXPECT_TRUE(hitTestPane(g, l, items, 50, 369).onGrip);
    EXPECT_FALSE(hitTestPane(g, l, items, 50, 357).onGrip);
    EXPECT_FALSE(hitTestPane(g, l, items, 50, 370).onGrip);
}

TEST(PaneLayout, HeaderAndHiddenItems)
{
    QList<PaneItemPlace> items = visibleItems(4);
    items[0].visible = false;
    // A marker that layout would not produce, so the check below can tell an untouched rect from a
    // cleared one.
    items[0].rect = {7, 7, 7, 7};
    PaneGeometry g = pane200x400(2);
    g.displayHeader = true;
    g.headerHeight = 24;
    const PaneLayout l = layoutPane(g, items);
    // The header's 24 * 15 = 360 moves the top down and also comes off the bottom, since the pane
    // uses bottom as the panel's height.
    EXPECT_EQ(l.panel, (PaneRect{10, 370, 198, 6000 - 1080 - 450 - 120 - 360}));
    EXPECT_EQ(items[0].rect, (PaneRect{7, 7, 7, 7})); // hidden items are passed by
    EXPECT_FALSE(items[1].compact);
    EXPECT_FALSE(items[2].compact);
    EXPECT_TRUE(items[3].compact);
    EXPECT_EQ(items[1].rect.top, l.buttonsTopStart);
}

TEST(PaneLayout, MoreBigButtonsWantedThanVisibleItems)
{
    QList<PaneItemPlace> items = visibleItems(2);
    for (PaneItemPlace& i : items) {
        i.rect = {9, 9, 9, 9};
        i.compact = true;
    }
    const PaneLayout l = layoutPane(pane200x400(5), items);
    // The bands are reckoned from the two buttons really placed, so the first starts at 4470 and
    // not at the 2850 that five would give.
    EXPECT_EQ(l.bigButtons, 2);
    EXPECT_EQ(l.laidOutCount, 2);
    EXPECT_EQ(items[0].rect, (PaneRect{0, 6000 - 1080 - 450, 200, 6000 - 540 - 450}));
    EXPECT_FALSE(items[1].compact); // no stale place
}

TEST(PaneLayout, HitTest)
{
    QList<PaneItemPlace> items = visibleItems(12);
    const PaneGeometry g = pane200x400(3);
    const PaneLayout l = layoutPane(g, items);
    struct Case {
        int px, py;
        int item;
        bool grip, menu;
    };
    // Top and left edges belong to a cell, bottom and right ones do not: 298 * 15 = 4470 is
    // already item 1, while 297 is still item 0.
    const Case cases[] = {
        {100, 262, 0, false, false},
        {100, 297, 0, false, false},
        {100, 298, 1, false, false},
        {100, 369, 2, false, false},
        {100, 261, -1, true, false},  // the grip band 248 to 262
        {100, 248, -1, true, false},
        {100, 247, -1, false, false}, // the panel area
        {0, 375, 3, false, false},
        {181, 375, 11, false, false}, // the small button under the menu button's edge
        {185, 375, -1, false, true},  // the menu button wins
        {199, 399, -1, false, true},
        {150, 375, 9, false, false},
        {18, 375, -1, false, false},  // the gap between two small buttons
    };
    for (const Case& c : cases) {
        const PaneHit h = hitTestPane(g, l, items, c.px, c.py);
        EXPECT_EQ(h.item, c.item) << c.px << "," << c.py;
        EXPECT_EQ(h.onGrip, c.grip) << c.px << "," << c.py;
        EXPECT_EQ(h.onMenuButton, c.menu) << c.px << "," << c.py;
    }
    // The layout is not run again, so item 1 still has its rect and only the visible flag can rule
    // it out.
    items[1].visible = false; // a hidden item is never hit
    EXPECT_EQ(hitTestPane(g, l, items, 100, 300).item, -1);
}
