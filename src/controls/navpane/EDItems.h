#pragma once

// The navigation pane's items and their keyed collection. An item tells its
// pane when something it shows changes; the collection keeps the pane's
// selected key valid as items come and go.

#include "controls/navpane/PaneLayout.h"

#include "controls/navpane/NavPicture.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

namespace palvo::controls::navpane {

// What the items need of the pane that owns them.
class EDItemsOwner {
public:
    virtual ~EDItemsOwner() = default;
    virtual void RefreshItems() = 0;
    virtual void RefreshItemPanels() = 0;
    virtual void LayoutItems() = 0;
    virtual QString GetPaneValue() const = 0;
    virtual void SetPaneValue(const QString& key) = 0;
    // The widget a panel is moved into.
    virtual QWidget* PaneExtender() = 0;
    virtual int VisibleItems() const = 0;
    virtual void setVisibleItems(int n) = 0;
};

class EDItem {
public:
    static constexpr long kPictureRefused = -2147221504L + 12011;

    EDItem() = default;
    EDItem(const EDItem&) = delete;
    EDItem& operator=(const EDItem&) = delete;
    // Hides its panel.
    ~EDItem();

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    const QString& Key() const { return key_; }
    QWidget* Panel() const { return panel_; }
    // Hides the old panel; the new one takes the item's visibility. No
    // panel raises error 91 after hiding the old one.
    void setPanel(QWidget* panel);
    const NavPicture& Picture() const { return picture_; }
    // Only an icon 32 pixels high; anything else raises kPictureRefused.
    void setPicture(const NavPicture& picture);
    static bool pictureFits(const NavPicture& picture);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);

    // For the pane and the collection.
    void SetItemOwner(EDItemsOwner* pane) { pane_ = pane; }
    void setKey(const QString& key) { key_ = key; }
    bool ItemState() const { return place_.compact; }
    void SetItemState(bool compact) { place_.compact = compact; }
    void SetItemRect(int left, int top, int bottom, int right) { place_.rect = {left, top, right, bottom}; }
    int ItemRectLeft() const { return place_.rect.left; }
    int ItemRectTop() const { return place_.rect.top; }
    int ItemRectRight() const { return place_.rect.right; }
    int ItemRectBottom() const { return place_.rect.bottom; }
    // The layout's view of the item.
    PaneItemPlace place() const { return {visible_, place_.rect, place_.compact}; }
    void setPlace(const PaneItemPlace& p) { place_ = p; }

private:
    QString caption_;
    QString key_;
    NavPicture picture_;
    bool enabled_ = false;
    PaneItemPlace place_;
    QPointer<QWidget> panel_;
    bool visible_ = false;
    EDItemsOwner* pane_ = nullptr;
};

class EDItems {
public:
    static constexpr long kCollectionError = -2147221504L + 10001;
    static constexpr long kDuplicateKey = -2147221504L + 1001;

    EDItems() = default;
    EDItems(const EDItems&) = delete;
    EDItems& operator=(const EDItems&) = delete;

    // Refuses a duplicate key or a wrong picture before it changes anything.
    EDItem* Add(const QString& caption, const QString& key, const NavPicture& picture,
                QWidget* panel = nullptr, bool visible = true);
    int Count() const { return int(items_.size()); }
    // By position from 1 or by key (letter case aside); null when none.
    EDItem* Item(const QVariant& indexKey) const;
    void Remove(const QVariant& indexKey);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void SetItemsOwner(EDItemsOwner* pane) { pane_ = pane; }
    EDItemsOwner* ItemsOwner() const { return pane_; }

private:
    int indexOf(const QVariant& indexKey) const; // 0-based, -1 none
    bool KeyExists(const QString& key) const;

    std::vector<std::unique_ptr<EDItem>> items_;
    EDItemsOwner* pane_ = nullptr;
};

} // namespace palvo::controls::navpane
