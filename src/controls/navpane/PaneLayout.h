#pragma once

// Where the navigation pane puts its parts: big buttons stacked above a
// 30-pixel toolbar row of small buttons with the menu button at its right
// end, the splitter grip above the big buttons and the selected item's
// panel above that. Horizontal values are pixels; vertical ones are twips
// unless named otherwise.

#include <QList>

namespace palvo::controls::navpane {

constexpr int kTwipsPerPixel = 15;

struct PaneRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PaneRect&) const = default;
};

// What the layout reads and writes of one item, in collection order.
struct PaneItemPlace {
    bool visible = true;
    PaneRect rect;        // left, right pixels; top, bottom twips
    bool compact = false; // a small button on the toolbar row
};

struct PaneGeometry {
    int scaleWidth = 0;
    int scaleHeight = 0;
    int itemHeight = 0; // pixels
    int visibleItems = 0;
    bool displayHeader = false;
    int headerHeight = 0; // pixels
};

struct PaneLayout {
    PaneRect menuButton;     // top in twips; left, right, bottom in pixels
    int buttonsTopStart = 0; // twips
    int buttonsTop = 0;      // twips, the bottom of the last big button
    int splitterTop = 0;     // pixels
    PaneRect splitter;       // left, right pixels; top, bottom twips
    PaneRect panel;          // left, top twips; right pixels; bottom the height in twips
    int laidOutCount = 0;
    int bigButtons = 0;      // the big buttons actually placed
};

// Lays the items out, rewriting the places it reaches; items after the
// point where the toolbar row is full keep theirs.
PaneLayout layoutPane(const PaneGeometry& g, QList<PaneItemPlace>& items);

struct PaneHit {
    int item = -1;          // position in the list, -1 for none
    bool onGrip = false;
    bool onMenuButton = false;
};

// What lies under the client pixel (px, py).
PaneHit hitTestPane(const PaneGeometry& g, const PaneLayout& layout, const QList<PaneItemPlace>& items,
                    int px, int py);

} // namespace palvo::controls::navpane
