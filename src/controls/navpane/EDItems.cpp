/*
 * Keeps a navigation pane's items in step with the pane that shows them. Each item setter stores
 * its value first and then asks the owning pane, if there is one, to redraw. The collection finds
 * items by key or position, and a new item joins the vector only after it is completely set up.
 * Removal also moves the pane's selection off a key that is going away, then has the pane lay out
 * and redraw what is left.
 */
#include "controls/navpane/EDItems.h"

#include "platform/vb/Error.h"

#include <cmath>

namespace palvo::controls::navpane {

namespace {

const QString kAddSource = QStringLiteral("ZodEdadoru.EDItem - Add");
const QString kRemoveSource = QStringLiteral("ZodEdadoru.EDItem - Remove");
const QString kPictureText = QStringLiteral("Image Not Correct Size Or Is Not An Icon");

} // namespace

// The panel is only hidden, not deleted. The QPointer reads null if the widget has already gone.
EDItem::~EDItem()
{
    if (panel_)
        panel_->setVisible(false);
}

void EDItem::setCaption(const QString& caption)
{
    caption_ = caption;
    if (pane_)
        pane_->RefreshItems();
}

void EDItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (pane_)
        pane_->RefreshItems();
}

void EDItem::setPanel(QWidget* panel)
{
    if (panel_)
        panel_->setVisible(false);
    panel_ = panel;
    if (!panel)
        throw vb::Error(91, vb::ErrorText(91));
    // In EDItems::Add this runs before setVisible, so visible_ is still false and the panel starts
    // hidden.
    panel->setVisible(visible_);
}

bool EDItem::pictureFits(const NavPicture& picture)
{
    if (picture.isNone() || picture.type != 3)
        return false;
    // Height in HIMETRIC over the twips per pixel: 56 for 32 pixels.
    const long himetric = std::lround(picture.pixmap.height() * 2540.0 / (1440.0 / kTwipsPerPixel));
    // At 15 twips per pixel, 32 pixels round to 847 and 847 / 15 is 56 in whole numbers, while 31
    // and 33 pixels give 54 and 58. The width is not tested.
    return himetric / kTwipsPerPixel == 56;
}

void EDItem::setPicture(const NavPicture& picture)
{
    if (!pictureFits(picture))
        throw vb::Error(kPictureRefused, kPictureText, QStringLiteral("Add (EDItem)"));
    picture_ = picture;
    if (pane_)
        pane_->RefreshItems();
}

void EDItem::setVisible(bool visible)
{
    visible_ = visible;
    if (pane_) {
        // The panel is not touched here but left to the pane's RefreshItemPanels. Without a pane
        // only the flag changes.
        pane_->LayoutItems();
        pane_->RefreshItems();
        pane_->RefreshItemPanels();
    }
}

int EDItems::indexOf(const QVariant& indexKey) const
{
    // A string is taken as a key even if it holds digits, so "2" does not mean the second item. An
    // empty key finds nothing, which lets several items go without one.
    if (indexKey.typeId() == QMetaType::QString) {
        const QString key = indexKey.toString();
        if (key.isEmpty())
            return -1;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i]->Key().compare(key, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    bool ok = false;
    const double position = indexKey.toDouble(&ok);
    if (!ok)
        return -1;
    // Halves round away from zero: 2.5 asks for position 3, while 0.4 becomes 0 and finds nothing.
    const long p = std::lround(position);
    return p >= 1 && p <= long(items_.size()) ? int(p - 1) : -1;
}

bool EDItems::KeyExists(const QString& key) const { return indexOf(QVariant(key)) >= 0; }

EDItem* EDItems::Item(const QVariant& indexKey) const
{
    const int i = indexOf(indexKey);
    return i < 0 ? nullptr : items_[size_t(i)].get();
}

EDItem* EDItems::Add(const QString& caption, const QString& key, const NavPicture& picture, QWidget* panel,
                     bool visible)
{
    if (KeyExists(key))
        throw vb::Error(kCollectionError, QStringLiteral("Key: ") + key + QStringLiteral(" Already Exists"),
                        kAddSource);
    if (!EDItem::pictureFits(picture))
        throw vb::Error(kCollectionError, kPictureText, kAddSource);

    auto item = std::make_unique<EDItem>();
    try {
        item->setCaption(caption);
        item->SetItemOwner(pane_);
        // Without a pane the given panel is left alone and not attached. With one, the first item
        // to bring a panel becomes the selection if there is none yet.
        if (panel && pane_) {
            if (pane_->GetPaneValue().isEmpty())
                pane_->SetPaneValue(key);
            if (QWidget* into = pane_->PaneExtender())
                panel->setParent(into);
            item->setPanel(panel);
        }
        item->setKey(key);
        item->setPicture(picture);
        item->setVisible(visible);
    } catch (const vb::Error& e) {
        // Errors from the item setters go out under the collection's own number and source,
        // keeping their text. The unfinished item is destroyed, which hides a panel it had taken.
        throw vb::Error(kCollectionError, e.Description(), kAddSource);
    }
    items_.push_back(std::move(item));
    // The collection keeps ownership. The pointer survives growth of the vector, which moves the
    // unique_ptrs and not the items, and is valid until the item is removed.
    return items_.back().get();
}

void EDItems::Remove(const QVariant& indexKey)
{
    const int i = indexOf(indexKey);
    if (i < 0) {
        // Picks only the message text; the number raised is kCollectionError in both cases.
        const long number = indexKey.typeId() == QMetaType::QString ? 5 : 9;
        throw vb::Error(kCollectionError, vb::ErrorText(number), kRemoveSource);
    }
    EDItemsOwner* pane = pane_;
    // A copy, because the erase below destroys the item that holds the key.
    const QString removedKey = items_[size_t(i)]->Key();
    if (items_.size() == 1) {
        items_.clear();
        if (pane)
            pane->SetPaneValue(QString());
    } else {
        items_.erase(items_.begin() + i);
        // By key or by position alike: the selection must name an item.
        if (pane && !removedKey.isEmpty() && pane->GetPaneValue() == removedKey)
            pane->SetPaneValue(items_.front()->Key());
    }
    if (pane) {
        pane->LayoutItems();
        pane->setVisibleItems(pane->VisibleItems());
        pane->RefreshItems();
        pane->RefreshItemPanels();
    }
}

} // namespace palvo::controls::navpane
