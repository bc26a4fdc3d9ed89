/*
 * Remembers the items and panels of drawn menus in two lists, with one panel for each submenu
 * handle. SetMenuID selects the current item and panel, adding them when asked, and has to come
 * before the methods that read or fill the selected records. Positions count from 1, and 0 stands
 * for no selection. The hashes map item keys and submenu handles to these positions, so they must
 * change together with the lists.
 */
#include "controls/menus/DrawnMenuRecord.h"

#include <stdexcept>

namespace palvo::controls {

QString DrawnMenuRecord::keyOf(quintptr iID, quintptr hSubMenu)
{
    // The dot keeps pairs apart that would otherwise run together, such as 1 with 23 and 12 with
    // 3.
    return QStringLiteral("%1.%2").arg(iID).arg(hSubMenu);
}

MenuItemRecord& DrawnMenuRecord::item()
{
    if (!hasCurrentItem())
        throw std::out_of_range("no current menu item");
    // The reference points into the list, so don't hold it across a SetMenuID that may add an
    // item, or across a purge.
    return items_[currentItem_ - 1];
}

const MenuItemRecord& DrawnMenuRecord::item() const
{
    if (!hasCurrentItem())
        throw std::out_of_range("no current menu item");
    return items_[currentItem_ - 1];
}

MenuPanelRecord& DrawnMenuRecord::panel()
{
    if (!hasCurrentPanel())
        throw std::out_of_range("no current menu panel");
    return panels_[currentPanel_ - 1];
}

bool DrawnMenuRecord::SideBarIsText() const
{
    return hasCurrentPanel() && (panels_[currentPanel_ - 1].SideBarFlags & 4);
}

int DrawnMenuRecord::PanelHeight() const
{
    return hasCurrentPanel() ? panels_[currentPanel_ - 1].PanelHeight : 0;
}

// The result depends on alwaysCreate: with it, true means a new item was added and false that the
// item was already there; without it, true means the item was found. When nothing is found or
// added, the current item stays as it was.
bool DrawnMenuRecord::SetMenuID(quintptr iID, quintptr hSubMenu, bool byPosition, bool alwaysCreate)
{
    bool found;
    int position = 0;
    if (byPosition) {
        position = int(iID);
        found = position >= 1 && position <= int(menuKeys_.size());
    } else {
        const auto it = menuIDs_.constFind(keyOf(iID, hSubMenu));
        found = it != menuIDs_.cend();
        if (found)
            position = *it;
    }
    bool result;
    if (found) {
        currentItem_ = position;
        result = !alwaysCreate;
    } else if (alwaysCreate) {
        const QString key = keyOf(iID, hSubMenu);
        menuKeys_ << key;
        menuIDs_.insert(key, int(menuKeys_.size()));
        MenuItemRecord r;
        r.iID = iID;
        r.hSubMenu = hSubMenu;
        items_ << r;
        currentItem_ = int(items_.size());
        // The first item of a submenu brings its panel with it; later items share that panel.
        if (!panelIDs_.contains(hSubMenu)) {
            MenuPanelRecord p;
            p.hSubMenu = hSubMenu;
            panels_ << p;
            panelKeys_ << hSubMenu;
            panelIDs_.insert(hSubMenu, int(panels_.size()));
        }
        result = true;
    } else {
        result = false;
    }
    // The panel follows hSubMenu even when no item was found. An unknown handle leaves the earlier
    // panel selected.
    if (const auto p = panelIDs_.constFind(hSubMenu); p != panelIDs_.cend())
        currentPanel_ = *p;
    return result;
}

void DrawnMenuRecord::UpdatePanelID(const QVector<long>& d, const QString& text, bool partial)
{
    // A partial update needs all 11 values too, though it takes only the first four and leaves the
    // side bar alone. Slot 8 is not read, as the text comes separately.
    if (!hasCurrentPanel() || d.size() < 11)
        return;
    MenuPanelRecord& p = panels_[currentPanel_ - 1];
    p.PanelWidth = int(d[0]);
    p.PanelHeight = int(d[1]);
    p.HotKeyEdge = int(d[2]);
    p.IconColumnWidth = int(d[3]);
    if (partial)
        return;
    p.SideBarWidth = int(d[4]);
    p.SideBarPlacement = int(d[5]);
    p.SideBarBackColour = d[6];
    p.SideBarColourOrSize = d[7];
    p.SideBarText = text;
    p.SideBarFlags = int(d[9] & 0xFF);
    p.SideBarItem = quintptr(d[10]);
}

QVector<long> DrawnMenuRecord::GetPanelInformation(QString* text) const
{
    QVector<long> d(11, 0);
    if (!hasCurrentItem())
        return d;
    // The panel is found through the current item, not currentPanel_, which can differ after a
    // SetMenuID that found no item.
    const auto it = panelIDs_.constFind(items_[currentItem_ - 1].hSubMenu);
    if (it == panelIDs_.cend())
        return d;
    const MenuPanelRecord& p = panels_[*it - 1];
    // The width comes back 16 larger than stored, 100 as 116, so feeding this result to
    // UpdatePanelID would widen the panel each time.
    d[0] = p.PanelWidth + 16;
    d[1] = p.PanelHeight;
    d[2] = p.HotKeyEdge;
    d[3] = p.IconColumnWidth;
    d[4] = p.SideBarWidth;
    d[5] = p.SideBarPlacement;
    d[6] = p.SideBarBackColour;
    d[7] = p.SideBarColourOrSize;
    d[9] = p.SideBarFlags;
    d[10] = long(p.SideBarItem);
    if (text)
        *text = p.SideBarText;
    return d;
}

DrawnMenuRecord::IconData DrawnMenuRecord::GetIconData(int iconIndex) const
{
    IconData d;
    if (!images_)
        return d;
    d.picture = images_->picture(iconIndex);
    if (!d.picture.isNull())
        d.type = images_->type(iconIndex);
    if (hasCurrentItem()) {
        const int s = items_[currentItem_ - 1].Status;
        // Bit 4 wins over bit 8: a Status of 12 gives option 1.
        d.option = (s & 4) ? 1 : (s & 8) ? 2 : 0;
    }
    return d;
}

quintptr DrawnMenuRecord::GetPanelID(int position) const
{
    return position >= 1 && position <= int(panelKeys_.size()) ? panelKeys_[position - 1] : 0;
}

bool DrawnMenuRecord::GetSetMDIchildSysMenu(quintptr handle, bool set)
{
    if (set) {
        if (!mdiChildSysMenus_)
            mdiChildSysMenus_ = std::make_unique<QSet<quintptr>>();
        mdiChildSysMenus_->insert(handle);
        // A call that sets gives false even though the handle is now in the set; only a query
        // tells whether it is there.
        return false;
    }
    return mdiChildSysMenus_ && mdiChildSysMenus_->contains(handle);
}

void DrawnMenuRecord::PurgeObsoleteMenus(quintptr hSubMenu)
{
    QList<MenuItemRecord> keptItems;
    for (int i = int(items_.size()) - 1; i >= 0; --i)
        if (items_[i].hSubMenu != hSubMenu)
            keptItems << items_[i];
    items_ = keptItems;
    // Removing records moves the others to new positions, so the keys and the hash are built again
    // from the kept list. Select again with SetMenuID before using the current item.
    menuIDs_.clear();
    menuKeys_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        const QString key = keyOf(items_[i].iID, items_[i].hSubMenu);
        menuKeys_ << key;
        menuIDs_.insert(key, i + 1);
    }
    QList<MenuPanelRecord> keptPanels;
    for (int i = int(panels_.size()) - 1; i >= 0; --i) {
        if (panels_[i].hSubMenu != hSubMenu)
            keptPanels << panels_[i];
        else
            panels_[i].SideBarFont.reset();   // the text side bar's font goes with it
    }
    panels_ = keptPanels;
    panelIDs_.clear();
    panelKeys_.clear();
    for (int i = 0; i < panels_.size(); ++i) {
        panelKeys_ << panels_[i].hSubMenu;
        panelIDs_.insert(panels_[i].hSubMenu, i + 1);
    }
    if (mdiChildSysMenus_)
        mdiChildSysMenus_->remove(hSubMenu);
    // A position past the end of the shortened list would index outside it, so it goes back to no
    // selection.
    if (currentItem_ > items_.size())
        currentItem_ = 0;
    if (currentPanel_ > panels_.size())
        currentPanel_ = 0;
}

} // namespace palvo::controls
