// The menu handler's records, menus, lookups, accelerators, pop-up menus,
// the adopted menu bar, removal and the shortcut file. Measuring and
// painting are in MenuHandlerDrawing.cpp.

#include "controls/navpane/DEZI_MenuHandler.h"

#include "controls/navpane/ShortcutFile.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <QActionEvent>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace palvo::controls::navpane {

namespace {

// The name of the action property that holds an item's break flag. ItemBreak reads the flag back
// from the action, so code that changes the flag has to write it there.
const char* const kBreakProperty = "palvoMenuHandlerBreak";

// The messages the handler asks of its owner window, before its own handling.
constexpr long kMeasureItem = 44, kDrawItem = 43, kEraseBackground = 20, kMenuSelect = 287, kCommand = 273,
               kMenuChar = 288;

// Held in a function's static so that it exists on first use. While the driver is empty PopUpMenu
// runs the menu itself; once one is set, it is called with the menu and the point and its answer
// is taken as the chosen action.
DEZI_MenuHandler::PopUpDriver& popUpDriver()
{
    static DEZI_MenuHandler::PopUpDriver driver;
    return driver;
}

// Says which handler measures and paints a menu, for all handlers together. The keys are bare
// pointers, so an entry has to leave when its widget dies, or a new widget at the same address
// would pass for a managed one. The values are guarded pointers and read as null once the handler
// is gone.
QHash<const QWidget*, QPointer<DEZI_MenuHandler>>& registry()
{
    static QHash<const QWidget*, QPointer<DEZI_MenuHandler>> all;
    return all;
}

// The item a menu's style option stands for: the action itself where the
// menu says so, else the first action showing that text.
QAction* actionOfOption(const QStyleOption* option, const QWidget* widget)
{
    // HandlerPopup puts the action here. For a menu bar or an adopted menu the option names no
    // action, and the search by text below decides.
    if (auto* a = qobject_cast<QAction*>(option ? option->styleObject : nullptr))
        return a;
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!mi || !widget)
        return nullptr;
    const bool separator = mi->menuItemType == QStyleOptionMenuItem::Separator;
    for (QAction* a : widget->actions()) {
        if (a->isSeparator() != separator || !a->isVisible())
            continue;
        // A menu's option text can carry the shortcut after a Tab, so "Open" also matches
        // "Open\tCtrl+O". Any visible separator answers for another, and of two items with the
        // same text the first is taken.
        if (separator || mi->text == a->text() || mi->text.startsWith(a->text() + QLatin1Char('\t')))
            return a;
    }
    return nullptr;
}

// What a menu adds to its widest item for the shortcut texts of its actions
// (the text after a Tab, or the action's own shortcut). The handler's sizes
// hold the shortcut already, so it is taken off each item first.
int shortcutColumn(const QWidget* widget)
{
    // Only pop-up menus have a shortcut column; for a menu bar nothing is taken off.
    if (!qobject_cast<const QMenu*>(widget))
        return 0;
    const QFontMetrics fm = widget->fontMetrics();
    int tab = 0;
    for (const QAction* a : widget->actions()) {
        const QString s = a->text();
        const qsizetype t = s.indexOf(QLatin1Char('\t'));
        // Text after a Tab goes before the action's own shortcut, so an item that has both counts
        // once.
        if (t >= 0)
            tab = std::max(tab, fm.horizontalAdvance(s.mid(t + 1)));
        else if (!a->shortcut().isEmpty())
            tab = std::max(tab, fm.horizontalAdvance(a->shortcut().toString(QKeySequence::NativeText)));
    }
    return tab;
}

// Item sizes from the handler; frames and margins as the handler paints them.
class HandlerStyle : public QProxyStyle {
public:
    // Asks the handler for the size and corrects the width for what QMenu adds afterwards. With a
    // handler width of 180 and a widest shortcut of 40 the answer is 140, and the menu's own
    // addition brings it back to 180. Without a handler, without a matching action, or in a draw
    // style other than 0 and 1, the base style decides.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_MenuItem || type == CT_MenuBarItem) {
            DEZI_MenuHandler* h = DEZI_MenuHandler::handlerOf(widget);
            QAction* a = h ? actionOfOption(option, widget) : nullptr;
            if (h && a && (h->DrawStyle() == 0 || h->DrawStyle() == 1)) {
                MeasureItemStruct mis{1, DEZI_MenuHandler::actionId(a), size.width(), size.height()};
                // The style is called from inside Qt's layout code, which exceptions must not pass
                // through. After one, the base style's size is used.
                try {
                    if (h->MeasureMenuItem(mis))
                        // A zero width would drop the item from the menu.
                        return {std::max<int>(1, int(mis.itemWidth) - shortcutColumn(widget)),
                                std::max<int>(1, int(mis.itemHeight))};
                } catch (...) {
                }
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // A widget that is not in the registry, a null one included, keeps the base style's
        // metrics. Managed menus lose their margins because the handler's image is drawn from the
        // corner (0, 0) and the item rectangles have to agree with it; pop-ups keep a two-pixel
        // frame.
        if (DEZI_MenuHandler::handlerOf(widget)) {
            switch (metric) {
            case PM_MenuPanelWidth: return qobject_cast<const QMenu*>(widget) ? 2 : 0;
            case PM_MenuHMargin:
            case PM_MenuVMargin:
            case PM_MenuTearoffHeight:
            case PM_MenuBarItemSpacing:
            case PM_MenuBarHMargin:
            case PM_MenuBarVMargin:
            case PM_MenuBarPanelWidth:
                return 0;
            default:
                break;
            }
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style serves the menus of every handler, since it looks the handler up by widget and keeps
// no state of its own. QWidget::setStyle does not take ownership, so the application object is
// made the owner; the guarded pointer lets a later call make a new style if that one was deleted.
QStyle* handlerStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new HandlerStyle;
        style->setParent(qApp);
    }
    return style;
}

// The handler's own pop-up menus: each action names itself to the style,
// and the handler paints the whole face.
class HandlerPopup : public QMenu {
public:
    // Every separator added is shown, the last one too.
    HandlerPopup() { setSeparatorsCollapsible(false); }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        // The base call fills the whole option, styleObject included, so the action has to be put
        // in after it.
        QMenu::initStyleOption(option, action);
        option->styleObject = const_cast<QAction*>(action);
    }
    void paintEvent(QPaintEvent* e) override
    {
        DEZI_MenuHandler* h = DEZI_MenuHandler::handlerOf(this);
        // The handler may be gone or the menu no longer registered; QMenu then paints itself.
        if (!h) {
            QMenu::paintEvent(e);
            return;
        }
        const QImage face = h->menuFace(this);
        QPainter p(this);
        p.drawImage(0, 0, face);
    }
};

} // namespace

// --- Life ------------------------------------------------------------------------

DEZI_MenuHandler::DEZI_MenuHandler(QObject* parent)
    : MenuKeyHandler(parent)
{
    // The order matters: a font can be selected only into a created surface, and UpdateItemHeight
    // measures with the font selected there.
    measureDC_.Init(100, 100);
    font_ = DEZI_MemDC::SystemMenuFont();
    measureDC_.setFont(font_);
    UpdateItemHeight();
    HookMenuKeys(this);
    consumeKeys_ = true;
}

// Takes the menus out of the registry and removes the event filter before anything is deleted, so
// that neither the style nor a paint event finds a handler that is being torn down. The guarded
// pointers to this object still hold here, because they are cleared later, in QObject's
// destructor; the comparison with this relies on that.
DEZI_MenuHandler::~DEZI_MenuHandler()
{
    for (const QPointer<QWidget>& m : managed_) {
        if (!m || registry().value(m) != this)
            continue; // gone, or drawn by another handler now
        registry().remove(m);
        m->removeEventFilter(this);
        // A style set by someone else since then is left in place. A null style returns the menu
        // to the application's.
        if (m->style() == handlerStyle())
            m->setStyle(nullptr);
    }
    // Only the menus made here; an adopted menu bar stays with its window.
    for (const QPointer<QWidget>& m : ownMenus_)
        delete m.data();
    subclasser_.UnSubclass();
    items_.clear();
    usedShortcuts_.clear();
    UnhookMenuKeys(this);
}

// Null both for a menu nobody manages and for one whose handler has been destroyed.
DEZI_MenuHandler* DEZI_MenuHandler::handlerOf(const QWidget* menu)
{
    const auto it = registry().constFind(menu);
    return it == registry().constEnd() ? nullptr : it->data();
}

// 0 stands for "no item": NextItemID hands out numbers from 100 up, so no record made here has
// that id.
long DEZI_MenuHandler::actionId(const QAction* a)
{
    if (!a)
        return 0;
    const QVariant v = a->property(kIdProperty);
    return v.isValid() ? long(v.toLongLong()) : 0;
}

bool DEZI_MenuHandler::actionChecked(const QAction* a)
{
    // The property goes before Qt's own check state. AddItem does not make its actions checkable,
    // so their check mark exists only as this property; an adopted action without the property
    // answers with its Qt state.
    const QVariant v = a->property(kCheckedProperty);
    return v.isValid() ? v.toBool() : a->isCheckable() && a->isChecked();
}

void DEZI_MenuHandler::setPopUpDriverForTesting(PopUpDriver driver) { popUpDriver() = std::move(driver); }

void DEZI_MenuHandler::manage(QWidget* menu, bool own)
{
    // Calling again for the same menu does nothing, which keeps the signals from being connected
    // twice. A menu managed by another handler passes to this one, and that handler's destructor
    // then leaves it alone.
    if (!menu || registry().value(menu) == this)
        return;
    registry().insert(menu, this);
    menu->setStyle(handlerStyle());
    menu->installEventFilter(this);
    managed_.push_back(menu);
    if (own)
        ownMenus_.push_back(menu);
    if (auto* m = qobject_cast<QMenu*>(menu))
        connect(m, &QMenu::hovered, this, [this](QAction* a) { NotifyMenuSelect(actionId(a)); });
    else if (auto* bar = qobject_cast<QMenuBar*>(menu))
        connect(bar, &QMenuBar::hovered, this, [this](QAction* a) { NotifyMenuSelect(actionId(a)); });
    // When this signal comes the widget is already reduced to a QObject, so the captured pointer
    // serves as a key and is not dereferenced. The comparison keeps an entry that another handler
    // has taken over.
    QObject::connect(menu, &QObject::destroyed, this, [this, menu] {
        if (registry().value(menu) == this)
            registry().remove(menu);
    });
}

// The id is read when the action fires, not when it is connected. The depth is a count rather than
// a flag because one pop-up can be opened while another is still running.
void DEZI_MenuHandler::connectAction(QAction* action)
{
    connect(action, &QAction::triggered, this, [this, action] {
        // A choice in a menu shown by PopUpMenu is only its result.
        if (popUpDepth_ == 0)
            OnMenuCommand(actionId(action), 0);
    });
}

// Null when the root is a menu bar, so PopUpMenu without an index has nothing to show then.
QMenu* DEZI_MenuHandler::handle() const { return qobject_cast<QMenu*>(root_.data()); }

// Without a window only the root pop-up is made and created_ stays false, so items can be added
// first and the menu tied to a window later, by this method or by BuildOn. A second call keeps the
// root it finds.
bool DEZI_MenuHandler::CreateFromNothing(QWidget* window)
{
    if (created_)
        return false;
    if (!root_) {
        root_ = new HandlerPopup;
        manage(root_, true);
    }
    if (window) {
        ownerWindow_ = window;
        SubclassOwnerWindow();
        created_ = true;
    }
    return false;
}

void DEZI_MenuHandler::SubclassOwnerWindow()
{
    for (long m : {kMeasureItem, kDrawItem, kEraseBackground, kMenuSelect, kCommand, kMenuChar})
        subclasser_.AddMsg(m, 1);
    subclasser_.Subclass(ownerWindow_, this);
}

// The menu messages reach the handler through its menus' own signals and
// events; nothing of them comes through the owner window here.
void DEZI_MenuHandler::iSubclass_After(long&, QObject*, long, QEvent*) {}
void DEZI_MenuHandler::iSubclass_Before(bool&, long&, QObject*&, long&, QEvent*&) {}

// --- Records -----------------------------------------------------------------------

long DEZI_MenuHandler::NextItemID()
{
    // The first id is 100, the next 101. Ids are not handed out again after a removal, unlike
    // positions, which close up.
    if (lastID_ == 0)
        lastID_ = 99;
    return ++lastID_;
}

// Positions count from 1, and one out of range gives null. The records are held by unique_ptr, so
// the address stays good while the list grows, but not past the RemoveItem that takes the record
// out.
DEZI_StoreMenu* DEZI_MenuHandler::record(long position) const
{
    return position >= 1 && position <= ItemCount() ? items_[size_t(position - 1)].get() : nullptr;
}

DEZI_StoreMenu* DEZI_MenuHandler::recordByID(long id) const
{
    for (const auto& r : items_)
        if (r->ID == id)
            return r.get();
    return nullptr;
}

// An Index may be a position, a key or an invalid variant, which means the current item; the item
// properties below share this lookup.
DEZI_StoreMenu* DEZI_MenuHandler::at(const QVariant& Index) const { return record(IndexForKey(Index)); }

// Makes the pop-up when the first child is added, and reuses one already there, adopted or not.
// QAction::setMenu does not take ownership, so the new menu is entered as own and deleted by
// RemoveItem or the destructor.
QMenu* DEZI_MenuHandler::submenuFor(DEZI_StoreMenu& parent)
{
    auto* sub = qobject_cast<QMenu*>(parent.hSubMenu.data());
    if (!sub) {
        sub = new HandlerPopup;
        manage(sub, true);
        parent.hSubMenu = sub;
    }
    if (parent.action && parent.action->menu() != sub)
        parent.action->setMenu(sub);
    return sub;
}

// Adds an action to the target menu and a record to the end of the list, so the returned count is
// the new item's position wherever Before puts it in the menu; 0 means nothing was added. The
// parent is given by position but stored by id, because positions change on removal: parent 3 with
// id 102 gives a ParentID of 102.
long DEZI_MenuHandler::AddItem(long lngParent, const QString& strCaption, const QVariant& KeyAccel,
                               const QVariant& Before, const QVariant& Key, bool blnEnabled, bool blnChecked,
                               long CheckedStyle, const NavPicture& stdImage, const QVariant& HelpText,
                               bool OwnerDraw, const QVariant& OwnerDrawID, const QVariant& OwnerDrawData,
                               bool Break, const QVariant& Description)
{
    const bool separator = vb::Trim(strCaption) == QLatin1String("-");
    QWidget* target = nullptr;
    bool top = false;
    long parentID = 0;
    if (lngParent == 0) {
        target = root_;
        top = onForm_;
    } else {
        DEZI_StoreMenu* parent = record(lngParent);
        if (!parent)
            return 0;
        parentID = parent->ID;
        target = submenuFor(*parent);
    }
    // There is no root until CreateFromNothing, CreateFromForm or BuildOn has supplied one.
    if (!target)
        return 0;

    auto rec = std::make_unique<DEZI_StoreMenu>();
    DEZI_StoreMenu& r = *rec;
    r.ID = NextItemID();
    // The handler as the action's parent is also the mark by which RemoveItem tells its own
    // actions from adopted ones.
    auto* a = new QAction(this);
    a->setData(qlonglong(r.ID));
    a->setProperty(kIdProperty, qlonglong(r.ID));
    a->setSeparator(separator);
    a->setEnabled(blnEnabled);
    a->setProperty(kCheckedProperty, blnChecked);
    a->setProperty(kBreakProperty, Break);
    r.action = a;
    r.ParentID = parentID;
    r.hMenu = target;
    r.TopMenu = top;
    r.Separator = separator;
    if (Key.isValid()) {
        // A key that does not convert to text leaves the item without a name; the item is still
        // added.
        try {
            r.Name = r.vKey = vb::CStr(Key);
        } catch (const vb::Error&) {
        }
    }
    r.CheckedStyle = CheckedStyle;

    long place = -1;
    // Before counts only if it names an item of the same menu. Inserting before the item at Index
    // 2 moves the items at 2 and 3 to 3 and 4, and the new one takes 2. The shift has to come
    // before the new record joins the list, or it would be moved as well.
    if (Before.isValid()) {
        const DEZI_StoreMenu* b = at(Before);
        if (b && b->hMenu == target) {
            place = b->Index;
            ShiftItemIndexes(target, place, +1);
        }
    }
    const QList<QAction*> present = target->actions();
    // No usable Before, or a place past the end, means appending. Index counts from 0 within the
    // menu, unlike the record's position, which counts from 1 over all items.
    if (place < 0 || place > present.size())
        place = long(present.size());
    r.Index = place;

    r.OwnerDraw = OwnerDraw;
    auto text = [](const QVariant& v) {
        try {
            return vb::CStr(v);
        } catch (const vb::Error&) {
            return QString();
        }
    };
    if (HelpText.isValid())
        r.HelpText = text(HelpText);
    r.Description = Description.isValid() ? text(Description) : r.HelpText;
    r.Image = stdImage;
    // The two share one try block: if the id does not convert, the data is not read either.
    try {
        if (OwnerDrawID.isValid())
            r.OwnerDrawID = vb::CLng(OwnerDrawID);
        if (OwnerDrawData.isValid())
            r.OwnerDrawData = vb::CLng(OwnerDrawData);
    } catch (const vb::Error&) {
    }
    // Only the pointer moves into the list; r still refers to the same record afterwards.
    items_.push_back(std::move(rec));
    SetItemCaption(r, strCaption);
    if (KeyAccel.isValid())
        SetItemShortcut(r, text(KeyAccel));
    // The list was taken before the insertion, so present[place] is the action that stood there; a
    // null action appends.
    target->insertAction(place < present.size() ? present[place] : nullptr, a);
    connectAction(a);
    if (top)
        redrawMenuBar();
    return ItemCount();
}

// Keeps Index equal to the action's place in its menu. The keyboard handling in eventFilter picks
// the action by that number, so whatever inserts or removes an item has to call this.
void DEZI_MenuHandler::ShiftItemIndexes(const QWidget* menu, long from, long delta)
{
    for (const auto& r : items_)
        if (r->hMenu == menu && r->Index >= from)
            r->Index += delta;
}

void DEZI_MenuHandler::SetItemCaption(DEZI_StoreMenu& r, const QString& caption)
{
    r.Caption = caption;
    if (r.action)
        r.action->setText(caption);
    // Only the first ampersand is looked at: "Save &As" gives A, while a doubled one or one at the
    // end sets no letter. The letter is kept in upper case, as FindMenuChar compares it.
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp < caption.size() - 1 && caption[amp + 1] != QLatin1Char('&'))
        r.AccelChar = caption[amp + 1].toUpper();
}

bool DEZI_MenuHandler::SetItemShortcut(DEZI_StoreMenu& r, const QString& text)
{
    // Every text is taken.
    ReleaseShortcut(r.KeyAccel);
    // The old text has been released by now, so entering the same text again leaves one
    // registration and not two. An empty text only releases.
    if (!text.isEmpty())
        AddUsedShortcut(text);
    r.KeyAccel = text;
    return true;
}

// The shortcuts in use form one string with a bar on both sides of each. A new one goes in front
// and shares its closing bar: "|F5|" with F2 added becomes "|F2|F5|".
void DEZI_MenuHandler::AddUsedShortcut(const QString& text)
{
    const QString enclosed = QLatin1Char('|') + text + QLatin1Char('|');
    usedShortcuts_ = usedShortcuts_.isEmpty() ? enclosed : enclosed + usedShortcuts_.mid(1);
}

bool DEZI_MenuHandler::IsShortcutInUse(const QString& text) const
{
    // The bars make this a comparison of whole entries, so F1 is not found in "|F12|". Upper and
    // lower case count as different.
    return usedShortcuts_.contains(QLatin1Char('|') + text + QLatin1Char('|'));
}

void DEZI_MenuHandler::ReleaseShortcut(const QString& text)
{
    if (text.isEmpty())
        return;
    // One registration goes; another item entered with the same text keeps it.
    const QString enclosed = QLatin1Char('|') + text + QLatin1Char('|');
    const qsizetype at = usedShortcuts_.indexOf(enclosed);
    if (at < 0)
        return;
    // One bar stays behind to separate the neighbours: "|F2|F5|F9|" without F5 becomes "|F2|F9|".
    // When the last entry goes, a lone bar is left and the string is emptied.
    usedShortcuts_.replace(at, enclosed.size(), QStringLiteral("|"));
    if (usedShortcuts_.size() == 1)
        usedShortcuts_.clear();
}

// Changes to a record or the handler's font are invisible to Qt, so the menu is sent the event it
// would get for a changed action. It arrives before sendEvent returns, and the new size then comes
// through HandlerStyle.
bool DEZI_MenuHandler::ReplaceItem(const QVariant& Index)
{
    const DEZI_StoreMenu* r = at(Index);
    if (!r || !r->hMenu || !r->action)
        return false;
    // The menu measures the item again.
    QActionEvent changed(QEvent::ActionChanged, r->action);
    QCoreApplication::sendEvent(r->hMenu, &changed);
    return false;
}

void DEZI_MenuHandler::ReplaceAllItems()
{
    for (long i = 1; i <= ItemCount(); ++i)
        ReplaceItem(qlonglong(i));
}

void DEZI_MenuHandler::redrawMenuBar()
{
    // Does nothing while the root is a pop-up. updateGeometry has the layout ask for the bar's
    // size again; update alone would only repaint it.
    if (auto* bar = qobject_cast<QMenuBar*>(root_.data())) {
        bar->updateGeometry();
        bar->update();
    }
}

// --- Lookups ------------------------------------------------------------------------

long DEZI_MenuHandler::IndexForID(long ID) const
{
    // The answer is a position counted from 1, so 0 can mean that no record has the id.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->ID == ID)
            return long(i + 1);
    return 0;
}

// Turns what callers pass as Index into a position, 0 when nothing fits. Whatever counts as
// numeric is a position, even when it is text, so a key made of digits cannot be reached by name.
// Names are compared without regard to case.
long DEZI_MenuHandler::IndexForKey(const QVariant& Key) const
{
    if (!Key.isValid())
        return currentMenuIndex_;
    try {
        if (vb::IsNumeric(Key)) {
            const double n = vb::CDbl(Key);
            // The range is tested on the double, so a number too large for a long gives 0 before
            // it is converted.
            return n >= 1 && n <= ItemCount() ? long(vb::CLng(Key)) : 0;
        }
        const QString key = vb::CStr(Key);
        long found = 0;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i]->Name.compare(key, Qt::CaseInsensitive) == 0)
                found = long(i + 1); // the last one that matches
        return found;
    } catch (const vb::Error&) {
        return 0;
    }
}

long DEZI_MenuHandler::IndexForKeyAccel(const QString& KeyAccel) const
{
    if (!IsShortcutInUse(KeyAccel))
        return 0;
    const QString enclosed = QLatin1Char('|') + KeyAccel + QLatin1Char('|');
    // The first matching item wins here, whereas IndexForKey takes the last.
    for (size_t i = 0; i < items_.size(); ++i)
        if ((QLatin1Char('|') + items_[i]->KeyAccel + QLatin1Char('|')).contains(enclosed))
            return long(i + 1);
    return 0;
}

// --- Handler properties ----------------------------------------------------------------

void DEZI_MenuHandler::UpdateItemHeight()
{
    // Needs the font selected into the measuring surface already. A font height of 15 gives items
    // of 21 in style 0 and 24 in style 1; other styles leave the height as it was.
    if (drawStyle_ == 0)
        itemHeight_ = measureDC_.FontHeight() + 6;
    else if (drawStyle_ == 1)
        itemHeight_ = measureDC_.FontHeight() + 9;
}

void DEZI_MenuHandler::setDrawStyle(long style)
{
    if (style == drawStyle_)
        return;
    drawStyle_ = style;
    // The height has to be right before the items are measured again.
    UpdateItemHeight();
    ReplaceAllItems();
}

void DEZI_MenuHandler::setFont(const std::optional<QFont>& font)
{
    // No font means the system's menu font. Boldness is dropped, and a font of the family already
    // in use counts as no change.
    if (!font) {
        font_ = DEZI_MemDC::SystemMenuFont();
    } else {
        QFont f = *font;
        f.setBold(false);
        if (f.family() == font_.family())
            return;
        font_ = f;
    }
    measureDC_.setFont(font_);
    UpdateItemHeight();
    ReplaceAllItems();
    if (onForm_)
        redrawMenuBar();
}

void DEZI_MenuHandler::setBackGroundPicture(const NavPicture& picture)
{
    backPicture_ = picture;
    if (picture.isNone()) {
        hasPicture_ = false;
        return;
    }
    // The size is worked out once here and kept. After a picture of none the old size remains, so
    // hasPicture_ has to be asked first.
    const QSize own = DEZI_MemDC::PictureSize(picture);
    pictureWidth_ = own.width();
    pictureHeight_ = own.height();
    hasPicture_ = true;
}

void DEZI_MenuHandler::sethWndKeyOwner(QWidget* window)
{
    keyOwner_ = window;
    // The flag remembers that an owner was named. With it KeyAccelPressed can tell an owner that
    // has since become null, when no accelerator works, from none having been named.
    keyOwnerSet_ = window != nullptr;
}

// Text is taken as "#" and an id, other values as a position; item keys are not looked up here.
// The id has to be written plainly: "#102" finds id 102, while "#0102" is refused because the
// number written back differs.
QString DEZI_MenuHandler::HelpText(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = nullptr;
    if (Index.typeId() == QMetaType::QString) {
        const QString key = Index.toString();
        bool ok = false;
        const long id = key.startsWith(QLatin1Char('#')) ? key.mid(1).toLong(&ok) : 0;
        if (ok && key.mid(1) == QString::number(id))
            r = recordByID(id);
    } else if (Index.isValid()) {
        bool ok = false;
        const long n = Index.toLongLong(&ok);
        if (ok)
            r = record(n);
    }
    return r ? r->HelpText : QString();
}

void DEZI_MenuHandler::setHelpText(const QVariant& Index, const QString& text)
{
    const QString key = Index.typeId() == QMetaType::QString ? Index.toString() : QString();
    DEZI_StoreMenu* r = nullptr;
    // Text after "#" that is not a number converts to 0, which no record carries, so nothing is
    // set. Other text is ignored, and a value that is not text is a position.
    if (key.startsWith(QLatin1Char('#')))
        r = recordByID(key.mid(1).toLong());
    else if (Index.isValid() && key.isEmpty())
        r = record(long(Index.toLongLong()));
    if (r)
        r->HelpText = text;
}

// --- Item properties ----------------------------------------------------------------------

bool DEZI_MenuHandler::ItemBreak(const QVariant& Index) const
{
    // In this section a getter whose Index finds no record answers with false, 0 or an empty text,
    // and a setter then does nothing.
    const DEZI_StoreMenu* r = at(Index);
    return r && r->action && r->action->property(kBreakProperty).toBool();
}

void DEZI_MenuHandler::setItemBreak(const QVariant& Index, bool v)
{
    if (DEZI_StoreMenu* r = at(Index)) {
        r->Break = v ? -1 : 0;
        if (r->action)
            r->action->setProperty(kBreakProperty, v);
    }
}

QString DEZI_MenuHandler::ItemCaption(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->Caption : QString();
}

void DEZI_MenuHandler::setItemCaption(const QVariant& Index, const QString& caption)
{
    // The Index is resolved once, and the position found serves both the record and the new
    // measurement.
    const long i = IndexForKey(Index);
    if (DEZI_StoreMenu* r = record(i)) {
        SetItemCaption(*r, caption);
        ReplaceItem(qlonglong(i));
    }
}

bool DEZI_MenuHandler::ItemChecked(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r && r->action && actionChecked(r->action);
}

void DEZI_MenuHandler::setItemChecked(const QVariant& Index, bool v)
{
    const DEZI_StoreMenu* r = at(Index);
    if (!r || !r->action)
        return;
    // setChecked has an effect only on checkable actions, while the property is written in either
    // case because actionChecked asks it first. The item's size does not change, so a repaint is
    // enough.
    if (r->action->isCheckable())
        r->action->setChecked(v);
    r->action->setProperty(kCheckedProperty, v);
    if (r->hMenu)
        r->hMenu->update();
}

long DEZI_MenuHandler::ItemCheckedStyle(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->CheckedStyle : 0;
}

void DEZI_MenuHandler::setItemCheckedStyle(const QVariant& Index, long v)
{
    if (DEZI_StoreMenu* r = at(Index))
        r->CheckedStyle = v;
}

QString DEZI_MenuHandler::ItemDescription(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->Description : QString();
}

void DEZI_MenuHandler::setItemDescription(const QVariant& Index, const QString& v)
{
    if (DEZI_StoreMenu* r = at(Index))
        r->Description = v;
}

bool DEZI_MenuHandler::ItemEnabled(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r && r->action && r->action->isEnabled();
}

void DEZI_MenuHandler::setItemEnabled(const QVariant& Index, bool v)
{
    const DEZI_StoreMenu* r = at(Index);
    if (!r || !r->action)
        return;
    r->action->setEnabled(v);
    if (r->TopMenu)
        redrawMenuBar();
}

QString DEZI_MenuHandler::ItemHelpText(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->HelpText : QString();
}

void DEZI_MenuHandler::setItemHelpText(const QVariant& Index, const QString& v)
{
    if (DEZI_StoreMenu* r = at(Index))
        r->HelpText = v;
}

long DEZI_MenuHandler::Itemid(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->ID : 0;
}

QString DEZI_MenuHandler::ItemImage(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    if (!r)
        return QString();
    // An existing item without a picture raises an error, whereas an unknown item gives an empty
    // text.
    if (r->Image.isNone())
        vb::Raise(vb::err::ObjectNotSet);
    // The cache key is shared by copies of the same pixmap and changes when a pixmap is altered.
    return QString::number(r->Image.pixmap.cacheKey());
}

QString DEZI_MenuHandler::ItemKey(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->vKey : QString();
}

QString DEZI_MenuHandler::ItemKeyAccel(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->KeyAccel : QString();
}

void DEZI_MenuHandler::setItemKeyAccel(const QVariant& Index, const QString& v)
{
    const long i = IndexForKey(Index);
    DEZI_StoreMenu* r = record(i);
    // Items of the top level take no shortcut, and an unchanged text is not registered again.
    // LoadShortcuts comes through here too, so both rules hold for a shortcut file.
    if (!r || r->TopMenu || r->KeyAccel == v)
        return;
    if (SetItemShortcut(*r, v))
        ReplaceItem(qlonglong(i));
}

bool DEZI_MenuHandler::ItemOwnerDraw(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r && r->OwnerDraw;
}

void DEZI_MenuHandler::setItemOwnerDraw(const QVariant& Index, bool v)
{
    const long i = IndexForKey(Index);
    DEZI_StoreMenu* r = record(i);
    if (r && r->OwnerDraw != v) {
        r->OwnerDraw = v;
        ReplaceItem(qlonglong(i));
    }
}

long DEZI_MenuHandler::ItemOwnerDrawData(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->OwnerDrawData : 0;
}

void DEZI_MenuHandler::setItemOwnerDrawData(const QVariant& Index, long v)
{
    if (DEZI_StoreMenu* r = at(Index))
        r->OwnerDrawData = v;
}

long DEZI_MenuHandler::ItemOwnerDrawID(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->OwnerDrawID : 0;
}

void DEZI_MenuHandler::setItemOwnerDrawID(const QVariant& Index, long v)
{
    if (DEZI_StoreMenu* r = at(Index))
        r->OwnerDrawID = v;
}

long DEZI_MenuHandler::ItemParentID(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    // This is the parent's id, not its position; 0 means the item stands in the root menu.
    return r ? r->ParentID : 0;
}

bool DEZI_MenuHandler::ItemParentIndex(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    // Tells only whether the parent is among the records; IndexForID gives its position.
    return r && IndexForID(r->ParentID) > 0;
}

bool DEZI_MenuHandler::ItemSeparator(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r && r->action && r->action->isSeparator();
}

void DEZI_MenuHandler::setItemSeparator(const QVariant& Index, bool v)
{
    const long i = IndexForKey(Index);
    DEZI_StoreMenu* r = record(i);
    if (!r || r->Separator == v)
        return;
    // The record and the action both hold this state: the test above reads the record,
    // ItemSeparator the action. They have to change together.
    r->Separator = v;
    if (r->action)
        r->action->setSeparator(v);
    ReplaceItem(qlonglong(i));
}

QString DEZI_MenuHandler::ItemTag(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r ? r->Tag : QString();
}

void DEZI_MenuHandler::setItemTag(const QVariant& Index, const QString& v)
{
    if (DEZI_StoreMenu* r = at(Index))
        r->Tag = v;
}

bool DEZI_MenuHandler::ItemTopMenu(const QVariant& Index) const
{
    const DEZI_StoreMenu* r = at(Index);
    return r && r->TopMenu;
}

// --- Messages, accelerators and pop-up menus -------------------------------------------------

bool DEZI_MenuHandler::OnMenuCommand(long id, long source)
{
    if (source != 0)
        return false; // a control's command, not a menu's
    // The position reported is the one IndexForKey finds for the record's name, so that lookup's
    // rules for numeric and repeated names apply to the event.
    if (const DEZI_StoreMenu* r = recordByID(id))
        emit MenuItemClick(IndexForKey(QVariant(r->Name)));
    return false;
}

void DEZI_MenuHandler::NotifyMenuSelect(long id)
{
    // Only the low 16 bits count as the id. An id of 0 finds no record and so reports MenuExit,
    // which is how PopUpMenu announces that its menu has closed.
    const DEZI_StoreMenu* r = recordByID(id & 0xFFFF);
    if (!r)
        emit MenuExit();
    else
        emit MenuHighlight(IndexForKey(QVariant(r->Name)));
}

// The low 16 bits carry the item's place, and the bit above them keeps the result from being 0 for
// the first item: Index 0 gives 0x20000, Index 3 gives 0x20003. Plain 0 means no item of the menu
// has the letter.
long DEZI_MenuHandler::FindMenuChar(QWidget* menu, QChar character) const
{
    const QString c = QString(character).toUpper();
    for (const auto& r : items_)
        if (r->hMenu == menu && r->AccelChar == c)
            return r->Index | 0x20000;
    return 0;
}

bool DEZI_MenuHandler::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // A menu that another handler has taken over still has this filter installed; its events pass
    // through untouched.
    if (!w || registry().value(w) != this)
        return false;
    // Adopted menus and menu bars are not HandlerPopups and cannot paint the face themselves, so
    // it is done here. Returning true keeps Qt from painting over it.
    if (event->type() == QEvent::Paint && !dynamic_cast<HandlerPopup*>(w)) {
        const QImage face = menuFace(w);
        QPainter p(w);
        p.drawImage(0, 0, face);
        return true;
    }
    auto* menu = qobject_cast<QMenu*>(w);
    if (event->type() == QEvent::KeyPress && menu) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Arrows, Enter and Escape produce no printable character and so reach the menu.
        if (text.size() != 1 || !text[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false; // the menu's own keys
        // The keyboard's character goes to the item carrying it; no other
        // item is chosen by it.
        const long found = FindMenuChar(menu, text[0]);
        if (found == 0)
            return true;
        const long place = found & 0xFFFF;
        const QList<QAction*> actions = menu->actions();
        // A disabled item or a separator that has the letter is not chosen, yet the key is still
        // used up.
        if (place < actions.size() && actions[place]->isEnabled() && !actions[place]->isSeparator()) {
            menu->setActiveAction(actions[place]);
            // This key passes through the same filter again. It is made without text, so the test
            // above lets it go on to the menu, which then acts on the active item as if Enter had
            // been pressed.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        }
        return true;
    }
    return false;
}

bool DEZI_MenuHandler::KeyAccelPressed(const QString& text)
{
    QWidget* active = QApplication::activeWindow();
    // With an owner named, that window must be the active one. With none named, accelerators work
    // only while the application has no active window.
    if (keyOwnerSet_ ? (!keyOwner_ || active != keyOwner_) : active != nullptr)
        return false;
    if (text.isEmpty())
        return false;
    const long i = IndexForKeyAccel(text);
    if (i == 0 || !ItemEnabled(qlonglong(i)) || ItemSeparator(qlonglong(i)))
        return false;
    // Reported by position straight away; the action is not triggered, so OnMenuCommand takes no
    // part.
    emit MenuItemClick(i);
    return true;
}

// Shows the root pop-up or an item's submenu and returns the chosen item's id, or 0 when nothing
// was chosen or could be shown. The choice comes back as the result and not as a MenuItemClick.
long DEZI_MenuHandler::PopUpMenu(const QVariant& Index, const QVariant& X, const QVariant& Y, long Options)
{
    QMenu* menu = nullptr;
    if (!Index.isValid()) {
        menu = handle();
    } else {
        const DEZI_StoreMenu* r = record(IndexForKey(Index));
        if (!r)
            return 0;
        menu = qobject_cast<QMenu*>(r->hSubMenu.data());
    }
    if (!menu || menu->actions().isEmpty())
        return 0;
    // The cursor is read at most once, so a missing X and a missing Y come from the same moment
    // even if the mouse moves.
    std::optional<QPoint> cursor;
    auto cursorPos = [&cursor] {
        if (!cursor)
            cursor = QCursor::pos();
        return *cursor;
    };
    QPoint at;
    try {
        at.setX(X.isValid() ? vb::CLng(X) : cursorPos().x());
        at.setY(Y.isValid() ? vb::CLng(Y) : cursorPos().y());
    } catch (const vb::Error&) {
        return 0;
    }
    // The menu's place against the point, as the alignment options ask.
    const QSize size = menu->sizeHint();
    // For a menu 120 wide and a point at 300, option 8 puts the left edge at 180 and option 4 at
    // 240; without either it is 300. The larger option wins when both are set, and the vertical
    // pair below works the same way.
    if (Options & 8)
        at.rx() -= size.width();
    else if (Options & 4)
        at.rx() -= size.width() / 2;
    if (Options & 0x20)
        at.ry() -= size.height();
    else if (Options & 0x10)
        at.ry() -= size.height() / 2;
    // exec runs an event loop of its own in which the handler can be deleted. No member may be
    // touched after it until this pointer has been checked.
    const QPointer<DEZI_MenuHandler> self(this);
    ++popUpDepth_;
    QAction* chosen = popUpDriver() ? popUpDriver()(menu, at) : menu->exec(at);
    if (!self)
        return 0;
    --popUpDepth_;
    const long id = actionId(chosen);
    NotifyMenuSelect(0); // the menu has closed
    // The item may have been removed while the menu was open; its id is then not returned.
    return recordByID(id) ? id : 0;
}

// --- Building on a form, removal, the shortcut file ---------------------------------------------

namespace {

// Lists an item before the items of its submenu, level by level downwards. WalkMenuTree visits the
// tree in the same order and pairs the items by count, so the two have to be changed together.
void collectFormMenus(const QWidget* menu, std::vector<QPointer<QObject>>& out)
{
    for (QAction* a : menu->actions()) {
        out.push_back(a);
        if (a->menu())
            collectFormMenus(a->menu(), out);
    }
}

} // namespace

void DEZI_MenuHandler::CreateFromForm(QMainWindow* form, bool topMenus)
{
    if (created_)
        return;
    topMenus_ = topMenus;
    if (!form)
        return;
    ownerWindow_ = form;
    sethWndKeyOwner(form);
    // This flag, the list of form items and root_ all have to be set before the walk: the first
    // two give the records their names and tags, and root_ decides which items are top-level.
    onForm_ = true;
    auto* bar = qobject_cast<QMenuBar*>(form->menuWidget());
    formMenus_.clear();
    if (bar)
        collectFormMenus(bar, formMenus_);
    root_ = bar;
    // The bar is not entered as own, so the destructor leaves it to its window. With no bar,
    // manage and the walk do nothing, but the handler still counts as created.
    manage(bar, false);
    rightToLeft_ = form->layoutDirection() == Qt::RightToLeft;
    if (bar)
        WalkMenuTree(bar, 0);
    SubclassOwnerWindow();
    created_ = true;
}

void DEZI_MenuHandler::WalkMenuTree(QWidget* menu, long parent)
{
    const QList<QAction*> actions = menu->actions();
    for (qsizetype p = 0; p < actions.size(); ++p) {
        QAction* a = actions[p];
        auto rec = std::make_unique<DEZI_StoreMenu>();
        DEZI_StoreMenu& r = *rec;
        // A command id of its own, kept on the action for the menus' notices.
        r.ID = actionId(a) ? actionId(a) : NextItemID();
        a->setProperty(kIdProperty, qlonglong(r.ID));
        r.action = a;
        r.ParentID = parent;
        r.Separator = a->isSeparator();
        // "Open\tCtrl+O" gives the caption "Open" and the shortcut "Ctrl+O"; anything after a
        // second Tab is dropped. Without a Tab the first chord of the action's shortcut is used.
        const QString text = a->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            r.Caption = text.left(tab);
            r.KeyAccel = text.mid(tab + 1).section(QLatin1Char('\t'), 0, 0);
        } else {
            r.Caption = text;
            if (!a->shortcut().isEmpty()) {
                const QKeyCombination k = a->shortcut()[0];
                r.KeyAccel = keyAccelTextOf(QKeyEvent(QEvent::KeyPress, int(k.key()), k.keyboardModifiers()));
            }
        }
        r.hSubMenu = a->menu();
        r.hMenu = menu;
        r.Index = long(p);
        r.TopMenu = menu == root_;
        r.CheckedStyle = 0;
        // Counted for every item visited, before the check for repeats, because the number is the
        // item's place in formMenus_.
        ++formMenuCount_;
        if (onForm_ && formMenuCount_ <= long(formMenus_.size())) {
            if (QObject* control = formMenus_[size_t(formMenuCount_ - 1)]) {
                r.Tag = control->property("Tag").toString();
                const QVariant index = control->property("Index");
                // An item named mnuFile whose Index property is 2 gets the name "mnuFile(2)";
                // without that property it is just "mnuFile".
                r.Name = control->objectName()
                         + (index.isValid() ? QStringLiteral("(%1)").arg(index.toLongLong()) : QString());
            }
        }
        // The new record is dropped unused, so the action is not connected a second time.
        if (recordByID(r.ID))
            continue; // the same item met again
        items_.push_back(std::move(rec));
        connectAction(a);
        if (QMenu* sub = a->menu()) {
            r.HasSub = true;
            manage(sub, false);
            // Children refer to their parent by id, not by position.
            WalkMenuTree(sub, r.ID);
        }
    }
}

// Puts a new menu bar on the window and moves over whatever was already added to the root pop-up.
// It needs a window and has no effect once the handler is created.
void DEZI_MenuHandler::BuildOn(QWidget* window)
{
    if (created_ || !window)
        return;
    ownerWindow_ = window;
    SubclassOwnerWindow();
    auto* bar = new QMenuBar;
    QWidget* old = root_;
    if (old) {
        // The actions are shared, not copied. The records have to follow to the new bar, because
        // inserting, shifting and the keyboard search find an item's neighbours by comparing
        // hMenu.
        bar->addActions(old->actions());
        for (const auto& r : items_)
            if (r->hMenu == old)
                r->hMenu = bar;
    }
    root_ = bar;
    manage(bar, true);
    // Either way the bar gets the window's ownership; if the window deletes it first, the guarded
    // pointer in ownMenus_ becomes null and the destructor has nothing left to delete.
    if (auto* main = qobject_cast<QMainWindow*>(window))
        main->setMenuBar(bar);
    else
        bar->setParent(window);
    // Last, after the actions have moved. The old pop-up does not own them, so they outlive it.
    if (old) {
        registry().remove(old);
        delete old;
    }
    redrawMenuBar();
    created_ = true;
}

void DEZI_MenuHandler::MarkSubItemsForRemoval(long id)
{
    // Only marks, so the list does not change while it is being walked at several depths. Skipping
    // records already marked ends the recursion even if parents formed a circle.
    for (const auto& r : items_)
        if (r->ParentID == id && !r->DestroyMe) {
            r->DestroyMe = true;
            MarkSubItemsForRemoval(r->ID);
        }
}

// Works in two passes: the item and everything below it are marked first, then the marked records
// are erased. Positions of later items drop, so a position kept from before the call may name
// another item, while ids stay valid.
bool DEZI_MenuHandler::RemoveItem(const QVariant& Index)
{
    DEZI_StoreMenu* r = at(Index);
    if (!r)
        return false;
    if (r->hMenu && r->action)
        r->hMenu->removeAction(r->action);
    r->DestroyMe = true;
    // Kept aside because the loop below frees the record that r points to.
    const bool top = r->TopMenu;
    MarkSubItemsForRemoval(r->ID);
    // Closes the gap in the menu: with Index 1 removed, the items at 2 and 3 become 1 and 2.
    ShiftItemIndexes(r->hMenu, r->Index, -1);
    auto owned = [this](const QWidget* w) {
        return std::any_of(ownMenus_.begin(), ownMenus_.end(), [w](const QPointer<QWidget>& m) { return m == w; });
    };
    // After an erase the next record sits at the same i, so i advances only past records that are
    // kept.
    for (size_t i = 0; i < items_.size();) {
        DEZI_StoreMenu& d = *items_[i];
        if (!d.DestroyMe) {
            ++i;
            continue;
        }
        // The submenus made here go with their items; an adopted one is
        // only taken out.
        if (d.hSubMenu && owned(d.hSubMenu)) {
            registry().remove(d.hSubMenu);
            delete d.hSubMenu.data();
        }
        // Actions made by AddItem have the handler as parent; those of a form belong to the form
        // and live on.
        if (d.action && d.action->parent() == this)
            delete d.action.data();
        items_.erase(items_.begin() + long(i));
    }
    if (top)
        redrawMenuBar();
    return false;
}

bool DEZI_MenuHandler::SaveShortcuts(const QString& FileName)
{
    QList<ShortcutRecord> records;
    // Items are written in order of position, including those without a name or a shortcut.
    for (const auto& r : items_)
        records.append({r->Name, r->KeyAccel});
    writeShortcutFile(FileName, records);
    return true;
}

bool DEZI_MenuHandler::LoadShortcuts(const QString& FileName)
{
    const std::optional<QList<ShortcutEntry>> entries = readShortcutFile(FileName);
    // No entries at all means the file could not be used, and the shortcuts stay as they are.
    if (!entries)
        return false;
    for (const ShortcutEntry& e : *entries) {
        // An entry names its item by key or by position. A name that is not found gives 0 and is
        // skipped, and the remaining entries are still applied.
        const long position = e.byName ? IndexForKey(QVariant(e.key)) : e.position;
        if (position != 0)
            setItemKeyAccel(QVariant(qlonglong(position)), e.shortcut);
    }
    return true;
}

} // namespace palvo::controls::navpane
