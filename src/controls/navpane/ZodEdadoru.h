#pragma once

// The navigation pane: items as full-width big buttons above a toolbar row
// of small buttons with a menu button, under an optional header band; the
// selected item's panel (a widget of the host, moved into the pane) shows
// above a splitter grip that trades big buttons for panel space.
//
// The pane paints every band into its DEZI_MemDC and paintEvent copies that
// surface to the screen in one go. Vertical layout values are twips at 15
// per pixel, as the layout keeps them.

#include "controls/navpane/DEZI_MemDC.h"
#include "controls/navpane/DEZI_Subclass.h"
#include "controls/navpane/DEZI_ToolTip.h"
#include "controls/navpane/EDItems.h"
#include "controls/navpane/PaneLayout.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace palvo::controls {
class ButtonPropertyBag;
}

namespace palvo::controls::navpane {

class ZodEdadoru : public QWidget, public EDItemsOwner, public iSubclass {
    Q_OBJECT
public:
    static constexpr long kPaneError = -2147221504L + 10001;

    // The eleven colours of the pane's scheme, OLE colours.
    struct ThemeColours {
        long SelectedColorFrom = 0, SelectedColorTo = 0;
        long ButtonColorFrom = 0, ButtonColorTo = 0;
        long PressedColorFrom = 0, PressedColorTo = 0;
        long HeaderColorFrom = 0, HeaderColorTo = 0;
        long HoverColorFrom = 0, HoverColorTo = 0;
        long BorderColor = 0;
        bool operator==(const ThemeColours&) const = default;
    };

    explicit ZodEdadoru(QWidget* parent = nullptr);
    ~ZodEdadoru() override;

    // --- Public members -------------------------------------------------
    long BackColor() const { return backColor_; }
    void setBackColor(long colour);
    void Clear();
    // Enabled and Font are the widget's own; their changes are handled in
    // changeEvent (reported, panels enabled, heights, repaint).
    EDItems& ZodEdadoruItems() { return *items_; }
    const EDItems& ZodEdadoruItems() const { return *items_; }
    QWidget* hwnd() { return this; }
    const QFont& HoverFont() const { return hoverFont_; }
    void setHoverFont(const QFont& font);
    const QFont& SelectedFont() const { return selectedFont_; }
    void setSelectedFont(const QFont& font) { selectedFont_ = font; changed(QStringLiteral("SelectedFont")); }
    EDItem* SelectedItem() const;
    // Raises kPaneError for no item.
    void setSelectedItem(EDItem* item);
    // Starts watching the form the pane sits on and the pointer leaving it.
    void Initialise();
    int VisibleItems() const override;
    void setVisibleItems(int n) override;
    long SelectedForeColor() const { return selectedForeColor_; }
    void setSelectedForeColor(long c) { selectedForeColor_ = c; changed(QStringLiteral("SelectedForeColor")); }
    long HoverForeColor() const { return hoverForeColor_; }
    void setHoverForeColor(long c) { hoverForeColor_ = c; changed(QStringLiteral("HoverForeColor")); }
    long NormalForeColor() const { return normalForeColor_; }
    void setNormalForeColor(long c) { normalForeColor_ = c; changed(QStringLiteral("NormalForeColor")); }
    long HeaderForeColor() const { return headerForeColor_; }
    void setHeaderForeColor(long c) { headerForeColor_ = c; changed(QStringLiteral("HeaderForeColor")); }
    const QFont& HeaderFont() const { return headerFont_; }
    void setHeaderFont(const QFont& font);
    bool DisplayHeader() const { return displayHeader_; }
    void setDisplayHeader(bool on);
    bool RighToLeft() const { return righToLeft_; }
    void setRighToLeft(bool on) { righToLeft_ = on; changed(QStringLiteral("RighToLeft")); }
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);
    const QString& Version() const { return version_; }
    // Ignores the text: the version always comes from the application's.
    void setVersion(const QString&) { version_ = applicationVersionText(); }
    long CustomColor() const { return customColor_; }
    void setCustomColor(long colour);
    bool UseCustomColor() const { return useCustomColor_; }
    void setUseCustomColor(bool on);

    // The host's saved settings: a new pane, reading and writing.
    void InitProperties();
    void ReadProperties(const ButtonPropertyBag& bag);
    void WriteProperties(ButtonPropertyBag& bag) const;

    // --- For the items and the collection -------------------------------
    QWidget* PaneExtender() override { return this; }
    void RefreshItems() override;
    QString GetPaneValue() const override { return selectedKey_; }
    void SetPaneValue(const QString& key) override;
    void LayoutItems() override;
    void RefreshItemPanels() override;
    void PositionItemPanel(EDItem* item);

    // --- Painting --------------------------------------------------------
    void SetupThemeColors();
    void DrawPane();
    const ThemeColours& themeColours() const { return colours_; }
    // The back buffer as the screen gets it; not created before the first resize.
    const DEZI_MemDC& memDC() const { return memDC_; }

    // --- State, for the family and its tests ----------------------------
    int ItemHeight() const { return itemHeight_; }
    int HeaderHeight() const { return headerHeight_; }
    int WantedVisibleItems() const { return wantedVisibleItems_; }
    int MaxVisibleItems() const { return maxVisibleItems_; }
    const PaneLayout& layout() const { return layout_; }
    int LaidOutCount() const { return layout_.laidOutCount; }
    int SplitterTop() const { return splitterTop_; }
    const QString& SelectedKey() const { return selectedKey_; }
    const QString& HoverKey() const { return hoverKey_; }
    const QString& PressedKey() const { return pressedKey_; }
    bool OverItem() const { return overItem_; }
    bool OverMenuButton() const { return overMenuButton_; }
    bool MenuShowing() const { return menuShowing_; }
    bool SplitterDragging() const { return splitterDragging_; }
    bool MouseButtonDown() const { return mouseButtonDown_; }
    bool MouseTracking() const { return mouseTracking_; }
    bool SizeMoveStarted() const { return sizeMoveStarted_; }
    // Where the pointer was last seen, in pane pixels; the hit test and the
    // paint read it as the pointer position.
    QPoint pointer() const { return pointer_; }
    // The tip shown for a hovered small button.
    const DEZI_ToolTip& ToolTip() const { return toolTip_; }

    // The item menu, built afresh on a new handler each time and modal
    // while it is open.
    void ShowItemMenu();

    // The window messages the pane listens to, after the window had them:
    // its own pointer moving and leaving; the form's palette, theme and
    // screen changes.
    void iSubclass_After(long& lReturn, QObject* hwnd, long uMsg, QEvent* event) override;
    void iSubclass_Before(bool&, long&, QObject*&, long&, QEvent*&) override {}

signals:
    void HoverItem(palvo::controls::navpane::EDItem* oItem);
    void ItemSelected(palvo::controls::navpane::EDItem* oItem);
    void MouseRightClick();
    void ThemeChanged(const QString& sThemeName);
    // The host is told a property changed, by the property's name.
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The pane's mouse handlers; Button 1 left, 2 right, 4 middle.
    void MouseDown(int button);
    void MouseMove(int button, int y);
    void MouseUp();
    void KeyPress(int keyAscii);
    EDItem* HitTestItem(bool& onGrip);
    void ResizeSteps();
    int fit() const;
    int textHeight(const QFont& font, const QString& sample);
    void applyItemHeightRule(const QFont& font);
    void applyHeaderHeightRule();
    void changed(const QString& name);
    static QString applicationVersionText();
    QFont ambientFont() const;
    EDItem* itemByKey(const QString& key) const;   // exact key
    void setPointer(const QPointF& p) { pointer_ = p.toPoint(); }
    void setPointerCursor(bool hand);

    std::unique_ptr<EDItems> items_;
    DEZI_MemDC memDC_;
    DEZI_MemDC& bandSurface(int w, int h);
    void bandText(DEZI_MemDC& dc, const QFont& font, long colour, const QString& text, int left, int top, int right,
                  int bottom, int flags);
    QHash<QString, QImage> textStamps_;
    std::vector<std::unique_ptr<DEZI_MemDC>> bands_;
    ThemeColours colours_;
    PaneLayout layout_;

    long backColor_ = long(0x8000000F);
    QFont hoverFont_;
    QFont selectedFont_;
    QFont headerFont_;
    int visibleItems_ = 6;
    long selectedForeColor_ = 0;
    long hoverForeColor_ = 255;
    long normalForeColor_ = 0;
    long headerForeColor_ = long(0x80000008);
    bool displayHeader_ = true;
    bool righToLeft_ = false;
    bool redraw_ = true;
    QString version_;
    long customColor_ = long(0x8000000F);
    bool useCustomColor_ = false;

    QString selectedKey_;
    QString hoverKey_;
    QString pressedKey_;
    bool overItem_ = false;
    bool splitterDragging_ = false;
    bool overMenuButton_ = false;
    bool menuShowing_ = false;
    bool mouseButtonDown_ = false;
    bool mouseTracking_ = false;
    bool sizeMoveStarted_ = false;

    int itemHeight_ = 40;
    int headerHeight_ = 0;
    int wantedVisibleItems_ = 6;
    int maxVisibleItems_ = 0;
    int splitterTop_ = 0;
    QPoint pointer_{-1, -1};
    bool reading_ = false;

    DEZI_Subclass parentSubclass_;
    DEZI_Subclass mouseSubclass_;
    DEZI_ToolTip toolTip_;
};

} // namespace palvo::controls::navpane
