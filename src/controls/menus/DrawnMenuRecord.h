#pragma once

// What the menu engine keeps for one window: an item record per converted
// menu item, keyed "<item id>.<popup id>", a panel record per prepared popup,
// the image list, and the window menus of MDI children that stay plain.
// A current item and a current panel are selected by SetMenuID.

#include "controls/menus/ImageList.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

namespace palvo::controls {

struct MenuItemRecord {
    int ItemHeight = 0;
    quint32 ItemWidth = 0;     // low 16 bits text width, high 16 bits shortcut width
    int Icon = 0;
    int HotKeyPos = 0;
    int Status = 0;
    QString Caption;
    QString OriginalCaption;
    quintptr hSubMenu = 0;
    quintptr iID = 0;
};

struct MenuPanelRecord {
    int PanelHeight = 0;
    int PanelWidth = 0;
    int HotKeyEdge = 0;
    int SideBarWidth = 0;
    int SideBarPlacement = 0;
    int IconColumnWidth = 0;
    int SideBarFlags = 0;
    QString SideBarText;
    long SideBarColourOrSize = 0;
    long SideBarBackColour = 0;
    // The text side bar's font (owned here), or a picture's id (not owned).
    std::shared_ptr<QFont> SideBarFont;
    quintptr SideBarItem = 0;
    quintptr hSubMenu = 0;
};

class DrawnMenuRecord {
public:
    quintptr MainMenuID = 0;
    int ChildStatus = 0;
    quintptr ParentForm = 0;

    int TotalIcons() const { return images_ ? images_->count() : 0; }
    void SetImageViewer(const ImageList* images) { images_ = images; }
    const ImageList* ImageViewerObj() const { return images_; }

    // The current item's fields (an error without a current item).
    MenuItemRecord& item();
    const MenuItemRecord& item() const;
    // The current panel (an error without one).
    MenuPanelRecord& panel();
    bool hasCurrentItem() const { return currentItem_ >= 1 && currentItem_ <= int(items_.size()); }
    bool hasCurrentPanel() const { return currentPanel_ >= 1 && currentPanel_ <= int(panels_.size()); }

    bool SideBarIsText() const;
    int PanelIDcount() const { return int(panels_.size()); }
    int PanelHeight() const;
    int MenuIDcount() const { return int(items_.size()); }

    // Selects (and with alwaysCreate makes) the item of id in popup; true
    // when found (alwaysCreate false) or created now (alwaysCreate true).
    bool SetMenuID(quintptr iID, quintptr hSubMenu, bool byPosition, bool alwaysCreate);
    // Writes the current panel from PanelData (0 width, 1 height, 2 shortcut
    // edge, 3 picture column; 4 to 10 the side bar unless partial).
    void UpdatePanelID(const QVector<long>& data, const QString& text, bool partial);
    // The panel of the current item's popup: 11 values, entry 0 the width + 16.
    QVector<long> GetPanelInformation(QString* text) const;
    // Picture, its type, and the option (1 "|Y}", 2 "|N}") of the current item.
    struct IconData {
        QPixmap picture;
        int type = 0;
        int option = 0;
    };
    IconData GetIconData(int iconIndex) const;
    quintptr GetPanelID(int position) const;
    bool GetSetMDIchildSysMenu(quintptr handle, bool set);
    void PurgeObsoleteMenus(quintptr hSubMenu);

    // The record at a 1-based position, for the engine's own walks.
    const QList<MenuItemRecord>& items() const { return items_; }
    const QList<MenuPanelRecord>& panels() const { return panels_; }

private:
    static QString keyOf(quintptr iID, quintptr hSubMenu);

    const ImageList* images_ = nullptr;
    QList<MenuItemRecord> items_;
    QHash<QString, int> menuIDs_;
    QStringList menuKeys_;   // positions of MenuIDs, from 1
    int currentItem_ = 0;
    QList<MenuPanelRecord> panels_;
    QHash<quintptr, int> panelIDs_;
    QList<quintptr> panelKeys_;
    int currentPanel_ = 0;
    std::unique_ptr<QSet<quintptr>> mdiChildSysMenus_;
};

} // namespace palvo::controls
