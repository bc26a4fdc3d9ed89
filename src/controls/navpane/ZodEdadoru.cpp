/*
 * Keeps the state of the navigation pane widget: its properties, the selected key, the number of
 * big buttons and the heights derived from fonts. The usual flow is that a setter stores its
 * value, reports it through changed, renews the layout where sizes are concerned and ends in
 * DrawPane, which fills the back buffer that paintEvent copies. setVisibleItems bounds the number
 * of big buttons, and resizing, keys, Redraw and item refreshes can all lead to it. The host calls
 * Initialise once the pane sits in its window, so that iSubclass_After gets the pointer, palette
 * and theme messages.
 */
#include "controls/navpane/ZodEdadoru.h"

#include "controls/button/DrawnButton.h"
#include "controls/navpane/mGlobal.h"
#include "platform/forms/Colours.h"
#include "platform/vb/Error.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace palvo::controls::navpane {

namespace {

// Spans ascender and descender: what every height rule measures.
const QString kHeightSample = QStringLiteral("`,Q");

} // namespace

ZodEdadoru::ZodEdadoru(QWidget* parent)
    : QWidget(parent)
    , items_(std::make_unique<EDItems>())
{
    reading_ = true; // no reports while the pane is being made
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the pane from the back buffer, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    items_->SetItemsOwner(this);
    GetThemeName();
    SetupThemeColors();
    DrawPane();
    InitProperties();
    reading_ = false;
}

ZodEdadoru::~ZodEdadoru()
{
    // Both subclass objects report to this pane, so they are released before the items go.
    parentSubclass_.UnSubclass();
    toolTip_.Destroy();
    mouseSubclass_.UnSubclass();
    // The items hide their panels while the panels still exist.
    items_.reset();
}

// --- Heights ---------------------------------------------------------------

int ZodEdadoru::textHeight(const QFont& font, const QString& sample)
{
    memDC_.setFont(font);
    return memDC_.TextHeight(sample);
}

// Only ever raises the height, and adds the 5 pixels of padding only then: from 40, a text height
// of 45 gives 50, while 38 leaves 40. A smaller font therefore does not shrink the items;
// InitProperties and ReadProperties set the starting value anew.
void ZodEdadoru::applyItemHeightRule(const QFont& font)
{
    const int h = textHeight(font, kHeightSample);
    if (h > itemHeight_)
        itemHeight_ = h + 5;
}

// Worked out afresh each time, so unlike the item height it can shrink again: a text height of 16
// gives the minimum of 24, and 22 gives 27.
void ZodEdadoru::applyHeaderHeightRule()
{
    headerHeight_ = std::max(24, textHeight(headerFont_, kHeightSample) + 5);
}

// How many big buttons the height allows: 400 pixels with a 27-pixel header and 40-pixel items
// give (400 - 67) / 40 = 8. The result can be negative when the pane is lower than the reserved
// part.
int ZodEdadoru::fit() const
{
    const int reserved = displayHeader_ ? 40 + headerHeight_ : 40;
    return itemHeight_ > 0 ? (height() - reserved) / itemHeight_ : 0;
}

// --- Properties ------------------------------------------------------------

void ZodEdadoru::changed(const QString& name)
{
    if (!reading_)
        emit PropertyChanged(name);
}

QFont ZodEdadoru::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

QString ZodEdadoru::applicationVersionText()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    // Missing or non-numeric parts count as 0, and the second and third are joined without a dot:
    // "2.5.13" becomes "v2.513" and "3" becomes "v3.00".
    auto part = [&parts](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    return QStringLiteral("v%1.%2%3").arg(part(0)).arg(part(1)).arg(part(2));
}

void ZodEdadoru::setBackColor(long colour)
{
    backColor_ = colour;
    changed(QStringLiteral("BackColor"));
    DrawPane();
}

void ZodEdadoru::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // setFont and setEnabled inside the constructor or ReadProperties also arrive here; they must
    // not report or repaint with half the properties loaded.
    if (reading_)
        return;
    if (e->type() == QEvent::EnabledChange) {
        changed(QStringLiteral("Enabled"));
        for (const auto& item : *items_)
            if (QWidget* panel = item->Panel())
                panel->setEnabled(isEnabled());
        DrawPane();
    } else if (e->type() == QEvent::FontChange) {
        changed(QStringLiteral("Font"));
        applyItemHeightRule(font());
        applyItemHeightRule(hoverFont_);
        DrawPane();
    }
}

// Neither lays out nor repaints, so a greater item height takes effect with the next layout.
void ZodEdadoru::setHoverFont(const QFont& font)
{
    hoverFont_ = font;
    changed(QStringLiteral("HoverFont"));
    applyItemHeightRule(hoverFont_);
    applyItemHeightRule(this->font());
}

void ZodEdadoru::setHeaderFont(const QFont& font)
{
    headerFont_ = font;
    changed(QStringLiteral("HeaderFont"));
    applyHeaderHeightRule();
    LayoutItems();
    DrawPane();
}

void ZodEdadoru::setDisplayHeader(bool on)
{
    displayHeader_ = on;
    changed(QStringLiteral("DisplayHeader"));
    LayoutItems();
    DrawPane();
    // Asked for after LayoutItems, because SelectedItem depends on the laid-out count.
    PositionItemPanel(SelectedItem());
}

// Switching on catches up with what changed meanwhile: heights are measured first, since the fit,
// the layout and the panel positions all build on them. Switching off only stores and reports the
// flag.
void ZodEdadoru::setRedraw(bool on)
{
    redraw_ = on;
    changed(QStringLiteral("Redraw"));
    if (!on)
        return;
    applyItemHeightRule(font());
    applyItemHeightRule(hoverFont_);
    applyHeaderHeightRule();
    ResizeSteps();
    LayoutItems();
    RefreshItemPanels();
    setVisibleItems(VisibleItems());
    DrawPane();
}

void ZodEdadoru::setCustomColor(long colour)
{
    customColor_ = colour;
    changed(QStringLiteral("CustomColor"));
    SetupThemeColors();
    DrawPane();
}

void ZodEdadoru::setUseCustomColor(bool on)
{
    useCustomColor_ = on;
    changed(QStringLiteral("UseCustomColor"));
    SetupThemeColors();
    DrawPane();
}

// --- Selection and items -----------------------------------------------------

EDItem* ZodEdadoru::itemByKey(const QString& key) const
{
    for (const auto& item : *items_)
        if (item->Key() == key)
            return item.get();
    return nullptr;
}

// Null while nothing is laid out; otherwise the item is looked up by the stored key on each call.
EDItem* ZodEdadoru::SelectedItem() const
{
    return layout_.laidOutCount > 0 ? items_->Item(QVariant(selectedKey_)) : nullptr;
}

void ZodEdadoru::setSelectedItem(EDItem* item)
{
    if (!item)
        throw vb::Error(kPaneError, vb::ErrorText(vb::err::ObjectNotSet), QStringLiteral("ZodEdadoru.SelectedItem"));
    // The selection is held as a key, not a pointer, so it cannot dangle when the item is
    // destroyed.
    selectedKey_ = item->Key();
    DrawPane();
}

void ZodEdadoru::SetPaneValue(const QString& key)
{
    selectedKey_ = key;
    DrawPane();
}

void ZodEdadoru::Clear()
{
    items_ = std::make_unique<EDItems>();
    // Must be emptied before setVisibleItems, which would otherwise look the old key up in the
    // new, empty collection.
    selectedKey_.clear();
    items_->SetItemsOwner(this);
    setVisibleItems(0);
}

void ZodEdadoru::RefreshItems()
{
    setVisibleItems(VisibleItems());
    LayoutItems();
    DrawPane();
}

// An empty pane reports 0 although the stored number stays, so the initial 6 shows up again once
// there are items.
int ZodEdadoru::VisibleItems() const
{
    return items_->Count() == 0 ? 0 : visibleItems_;
}

void ZodEdadoru::setVisibleItems(int n)
{
    // ResizeSteps starts from the wanted number, so it must outlive the clamping done during a
    // size move. With 6 wanted and room for 4, the pane shows 4; when room for 8 returns it shows
    // 6 if the flag is set, but stays at 4 if not, because the clamp itself was stored here.
    if (!sizeMoveStarted_)
        wantedVisibleItems_ = n;
    visibleItems_ = std::max(0, n);
    // Only while drawing is off does this value live until the next layout.
    splitterTop_ = height() - 30 - (visibleItems_ <= 1 ? 0 : itemHeight_ * visibleItems_);
    int count = int(std::count_if(items_->begin(), items_->end(), [](const auto& i) { return i->Visible(); }));
    // The limit is the smaller of the visible items and the fit: asking for 6 with 5 visible items
    // gives 5, and with room for only 3 gives 3.
    const int f = fit();
    if (count > f)
        count = f;
    if (visibleItems_ >= count)
        visibleItems_ = count;
    changed(QStringLiteral("VisibleItems"));
    LayoutItems();
    // The panel is placed after LayoutItems, when the new splitter position is known.
    if (!selectedKey_.isEmpty())
        PositionItemPanel(items_->Item(QVariant(selectedKey_)));
    DrawPane();
}

// --- Size and keys -------------------------------------------------------------

void ZodEdadoru::ResizeSteps()
{
    // Begins again from the wanted number rather than the last clamped one, so that a pane that
    // grows can get its big buttons back.
    visibleItems_ = wantedVisibleItems_;
    maxVisibleItems_ = fit();
    if (visibleItems_ >= maxVisibleItems_)
        setVisibleItems(maxVisibleItems_);
    memDC_.Init(width(), height());
    memDC_.setBackStyle(1);
    bands_.clear();
    LayoutItems();
    // Needed even after setVisibleItems has drawn, since that drawing went to the surface before
    // Init gave it the new size.
    DrawPane();
    if (!selectedKey_.isEmpty())
        PositionItemPanel(items_->Item(QVariant(selectedKey_)));
}

void ZodEdadoru::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ResizeSteps();
}

void ZodEdadoru::paintEvent(QPaintEvent*)
{
    if (!memDC_.IsCreated())
        return;
    QPainter p(this);
    p.drawImage(0, 0, memDC_.image());
}

// Needs no bounds of its own: setVisibleItems stops at 0 below and at the visible items or the fit
// above.
void ZodEdadoru::KeyPress(int keyAscii)
{
    if (keyAscii == 12)
        setVisibleItems(VisibleItems() - 1);
    else if (keyAscii == 13)
        setVisibleItems(VisibleItems() + 1);
}

void ZodEdadoru::keyPressEvent(QKeyEvent* e)
{
    // The control characters a key gives, whatever Qt's text holds: Ctrl
    // with L is 12, with M 13, and Enter 13 (with Ctrl it gives 10).
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Ctrl with Alt is left out because AltGr arrives as that pair on Windows and would otherwise
    // trigger the shortcuts while typing.
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    int code = 0;
    if (ctrl && !alt && e->key() == Qt::Key_L)
        code = 12;
    else if ((ctrl && !alt && e->key() == Qt::Key_M) || (enter && !ctrl))
        code = 13;
    if (code == 0) {
        // Other keys go to the base class, which ignores them so that the parent gets its turn.
        QWidget::keyPressEvent(e);
        return;
    }
    KeyPress(code);
}

// --- Lifecycle and window messages -----------------------------------------------

void ZodEdadoru::InitProperties()
{
    const QFont ambient = ambientFont();
    visibleItems_ = 6;
    hoverFont_ = ambient;
    selectedFont_ = ambient;
    selectedForeColor_ = 0;
    hoverForeColor_ = 255;
    normalForeColor_ = 0;
    headerForeColor_ = forms::vbWindowText;
    headerFont_ = ambient;
    displayHeader_ = true;
    righToLeft_ = false;
    redraw_ = true;
    version_ = applicationVersionText();
    customColor_ = forms::vbButtonFace;
    useCustomColor_ = false;
    setFont(ambient);
    // Comes after setFont: when the host calls this outside the constructor, the font change can
    // raise the height through changeEvent, and this puts it back to 40.
    itemHeight_ = 40;
}

void ZodEdadoru::WriteProperties(ButtonPropertyBag& bag) const
{
    const QFont ambient = ambientFont();
    // Colours are stored as qlonglong, the type ReadProperties takes them back as.
    auto colour = [](long c) { return QVariant(qlonglong(c)); };
    bag.write(QStringLiteral("BackColor"), colour(backColor_), colour(forms::vbButtonFace));
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.write(QStringLiteral("HoverFont"), hoverFont_, ambient);
    bag.write(QStringLiteral("SelectedFont"), selectedFont_, hoverFont_);
    bag.write(QStringLiteral("VisibleItems"), visibleItems_, 6);
    bag.write(QStringLiteral("Font"), font(), ambient);
    bag.write(QStringLiteral("SelectedForeColor"), colour(selectedForeColor_), colour(0));
    bag.write(QStringLiteral("HoverForeColor"), colour(hoverForeColor_), colour(255));
    bag.write(QStringLiteral("NormalForeColor"), colour(normalForeColor_), colour(0));
    bag.write(QStringLiteral("HeaderForeColor"), colour(headerForeColor_), colour(forms::vbWindowText));
    bag.write(QStringLiteral("HeaderFont"), headerFont_, ambient);
    bag.write(QStringLiteral("DisplayHeader"), displayHeader_, true);
    // The spelling of this key must stay the same as in ReadProperties, or the saved setting is no
    // longer found.
    bag.write(QStringLiteral("RighToLeft"), righToLeft_, false);
    bag.write(QStringLiteral("Redraw"), redraw_, true);
    bag.write(QStringLiteral("CustomColor"), colour(customColor_), colour(forms::vbButtonFace));
    bag.write(QStringLiteral("UseCustomColor"), useCustomColor_, false);
}

void ZodEdadoru::ReadProperties(const ButtonPropertyBag& bag)
{
    const QFont ambient = ambientFont();
    auto colour = [&bag](const char* key, long def) {
        return long(bag.read(QLatin1String(key), qlonglong(def)).toLongLong());
    };
    auto flag = [&bag](const char* key, bool def) { return bag.read(QLatin1String(key), def).toBool(); };
    auto fontOf = [&bag, &ambient](const char* key) { return bag.read(QLatin1String(key), ambient).value<QFont>(); };
    reading_ = true;
    // The base from which the hover font may raise the height: a text height of 34 leaves 36, and
    // 38 gives 43.
    itemHeight_ = 36;
    backColor_ = colour("BackColor", forms::vbButtonFace);
    setEnabled(flag("Enabled", true));
    hoverFont_ = fontOf("HoverFont");
    selectedFont_ = fontOf("SelectedFont");
    visibleItems_ = bag.read(QStringLiteral("VisibleItems"), 6).toInt();
    applyItemHeightRule(hoverFont_);
    setFont(fontOf("Font"));
    selectedForeColor_ = colour("SelectedForeColor", 0);
    hoverForeColor_ = colour("HoverForeColor", 255);
    normalForeColor_ = colour("NormalForeColor", 0);
    headerForeColor_ = colour("HeaderForeColor", forms::vbWindowText);
    headerFont_ = fontOf("HeaderFont");
    displayHeader_ = flag("DisplayHeader", true);
    applyHeaderHeightRule();
    righToLeft_ = flag("RighToLeft", false);
    redraw_ = flag("Redraw", true);
    version_ = applicationVersionText();
    customColor_ = colour("CustomColor", forms::vbButtonFace);
    useCustomColor_ = flag("UseCustomColor", false);
    reading_ = false;
    // Only a custom colour calls for a new scheme at this point; without one the current colours
    // stay and painting is left to the next DrawPane.
    if (useCustomColor_) {
        SetupThemeColors();
        DrawPane();
    }
}

// Can be called again, for instance after the pane has moved to another window: the old
// subclassing is dropped first, and window() is looked up at the time of the call.
void ZodEdadoru::Initialise()
{
    DEZI_Subclass& parent = parentSubclass_;
    parent.UnSubclass();
    parent.Subclass(window(), this);
    // The last, the start of a move or size loop, has no event here.
    for (long message : {DEZI_Subclass::kScreenChange, DEZI_Subclass::kPaletteChange, DEZI_Subclass::kThemeChange,
                          DEZI_Subclass::kEnterSizeMove})
        parent.AddMsg(message, 0);
    // Qt always tells a widget that the pointer left it.
    DEZI_Subclass& mouse = mouseSubclass_;
    mouse.UnSubclass();
    mouse.Subclass(this, this);
    mouse.AddMsg(DEZI_Subclass::kMouseLeave, 0);
    mouse.AddMsg(DEZI_Subclass::kMouseMove, 0);
}

void ZodEdadoru::iSubclass_After(long&, QObject* window, long uMsg, QEvent*)
{
    if (window == this) {
        if (uMsg == DEZI_Subclass::kMouseMove) {
            // Turns the stream of moves into a single repaint on entry; kMouseLeave resets the
            // flag for the next visit.
            if (!mouseTracking_) {
                mouseTracking_ = true;
                DrawPane();
            }
        } else if (uMsg == DEZI_Subclass::kMouseLeave) {
            mouseTracking_ = false;
            hoverKey_.clear();
            // Leaving normally ends the hover, but the menu button keeps it while its menu is open
            // and the mouse button is still down.
            overMenuButton_ = menuShowing_ && mouseButtonDown_;
            DrawPane();
            unsetCursor();
        }
        return;
    }
    if (uMsg == DEZI_Subclass::kPaletteChange || uMsg == DEZI_Subclass::kScreenChange) {
        SetupThemeColors();
        DrawPane();
    } else if (uMsg == DEZI_Subclass::kThemeChange) {
        SetupThemeColors();
        // Sent after the colours are renewed, so a handler that reads themeColours already gets
        // the new scheme.
        emit ThemeChanged(CurrentThemeName());
        DrawPane();
    } else if (uMsg == DEZI_Subclass::kEnterSizeMove) {
        sizeMoveStarted_ = true;
        wantedVisibleItems_ = VisibleItems();
    }
}

} // namespace palvo::controls::navpane
