/*
 * Computes the pane's rectangles and finds what lies under a pointer position. layoutPane works
 * from the bottom up: it reserves the toolbar row, stacks the big buttons above it, sets the
 * splitter over those and gives the panel the rest. It writes the places into the caller's item
 * list, and hitTestPane needs that same list together with the returned PaneLayout.
 */
#include "controls/navpane/PaneLayout.h"

#include <algorithm>
#include <cmath>

namespace palvo::controls::navpane {

namespace {

// Right and bottom are exclusive, so adjoining buttons never both claim a pixel and an empty
// rectangle holds none.
bool holds(int left, int top, int right, int bottom, int px, int py)
{
    return left <= px && px < right && top <= py && py < bottom;
}

} // namespace

PaneLayout layoutPane(const PaneGeometry& g, QList<PaneItemPlace>& items)
{
    constexpr int tpp = kTwipsPerPixel;
    PaneLayout out;
    out.menuButton = {g.scaleWidth - 15, (g.scaleHeight - 30) * tpp, g.scaleWidth, g.scaleHeight};

    const int visibleCount = int(std::count_if(items.begin(), items.end(),
                                               [](const PaneItemPlace& i) { return i.visible; }));
    // No more big buttons than visible items, so every item gets a place.
    const int big = std::clamp(g.visibleItems, 0, visibleCount);
    out.bigButtons = big;
    int n = visibleCount - big;
    const int fit = int(std::nearbyint(double(g.scaleWidth - 15) / 23.0));
    n = std::min(n, fit);
    // Small buttons are right-aligned, 23 pixels apart: at width 200 there is room for 185 / 23,
    // rounded to 8, and three of them start at 111, 134 and 157, left of the menu button at 185.
    int x = g.scaleWidth - 20 - 23 * n;

    // Height 400 with three 40-pixel buttons gives 6000 - 1800 - 450 = 3750 twips, which is pixel
    // 250.
    out.buttonsTopStart = g.scaleHeight * tpp - tpp * g.itemHeight * big - tpp * 30;
    out.buttonsTop = out.buttonsTopStart;
    out.splitterTop = out.buttonsTopStart / tpp;
    out.splitter = {0, big >= 1 ? out.buttonsTopStart - 200 : (g.scaleHeight - 30) * tpp - 20, g.scaleWidth,
                    out.buttonsTopStart};

    auto placeSmall = [&](PaneItemPlace& item) {
        item.rect = {x, (g.scaleHeight - 30) * tpp, x + 22, g.scaleHeight * tpp - 30};
        item.compact = true;
        x += 23;
    };

    if (big == 0) {
        for (PaneItemPlace& item : items) {
            if (g.scaleWidth < x)
                break;
            item.rect = {};
            if (!item.visible)
                continue;
            if (x >= g.scaleWidth)
                break;
            ++out.laidOutCount;
            placeSmall(item);
        }
    } else {
        int i = 1;
        for (PaneItemPlace& item : items) {
            if (g.scaleWidth < x)
                break;
            if (!item.visible)
                continue;
            item.rect = {};
            if (i <= big) {
                ++out.laidOutCount;
                item.compact = false;
                item.rect = {0, out.buttonsTop, g.scaleWidth, out.buttonsTop + g.itemHeight * tpp};
                out.buttonsTop += g.itemHeight * tpp;
            } else {
                item.compact = true;
                if (x >= g.scaleWidth)
                    break;
                placeSmall(item);
            }
            ++i;
        }
    }

    const int h = g.displayHeader ? g.headerHeight * tpp : 0;
    out.panel = {10, 10 + h, g.scaleWidth - 2, out.buttonsTopStart - (big == 0 ? 150 : 120) - h};
    return out;
}

PaneHit hitTestPane(const PaneGeometry& g, const PaneLayout& layout, const QList<PaneItemPlace>& items,
                    int px, int py)
{
    constexpr int tpp = kTwipsPerPixel;
    PaneHit hit;
    const PaneRect& m = layout.menuButton;
    if (holds(m.left, m.top / tpp, m.right, m.bottom, px, py)) {
        hit.onMenuButton = true;
        return hit;
    }
    // Without big buttons the grip is only 20 twips high, pixels 368 to 370 at height 400, so ten
    // more pixels above it count as grip.
    const int k = layout.bigButtons == 0 ? 10 : 0;
    if (holds(0, layout.splitter.top / tpp - k, g.scaleWidth, layout.splitter.bottom / tpp, px, py))
        hit.onGrip = true;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PaneItemPlace& item = items[i];
        // A hidden item may still carry the rectangle of an earlier layout, hence the visible
        // test.
        if (item.visible && holds(item.rect.left, item.rect.top / tpp, item.rect.right, item.rect.bottom / tpp, px, py)) {
            hit.item = int(i);
            break;
        }
    }
    return hit;
}

} // namespace palvo::controls::navpane
