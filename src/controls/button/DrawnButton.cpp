// The button's members, its input and events, its stored settings, option
// groups and hover. Painting is in ButtonPainter.cpp, shapes in
// ButtonShapes.cpp.

#include "controls/button/DrawnButton.h"

#include "controls/button/ButtonColours.h"
#include "controls/button/CaptionLayout.h"

#include "platform/forms/Colours.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Units.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QShortcutEvent>

#include <cmath>

namespace palvo::controls {

namespace {

// Implements a button that paints itself from a back buffer and works as a push button, a
// two-state button or an option button. Setters store a setting, refresh the colours, font or
// picture size derived from it, lay the caption out again and ask for a redraw; paintEvent then
// copies buffer_ to the screen. Mouse, keyboard and shortcut input meets in runClick, which acts
// on lastMouseButton_ 1 and so needs that field set first. Buttons in mode 2 share a static table
// of groups keyed by container, which keeps one of them selected at a time. Handlers of the
// emitted signals may delete the button, so members are touched after an emit only once a QPointer
// shows it is still there.
constexpr long kButtonFace = 0x8000000FL;
constexpr long kButtonText = 0x80000012L;
// Below this a caption is no longer read: one that needs less is cut.
constexpr int kSmallestCaptionPixels = 7;

// The option groups: the option buttons of each container, in joining order.
QHash<QWidget*, QList<QPointer<DrawnButton>>>& groups()
{
    static QHash<QWidget*, QList<QPointer<DrawnButton>>> all;
    return all;
}

// QFont reports a pixel size of -1 when it was set in points, so the size really used is then
// taken from QFontInfo.
int pixelsOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(); }

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// --- The property bag -------------------------------------------------------

void ButtonPropertyBag::write(const QString& key, const QVariant& value, const QVariant& writeDefault)
{
    // A value equal to its default is not stored, so the reader has to pass the same default to
    // get it back. Where the two defaults could differ, as with a colour taken from the container,
    // writeAlways is used instead.
    if (value == writeDefault)
        return;
    writeAlways(key, value);
}

void ButtonPropertyBag::writeAlways(const QString& key, const QVariant& value)
{
    // Keys match without regard to case: WriteProperties stores "cBhover" and ReadProperties asks
    // for "cBHover", and both become "cbhover". order_ keeps the spelling of the first write, and
    // a second write of the same key replaces the value without adding to order_.
    const QString k = key.toLower();
    if (!values_.contains(k))
        order_ << key;
    values_.insert(k, value);
}

QVariant ButtonPropertyBag::read(const QString& key, const QVariant& readDefault) const
{
    return values_.value(key.toLower(), readDefault);
}

bool ButtonPropertyBag::contains(const QString& key) const { return values_.contains(key.toLower()); }

// --- Construction -----------------------------------------------------------

DrawnButton::DrawnButton(QWidget* parent)
    : QAbstractButton(parent)
{
    init(QString());
}

DrawnButton::DrawnButton(const QString& caption, QWidget* parent)
    : QAbstractButton(parent)
{
    init(caption);
}

void DrawnButton::init(const QString& caption)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // In a layout it keeps its height, as push buttons do.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (QWidget* c = container())
        ambientBackColor_ = forms::toVbColour(c->palette().color(QPalette::Window));
    else
        ambientBackColor_ = TranslateColour(kButtonFace);
    // ResizeButton returns early while this flag is up, so the region and layout are built once,
    // by the call at the end, when caption, font and colours are all in place.
    drawingDelayed_ = true;
    setCaption(caption);
    UpdateDrawingResource(QStringLiteral("Font"));
    UpdateDrawingResource(QStringLiteral("BackColor"));
    drawingDelayed_ = false;
    ResizeButton();
}

DrawnButton::~DrawnButton()
{
    // Teardown leaves no member behind in its group.
    if (groupContainer_) {
        // The container stored at joining is looked up, not the present parent. The entry may
        // already be gone, because the container's destroyed signal removes it.
        auto it = groups().find(groupContainer_);
        if (it != groups().end())
            it->removeAll(QPointer<DrawnButton>(this));
    }
}

QWidget* DrawnButton::container() const { return parentWidget(); }

QSize DrawnButton::minimumSizeHint() const { return sizeHint(); }

QSize DrawnButton::sizeHint() const
{
    const QFontMetrics fm(captionFont_);
    const QString caption = text();
    QSize need = fm.size(Qt::TextShowMnemonic, captionLines(caption));
    // A small picture beside or above a caption takes its own room.
    if (!caption.isEmpty() && pictureWidth_ + pictureHeight_ > 0 && picturePixelSize_ <= 32) {
        // Beside the caption the picture adds to the width, above or below it to the height. A
        // caption of 40 by 14 with a 24 pixel picture at the side gives 40 + 28 + 16 = 84 wide and
        // max(25, 24) = 25 high; with pictureAlign_ 4 it gives max(75, 56) = 75 wide and 14 + 28 +
        // 10 = 52 high.
        if (pictureAlign_ >= 4)
            need.rheight() += picturePixelSize_ + 4;
        else
            need.rwidth() += picturePixelSize_ + 4;
    }
    return {std::max(75, need.width() + 16), std::max(25, need.height() + 10)};
}

// --- Members ----------------------------------------------------------------

void DrawnButton::setButtonStyle(int style)
{
    if (style < 0 || style > 7)
        return;
    const int old = buttonStyle_;
    buttonStyle_ = style;
    // Shapes 0 to 3 get a new region on every style change, shapes 4 to 6 only when style 5 is
    // entered or left, and shapes 7 and 8 keep the region they have.
    if (buttonShape_ < 4 || ((old == 5 || style == 5) && buttonShape_ < 7))
        BuildButtonRegion();
    LayoutCaption(false);
    UpdateDrawingResource(QStringLiteral("BackColor"));
    RequestRedraw();
}

void DrawnButton::setMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    // Leaving mode 2 takes the button out of its group and entering it joins the group of the
    // present container. If value_ is already set on joining, the other members lose theirs.
    if (mode_ == 2 && mode != 2)
        UpdateOptionGroup(-1);
    else if (mode_ != 2 && mode == 2) {
        mode_ = mode;
        UpdateOptionGroup(1);
    }
    // This has to run while mode_ still holds the old mode: in mode 0 setValue(false) returns
    // without clearing value_, and a push button would be left with the value set.
    if (mode == 0 && mode_ != 0)
        setValue(false);
    mode_ = mode;
    RequestRedraw();
}

// The last single "&" wins, and "&&" is skipped as a pair. "Cut && &Paste" gives P, "&A&B" gives
// B, and a caption ending in a single "&" gives a null QChar, as does one without any.
QChar DrawnButton::accessKeyOf(const QString& caption)
{
    QChar key;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            ++i;   // a literal ampersand
            continue;
        }
        key = i + 1 < caption.size() ? caption[i + 1] : QChar();
    }
    return key;
}

void DrawnButton::setCaption(const QString& caption)
{
    // setText replaces the shortcut with the one Qt finds in the text, so the present one is saved
    // first. It is put back when the caption names no access key; otherwise Alt with the key from
    // accessKeyOf is set.
    const QKeySequence kept = shortcut();
    const QChar key = accessKeyOf(caption);
    QAbstractButton::setText(caption);   // Qt takes the first "&": put ours back
    if (!key.isNull())
        setShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.toUpper().unicode()))));
    else
        setShortcut(kept);
    caption_ = caption;
    LayoutCaption(false);
    RequestRedraw();
}

void DrawnButton::setCaptionAlign(int align)
{
    if (align < 0 || align > 2)
        return;
    if (align != 2 && pictureAlign_ >= 4 && pictureWidth_ + pictureHeight_ > 0)
        return;   // a top or bottom picture keeps the caption centred
    captionAlign_ = align;
    LayoutCaption(false);
    RequestRedraw();
}

void DrawnButton::setCaptionStyle(int style)
{
    if (style < 0 || style > 2)
        return;
    captionStyle_ = style;
    if (!caption_.isEmpty()) {
        LayoutCaption(false);
        RequestRedraw();
    }
}

void DrawnButton::setCustomClick(int direction)
{
    if (direction < 0 || direction > 8)
        return;
    customClick_ = direction;
}

void DrawnButton::setButtonShape(int shape)
{
    if (shape < 0 || shape > 8)
        return;
    // Shapes 7 and 8 need a bitmap and the picture size index 4, which is 48 pixels. Without a
    // bitmap the call changes nothing. The shape drops to 0 for a moment because setPictureSize
    // returns at once when the shape is 7 or more.
    if (shape >= 7) {
        if (pictureWidth_ + pictureHeight_ <= 0 || pictureIsIcon_)
            return;   // a custom shape is cut from a bitmap
        if (PictureSize() != 4) {
            drawingDelayed_ = true;
            buttonShape_ = 0;   // the picture size is refused on a custom shape
            setPictureSize(4);
            drawingDelayed_ = false;
        }
    }
    buttonShape_ = shape;
    // Setting a shape centres the caption again, whatever alignment it had, so an alignment that
    // is wanted has to be set after the shape.
    captionAlign_ = 2;
    ResizeButton();
    DelayDrawing(false);
}

QPixmap DrawnButton::Picture() const
{
    if (pictureIsIcon_)
        return pictureIcon_.pixmap(naturalPictureSize());
    return picture_;
}

void DrawnButton::setPicture(const QPixmap& bitmap)
{
    picture_ = bitmap;
    pictureIcon_ = QIcon();
    pictureIsIcon_ = false;
    if (picturePixelSize_ == 0)
        picturePixelSize_ = 16;
    // This refreshes pictureWidth_ and pictureHeight_, whose sum tells the rest of the class
    // whether there is a picture, so it must come before the layout below reads them.
    UpdateDrawingResource(QStringLiteral("Picture"));
    if (buttonShape_ < 7) {
        LayoutCaption(true);
        RequestRedraw();
        return;
    }
    // A custom shape cannot stay without its bitmap, so a null one takes the button back to shape
    // 0.
    if (bitmap.isNull())
        setButtonShape(0);
    ResizeButton();
}

void DrawnButton::setPicture(const QIcon& icon)
{
    picture_ = QPixmap();
    pictureIcon_ = icon;
    pictureIsIcon_ = !icon.isNull();
    if (picturePixelSize_ == 0)
        picturePixelSize_ = 16;
    UpdateDrawingResource(QStringLiteral("Picture"));
    if (buttonShape_ < 7) {
        LayoutCaption(true);
        RequestRedraw();
        return;
    }
    buttonShape_ = 0;   // icons cannot cut a shape
    ResizeButton();
}

void DrawnButton::setPictureAlign(int align)
{
    if (align < 0 || align > 5)
        return;
    pictureAlign_ = align;
    // Pictures above or below need a centred caption. pictureAlign_ is already set here, and
    // setCaptionAlign accepts 2 with every picture alignment.
    if (align >= 4)
        setCaptionAlign(2);
    LayoutCaption(false);
    RequestRedraw();
}

void DrawnButton::setShowFocusRect(bool show)
{
    showFocusRect_ = show;
    if (defaultLook_)
        defaultLook_ = false;
    RequestRedraw();
}

void DrawnButton::setValue(bool value)
{
    // A push button holds no value: setting true counts as a click and emits the signals, setting
    // false does nothing. In the other modes the value is stored without a click signal, and in
    // mode 2 a true value also clears the other members of the group.
    if (mode_ == 0) {
        if (value)
            emitClick();
        return;
    }
    value_ = value;
    if (value && mode_ == 2)
        UpdateOptionGroup(0);
    RequestRedraw();
}

int DrawnButton::PictureSize() const
{
    // The index counts steps of 8 pixels from 16: 16 gives 0, 24 gives 1 and 48 gives 4. A stored
    // size of 0 reads as 16, so the result does not go below 0 for it.
    const int p = picturePixelSize_ == 0 ? 16 : picturePixelSize_;
    return (p - 16) / 8;
}

void DrawnButton::setPictureSize(int size)
{
    if (size < 0 || size > 4 || buttonShape_ >= 7)
        return;
    picturePixelSize_ = 16 + 8 * size;
    LayoutCaption(true);
    RequestRedraw();
}

void DrawnButton::setMousePointer(int code)
{
    mousePointer_ = code;
    // The pixmap becomes the cursor only with code 99, and code 0 gives the cursor back to the
    // parent's choice. Other codes are stored and leave the cursor as it is.
    if (code == 99 && !mouseIcon_.isNull())
        setCursor(QCursor(mouseIcon_));
    else if (code == 0)
        unsetCursor();
}

void DrawnButton::setMouseIcon(const QPixmap& icon)
{
    mouseIcon_ = icon;
    if (!icon.isNull())
        setMousePointer(99);
}

int DrawnButton::FontStyle() const
{
    const QFont f = font();
    return (f.bold() ? 2 : 0) + (f.italic() ? 4 : 0) + (f.underline() ? 8 : 0);
}

void DrawnButton::setFontStyle(int style)
{
    // The style is a sum of bits: 2 bold, 4 italic, 8 underline. Bold and underlined is 10, and 0
    // clears all three.
    QFont f = font();
    f.setBold(style & 2);
    f.setItalic(style & 4);
    f.setUnderline(style & 8);
    setFont(f);   // the font change lays out and redraws
}

void DrawnButton::setForeColor(long colour)
{
    if (colour == foreColor_)
        return;
    // foreColor_ is stored before the hover colour follows it, because setHoverForeColor compares
    // the two and would otherwise take the new colour for one chosen on its own and lock it.
    foreColor_ = colour;
    if (hoverColorLocks_ == 0 || hoverColorLocks_ == 1)
        setHoverForeColor(colour);
    drawingDelayed_ = false;
    RequestRedraw();
}

void DrawnButton::setBackColor(long colour)
{
    backColor_ = colour;
    if (hoverColorLocks_ == 0 || hoverColorLocks_ == 2)
        setHoverBackColor(gradientMode_ != 0 ? gradientColor_ : colour);
    UpdateDrawingResource(QStringLiteral("BackColor"));
    RequestRedraw();
}

void DrawnButton::setGradientColor(long colour)
{
    // The field is set directly: setHoverBackColor would find a colour other than backColor_ and
    // raise the lock, and the hover colour would then stop following the gradient.
    if ((hoverColorLocks_ == 0 || hoverColorLocks_ == 2) && gradientMode_ > 0)
        hoverBackColor_ = colour;
    gradientColor_ = colour;
    UpdateDrawingResource(QStringLiteral("BackColor"));
    if (gradientMode_ != 0)
        RequestRedraw();
}

void DrawnButton::setGradientMode(int mode)
{
    if (mode < 0 || mode > 4)
        return;
    gradientMode_ = mode;
    if (hoverColorLocks_ == 0 || hoverColorLocks_ == 2) {
        hoverBackColor_ = mode == 0 ? backColor_ : gradientColor_;
        UpdateDrawingResource(QStringLiteral("BackColor"));
    }
    RequestRedraw();
}

void DrawnButton::setResetDefaultColors(bool reset)
{
    Q_UNUSED(reset);   // only while a window is being designed
}

void DrawnButton::setHoverColorLocks(int locks)
{
    // The value says which hover colours stand on their own: with 0 both follow the normal
    // colours, with 1 the back colour is its own, with 2 the text colour is, with 3 both are.
    // Whatever follows is brought into line here at once.
    hoverColorLocks_ = locks;
    if (locks == 0 || locks == 2)
        hoverBackColor_ = gradientMode_ != 0 ? gradientColor_ : backColor_;
    if (locks == 0 || locks == 1)
        hoverForeColor_ = foreColor_;
    UpdateDrawingResource(QStringLiteral("BackColor"));
}

void DrawnButton::setHoverForeColor(long colour)
{
    if (colour == hoverForeColor_)
        return;
    hoverForeColor_ = colour;
    // A hover colour that differs from the normal one locks itself. From 0, a text colour of its
    // own gives 2, and a back colour of its own after that gives 3, so later changes of the normal
    // colours leave both alone.
    if (colour != foreColor_) {
        if (hoverColorLocks_ == 0)
            hoverColorLocks_ = 2;
        else if (hoverColorLocks_ == 1)
            hoverColorLocks_ = 3;
    }
}

void DrawnButton::setHoverBackColor(long colour)
{
    if (colour == hoverBackColor_)
        return;
    hoverBackColor_ = colour;
    if (colour != backColor_) {
        if (hoverColorLocks_ == 0)
            hoverColorLocks_ = 1;
        else if (hoverColorLocks_ == 2)
            hoverColorLocks_ = 3;
    }
    UpdateDrawingResource(QStringLiteral("BackColor"));
}

void DrawnButton::Refresh()
{
    drawingDelayed_ = false;
    RequestRedraw();
}

void DrawnButton::DelayDrawing(bool delay)
{
    drawingDelayed_ = delay;
    if (!delay)
        Refresh();
}

void DrawnButton::setDefault(bool on)
{
    if (on == Default())
        return;
    if (!on) {
        delete default_;
        default_ = nullptr;
        updateDefaultLook();
        return;
    }
    // The shortcut is made on the window the button sits in at this moment, so the button needs
    // its parent before this call. It fires anywhere in that window, which is why the handler
    // checks that the button is enabled, visible and a push button, and sets lastMouseButton_ to 1
    // so that runClick does not turn it away.
    default_ = new QShortcut(QKeySequence(Qt::Key_Return), window(), nullptr, nullptr, Qt::WindowShortcut);
    connect(default_, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible() && mode_ == 0) {
            lastMouseButton_ = 1;
            runClick();
        }
    });
    updateDefaultLook();
}

void DrawnButton::setCancel(bool on)
{
    if (on == Cancel())
        return;
    if (!on) {
        delete cancel_;
        cancel_ = nullptr;
        return;
    }
    cancel_ = new QShortcut(QKeySequence(Qt::Key_Escape), window(), nullptr, nullptr, Qt::WindowShortcut);
    connect(cancel_, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible() && mode_ == 0) {
            lastMouseButton_ = 1;
            runClick();
        }
    });
}

// --- Stored settings --------------------------------------------------------

void DrawnButton::WriteProperties(ButtonPropertyBag& bag) const
{
    // text() is stored, not caption_, so that a text set through the base class since the last
    // paint is kept as well; caption_ catches up only in followText.
    bag.write(QStringLiteral("Caption"), text(), QString());
    bag.write(QStringLiteral("CapAlign"), captionAlign_, 2);
    bag.write(QStringLiteral("BackStyle"), buttonStyle_, 0);
    bag.write(QStringLiteral("Shape"), buttonShape_, 0);
    bag.writeAlways(QStringLiteral("Font"), font());
    bag.write(QStringLiteral("cFore"), qlonglong(foreColor_), qlonglong(kButtonText));
    bag.write(QStringLiteral("cFHover"), qlonglong(hoverForeColor_), qlonglong(kButtonText));
    bag.write(QStringLiteral("cBhover"), qlonglong(hoverBackColor_), qlonglong(backColor_));
    bag.write(QStringLiteral("Focus"), showFocusRect_, true);
    bag.write(QStringLiteral("LockHover"), hoverColorLocks_, 0);
    bag.write(QStringLiteral("cGradient"), qlonglong(gradientColor_), qlonglong(kButtonFace));
    bag.write(QStringLiteral("Gradient"), gradientMode_, 0);
    bag.write(QStringLiteral("CapStyle"), captionStyle_, 0);
    bag.writeAlways(QStringLiteral("Mode"), mode_);
    bag.writeAlways(QStringLiteral("Value"), value_);
    bag.write(QStringLiteral("CustomClick"), customClick_, 0);
    bag.write(QStringLiteral("ImgAlign"), pictureAlign_, 0);
    if (pictureIsIcon_)
        bag.writeAlways(QStringLiteral("Image"), pictureIcon_);
    else if (!picture_.isNull())
        bag.writeAlways(QStringLiteral("Image"), picture_);
    bag.write(QStringLiteral("ImgSize"), picturePixelSize_, 16);
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    // Written even when nothing was changed, because the reader's default is the background of its
    // own container, which can differ from this button's.
    bag.writeAlways(QStringLiteral("cBack"), qlonglong(backColor_));
    bag.write(QStringLiteral("mPointer"), mousePointer_, 0);
    if (!mouseIcon_.isNull())
        bag.writeAlways(QStringLiteral("mIcon"), mouseIcon_);
}

void DrawnButton::ReadProperties(const ButtonPropertyBag& bag)
{
    if (QWidget* c = container())
        ambientBackColor_ = forms::toVbColour(c->palette().color(QPalette::Window));
    drawingDelayed_ = true;
    // The button leaves its group before mode_ and value_ are overwritten. Both are then assigned
    // directly, so reading settings emits no click, and the join further down clears the other
    // members if the value read is true.
    if (mode_ == 2)
        UpdateOptionGroup(-1);   // a reread button joins afresh below
    auto num = [&bag](const char* key, long def) { return long(bag.read(QLatin1String(key), qlonglong(def)).toLongLong()); };
    auto integer = [&bag](const char* key, int def) { return bag.read(QLatin1String(key), def).toInt(); };
    caption_ = bag.read(QStringLiteral("Caption"), QString()).toString();
    captionAlign_ = integer("CapAlign", 2);
    buttonStyle_ = integer("BackStyle", 0);
    buttonShape_ = integer("Shape", 0);
    gradientMode_ = integer("Gradient", 0);
    gradientColor_ = num("cGradient", kButtonFace);
    foreColor_ = num("cFore", kButtonText);
    if (bag.contains(QStringLiteral("Font")))
        setFont(bag.read(QStringLiteral("Font"), font()).value<QFont>());
    showFocusRect_ = bag.read(QStringLiteral("Focus"), true).toBool();
    mode_ = integer("Mode", 0);
    value_ = bag.read(QStringLiteral("Value"), false).toBool();
    customClick_ = integer("CustomClick", 0);
    const QVariant image = bag.read(QStringLiteral("Image"), QVariant());
    picture_ = QPixmap();
    pictureIcon_ = QIcon();
    pictureIsIcon_ = false;
    if (image.canConvert<QIcon>() && image.typeId() == QMetaType::QIcon) {
        pictureIcon_ = image.value<QIcon>();
        pictureIsIcon_ = true;
    } else if (image.typeId() == QMetaType::QPixmap) {
        picture_ = image.value<QPixmap>();
    }
    picturePixelSize_ = integer("ImgSize", 16);
    pictureAlign_ = integer("ImgAlign", 0);
    hoverForeColor_ = num("cFHover", kButtonText);
    setEnabled(bag.read(QStringLiteral("Enabled"), true).toBool());
    // The back colour is read before the hover back colour, which falls back on it:
    // WriteProperties leaves the hover colour out when the two are equal.
    backColor_ = num("cBack", container() ? forms::toVbColour(container()->palette().color(QPalette::Window))
                                          : kButtonFace);
    hoverBackColor_ = num("cBHover", backColor_);
    hoverColorLocks_ = integer("LockHover", 0);
    captionStyle_ = integer("CapStyle", 0);
    // The icon comes before the pointer code, because setMouseIcon switches to code 99 for a
    // pixmap that is not null and would override the stored code if it ran last.
    setMouseIcon(bag.read(QStringLiteral("mIcon"), QPixmap()).value<QPixmap>());
    setMousePointer(integer("mPointer", 0));
    UpdateDrawingResource(QStringLiteral("Picture"));
    UpdateDrawingResource(QStringLiteral("BackColor"));
    setCaption(caption_);   // the access key
    if (mode_ == 2)
        UpdateOptionGroup(1);
    drawingDelayed_ = false;
    ResizeButton();
}

void DrawnButton::copySettingsFrom(const DrawnButton& other)
{
    // The copy goes through the stored settings, so what WriteProperties leaves out, such as
    // Default and Cancel, is not copied. Copying a selected option button onto one in the same
    // container moves the selection to the copy.
    ButtonPropertyBag bag;
    other.WriteProperties(bag);
    ReadProperties(bag);
}

// --- Redraw and resources -----------------------------------------------------

void DrawnButton::PrepareBackBuffer()
{
    const QSize s(std::max(0, width()), std::max(0, height()));
    // The buffer is made anew only when the size has changed. It then holds nothing but the
    // ambient colour, so paintPending_ makes the next paint draw the button first.
    if (buffer_.size() != s) {
        buffer_ = QImage(s, QImage::Format_RGB32);
        buffer_.fill(rgbOf(ambientBackColor_));
        paintPending_ = true;
    }
}

void DrawnButton::ResizeButton()
{
    PrepareBackBuffer();
    if (drawingDelayed_)
        return;
    // The region comes before the layout, here as in setButtonStyle and changeEvent, since
    // LayoutCaption takes the face limits as they stand. While drawing is delayed neither runs,
    // only the buffer is resized.
    BuildButtonRegion();
    LayoutCaption(false);
    RequestRedraw();
}

void DrawnButton::UpdateDrawingResource(const QString& name)
{
    // Each name refreshes what is derived from one group of settings, and an unknown name does
    // nothing. Callers set the fields first: the face colours are worked out from buttonStyle_,
    // backColor_ and hoverBackColor_ as they are now.
    if (name == QLatin1String("BackColor")) {
        const FaceColours c = deriveFaceColours(buttonStyle_, backColor_, hoverBackColor_);
        faceColour_ = c.face;
        pressedFaceColour_ = c.pressed;
        hoverFaceColour_ = c.hover;
        checkedFaceColour_ = c.checked;
    } else if (name == QLatin1String("Font")) {
        applyFont();
    } else if (name == QLatin1String("Picture")) {
        pictureCache_ = QImage();
        const QSize s = naturalPictureSize();
        pictureWidth_ = s.width();
        pictureHeight_ = s.height();
    }
}

QSize DrawnButton::naturalPictureSize() const
{
    if (pictureIsIcon_) {
        // An icon that lists no sizes counts as 32 by 32, so it is still treated as a picture; a
        // null pixmap gives 0 by 0, which means no picture.
        const QList<QSize> sizes = pictureIcon_.availableSizes();
        return sizes.isEmpty() ? QSize(32, 32) : sizes.last();
    }
    return picture_.isNull() ? QSize(0, 0) : picture_.size();
}

void DrawnButton::applyFont()
{
    // Points to pixels through the twips per pixel, halves to even.
    captionFont_ = font();
    // A font set in pixels reports a point size of -1 and keeps its pixel size. At 15 twips per
    // pixel, 8.25 points are 165 twips and so 11 pixels.
    if (captionFont_.pointSizeF() > 0)
        captionFont_.setPixelSize(int(std::nearbyint(captionFont_.pointSizeF() * 20.0 / forms::twipsPerPixel())));
    captionFont_.setStyleStrategy(QFont::NoAntialias);
    drawnFont_ = captionFont_;
}

void DrawnButton::LayoutCaption(bool rebuildPicture)
{
    CaptionLayoutInput in;
    in.width = width();
    in.height = height();
    in.caption = caption_;
    in.captionAlign = captionAlign_;
    in.captionStyle = captionStyle_;
    in.hasPicture = pictureWidth_ + pictureHeight_ > 0;
    in.pictureWidth = pictureWidth_;
    in.pictureHeight = pictureHeight_;
    in.pictureAlign = pictureAlign_;
    in.picturePixelSize = picturePixelSize_;
    in.buttonShape = buttonShape_;
    in.faceLeft = faceLeft_;
    in.faceRight = faceRight_;
    const auto layoutIn = [&](const QFont& font) {
        const QFontMetrics fm(font);
        // Drawn with its access key underlined, a line can take a pixel or two
        // more than it measures: the box keeps that room, or the painter
        // would wrap its last word out of sight.
        const int slack = 1 + pixelsOf(font) / 8;
        // The text is wrapped in a box narrower by the slack, and the slack is added to the width
        // reported. For an 11 pixel font it is 1 + 11 / 8 = 2, so a box of 80 wraps at 78 and a
        // line of 60 counts as 62.
        return layoutCaption(in, [&fm, slack](const QString& text, int w, int h) {
            const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, w - slack), std::max(1, h)),
                                            Qt::TextWordWrap | Qt::TextShowMnemonic, text);
            return QSize(r.width() + slack, r.height());
        }, rebuildPicture);
    };
    CaptionLayoutResult out;
    // The cached fit spares the search for a font, not the layout: that runs again with the font
    // found before, because rebuildPicture is no part of the key and can differ between calls.
    if (fitted_ && fitted_->in == in && fitted_->own == captionFont_) {
        // Fitted for the same: the tab strip sets the same looks on its tabs
        // over and over.
        out = layoutIn(fitted_->drawn);
    } else {
        // A caption that its face cannot hold whole in the button's font takes
        // the largest smaller one that holds it, rather than lose a word.
        QFont font = captionFont_;
        out = layoutIn(font);
        const int own = pixelsOf(captionFont_);
        if (!out.captionWhole && own > kSmallestCaptionPixels) {
            font.setPixelSize(kSmallestCaptionPixels);
            out = layoutIn(font);
            // Halving between a size known to fit and one known not to. With an own size of 13: 7
            // fits, 10 fits, 11 does not, and the search ends with 10. If the caption is cut even
            // at 7 the loop does not start, and 7 is used.
            int fits = kSmallestCaptionPixels, fails = own;
            while (out.captionWhole && fails - fits > 1) {
                QFont larger = font;
                larger.setPixelSize((fits + fails) / 2);
                const CaptionLayoutResult tried = layoutIn(larger);
                if (tried.captionWhole) {
                    fits = larger.pixelSize();
                    font = larger;
                    out = tried;
                } else {
                    fails = larger.pixelSize();
                }
            }
        }
        fitted_ = CaptionFit{in, captionFont_, font};
    }
    drawnFont_ = fitted_->drawn;
    captionRect_ = out.captionRect;
    pictureRect_ = out.pictureRect;
    if (out.rebuildPicture && pictureWidth_ + pictureHeight_ > 0)
        PreparePicture(pictureRect_.width(), pictureRect_.height(), nullptr);
}

void DrawnButton::followText()
{
    // setText of the base class is not virtual, so a text set through it passes setCaption by.
    // Comparing before each paint and each call of face() brings caption, access key and layout up
    // to date.
    if (text() != caption_)
        setCaption(text());
}

const QImage& DrawnButton::face() const
{
    auto* self = const_cast<DrawnButton*>(this);
    self->followText();
    // The buffer is brought up to date only if a redraw is due and drawing is not delayed; during
    // a delay the caller gets the buffer as it was last drawn.
    if (paintPending_ && !drawingDelayed_)
        self->RequestRedraw();
    return buffer_;
}

const DrawnButton::DrawnCaption& DrawnButton::drawnCaption() const
{
    face();
    return drawnCaption_;
}

void DrawnButton::paintEvent(QPaintEvent*)
{
    followText();
    if (paintPending_ || drawingDelayed_) {
        // A paint ends a delay started with DelayDrawing, since the window needs something to show
        // now.
        drawingDelayed_ = false;
        RequestRedraw();
    }
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

void DrawnButton::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    ResizeButton();
}

void DrawnButton::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::EnabledChange:
        if (buttonStyle_ == 3 && mode_ == 0 && buttonShape_ <= 3) {
            drawingDelayed_ = true;
            BuildButtonRegion();
            LayoutCaption(false);
            drawingDelayed_ = false;
        }
        // Drawn at the next paint: a window that disables a button while it
        // works and enables it after would otherwise draw it twice unseen.
        paintPending_ = true;
        if (!drawingDelayed_)
            update();
        break;
    case QEvent::FontChange:
        UpdateDrawingResource(QStringLiteral("Font"));
        LayoutCaption(false);
        RequestRedraw();
        break;
    case QEvent::PaletteChange:
        // The container's background is the ambient back colour.
        if (QWidget* c = container()) {
            ambientBackColor_ = forms::toVbColour(c->palette().color(QPalette::Window));
            if (buttonShape_ > 3 || buttonStyle_ == 5)
                RequestRedraw();
        }
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(e);
}

bool DrawnButton::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Shortcut:
        // Returning true in both cases keeps the event from QAbstractButton, which would otherwise
        // click the button itself. Nothing is touched after runClick, as a handler may have
        // deleted the button.
        if (static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
            setFocus(Qt::ShortcutFocusReason);   // two buttons share the key: each press moves on
            return true;
        }
        if (!defaultLook_)
            RequestRedraw();
        lastMouseButton_ = 1;
        runClick();
        return true;
    case QEvent::ParentChange:
        if (QWidget* c = container()) {
            ambientBackColor_ = forms::toVbColour(c->palette().color(QPalette::Window));
            RequestRedraw();
        }
        break;
    default:
        break;
    }
    return QAbstractButton::event(e);
}

// --- Input --------------------------------------------------------------------

void DrawnButton::emitClick()
{
    // Both the button's own Click and Qt's clicked are sent, so either can be connected. A Click
    // handler may delete the button, and then the second signal is left out.
    const QPointer<DrawnButton> self(this);
    emit Click();
    if (self)
        emit clicked(false);
}

void DrawnButton::click()
{
    lastMouseButton_ = 1;
    runClick();
}

void makePictureButton(DrawnButton* button, const QIcon& picture)
{
    button->setCaption(QString());
    button->setPicture(picture);
    button->setPictureAlign(4);
}

void DrawnButton::runClick()
{
    if (lastMouseButton_ != 1)
        return;
    // The value changes before the signals go out, so a handler of Click already sees the new
    // state. Clicking a selected option button ends here without a signal.
    if (mode_ != 0) {
        if (mode_ == 2 && value_)
            return;   // the selected option stays selected
        setValue(!value_);
    }
    emitClick();
}

void DrawnButton::press(int button, int shift, QPointF pos)
{
    lastMouseButton_ = button;
    if (button == 1) {
        buttonHeld_ = true;
        pushLatch_ = true;
        drawingDelayed_ = false;
        // While hovering, the move and leave events keep pointerOver_ right. A press that arrives
        // without a hover works it out from its own position.
        if (!hovering_)
            pointerOver_ = rect().contains(pos.toPoint());
        RequestRedraw();
    }
    emit MouseDown(button, shift, pos.x(), pos.y());
}

void DrawnButton::mousePressEvent(QMouseEvent* e)
{
    if (!hitButton(e->position().toPoint())) {
        e->ignore();
        return;
    }
    afterDoubleClick_ = false;
    press(forms::vbButton(e->button()), forms::vbShift(e->modifiers()), e->position());
}

void DrawnButton::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointer<DrawnButton> self(this);
    const int button = forms::vbButton(e->button());
    // The held state is saved before it is cleared, because the test further down needs it: a left
    // release counts as a click only if the press was on this button too.
    const bool wasHeld = buttonHeld_;
    pushLatch_ = false;
    if (button == 1) {
        buttonHeld_ = false;
        drawingDelayed_ = false;
        if (mode_ == 0)
            RequestRedraw();
    }
    emit MouseUp(button, forms::vbShift(e->modifiers()), e->position().x(), e->position().y());
    if (!self)
        return;
    lastMouseButton_ = button;
    // The second release of a double click gives no Click; a release off
    // the button gives none either.
    const bool skip = afterDoubleClick_;
    afterDoubleClick_ = false;
    if (skip)
        return;
    if (button == 1 && (!wasHeld || !hitButton(e->position().toPoint()))) {
        RequestRedraw();
        return;
    }
    runClick();
    if (self && mode_ != 0)
        RequestRedraw();
}

void DrawnButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPointer<DrawnButton> self(this);
    emit DoubleClick(lastMouseButton_);
    if (!self)
        return;
    // Qt sends press, release, double click, release. The first release clicks; this flag lets the
    // last one emit MouseUp and then stop before runClick. A new press clears it.
    afterDoubleClick_ = true;
    if (lastMouseButton_ == 1) {
        press(1, 0, e->position());
        lastMouseButton_ = -1;
    } else {
        emit MouseDown(1, 0, e->position().x(), e->position().y());
    }
}

void DrawnButton::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // While a button is held Qt keeps sending moves from outside the widget, so leaving is noticed
    // here. Dragging off drops the pushed look through endHover, and coming back with the left
    // button down sets it again through startHover.
    const bool inside = rect().contains(pos) && hitButton(pos);
    if (!hovering_ && inside && isEnabled())
        startHover(e->buttons() & Qt::LeftButton);
    else if (hovering_ && !inside)
        endHover();   // dragged off while held: the pointer has left
    emit MouseMove(forms::vbButtons(e->buttons()), forms::vbShift(e->modifiers()), e->position().x(), e->position().y());
}

void DrawnButton::enterEvent(QEnterEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (!hovering_ && isEnabled() && hitButton(pos))
        startHover(QApplication::mouseButtons() & Qt::LeftButton);
    QAbstractButton::enterEvent(e);
}

void DrawnButton::leaveEvent(QEvent* e)
{
    if (hovering_)
        endHover();
    QAbstractButton::leaveEvent(e);
}

void DrawnButton::startHover(bool leftDown)
{
    pointerOver_ = true;
    const QPointer<DrawnButton> self(this);
    emit MouseOnButton(true);
    if (!self)
        return;
    hovering_ = true;
    drawingDelayed_ = false;
    if (leftDown)
        pushLatch_ = true;
    RequestRedraw();
}

void DrawnButton::endHover()
{
    pointerOver_ = false;
    hovering_ = false;
    drawingDelayed_ = false;
    const QPointer<DrawnButton> self(this);
    emit MouseOnButton(false);
    if (!self)
        return;
    pushLatch_ = false;
    RequestRedraw();
}

void DrawnButton::keyPressEvent(QKeyEvent* e)
{
    int code = forms::vbKeyCode(e->key(), e->modifiers());
    const int shift = forms::vbShift(e->modifiers());
    if (isArrow(e->key())) {
        // The container has the arrow keys: they move the focus on.
        if (QWidget* c = container())
            QCoreApplication::postEvent(c, new QKeyEvent(QEvent::KeyPress, e->key(), e->modifiers()));
        // The focus moves on during the press, so the release of the same key reaches the widget
        // that now has the focus. If that is an option button not yet selected, its
        // keyReleaseEvent selects it.
        const bool next = e->key() == Qt::Key_Right || e->key() == Qt::Key_Down;
        focusNextPrevChild(next);
        return;
    }
    if (e->key() == Qt::Key_Space && !buttonHeld_ && !e->isAutoRepeat()) {
        // pointerOver_ is raised just for this redraw, so that the key shows the same pushed look
        // as the mouse, and is taken back if the pointer is elsewhere. buttonHeld_ keeps a second
        // press from starting over before the release.
        pointerOver_ = true;
        pushLatch_ = true;
        buttonHeld_ = true;
        RequestRedraw();
        if (!hovering_)
            pointerOver_ = false;
    }
    const QPointer<DrawnButton> self(this);
    if (code != 0)
        emit KeyDown(code, shift);
    if (!self)
        return;
    int ascii = forms::vbKeyAscii(*e);
    if (ascii != 0)
        emit KeyPress(ascii);
    if (e->key() != Qt::Key_Space)
        e->ignore();
}

void DrawnButton::keyReleaseEvent(QKeyEvent* e)
{
    if (e->isAutoRepeat())
        return;
    const QPointer<DrawnButton> self(this);
    int code = forms::vbKeyCode(e->key(), e->modifiers());
    const int shift = forms::vbShift(e->modifiers());
    pushLatch_ = false;
    if (e->key() == Qt::Key_Space && buttonHeld_) {
        buttonHeld_ = false;
        lastMouseButton_ = 1;
        // In mode 0 the click comes first and KeyUp after it; in the other modes KeyUp goes out
        // before the value changes, and code becomes 0 so that it is not sent twice.
        if (mode_ == 0) {
            RequestRedraw();
        } else {
            emit KeyUp(code, shift);
            code = 0;
        }
        if (!self)
            return;
        runClick();
        if (!self)
            return;
    } else if (isArrow(e->key())) {
        code = 0;
        // This is the second half of an arrow move: the press happened on the button that had the
        // focus before, and the release selects this one. Arrow keys give no KeyUp.
        if (mode_ == 2 && !value_) {
            lastMouseButton_ = 1;
            runClick();
            if (!self)
                return;
        }
    } else if (code == 16) {
        code = 0;
    }
    if (code != 0)
        emit KeyUp(code, shift);
    if (self && e->key() != Qt::Key_Space)
        e->ignore();
}

void DrawnButton::focusInEvent(QFocusEvent* e)
{
    QAbstractButton::focusInEvent(e);
    updateDefaultLook();
    // Reaching an option group by keyboard or mouse selects the focused button only if no member
    // is selected yet; an existing selection stays.
    if (mode_ == 2 && !value_ && !UpdateOptionGroup(2)) {
        lastMouseButton_ = 1;
        runClick();
    }
}

void DrawnButton::focusOutEvent(QFocusEvent* e)
{
    QAbstractButton::focusOutEvent(e);
    updateDefaultLook();
}

void DrawnButton::updateDefaultLook()
{
    // The focused button and the window's default button look like the default.
    const bool look = (hasFocus() || Default()) && showFocusRect_;
    if (look == defaultLook_)
        return;
    defaultLook_ = look;
    RequestRedraw();
}

bool DrawnButton::hitButton(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return false;
    // An empty region means that the whole rectangle takes the mouse; otherwise points outside the
    // shape do not hit, and a press there is passed on to the parent.
    return region_.isEmpty() || region_.contains(pos);
}

// --- Option groups ------------------------------------------------------------

bool DrawnButton::UpdateOptionGroup(int action)
{
    // Action 1 joins, -1 leaves, 2 asks whether a member is selected, and 0 only clears the
    // others. Joining uses the present parent, the rest the container stored at joining, so a
    // button that was moved still leaves the group it is listed in.
    QWidget* c = action == 1 ? container() : groupContainer_.data();
    if (!c)
        return false;
    auto& all = groups();
    auto it = all.find(c);
    QList<QPointer<DrawnButton>> members = it == all.end() ? QList<QPointer<DrawnButton>>() : *it;
    members.removeAll(QPointer<DrawnButton>());
    // If this button is selected, the other selected members are cleared. setValue(false) does not
    // call back into this method, so the clearing does not run in circles.
    if (value_ && (!members.isEmpty() || action == 1))
        for (const QPointer<DrawnButton>& m : members)
            if (m && m != this && m->value_)
                m->setValue(false);
    switch (action) {
    case 1:
        if (it == all.end()) {
            it = all.insert(c, {});
            // The pointer serves only as a key here, as the container is already being destroyed.
            // Removing the entry keeps a later widget at the same address from inheriting the old
            // group.
            connect(c, &QObject::destroyed, qApp, [c] { groups().remove(c); });
        }
        // Removing before appending keeps a button that joins twice from being listed twice; it
        // moves to the end of the order instead.
        it->removeAll(QPointer<DrawnButton>(this));
        it->append(QPointer<DrawnButton>(this));
        groupContainer_ = c;
        return false;
    case -1:
        if (it != all.end()) {
            it->removeAll(QPointer<DrawnButton>(this));
            if (it->isEmpty())
                all.erase(it);
        }
        groupContainer_ = nullptr;
        return false;
    case 2:
        for (const QPointer<DrawnButton>& m : members)
            if (m && m->value_)
                return true;
        return false;
    default:
        return false;
    }
}

} // namespace palvo::controls
