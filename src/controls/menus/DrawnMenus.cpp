// The menu engine on Qt's menus: a popup's aboutToShow prepares it, a proxy
// style answers each item's measured size, and the popup paints its items
// and side bar itself onto one raster surface.

#include "controls/menus/DrawnMenus.h"

#include "controls/button/ButtonColours.h"
#include "controls/menus/MenuCaption.h"
#include "controls/menus/MenuDrawing.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <map>
#include <memory>

namespace palvo::controls {

namespace {

// Width in pixels of the border on each side of a popup. The style, the size hint and the painter
// share this value; item rows land in the wrong place if one of them uses another.
constexpr int kFrame = 2;
const char* const kRawCaption = "palvoMenuCaption";

// The records of the windows the engine is installed on, keyed by window.
std::map<QString, std::unique_ptr<DrawnMenuRecord>>& records()
{
    // The map owns the records while the popups hold plain pointers into it, so erasing an entry
    // ends the life of what those popups point to.
    static std::map<QString, std::unique_ptr<DrawnMenuRecord>> all;
    return all;
}

// The key is the window's address as decimal text. It identifies a window while that window lives,
// which is why the entry is erased when the window is destroyed.
QString keyOf(const QWidget* w) { return QString::number(quintptr(w)); }

// The caption an item is prepared from: as stored, with a Tab and the
// shortcut's text when the item has a shortcut.
QString preparedCaption(const QAction* a)
{
    // "&Open" with the shortcut Ctrl+O becomes "&Open", a Tab, "Ctrl+O", so the parser splits at
    // the Tab and need not recognise the key name. A caption that already holds a Tab keeps its
    // own shortcut text.
    QString caption = menuItemCaption(a);
    if (!a->shortcut().isEmpty() && !caption.contains(QLatin1Char('\t'))
        && !caption.startsWith(QLatin1String("{SIDEBAR:"), Qt::CaseInsensitive))
        caption += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::NativeText);
    return caption;
}

// Item sizes from the record: every item the popup's full width.
class MenuItemStyle : public QProxyStyle {
public:
    MenuItemStyle() = default;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // Qt asks for each item's size while it lays out the popup. The answer comes from what
        // PreparePopupMenu stored, so preparing must come first; an item without a record gets the
        // base style's size. The lookup passes alwaysCreate as false, so measuring adds no
        // records, but it does move the record's current item.
        if (type == CT_MenuItem) {
            const auto* menu = qobject_cast<const DrawnPopupMenu*>(widget);
            const auto* action = qobject_cast<const QAction*>(option->styleObject);
            if (menu && menu->record() && action) {
                DrawnMenuRecord* r = menu->record();
                if (r->SetMenuID(quintptr(action), quintptr(menu), false, false)) {
                    QString unused;
                    const QVector<long> d = r->GetPanelInformation(&unused);
                    return {int(d[0]), r->item().ItemHeight};
                }
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    // With the margins at zero, the first row starts exactly kFrame from the popup's edge.
    // drawnFace relies on this when it subtracts kFrame from the action geometry.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (qobject_cast<const DrawnPopupMenu*>(widget) && static_cast<const DrawnPopupMenu*>(widget)->record()) {
            switch (metric) {
            case PM_MenuPanelWidth: return kFrame;
            case PM_MenuHMargin:
            case PM_MenuVMargin:
            case PM_MenuTearoffHeight:
                return 0;
            default:
                break;
            }
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* itemStyle()
{
    // One style serves all popups and belongs to the application, because setStyle does not take
    // ownership. The QPointer turns null when the application deletes it, so a later call makes a
    // new one instead of returning a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuItemStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

MenuColumns menuColumns(const QVector<long>& P)
{
    // With a picture column of 23 and no side bar, iconEdge and textLeft are 28 and barEdge is 0.
    // A side bar 32 wide makes barEdge 35 and textLeft 63. A vector with fewer than 11 entries
    // yields zeros throughout.
    MenuColumns c;
    if (P.size() < 11)
        return c;
    c.iconEdge = P[3] ? int(P[3]) + 5 : 0;
    c.barEdge = P[4] ? int(P[4]) + 3 : 0;
    c.textLeft = c.iconEdge + c.barEdge;
    return c;
}

DrawnPopupMenu::DrawnPopupMenu(QWidget* parent)
    : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] { PreparePopupMenu(); });
}

void DrawnPopupMenu::setRecord(DrawnMenuRecord* record)
{
    // Setting a null record leaves the item style in place; the style then finds no record and
    // falls through to its base, so the popup still behaves as a plain menu.
    record_ = record;
    if (record)
        setStyle(itemStyle());
}

void DrawnPopupMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    option->styleObject = const_cast<QAction*>(action);   // the measure finds the item by it
}

// Walks the actions once, gathering in P the widest text (0), the summed height (1) and the widest
// shortcut (9), and then turns these into panel widths. Items whose caption is unchanged add their
// stored sizes; the others are parsed and measured again. The side bar is rebuilt when sideBarItem
// ends up nonzero.
void DrawnPopupMenu::PreparePopupMenu()
{
    if (!record_)
        return;
    DrawnMenuRecord& r = *record_;
    const quintptr popup = quintptr(this);
    if (r.GetSetMDIchildSysMenu(popup, false))
        return;
    QVector<long> P(11, 0);
    bool hasPictures = false;
    QString sideBarCaption;
    quintptr sideBarItem = 0;
    quintptr lastItem = 0;
    bool any = false;
    const QFont font = menuFont();
    for (QAction* a : actions()) {
        const QString caption = preparedCaption(a);
        const bool sideBar = caption.startsWith(QLatin1String("{SIDEBAR:"), Qt::CaseInsensitive);
        // A hidden side bar item still gets through, because its caption describes the panel and
        // not a row.
        if (!a->isVisible() && !sideBar)
            continue;   // not in the popup
        any = true;
        lastItem = quintptr(a);
        // This call also makes the item current, which is what r.item() on the next line returns.
        const bool created = r.SetMenuID(quintptr(a), popup, false, true);
        MenuItemRecord& item = r.item();
        if (sideBar)
            sideBarCaption = caption;
        // The comparison uses the prepared caption, shortcut text included, so a changed shortcut
        // also leads to a new measurement.
        if (!created && caption == item.OriginalCaption) {
            P[1] += item.ItemHeight;
            P[10] = long(item.ItemWidth);
            P[0] = std::max<long>(P[0], LoWord(long(item.ItemWidth)));
            P[9] = std::max<long>(P[9], HiWord(long(item.ItemWidth)));
            // Carries the existing bar's width over, so that the popup keeps room for it when the
            // bar is not rebuilt.
            P[4] = r.panel().SideBarWidth;
            hasPictures |= item.Icon != 0;
            continue;
        }
        // Once a side bar caption has been seen, the first new or changed item from there on marks
        // the bar for rebuilding. That may be the side bar item itself or a later row.
        if (!sideBarCaption.isEmpty() && sideBarItem == 0)
            sideBarItem = quintptr(a);
        // Stored before the side bar branch leaves the loop, so an unchanged side bar also matches
        // on the next opening.
        item.OriginalCaption = caption;
        item.Status = 0;
        if (sideBar) {
            item.Status = 16;
            // Zero sizes keep the side bar item from adding to the popup's height or text width
            // when the stored values are reused.
            item.ItemHeight = 0;
            item.ItemWidth = 0;
            item.Icon = 0;
            continue;
        }
        // The separator flag of the action counts just for items without a stored caption. Where
        // markup was stored, the markup decides.
        const MenuItemValues v = composeMenuItem(caption, r.TotalIcons(), a->isSeparator() && a->property(kRawCaption).isNull());
        // composeMenuItem joins text and shortcut into one string, but the two columns need
        // separate widths, so the caption is parsed again here.
        const ParsedCaption parsed = ParseMenuCaption(caption, r.TotalIcons());
        const bool titled = v.separator() && !v.caption.isEmpty();
        const QSize size = measureMenuText(titled ? v.caption : parsed.text, titled ? titleFont() : font);
        P[0] = std::max<long>(P[0], size.width());
        P[10] = size.width();
        // An untitled separator is 5 + 6 = 11 high. Text 16 high gives 22, and text under 10 is
        // raised to 10, giving 16. A title keeps its own height plus 6.
        item.ItemHeight = (v.separator() && !titled) ? 5 : ((size.height() < 10 && !titled) ? 10 : size.height()) + 6;
        P[1] += item.ItemHeight;
        item.Caption = v.caption;
        item.Icon = v.icon;
        item.Status = v.status;
        hasPictures |= v.icon != 0;
        if (!v.separator() && !parsed.shortcut.isEmpty()) {
            item.HotKeyPos = v.hotKeyPos;
            const int s = measureMenuText(parsed.shortcut, font).width();   // in the font it is drawn in
            P[9] = std::max<long>(P[9], s);
            // Packs both widths into one number: text 80 and shortcut 40 give 40 * 65536 + 80 =
            // 2621520. LoWord and HiWord take it apart again when the caption is unchanged.
            item.ItemWidth = quint32(MakeLong(size.width(), s));
        } else {
            item.HotKeyPos = 0;   // no stale split of a caption that lost its shortcut
            item.ItemWidth = quint32(MakeLong(size.width(), 0));
        }
    }
    // Nothing was selected for an empty popup, and r.panel() is an error without a current panel,
    // so this must return first.
    if (!any)
        return;
    r.SetMenuID(lastItem, popup, false, false);
    MenuPanelRecord& panel = r.panel();
    // Catches height changes the loop did not mark, such as a removed row or a change ahead of the
    // side bar item. A bar built for the old height would no longer fit.
    if (sideBarItem == 0 && P[1] != panel.PanelHeight && panel.SideBarItem != 0)
        sideBarItem = lastItem;
    P[3] = 18 * (hasPictures ? 1 : 0) + 5;
    // This must run while P[0] is still the bare text width, since the next line overwrites it.
    // Text 80, shortcut 40, pictures and no bar give P[3] = 23, P[2] = 92 and P[0] = 92 + 40 + 23
    // = 155.
    P[2] = P[0] + 12;
    // The old bar's width is left out when a new bar is about to be built.
    P[0] = P[2] + P[9] + P[3] + (sideBarItem ? 0 : P[4]);
    if (sideBarItem) {
        r.SetMenuID(sideBarItem, popup, false, false);
        panel.SideBarFont.reset();
        bar_ = BuildMenuSideBar(sideBarCaption, P);
        panel.SideBarFont = bar_.font;
    }
    // The last argument is true when the bar was not rebuilt; the panel then keeps its stored side
    // bar values.
    r.UpdatePanelID(P, sideBarCaption, sideBarItem == 0);
    // The items' sizes changed: the popup lays itself out again.
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(this, &changed);
}

QSize DrawnPopupMenu::sizeHint() const
{
    const QSize base = QMenu::sizeHint();
    if (!record_)
        return base;
    // The panel belongs to the whole popup, so the first visible item with a record is enough to
    // reach it. The larger height wins, so neither Qt's layout nor the recorded panel is cut
    // short.
    for (QAction* a : actions()) {
        if (!a->isVisible() || !record_->SetMenuID(quintptr(a), quintptr(this), false, false))
            continue;
        QString unused;
        const QVector<long> d = record_->GetPanelInformation(&unused);
        return {int(d[0]) + 2 * kFrame, std::max(base.height(), int(d[1]) + 2 * kFrame)};
    }
    return base;
}

// Draws the record's current item, so the caller must have selected `a` with SetMenuID just
// before. Coordinates are those of the client image, without the frame.
void DrawnPopupMenu::drawItem(Surface& s, QAction* a, const Box& rc, int barEdge, int textLeft, int hotKeyEdge)
{
    const MenuItemRecord& item = record_->item();
    const bool separator = item.Status & 2;
    const bool disabled = !a->isEnabled();
    const bool checked = a->isChecked();
    const bool selected = activeAction() == a && !disabled && !separator;
    const long back = separator ? kColourMenu : selected ? kColourHighlight : kColourMenu;
    const long text = selected ? kColourHighlightText : disabled ? kColourHighlightText : kColourMenuText;
    const long checkBrush = disabled ? kColourMenu : kColour3DLight;
    const int height = rc.height();
    if (!separator) {
        const bool hasPicture = item.Icon > 0 && record_->ImageViewerObj();
        // With a picture the background starts just left of the text, leaving the picture's cell
        // out of the highlight; otherwise it starts at the side bar's edge.
        const int start = hasPicture ? textLeft - 2 : barEdge;
        s.rectangle({rc.left + start, rc.top, rc.right, rc.bottom}, back, back);
        QString caption = item.Caption;
        QString shortcut;
        // HotKeyPos counts from 1 and points at the blank between the parts. For "Open Ctrl+O" it
        // is 5, so the shortcut becomes " Ctrl+O" and the text "Open " with the blank kept in
        // both.
        if (item.HotKeyPos > 0 && item.HotKeyPos <= caption.size()) {
            shortcut = caption.mid(item.HotKeyPos - 1);
            caption = caption.left(int(caption.indexOf(shortcut)) + 1);
        }
        Box r = rc;
        DrawMenuText(s, rc.left + textLeft, rc.top + 3, r, caption, shortcut, hotKeyEdge, text, false, 0, menuFont());
        // The second, grey copy lies one pixel up and left of the first, light one; together they
        // give the embossed look.
        if (disabled) {
            Box r2 = rc.moved(-1, -1);
            DrawMenuText(s, rc.left + textLeft - 1, rc.top + 2, r2, caption, shortcut, hotKeyEdge, kColourGrayText, false, 0,
                         menuFont());
        }
        // The cell is painted before the picture, which would otherwise be covered. A checked item
        // with a picture shows the cell alone, without a check mark.
        if (checked) {
            s.rectangle({barEdge, rc.top, textLeft - 5, rc.bottom - 1}, back, checkBrush);
            DrawEdgeBox(s, barEdge - 2, rc.top, textLeft - 3, rc.bottom - 2, true, true);
            if (!hasPicture) {
                DrawCheckMark(s, rc.top, disabled ? kColourHighlightText : kColourMenuText, barEdge);
                if (disabled)
                    DrawCheckMark(s, rc.top, kColourGrayText, barEdge);
            }
        }
        if (hasPicture) {
            const DrawnMenuRecord::IconData icon = record_->GetIconData(item.Icon);
            DrawMenuIcon(s, icon.picture, icon.type == ImageList::Icon, barEdge + 4, rc.top + (height - 16) / 2, 16, 16,
                         disabled, icon.option);
            if (!disabled && !checked)
                DrawEdgeBox(s, barEdge, rc.top, textLeft - 5, rc.bottom - 1, selected, false);
        }
        return;
    }
    if (!item.Caption.isEmpty()) {
        Box r = rc;
        // r goes in as the whole row and is read afterwards for the ends of the title, so the text
        // must be drawn before the two lines beside it.
        DrawMenuText(s, rc.left, rc.top + 3, r, item.Caption, QString(), 0, kColourHighlight, true, barEdge, titleFont());
        if (!checked) {
            const int mid = rc.top + height / 2;
            DrawEdgeBox(s, barEdge + 4, mid, r.left - 4, mid + 1, true, false);
            DrawEdgeBox(s, r.right + 4, mid, rc.right - 4, mid + 1, true, false);
        }
    } else if (!checked) {
        DrawEdgeBox(s, rc.left + barEdge, rc.top + 2, rc.right - 4 + barEdge, rc.bottom - 2, true, false);
    }
}

// Needs a record, which paintEvent checks first. The rows are drawn on a separate client image
// that is copied inside the frame at the end, so no row can paint over the frame.
QImage DrawnPopupMenu::drawnFace()
{
    QImage img(size(), QImage::Format_RGB32);
    img.fill(rgbOf(kColourMenu));
    Surface frame(img);
    // A raised two-pixel frame round the popup.
    const int W = width(), H = height();
    frame.line(0, H - 1, 0, 0, kColour3DLight);
    frame.line(0, 0, W - 1, 0, kColour3DLight);
    frame.line(1, H - 2, 1, 1, kColourBtnHighlight);
    frame.line(1, 1, W - 2, 1, kColourBtnHighlight);
    frame.line(W - 1, 0, W - 1, H, 0);
    frame.line(0, H - 1, W - 1, H - 1, 0);
    frame.line(W - 2, 1, W - 2, H - 1, kColourBtnShadow);
    frame.line(1, H - 2, W - 2, H - 2, kColourBtnShadow);

    QImage client(std::max(0, W - 2 * kFrame), std::max(0, H - 2 * kFrame), QImage::Format_RGB32);
    client.fill(rgbOf(kColourMenu));
    Surface s(client);
    // If no visible item has a record, P stays zero: no side bar is painted and the columns
    // collapse to the left edge.
    QVector<long> P(11, 0);
    QString sideText;
    for (QAction* a : actions())
        if (a->isVisible() && record_->SetMenuID(quintptr(a), quintptr(this), false, false)) {
            P = record_->GetPanelInformation(&sideText);
            break;
        }
    const MenuColumns columns = menuColumns(P);
    const int barEdge = columns.barEdge;
    const int textLeft = columns.textLeft;
    const int hotKeyEdge = int(P[2]);
    if (P[10] != 0)
        PaintSideBar(s, P, sideText, bar_);
    for (QAction* a : actions()) {
        if (!a->isVisible() || !record_->SetMenuID(quintptr(a), quintptr(this), false, false))
            continue;
        if (record_->item().Status & 16)
            continue;   // the side bar has no face of its own
        // Qt computed this geometry from the sizes the item style returned, so painting follows
        // the measured layout. A row at top 2 lands at 0 in the client image.
        const QRect g = actionGeometry(a);
        if (g.height() <= 0)
            continue;
        const Box rc{0, g.top() - kFrame, client.width(), g.top() - kFrame + g.height()};
        drawItem(s, a, rc, barEdge, textLeft, hotKeyEdge);
    }
    frame.blt(kFrame, kFrame, client, Rop::SrcCopy);
    return img;
}

void DrawnPopupMenu::paintEvent(QPaintEvent* e)
{
    if (!record_) {
        QMenu::paintEvent(e);
        return;
    }
    const QImage face = drawnFace();
    QPainter p(this);
    p.drawImage(0, 0, face);
}

// --- Installation and captions ----------------------------------------------------

namespace {

void installOn(QMenu* menu, DrawnMenuRecord* record)
{
    // A plain QMenu is passed over, but its submenus are still visited, so drawn popups below it
    // get the record. Submenus attached after this walk are not reached.
    if (auto* drawn = qobject_cast<DrawnPopupMenu*>(menu))
        drawn->setRecord(record);
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu())
            installOn(sub, record);
}

} // namespace

void SetCustomMenus(QMainWindow* window, const ImageList* images)
{
    if (!window)
        return;
    const QString key = keyOf(window);
    if (records().count(key))
        return;   // once per window: the first image list stays
    auto record = std::make_unique<DrawnMenuRecord>();
    // The record keeps just the pointer, so the image list has to outlive the window's record.
    record->SetImageViewer(images);
    record->MainMenuID = quintptr(window->menuBar());
    record->ParentForm = quintptr(window);
    DrawnMenuRecord* r = record.get();
    records().emplace(key, std::move(record));
    // Without this, a new window created at the same address would count as already installed and
    // inherit the old record. The key is captured by value, so the dying window is not touched.
    QObject::connect(window, &QObject::destroyed, qApp, [key] { records().erase(key); });
    for (QAction* a : window->menuBar()->actions())
        if (QMenu* m = a->menu())
            installOn(m, r);
}

DrawnMenuRecord* menuRecordOf(const QWidget* window)
{
    const auto it = records().find(keyOf(window));
    return it == records().end() ? nullptr : it->second.get();
}

void setMenuItemCaption(QAction* action, const QString& caption, const ImageList* images)
{
    // The markup goes into a property because Qt's own text receives the stripped form below;
    // preparedCaption reads the markup back from here.
    action->setProperty(kRawCaption, caption);
    const bool isMenu = action->menu() != nullptr;
    const MenuItemValues v = composeMenuItem(caption, images ? images->count() : 0);
    if (v.sideBar()) {
        action->setText(QString());
        return;
    }
    const ParsedCaption p = ParseMenuCaption(caption, images ? images->count() : 0);
    // An action that opens a submenu stays an ordinary item even when its caption reads as a
    // separator.
    const bool separator = !isMenu && v.separator();
    action->setSeparator(separator);
    // The text Qt knows the item by (its access key): the caption, or a title.
    action->setText(separator ? v.caption : p.text);
    // The parser returns 0 for an index outside the list, and the empty icon then clears a picture
    // left by an earlier caption.
    action->setIcon(!separator && p.picture && images ? QIcon(images->picture(p.picture)) : QIcon());
}

QString menuItemCaption(const QAction* action)
{
    const QVariant raw = action->property(kRawCaption);
    // Testing validity rather than emptiness lets a stored caption win over the action's text
    // whenever one was set.
    return raw.isValid() ? raw.toString() : action->text();
}

} // namespace palvo::controls
