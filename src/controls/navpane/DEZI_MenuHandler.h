#pragma once

// An owner-drawn pop-up menu engine. A client makes one handler, lets it
// make a root menu (CreateFromNothing) or adopt a main window's menu bar
// (CreateFromForm), adds items with AddItem, shows a menu with PopUpMenu and
// answers the handler's signals. Each item is a QAction (its command id,
// from 100, in its data) with a record beside it; the handler measures and
// paints every item itself in one of two looks, left to right or mirrored.
// Accelerator texts ("Ctrl+L", several joined by "|") reach the handler
// through the menu key hook while its key owner is the active window.
//
// Positions are 1-based places in the handler's list of records. Index
// arguments take a position, a key text, or nothing (CurrentMenuIndex).

#include "controls/navpane/DEZI_MemDC.h"
#include "controls/navpane/DEZI_StoreMenu.h"
#include "controls/navpane/DEZI_Subclass.h"
#include "controls/navpane/MenuKeyHook.h"

#include <QFont>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMainWindow;
class QMenuBar;

namespace palvo::controls::navpane {

// What the painters are given of an item, as the menu's drawing notice has it.
struct DrawItemStruct {
    enum : long { ODS_SELECTED = 1, ODS_DISABLED = 4, ODS_CHECKED = 8, ODS_HOTLIGHT = 0x40 };
    long CtlType = 1; // 1: a menu item; anything else is not the handler's
    long itemID = 0;
    long itemState = 0;
    DEZI_MemDC* hDC = nullptr; // the menu's face; rcItem is in its coordinates
    Box rcItem;
};

struct MeasureItemStruct {
    long CtlType = 1;
    long itemID = 0;
    long itemWidth = 0;
    long itemHeight = 0;
};

class DEZI_MenuHandler : public MenuKeyHandler, public iSubclass {
    Q_OBJECT
public:
    explicit DEZI_MenuHandler(QObject* parent = nullptr);
    // Destroys the menus the handler made (never an adopted menu bar), ends
    // its subclassing and leaves the key hook.
    ~DEZI_MenuHandler() override;

    // --- Building -----------------------------------------------------------
    // Makes the root menu once; with a window the handler owns its menus
    // there and counts as created.
    bool CreateFromNothing(QWidget* window = nullptr);
    bool CreateFromNothing(const QVariant& window) = delete;
    // Adopts the window's menu bar: one record per item, depth first, each
    // named after the window's menu object at the same place.
    void CreateFromForm(QMainWindow* form, bool topMenus = true);
    // Makes the root menu the window's menu bar.
    void BuildOn(QWidget* window);

    // The new item's position, or 0 when nothing was added.
    long AddItem(long lngParent, const QString& strCaption = QString(), const QVariant& KeyAccel = {},
                 const QVariant& Before = {}, const QVariant& Key = {}, bool blnEnabled = true,
                 bool blnChecked = false, long CheckedStyle = 0, const NavPicture& stdImage = {},
                 const QVariant& HelpText = {}, bool OwnerDraw = false, const QVariant& OwnerDrawID = {},
                 const QVariant& OwnerDrawData = {}, bool Break = false, const QVariant& Description = {});
    // Removes the item and everything below it; always False.
    bool RemoveItem(const QVariant& Index = {});
    // Makes the menu measure the item again; always False.
    bool ReplaceItem(const QVariant& Index = {});

    // --- Showing ------------------------------------------------------------
    // Shows the root menu, or the submenu of the item named, at the point
    // (screen pixels; an absent coordinate is the cursor's) and returns the
    // chosen command id, 0 when nothing was chosen or shown. No
    // MenuItemClick is raised for the choice. Of the options only the
    // alignments count: 4 centred and 8 right of the point, 0x10 centred
    // and 0x20 above it.
    long PopUpMenu(const QVariant& Index = {}, const QVariant& X = {}, const QVariant& Y = {}, long Options = 0);
    // Lets tests choose from a shown menu without a modal loop: the function
    // gets the menu and the point and returns the chosen action (or none).
    using PopUpDriver = std::function<QAction*(QMenu*, QPoint)>;
    static void setPopUpDriverForTesting(PopUpDriver driver);

    // --- Lookups ------------------------------------------------------------
    long IndexForID(long ID) const;
    long IndexForKey(const QVariant& Key = {}) const;
    long IndexForKeyAccel(const QString& KeyAccel) const;
    long ItemCount() const { return long(items_.size()); }
    // The record at a position (1-based); nullptr outside.
    DEZI_StoreMenu* record(long position) const;
    QMenu* handle() const;
    QWidget* rootWidget() const { return root_; }
    QString UsedShortcuts() const { return usedShortcuts_; }

    // --- Accelerators ---------------------------------------------------------
    bool KeyAccelPressed(const QString& text) override;
    bool ConsumeKeys() const override { return consumeKeys_; }
    void setConsumeKeys(bool v) { consumeKeys_ = v; }
    QWidget* hWndKeyOwner() const { return keyOwner_; }
    // Accelerators act only while this window is the active one (none: only
    // while no window is active).
    void sethWndKeyOwner(QWidget* window);
    bool AccelPressed(long) { return false; }

    // --- Shortcut file --------------------------------------------------------
    // Written whole or not at all; vb::Error 75 when it cannot be written.
    bool SaveShortcuts(const QString& FileName);
    bool LoadShortcuts(const QString& FileName);

    // --- Handler properties ---------------------------------------------------
    long BackColor() const { return backColor_; }
    void setBackColor(long c) { backColor_ = c; }
    long ForeColor() const { return foreColor_; }
    void setForeColor(long c) { foreColor_ = c; }
    long HighlightColor() const { return highlightColor_; }
    void setHighlightColor(long c) { highlightColor_ = c; }
    long HighlightForeColor() const { return highlightForeColor_; }
    void setHighlightForeColor(long c) { highlightForeColor_ = c; }
    long CurrentMenuIndex() const { return currentMenuIndex_; }
    void setCurrentMenuIndex(long i) { currentMenuIndex_ = i; }
    bool ItemOwnerDrawAll() const { return ownerDrawAll_; }
    void setItemOwnerDrawAll(bool v) { ownerDrawAll_ = v; }
    long DrawStyle() const { return drawStyle_; }
    void setDrawStyle(long style);
    bool RightToleft() const { return rightToLeft_; }
    void setRightToleft(bool v) { rightToLeft_ = v; }
    const QFont& Font() const { return font_; }
    // None: the system menu font. A font of the current face changes nothing.
    void setFont(const std::optional<QFont>& font);
    const NavPicture& BackGroundPicture() const { return backPicture_; }
    void setBackGroundPicture(const NavPicture& picture);
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    bool HasPicture() const { return hasPicture_; }
    long ItemHeight() const { return itemHeight_; }
    const DEZI_MemDC& MeasureDC() const { return measureDC_; }
    // The help text of the record the list finds for Index: a number is a
    // position, a text "#" and a command id.
    QString HelpText(const QVariant& Index) const;
    void setHelpText(const QVariant& Index, const QString& text);

    // --- Item properties --------------------------------------------------------
    bool ItemBreak(const QVariant& Index = {}) const;
    void setItemBreak(const QVariant& Index, bool v);
    QString ItemCaption(const QVariant& Index = {}) const;
    void setItemCaption(const QVariant& Index, const QString& caption);
    bool ItemChecked(const QVariant& Index = {}) const;
    void setItemChecked(const QVariant& Index, bool v);
    long ItemCheckedStyle(const QVariant& Index = {}) const;
    void setItemCheckedStyle(const QVariant& Index, long v);
    QString ItemDescription(const QVariant& Index = {}) const;
    void setItemDescription(const QVariant& Index, const QString& v);
    bool ItemEnabled(const QVariant& Index = {}) const;
    void setItemEnabled(const QVariant& Index, bool v);
    QString ItemHelpText(const QVariant& Index = {}) const;
    void setItemHelpText(const QVariant& Index, const QString& v);
    long Itemid(const QVariant& Index = {}) const;
    // The picture's cache key as decimal text; vb::Error 91 for an item
    // without a picture.
    QString ItemImage(const QVariant& Index = {}) const;
    QString ItemKey(const QVariant& Index = {}) const;
    QString ItemKeyAccel(const QVariant& Index = {}) const;
    void setItemKeyAccel(const QVariant& Index, const QString& v);
    bool ItemOwnerDraw(const QVariant& Index = {}) const;
    void setItemOwnerDraw(const QVariant& Index, bool v);
    long ItemOwnerDrawData(const QVariant& Index = {}) const;
    void setItemOwnerDrawData(const QVariant& Index, long v);
    long ItemOwnerDrawID(const QVariant& Index = {}) const;
    void setItemOwnerDrawID(const QVariant& Index, long v);
    long ItemParentID(const QVariant& Index = {}) const;
    bool ItemParentIndex(const QVariant& Index = {}) const;
    bool ItemSeparator(const QVariant& Index = {}) const;
    void setItemSeparator(const QVariant& Index, bool v);
    QString ItemTag(const QVariant& Index = {}) const;
    void setItemTag(const QVariant& Index, const QString& v);
    bool ItemTopMenu(const QVariant& Index = {}) const;

    // --- Drawing and measuring ----------------------------------------------------
    // The look of the item in hDC at rcItem; True when the item is a menu item.
    bool OnDrawItem(const DrawItemStruct& dis);
    void PaintItemClassic(const DrawItemStruct& dis);
    void PaintItemGradient(const DrawItemStruct& dis);
    bool MeasureMenuItem(MeasureItemStruct& mis);
    void MeasureItemClassic(const DEZI_StoreMenu& r, long& width, long& height);
    void MeasureItemGradient(const DEZI_StoreMenu& r, long& width, long& height);
    static QString ShortcutDisplayText(const QString& keyAccel);
    long CheckColumnColor(long colour);
    static void RGBToHSL(int red, int green, int blue, float& hue, float& saturation, float& lightness);
    static void HSLToRGB(float hue, float saturation, float lightness, int& red, int& green, int& blue);
    // The whole face of a managed menu or menu bar, as painted.
    QImage menuFace(QWidget* menu);

    // The keyboard's mnemonic in a menu: the record's place with &H20000,
    // 0 when no item of the menu has the character.
    long FindMenuChar(QWidget* menu, QChar character) const;
    // A selection in a menu: MenuHighlight for a known command id, else MenuExit.
    void NotifyMenuSelect(long id);
    // A command from a menu (source 0): MenuItemClick for a known id.
    bool OnMenuCommand(long id, long source = 0);

    // The handler that manages a menu or menu bar, if any.
    static DEZI_MenuHandler* handlerOf(const QWidget* menu);
    // The command id an action carries for its handler (0 for none), and
    // its check state, the handler's own where it has set one.
    static long actionId(const QAction* a);
    static bool actionChecked(const QAction* a);

    void iSubclass_After(long& lReturn, QObject* hwnd, long uMsg, QEvent* event) override;
    void iSubclass_Before(bool& bHandled, long& lReturn, QObject*& hwnd, long& uMsg, QEvent*& event) override;

signals:
    void MenuHighlight(long Index);
    void MenuExit();
    void DrawItem(bool& Cancel, long Index, DEZI_MemDC* hdc, bool bSelected, long x1, long Y1, long X2, long Y2);
    void MeasureItem(bool& Cancel, long Index, long& rWidth, long& rHeight);
    void MenuItemClick(long Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr const char* kIdProperty = "palvoMenuHandlerId";
    static constexpr const char* kCheckedProperty = "palvoMenuHandlerChecked";

    long NextItemID();
    void UpdateItemHeight();
    void ReplaceAllItems();
    void SubclassOwnerWindow();
    void ShiftItemIndexes(const QWidget* menu, long from, long delta);
    void SetItemCaption(DEZI_StoreMenu& r, const QString& caption);
    bool SetItemShortcut(DEZI_StoreMenu& r, const QString& text);
    void AddUsedShortcut(const QString& text);
    bool IsShortcutInUse(const QString& text) const;
    void ReleaseShortcut(const QString& text);
    void MarkSubItemsForRemoval(long id);
    DEZI_StoreMenu* recordByID(long id) const;
    DEZI_StoreMenu* at(const QVariant& Index) const;
    // Takes a menu widget under the handler's drawing.
    void manage(QWidget* menu, bool own);
    QMenu* submenuFor(DEZI_StoreMenu& parent);
    void connectAction(QAction* action);
    void WalkMenuTree(QWidget* menu, long parent);
    void redrawMenuBar();
    void paintCommon(const DrawItemStruct& dis, bool gradient);

    DEZI_Subclass subclasser_;
    std::vector<QPointer<QObject>> formMenus_;
    std::vector<std::unique_ptr<DEZI_StoreMenu>> items_;
    DEZI_MemDC measureDC_;
    QPointer<QWidget> root_;
    QPointer<QWidget> ownerWindow_;
    long formMenuCount_ = 0;
    bool topMenus_ = false;
    long itemHeight_ = 0;
    long currentMenuIndex_ = 0;
    long backColor_ = long(0x80000004);
    long foreColor_ = long(0x80000007);
    long highlightColor_ = long(0x8000000D);
    long highlightForeColor_ = 0xFFFFFF;
    QFont font_;
    bool ownerDrawAll_ = false;
    NavPicture backPicture_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool hasPicture_ = false;
    long drawStyle_ = 0;
    bool rightToLeft_ = false;
    long lastID_ = 0;
    bool created_ = false;
    bool onForm_ = false;
    QString usedShortcuts_;
    QPointer<QWidget> keyOwner_;
    bool keyOwnerSet_ = false;
    bool consumeKeys_ = true;
    long cacheSource_ = 0;
    long cacheDerived_ = 0;
    // The menus the handler made itself, and every menu it draws.
    std::vector<QPointer<QWidget>> ownMenus_;
    std::vector<QPointer<QWidget>> managed_;
    int popUpDepth_ = 0;
};

} // namespace palvo::controls::navpane
