// The pane's layout, its panels and its pointer input. The hit test and the
// paint take the pointer where the last mouse event left it.

#include "controls/navpane/ZodEdadoru.h"

#include "controls/navpane/mGlobal.h"
#include "platform/forms/Keys.h"

#include <QMouseEvent>

#include <cmath>

namespace palvo::controls::navpane {

namespace {

// Scale between twips and pixels, shared by the rounding below and by the header test in
// PositionItemPanel.
constexpr int kTppy = kTwipsPerPixel;

// Rounds to the nearest pixel instead of cutting off as integer division would. Under the default
// rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
int twipsToPixels(int twips) { return int(std::nearbyint(double(twips) / kTppy)); }

} // namespace

// Hands the pane's measures and one place per item to layoutPane, then copies the places back by
// position. The list must therefore keep the order and length of items_.
void ZodEdadoru::LayoutItems()
{
    // With redraw_ off, layout_, splitterTop_ and the items' places all stay as the last full run
    // left them.
    if (!redraw_)
        return;
    PaneGeometry g;
    g.scaleWidth = width();
    g.scaleHeight = height();
    g.itemHeight = itemHeight_;
    g.visibleItems = visibleItems_;
    g.displayHeader = displayHeader_;
    g.headerHeight = headerHeight_;
    // Every item starts without a place: one the walk does not reach (the
    // toolbar row is full) would otherwise keep a place from an earlier
    // layout and be painted over the small button that now lies there.
    QList<PaneItemPlace> places;
    places.reserve(items_->Count());
    for (const auto& item : *items_)
        places << PaneItemPlace{item->Visible(), PaneRect{}, item->ItemState()};
    layout_ = layoutPane(g, places);
    qsizetype i = 0;
    for (const auto& item : *items_)
        item->setPlace(places[i++]);
    // MouseMove measures a splitter drag against this copy.
    splitterTop_ = layout_.splitterTop;
    RefreshItemPanels();
}

// Besides returning the item under pointer_, or null, this updates overMenuButton_ and may clear
// hoverKey_. It sets onGrip but does not reset it, so the caller has to start it as false.
EDItem* ZodEdadoru::HitTestItem(bool& onGrip)
{
    PaneGeometry g;
    g.scaleWidth = width();
    g.scaleHeight = height();
    QList<PaneItemPlace> places;
    places.reserve(items_->Count());
    for (const auto& item : *items_)
        places << item->place();
    const PaneHit hit = hitTestPane(g, layout_, places, pointer_.x(), pointer_.y());
    overMenuButton_ = hit.onMenuButton;
    // The menu button wins over grip and items, and hoverKey_ keeps its value.
    if (hit.onMenuButton)
        return nullptr;
    if (hit.onGrip) {
        onGrip = true;
        hoverKey_.clear();
    }
    if (hit.item < 0) {
        hoverKey_.clear();
        return nullptr;
    }
    // The hit counts items from 0, the collection from 1: hit 0 fetches item 1.
    return items_->Item(QVariant(hit.item + 1));
}

// Hides the direct children first, then shows the panel of the selected item, so a panel left from
// an earlier selection cannot stay on view.
void ZodEdadoru::RefreshItemPanels()
{
    const QList<QWidget*> contained = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Children that are windows of their own keep their state.
    for (QWidget* w : contained)
        if (!w->isWindow())
            w->setVisible(false);
    if (selectedKey_.isEmpty())
        return;
    EDItem* selected = nullptr;
    for (const auto& item : *items_) {
        if (item->Key() != selectedKey_)
            continue;
        selected = item.get();
        if (QWidget* panel = item->Panel())
            panel->setVisible(item->Visible());
    }
    if (!selected)
        return;
    if (selected->Visible()) {
        if (QWidget* panel = selected->Panel())
            panel->setVisible(true);
        return;
    }
    // The selected item is hidden, so the selection passes to the first visible one. Only the key
    // changes here: that item's panel appears at the next call. With no visible item the old key
    // stays.
    for (const auto& item : *items_)
        if (item->Visible() && item->Key() != selectedKey_) {
            selectedKey_ = item->Key();
            return;
        }
}

// Brings the item's panel to the front in the panel area of layout_. An item without a panel
// leaves that area empty, as the other panels are hidden.
void ZodEdadoru::PositionItemPanel(EDItem* item)
{
    if (!item)
        return;
    if (QWidget* panel = item->Panel()) {
        panel->raise();
        // setGeometry takes a width and a height, so the right and bottom fields serve as sizes,
        // not as edges.
        const PaneRect& r = layout_.panel;
        panel->setGeometry(twipsToPixels(r.left), twipsToPixels(r.top), r.right, twipsToPixels(r.bottom));
        if (!panel->isVisible())
            panel->setVisible(true);
    } else {
        // Pending events are not let in here: they could change the items
        // while this walks them.
        for (const auto& other : *items_)
            if (QWidget* panel = other->Panel(); panel && panel->isVisible())
                panel->setVisible(false);
    }
    // With no big buttons the splitter can come too close to the top for a panel. At 15 twips per
    // pixel a 20-pixel header needs 20 * 15 + 175 = 475 twips: a splitter top of 400 hides the
    // panel, 475 keeps it.
    if (VisibleItems() == 0) {
        const int top = layout_.splitter.top;
        const bool noRoom = displayHeader_ ? headerHeight_ * kTppy + 175 > top : top < 150;
        if (noRoom)
            if (QWidget* panel = item->Panel())
                panel->setVisible(false);
    }
}

void ZodEdadoru::setPointerCursor(bool hand) { SetHandCursor(this, hand); }

void ZodEdadoru::MouseDown(int button)
{
    // No hit test on this path: overItem_ is what the last move left.
    if (button == 2) {
        emit MouseRightClick();
        if (overItem_ && items_->Count() > 0)
            setPointerCursor(true);
    } else {
        mouseButtonDown_ = true;
        bool onGrip = false;
        EDItem* item = HitTestItem(onGrip);
        // From here until MouseUp, MouseMove skips the hit test and only moves the splitter.
        if (onGrip) {
            splitterDragging_ = true;
            hoverKey_.clear();
        } else if (overMenuButton_) {
            if (items_->Count() > 0)
                ShowItemMenu();
        } else if (item) {
            // MouseUp selects only if both keys still agree. Pressing on A and moving to B turns
            // hoverKey_ into B, so a release there selects nothing.
            hoverKey_ = item->Key();
            pressedKey_ = item->Key();
            if (overItem_ && items_->Count() > 0)
                setPointerCursor(true);
            DrawPane();
            if (overItem_ && items_->Count() > 0)
                setPointerCursor(true);
        }
    }
    DrawPane();
}

void ZodEdadoru::MouseMove(int button, int y)
{
    if (items_->Count() == 0)
        return;
    const int py = pointer_.y();
    bool onGrip = false;
    EDItem* item = nullptr;
    if (!splitterDragging_)
        item = HitTestItem(onGrip);
    if (overMenuButton_) {
        DrawPane();
        return;
    }
    if (!onGrip && !splitterDragging_) {
        // Drops the sizing cursor left from the grip; the hand is set again further down.
        unsetCursor();
        DEZI_ToolTip& tip = toolTip_;
        if (!item) {
            DrawPane();
            tip.Destroy();
            if (overItem_)
                setPointerCursor(false);
            overItem_ = false;
            return;
        }
        // Only a change of item gets in here, so moving about within one item neither repeats the
        // signal nor restarts the tip.
        if (item->Key() != hoverKey_) {
            hoverKey_ = item->Key();
            // A HoverItem handler may delete the pane; no member may be touched after that.
            const QPointer<ZodEdadoru> alive(this);
            emit HoverItem(item);
            if (!alive)
                return;
            DrawPane();
            tip.Destroy();
            if (item->ItemState()) {
                tip.setStyle(0);
                tip.setTipText(item->Caption());
                tip.setVisibleTime(2000);
                tip.setDelayTime(300);
                tip.Create(this);
            }
        }
        // Tested before it is set: the first move onto an item only records it, and the hand comes
        // with the next move.
        if (overItem_)
            setPointerCursor(true);
        overItem_ = true;
        return;
    }
    if (splitterDragging_) {
        const int sh = height();
        // The count changes by one per move, with 5 pixels of slack. With splitterTop_ 200 and
        // itemHeight_ 30, a pointer above 175 adds a button, one from 225 on takes one away, and
        // between them nothing happens.
        if (py < splitterTop_ - itemHeight_ + 5) {
            if (VisibleItems() > items_->Count())
                return;
            // No button is added near the bottom edge. In a pane 400 high the pointer must be at
            // 370 or above, or at 340 while no button is shown.
            if (y > sh - 30 - (VisibleItems() == 0 ? 30 : 0))
                return;
            setVisibleItems(VisibleItems() + 1);
        } else if (py >= splitterTop_ + itemHeight_ - 5) {
            // In the last 30 pixels all the buttons go at once.
            if (y > sh - 30) {
                setVisibleItems(0);
                return;
            }
            if (VisibleItems() > 0)
                setVisibleItems(VisibleItems() - 1);
        }
        return;
    }
    // On the grip, not dragging.
    if (cursor().shape() != Qt::SizeVerCursor || !testAttribute(Qt::WA_SetCursor))
        setCursor(Qt::SizeVerCursor);
    if (button != 1)
        DrawPane();
}

// Ends a drag, or completes a click begun in MouseDown.
void ZodEdadoru::MouseUp()
{
    mouseButtonDown_ = false;
    overMenuButton_ = false;
    if (!splitterDragging_) {
        bool onGrip = false;
        EDItem* item = HitTestItem(onGrip);
        DrawPane();
        if (overItem_)
            setPointerCursor(true);
        if (item && hoverKey_ == pressedKey_) {
            // Set before the signal, so a handler already finds the new selection.
            selectedKey_ = item->Key();
            const QPointer<ZodEdadoru> alive(this);
            emit ItemSelected(item);
            if (!alive)
                return;
            setPointerCursor(true);
            DrawPane();
            // The handler may have removed the item.
            if (EDItem* still = itemByKey(selectedKey_); still == item)
                PositionItemPanel(item);
        }
    }
    splitterDragging_ = false;
    pressedKey_.clear();
}

// The pointer is stored first because HitTestItem reads it from pointer_, not from the event.
void ZodEdadoru::mousePressEvent(QMouseEvent* e)
{
    setPointer(e->position());
    MouseDown(forms::vbButton(e->button()));
}

void ZodEdadoru::mouseMoveEvent(QMouseEvent* e)
{
    setPointer(e->position());
    MouseMove(forms::vbButtons(e->buttons()), int(e->position().y()));
}

void ZodEdadoru::mouseReleaseEvent(QMouseEvent* e)
{
    setPointer(e->position());
    MouseUp();
}

// pressedKey_ was emptied by the first release, so the release that ends the double click selects
// nothing again.
void ZodEdadoru::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is no MouseDown.
    setPointer(e->position());
    if (overItem_)
        setPointerCursor(true);
}

void ZodEdadoru::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // A point outside the pane, so later paints and hit tests do not use the spot where the
    // pointer left.
    pointer_ = QPoint(-1, -1);
}

} // namespace palvo::controls::navpane
