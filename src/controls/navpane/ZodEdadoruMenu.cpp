// The pane's item menu: the visible items to choose from, every item to
// show or hide, and one big button less or more. Entries are told apart by
// marker characters behind the item keys.

#include "controls/navpane/ZodEdadoru.h"

#include "controls/navpane/DEZI_MenuHandler.h"
#include "controls/navpane/mGlobal.h"

namespace palvo::controls::navpane {

namespace {

// The markers are searched for and removed anywhere in the key, so an item key must not contain
// them itself.
const QString kChoose(QChar(0x00A6));                             // an item to select
// Two of the kFixed character: a fixed entry, which ends in a single one, does not match it.
const QString kShowHide = QString(QChar(0x00AC)) + QChar(0x00AC); // an item to show or hide
const QString kFixed(QChar(0x00AC));                              // the other entries

} // namespace

// Builds the menu anew from the current items, shows it, then acts on the chosen entry according
// to the marker in its key.
void ZodEdadoru::ShowItemMenu()
{
    // The pane may be deleted while the menu is open or by an ItemSelected handler; this is
    // checked after both.
    const QPointer<ZodEdadoru> alive(this);
    {
        DEZI_MenuHandler handler;
        handler.setDrawStyle(IsThemed() ? 1 : 0);
        handler.CreateFromNothing(this);
        handler.setRightToleft(righToLeft_);
        const bool on = isEnabled();
        auto add = [&](long parent, const QString& caption, const QString& key, bool checked = false,
                       long checkStyle = 0, const NavPicture& picture = {}, const QVariant& accel = {}) {
            return handler.AddItem(parent, caption, accel, {}, key, on, checked, checkStyle, picture);
        };
        // The root that the other entries hang from; PopUpMenu finds it by this key.
        const long main = handler.AddItem(0, QString(), {}, {}, QStringLiteral("MainMenu"), true, false, 0);
        int shown = 0;
        for (const auto& item : *items_)
            if (item->Visible()) {
                ++shown;
                add(main, item->Caption(), item->Key() + kChoose, item->Key() == selectedKey_, 2, item->Picture());
            }
        if (shown > 0)
            add(main, QStringLiteral("-"), QStringLiteral("--") + kFixed);
        const long all = add(main, QStringLiteral("Add Or Remove Items "), QStringLiteral("EDADDREM") + kFixed);
        // Hidden items are listed too, as this is where they can be brought back.
        for (const auto& item : *items_)
            add(all, item->Caption(), item->Key() + kShowHide, item->Visible(), 2, item->Picture());
        if (shown > 0)
            add(main, QStringLiteral("-"), QStringLiteral("-") + kFixed);
        if (VisibleItems() > 0)
            add(main, QStringLiteral("Less Items"), QStringLiteral("EDLess") + kFixed, false, 0, {},
                QStringLiteral("Ctrl+L"));
        // With 5 visible items, 3 big buttons offer both Less and More, 5 only Less and 0 only
        // More.
        if (VisibleItems() < shown && shown > 0)
            add(main, QStringLiteral("More Items"), QStringLiteral("EDMore") + kFixed, false, 0, {},
                QStringLiteral("Ctrl+M"));

        menuShowing_ = true;
        const long id = handler.PopUpMenu(QStringLiteral("MainMenu"));
        if (!alive)
            return;
        if (id != 0) {
            // ItemKey takes no argument and reads the current entry, so the chosen one is made
            // current first.
            handler.setCurrentMenuIndex(handler.IndexForID(id));
            QString key = handler.ItemKey();
            if (key.contains(kShowHide)) {
                key.remove(kShowHide);
                if (EDItem* item = items_->Item(QVariant(key))) {
                    item->setVisible(!item->Visible());
                    // The same count goes through its setter again, now that the visible items
                    // have changed.
                    setVisibleItems(VisibleItems());
                    // With nothing selected and no big buttons, the item just shown becomes the
                    // selection.
                    if (VisibleItems() == 0 && item->Visible() && selectedKey_.isEmpty())
                        selectedKey_ = key;
                }
            } else if (key.contains(kChoose)) {
                selectedKey_ = key.remove(kChoose);
                EDItem* item = items_->Item(QVariant(selectedKey_));
                emit ItemSelected(item);
                if (!alive)
                    return;
                // Looked up again because the handler may have removed the item; the old pointer
                // is only compared until it is found.
                if (item && items_->Item(QVariant(selectedKey_)) == item)
                    PositionItemPanel(item);
            } else if (key == QStringLiteral("EDMore") + kFixed) {
                setVisibleItems(VisibleItems() + 1);
            } else if (key == QStringLiteral("EDLess") + kFixed) {
                setVisibleItems(VisibleItems() - 1);
            }
        }
    } // the handler goes, and its menus with it
    menuShowing_ = false;
    overMenuButton_ = false;
    LayoutItems();
    // Not redundant after LayoutItems, which does nothing while redraw_ is off. Also, if the
    // selected item was just hidden, the first refresh only moves selectedKey_ on, and this one
    // shows the new item's panel.
    RefreshItemPanels();
    DrawPane();
}

} // namespace palvo::controls::navpane
