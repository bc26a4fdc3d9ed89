#include "controls/navpane/ZodEdadoruContainer.h"

#include "controls/button/DrawnButton.h"
#include "controls/navpane/mGlobal.h"
#include "platform/forms/Colours.h"
#include "platform/vb/Strings.h"

#include <QApplication>
#include <QPainter>

namespace palvo::controls::navpane {

namespace {

constexpr long kWhite = 0xFFFFFF;

qlonglong colour(long c) { return qlonglong(c); }

} // namespace

ZodEdadoruContainer::ZodEdadoruContainer(QWidget* parent)
    : QWidget(parent),
      foreColor_(forms::vbWindowText),
      customColor_(forms::vbButtonFace),
      backColor_(forms::vbButtonFace)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Initialisation.
    windowSubclass_.Subclass(this, this);
    windowSubclass_.AddMsg(DEZI_Subclass::kScreenChange, 0);
    windowSubclass_.AddMsg(DEZI_Subclass::kPaletteChange, 0);
    SetupThemeColors();
    PaintHeader();
    // A newly placed control: the ambient font set directly, so no header
    // band until a font is set or properties are read.
    QWidget::setFont(ambientFont());
    SetupThemeColors();
    PaintHeader();
    layOut();
}

ZodEdadoruContainer::~ZodEdadoruContainer() { windowSubclass_.UnSubclass(); }

QFont ZodEdadoruContainer::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void ZodEdadoruContainer::setBackColor(long colour)
{
    backColor_ = colour;
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void ZodEdadoruContainer::setCaption(const QString& caption)
{
    caption_ = caption;
    emit PropertyChanged(QStringLiteral("Caption"));
    PaintHeader();
}

void ZodEdadoruContainer::setHeaderIcon(const NavPicture& icon)
{
    headerIcon_ = icon;
    emit PropertyChanged(QStringLiteral("HeaderIcon"));
}

void ZodEdadoruContainer::setFont(const QFont& font)
{
    QWidget::setFont(font);
    measureHeader();
    emit PropertyChanged(QStringLiteral("Font"));
    layOut();
}

void ZodEdadoruContainer::setForeColor(long colour)
{
    foreColor_ = colour;
    emit PropertyChanged(QStringLiteral("ForeColor"));
    PaintHeader();
}

void ZodEdadoruContainer::setUseCustomColors(bool use)
{
    useCustomColors_ = use;
    emit PropertyChanged(QStringLiteral("UseCustomColors"));
    SetupThemeColors();
    PaintHeader();
}

void ZodEdadoruContainer::setCustomColor(long colour)
{
    customColor_ = colour;
    emit PropertyChanged(QStringLiteral("CustomColor"));
    SetupThemeColors();
    PaintHeader();
}

void ZodEdadoruContainer::measureHeader()
{
    DEZI_MemDC measure;
    measure.Init(width(), height());
    measure.setFont(font());
    headerHeight_ = measure.TextHeight(QStringLiteral("^,")) + 6;
}

void ZodEdadoruContainer::SetupThemeColors()
{
    GetThemeName();
    if (!IsThemed() || useCustomColors_) {
        if (!useCustomColors_) {
            borderColor_ = BlendColor(forms::vbButtonFace, 0, 200);
            headerColorFrom_ = BlendColor(forms::vbButtonFace, kWhite, 120);
            headerColorTo_ = forms::vbButtonFace;
        } else {
            const long c = OleColorToRgb(customColor_);
            borderColor_ = BlendColor(c, 0, 150);
            headerColorFrom_ = BlendColor(c, kWhite, 120);
            headerColorTo_ = BlendColor(c, 0, 200);
        }
        return;
    }
    const QString& theme = CurrentThemeName();
    if (theme == QLatin1String("HomeStead")) {
        borderColor_ = 0x00589064;
        headerColorFrom_ = 0x00C8EBE4;
        headerColorTo_ = 0x008EC2AF;
    } else if (theme == QLatin1String("NormalColor")) {
        borderColor_ = 0x00962D00;
        headerColorFrom_ = 0x00FADDC5;
        headerColorTo_ = 0x00E1A780;
    } else if (theme == QLatin1String("Metallic")) {
        borderColor_ = 0x00977677;
        headerColorFrom_ = 0x00E8DCDB;
        headerColorTo_ = 0x00B19395;
    } else {
        borderColor_ = OleColorToRgb(forms::vbInactiveTitleBar);
        headerColorFrom_ = BlendColor(forms::vbButtonFace, kWhite, 120);
        headerColorTo_ = forms::vbButtonFace;
    }
}

void ZodEdadoruContainer::PaintHeader()
{
    if (!memDC_.IsCreated())
        return;   // the surface is made at the first resize
    const int w = width();
    const int h = headerHeight_;
    memDC_.setFont(font());
    memDC_.setForeColor(foreColor_);
    memDC_.setBackColor(backColor_);
    // The side lines fall outside, so only the band's first and last rows
    // show the border.
    memDC_.Rectangle(-2, 0, w + 2, h, backColor_, std::nullopt, borderColor_);
    if (h > 2)
        memDC_.FillGradient(-3, 1, w + 3, h - 1, headerColorFrom_, headerColorTo_, true);
    int left = 4;
    int top = (h / 2) - ((h - 6) / 2);
    int right = w - 6;
    int bottom = h;
    if (!vb::RTrim(caption_).isEmpty())
        memDC_.DrawText(caption_, left, top, right, bottom, 0);
    if (!painting_)
        update();
}

void ZodEdadoruContainer::layOut()
{
    const int w = width();
    const int h = height();
    memDC_.Init(w, h);
    // The caption's cell keeps the gradient: a text mode that is neither
    // transparent nor opaque draws no box behind it.
    memDC_.setBackStyle(3);
    // Below the header the control's own colour, where no control covers it.
    memDC_.FillRect(0, 0, w, h, backColor_);
    // Positions in twips at 15 per pixel: the top is one twip below the band,
    // which is the band's height in pixels; a height that would come out
    // negative is refused and the control keeps its place.
    const int top = headerHeight_;
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow())
            continue;
        if (h * 15 - (top * 15 + 1) < 0)
            continue;
        control->setGeometry(0, top, w, h - top);
    }
    PaintHeader();
}

const QImage& ZodEdadoruContainer::face() const
{
    static const QImage none;
    return memDC_.IsCreated() ? memDC_.image() : none;
}

void ZodEdadoruContainer::ReadProperties(const ButtonPropertyBag& bag)
{
    auto num = [&bag](const char* key, long def) {
        return long(bag.read(QLatin1String(key), colour(def)).toLongLong());
    };
    backColor_ = num("BackColor", forms::vbButtonFace);
    caption_ = bag.read(QStringLiteral("Caption"), QString()).toString();
    const QVariantList icon = bag.read(QStringLiteral("HeaderIcon"), QVariantList()).toList();
    headerIcon_ = icon.size() == 2 ? NavPicture{icon[1].value<QPixmap>(), icon[0].toInt()} : NavPicture{};
    QWidget::setFont(bag.read(QStringLiteral("Font"), ambientFont()).value<QFont>());
    foreColor_ = num("ForeColor", forms::vbWindowText);
    measureHeader();
    layOut();
    update();
    useCustomColors_ = bag.read(QStringLiteral("UseCustomColors"), false).toBool();
    customColor_ = num("CustomColor", forms::vbButtonFace);
    SetupThemeColors();
    PaintHeader();
}

void ZodEdadoruContainer::WriteProperties(ButtonPropertyBag& bag) const
{
    bag.write(QStringLiteral("BackColor"), colour(backColor_), colour(forms::vbButtonFace));
    bag.write(QStringLiteral("Caption"), caption_, QString());
    // A picture has no value to compare: written when there is one.
    if (!headerIcon_.isNone())
        bag.writeAlways(QStringLiteral("HeaderIcon"), QVariantList{headerIcon_.type, headerIcon_.pixmap});
    bag.write(QStringLiteral("Font"), font(), ambientFont());
    bag.write(QStringLiteral("ForeColor"), colour(foreColor_), colour(forms::vbWindowText));
    bag.write(QStringLiteral("UseCustomColors"), useCustomColors_, false);
    bag.write(QStringLiteral("CustomColor"), colour(customColor_), colour(forms::vbButtonFace));
}

void ZodEdadoruContainer::iSubclass_After(long&, QObject*, long uMsg, QEvent* event)
{
    if (uMsg == DEZI_Subclass::kPaletteChange) {
        // The system's colours, not a palette given to this control alone.
        if (event && event->type() != QEvent::ApplicationPaletteChange)
            return;
        SetupThemeColors();
        emit ThemeChanged(CurrentThemeName());
        PaintHeader();
    } else if (uMsg == DEZI_Subclass::kScreenChange) {
        SetupThemeColors();
        PaintHeader();
    }
}

void ZodEdadoruContainer::iSubclass_Before(bool&, long&, QObject*&, long&, QEvent*&) {}

void ZodEdadoruContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ZodEdadoruContainer::paintEvent(QPaintEvent*)
{
    // Every paint request runs the resize routine, then copies the surface.
    painting_ = true;
    layOut();
    painting_ = false;
    QPainter p(this);
    p.drawImage(0, 0, memDC_.image());
}

} // namespace palvo::controls::navpane
