// Painting a drawn button: the face fill, gradients, the three rings of
// border lines, the focus indicator, the picture and the caption, and the
// eight styles that put them together. Everything goes into the button's
// buffer, which the screen shows in one copy.

#include "controls/button/ButtonPainter.h"

#include "controls/button/ButtonColours.h"
#include "controls/button/CaptionLayout.h"
#include "controls/button/DrawnButton.h"

#include "platform/forms/Units.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace palvo::controls {

namespace {
constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0x000000;
constexpr long kGrey = 0x808080;
// Negative means "no colour": drawBorderLines leaves such a line out, drawFocusIndicator falls
// back to black, and drawFaceContent draws a disabled caption embossed. Black is 0, so 0 cannot
// serve for this.
constexpr long kNone = -1;
} // namespace

// Modes 1 and 2 run across the surface, other values run down it. Modes 1 and 3 begin with the
// start colour at the left or top; the rest read the table backwards.
void fillGradient(Surface& s, int mode, long start, long end, QSize screen)
{
    const bool across = mode == 1 || mode == 2;
    const int size = across ? s.width() : s.height();
    const int other = across ? s.height() : s.width();
    const int screenSize = across ? screen.width() : screen.height();
    if (size <= 0 || other <= 0)
        return;
    // A side of 200 on a screen of 1920 goes in 9 times, so it gets 200 bands of one pixel. A side
    // of 600 goes in 3 times and gets 300 bands of two pixels, which halves the table and the
    // fills.
    const int thick = screenSize / size >= 4 ? 1 : 2;
    const int bands = thick == 1 ? size : size / 2;
    // One pixel split into two-pixel bands gives no band at all, so the start colour fills the
    // surface.
    if (bands <= 0) {
        s.fill({0, 0, s.width(), s.height()}, start);
        return;
    }
    const QVector<long> table = BuildGradientTable(bands, start, end);
    for (int k = 0; k < bands; ++k) {
        const long colour = (mode == 1 || mode == 3) ? table[k] : table[bands - 1 - k];
        const int from = k * thick;
        if (across)
            s.fill({from, 0, from + thick, other}, colour);
        else
            s.fill({0, from, other, from + thick}, colour);
    }
}

QSize screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

// Size and surface are taken from the button's buffer at this moment, so the buffer must be
// prepared before the painter is made, as RequestRedraw does.
ButtonPainter::ButtonPainter(DrawnButton& button)
    : b(button)
    , s(button.buffer_)
    , W(button.buffer_.width())
    , H(button.buffer_.height())
{
    // Zero is black, not "no colour". A style must therefore set the sides before drawBorderLines,
    // or the lines it forgot come out black.
    for (long& c : colours)
        c = 0;
}

// Held alone is not enough: when the pointer is dragged off the button it looks raised again, and
// sunk once more when it returns.
bool ButtonPainter::pressed() const { return b.buttonHeld_ && b.pointerOver_; }
// The latch counts in modes other than 0, while value_ counts in every mode.
bool ButtonPainter::latchedOrChecked() const { return (b.pushLatch_ && b.mode_ != 0) || b.value_; }

void ButtonPainter::clipTo(const QRegion& region)
{
    if (b.hasInsets_)
        s.setClip(region);
    else
        s.clearClip();
}

// Shows a press by moving the widget itself one pixel: setting 4 moves it right and down.
// customClickApplied_ keeps a repaint during the same press from moving it again, and lets the
// release take back exactly one move. Returning true makes the whole paint end with status 0;
// after the move back it returns false, and painting goes on.
bool ButtonPainter::applyCustomClickOffset()
{
    static const QPoint offsets[9] = {{0, 0}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {0, 1}, {-1, 0}};
    if (b.customClick_ < 1 || b.customClick_ > 8 || b.mode_ != 0)
        return false;
    const QPoint d = offsets[b.customClick_];
    if (pressed() && !b.customClickApplied_) {
        b.move(b.pos() + d);
        b.customClickApplied_ = true;
        b.update();
        return true;
    }
    if (b.customClickApplied_ && !pressed()) {
        b.move(b.pos() - d);
        b.customClickApplied_ = false;
    }
    return false;
}

// Decides what part of the buffer the face may cover and sets the status that paint() returns. 0
// ends the painting, 1 means no outline is to follow, and 3 or 4 let RequestRedraw call
// frameOutline for shapes from 4 up.
void ButtonPainter::selectFaceClip(int& status)
{
    if (applyCustomClickOffset()) {
        status = 0;
        return;
    }
    status = 1;
    if (b.buttonStyle_ == 5 && !b.hovering_ && !pressed() && !b.value_) {
        s.clearClip();
        return;
    }
    s.clearClip();
    const int shape = b.buttonShape_;
    if (b.buttonStyle_ == 5 && (b.value_ || (shape != 6 && shape != 7))) {
        fillGradient(s, 3, kWhite, kGrey, screenPixels());
        clipTo(b.insetRegion2_);
        status = 4;
    }
    if ((pressed() || b.value_) && shape != 6 && shape != 7) {
        // Two opposite gradients lie on top of each other, the second one region further in. The
        // face is then clipped to insetRegion2_, so their edges stay visible as a sunken rim. When
        // hasInsets_ is false, clipTo removes the clip and the face covers both.
        clipTo(b.insetRegion1_);
        fillGradient(s, 3, kGrey, kWhite, screenPixels());
        clipTo(b.insetRegion2_);
        status = 4;
        return;
    }
    if ((shape == 6 && b.hovering_) || shape == 7) {
        s.frameRegion(b.region_, shape == 6 ? kBlack : TranslateColour(b.backColor_));
        clipTo(b.insetRegion1_);
        status = 3;
    } else if (shape != 6) {
        clipTo(b.insetRegion1_);
        status = 3;
    }
}

// Fills the face and reports back through its arguments: faceState is 2 for pressed, 1 for the
// default look, else 0. A negative G or Hc is replaced by F where it is needed, which is why
// callers pass local copies. With status 0 the other arguments are left untouched.
void ButtonPainter::fillFace(long F, int& faceState, int& status, long& G, long& Hc)
{
    selectFaceClip(status);
    if (status == 0)
        return;
    faceState = pressed() ? 2 : b.defaultLook_ ? 1 : 0;
    if (Hc < 0)
        Hc = F;
    // In mode 0 the hover colour gives way while the button is pressed; in the other modes it
    // gives way while value_ is set.
    const bool useHover = b.hovering_ && ((!pressed() && b.mode_ == 0) || (b.mode_ != 0 && !b.value_));
    const long X = useHover ? Hc : F;
    if (b.value_ || b.buttonShape_ >= 7 || b.gradientMode_ == 0) {
        if (b.buttonStyle_ == 2 && (b.isEnabled() || b.mode_ != 0) && H > 0) {
            // Row by row, darker toward the bottom by up to 25 steps.
            for (int y = 0; y <= H; ++y) {
                // For a height of 50, row 10 is shaded by -5 and row 40 by -20. The test for H > 0
                // above protects the division.
                const int amount = int(std::nearbyint(-(25.0 / H) * y));
                s.fill({0, y, W, y + 1}, ShadeColour(X, amount, true));
            }
        } else {
            s.fill({0, 0, W, H}, X);
        }
        return;
    }
    // Hovering replaces the gradient with the flat hover colour, unless the gradient colour and
    // the hover back colour are the same number.
    if (b.hovering_ && !pressed() && b.gradientColor_ != b.hoverBackColor_) {
        s.fill({0, 0, W, H}, Hc);
        return;
    }
    if (G < 0)
        G = F;
    fillGradient(s, b.gradientMode_, F, G, screenPixels());
}

// Draws three nested rings: points 0 to 4 the inner, 5 to 9 the middle, 10 to 14 the outer. For
// shape 0 with a face of 80 x 24, the inner ring's top left is (2,2), the middle's (1,1) and the
// outer's (0,0). In shapes 1 and 3 a moves the left side's points, in 2 and 3 bb the right side's.
void ButtonPainter::drawBorderLines(int outerPenStyle)
{
    Q_UNUSED(outerPenStyle);   // dotted only while a window is designed
    const int L = b.faceLeft_;
    const int R = b.faceRight_;
    const int a = (b.buttonShape_ == 1 || b.buttonShape_ == 3) ? 1 : 0;
    const int bb = (b.buttonShape_ == 2 || b.buttonShape_ == 3) ? 1 : 0;
    QPoint* p = points;
    p[0] = {L - 4 * a + 2, H - 3};
    p[1] = {2 * a + 2, 2};
    p[2] = {R + 3 * bb - 3, 2};
    p[3] = {W - 3 - 3 * bb, H - 3};
    p[4] = {L - 4 * a + 1, H - 3};
    // The middle ring is computed from the inner one, so points 0 to 4 must be set first.
    p[5] = p[0] + QPoint(a - 1, 1);
    p[6] = p[1] + QPoint(-a - 1, -1);
    p[7] = p[2] + QPoint(1 - bb, -1);
    p[8] = p[3] + QPoint(bb + 1, 1);
    p[9] = p[4] + QPoint(-1, 1);
    p[10] = {L - a, H - 1 + a};
    p[11] = {0, 0};
    p[12] = {R + bb - 1, 0};
    p[13] = {W - 1, H - 1 + bb};
    p[14] = {L - 2 * a - 1, H - 1};
    p[15] = {W - 1, H - 1};
    auto segment = [&](int k, int colour) {
        if (colours[colour] < 0)
            return;
        s.line(p[k].x(), p[k].y(), p[k + 1].x(), p[k + 1].y(), colours[colour]);
    };
    // Each ring has four lines in the order left, top, right, bottom. The three offsets map them
    // onto colours 1 to 4, 5 to 8 and 9 to 12 without gaps.
    for (int k = 0; k <= 3; ++k)
        segment(k, k + 1);
    for (int k = 5; k <= 8; ++k)
        segment(k, k);
    for (int k = 10; k <= 13; ++k)
        segment(k, k - 1);
    // In shapes 2 and 3 point 13 lies one row below the buffer, so the line from it runs at a
    // slant. This straight line fills the bottom row in the same colour.
    if (colours[12] >= 0)
        s.line(p[14].x(), p[14].y(), p[15].x(), p[15].y(), colours[12]);
}

// LT is the left and top line of a ring, RB the right and bottom. Light LT with dark RB looks
// raised; swapped, it looks sunk.
void ButtonPainter::setSides(long innerLT, long innerRB, long middleLT, long middleRB, long outerLT, long outerRB)
{
    colours[1] = colours[2] = innerLT;
    colours[3] = colours[4] = innerRB;
    colours[5] = colours[6] = middleLT;
    colours[7] = colours[8] = middleRB;
    colours[9] = colours[10] = outerLT;
    colours[11] = colours[12] = outerRB;
}

// Draws nothing without the default look. Shapes 1 to 3 get a line following their sides. Shape 0
// with a captionFlag of 0 gets a box four pixels inside the face; otherwise the box goes round the
// caption. v chooses a drawn line in the focus colour over focusRect.
void ButtonPainter::drawFocusIndicator(long& focus, bool v, int& captionFlag)
{
    if (!b.defaultLook_)
        return;
    const int shape = b.buttonShape_;
    if (shape >= 7 || (shape >= 4 && b.buttonStyle_ == 2))
        return;
    const int L = b.faceLeft_;
    const int R = b.faceRight_;
    if (shape >= 1 && shape <= 3) {
        const int l = b.faceLeft_ != 0 ? 1 : 0;
        const int r = W > b.faceRight_ ? 1 : 0;
        points[0] = {L + 4 - 6 * l, H - 5};
        points[1] = {l ? 8 : 4, 4};
        points[2] = {R + 4 * r - 5, 4};
        points[3] = {W - 5 - 6 * r, H - 5};
        points[4] = {L + 4 - 4 * l - 1, H - 5};
        s.polyline({points[0], points[1], points[2], points[3], points[4]}, focus < 0 ? kBlack : focus);
        return;
    }
    if (focus < 0)
        focus = 0;
    if (shape >= 4)
        captionFlag = -1;
    if (shape == 0 && captionFlag == 0) {
        const Box r{L + 4, 4, R - 4, H - 4};
        if (v)
            s.polyline({{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, focus);
        else
            s.focusRect(r);
        return;
    }
    Box r = b.captionRect_;
    // Without a caption the box goes round the picture, held four pixels off the right and bottom
    // edges, since a picture may fill the button.
    if (b.caption_.isEmpty()) {
        r = b.pictureRect_;
        r.right = std::min(r.right, W - 4);
        r.bottom = std::min(r.bottom, H - 4);
    }
    // The box stands two pixels off the caption when there is room on both sides, else one, so
    // that it stays off the border.
    const int m = (b.captionRect_.right < R - 4 && b.captionRect_.left > L + 4) ? 2 : 1;
    // Follows the one-pixel shift that drawFaceContent gives a pressed caption; style 3 shifts
    // neither.
    const int sh = ((b.value_ || pressed()) && b.buttonStyle_ != 3) ? 1 : 0;
    const int k = shape == 0 ? sh : 0;
    r = {r.left + k - m, r.top + sh - m, r.right + 2 * k + m, r.bottom + 2 * sh + m};
    if (v)
        s.polyline({{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}}, focus);
    else
        s.focusRect(r);
}

// Copies the picture except for pixels that match its top left pixel; alpha is ignored. The rows
// are read as 32-bit pixels, so the source must have such a format, as PreparePicture's cache
// does.
void drawTransparent(Surface& s, const Box& target, const QImage& source)
{
    if (source.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    // Fast scaling repeats whole pixels. Smooth scaling would mix the key colour into its
    // neighbours, and those pixels would no longer match the mask.
    const QImage src = source.size() == QSize(target.width(), target.height())
        ? source : source.scaled(target.width(), target.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRgb mask = src.pixel(0, 0) & 0x00FFFFFFu;
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) != mask)
                s.setPixel(target.left + x, target.top + y, vbOf(row[x]));
    }
}

void ButtonPainter::drawPicture(Box r)
{
    if (b.pictureWidth_ + b.pictureHeight_ == 0)
        return;
    // The cache is made on first use at the size asked for then. The null region leaves the
    // button's inset regions as they are.
    if (b.pictureCache_.isNull() && !b.pictureIsIcon_)
        b.PreparePicture(r.width(), r.height(), nullptr);
    // From shape 7 up the picture is the button: it fills the buffer, and shrinks by one pixel on
    // each side while pressed.
    if (b.buttonShape_ >= 7) {
        r = {0, 0, W, H};
        if (pressed())
            r = {1, 1, W - 1, H - 1};
    }
    if (r.width() <= 0 || r.height() <= 0)
        return;
    auto drawInto = [this](QImage& target, const Box& at) {
        if (b.pictureIsIcon_) {
            QPainter p(&target);
            // The icon is drawn by its own painter, which knows nothing of the surface's clip, so
            // the clip is handed over. The work image of a disabled button has none.
            if (&target == &b.buffer_ && s.hasClip())
                p.setClipRegion(s.clip());
            b.pictureIcon_.paint(&p, at.toRect());
        } else if (&target == &b.buffer_) {
            drawTransparent(s, at, b.pictureCache_);
        } else {
            Surface t(target);
            drawTransparent(t, at, b.pictureCache_);
        }
    };
    if (b.isEnabled()) {
        drawInto(b.buffer_, r);
        return;
    }
    // The greyed look: black parts grey, white parts the face.
    QImage work(r.width(), r.height(), QImage::Format_RGB32);
    // The transparent pixels of the picture leave this white standing, so the blt below treats
    // them like its white parts.
    work.fill(0xFFFFFFFFu);
    drawInto(work, {0, 0, r.width(), r.height()});
    s.blt(r.left, r.top, work, Rop::MaskBrush, kGrey);
}

// Draws the picture, then the caption over it. F is the face colour used to shade raised or sunken
// text; T is the caption colour where a case below chooses it, negative for none. A checked or
// pressed button shifts both by one pixel, sideways just for shapes 0 to 3.
void ButtonPainter::drawFaceContent(long F, long T, bool checked, bool modeFlag)
{
    Box cap = b.captionRect_;
    Box pic = b.pictureRect_;
    if ((checked || pressed()) && b.buttonStyle_ != 3) {
        const int dx = b.buttonShape_ <= 3 ? 1 : 0;
        cap = cap.moved(dx, 1);
        pic = pic.moved(dx, 1);
    }
    if (!(b.value_ && b.buttonShape_ >= 7))
        drawPicture(pic);
    // Cleared before the early return, so a button that shows no caption does not keep the record
    // of an earlier one.
    b.drawnCaption_ = {};
    // Shapes 5 and up show their caption only while value_ is set.
    if (b.caption_.isEmpty() || (b.buttonShape_ >= 5 && !b.value_))
        return;
    const QFont& font = b.drawnFont_;
    const QString text = captionLines(b.caption_);
    const int align = b.captionAlign_ == 0 ? Qt::AlignLeft : b.captionAlign_ == 1 ? Qt::AlignRight : Qt::AlignHCenter;
    const int flags = align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    long colour;
    if (b.isEnabled()) {
        if (b.hovering_ && !pressed())
            colour = TranslateColour(b.hoverForeColor_);
        else if ((!b.value_ && b.gradientMode_ != 0) || b.buttonStyle_ != 7)
            colour = TranslateColour(b.foreColor_);
        else
            colour = T;
        // Two shaded copies go under the caption, at (-1,0) and (1,2) from its place; the caption
        // itself ends at (0,1), between them. Style 2 puts the lighter copy at the upper left and
        // looks raised, style 1 the darker one and looks sunk.
        if (b.captionStyle_ == 1 || b.captionStyle_ == 2) {
            const int a = b.captionStyle_ == 2 ? 40 : -40;
            cap = cap.moved(-1, 0);
            s.drawText(cap, flags, text, font, ShadeColour(F, a));
            cap = cap.moved(2, 2);
            s.drawText(cap, flags, text, font, ShadeColour(F, -a));
            cap = cap.moved(-1, -1);
        }
    } else if (T < 0 || b.gradientMode_ != 0) {
        colour = kWhite;
        cap = cap.moved(1, 1);
        modeFlag = false;
    } else {
        colour = T;
    }
    s.drawText(cap, flags, text, font, colour);
    b.drawnCaption_ = {text, font, cap, flags};
    if (!b.isEnabled() && !modeFlag)
        s.drawText(cap.moved(-1, -1), flags, text, font, kGrey);
}

// The common ending of most styles. Setting status to 1 keeps RequestRedraw from adding an
// outline; for the other shapes colours[12] is set to the black that frameOutline reads.
void ButtonPainter::closeShared(int& status, long focus)
{
    const int shape = b.buttonShape_;
    if (shape <= 5 || (shape == 6 && !b.hovering_ && !pressed()))
        status = 1;
    else
        colours[12] = kBlack;
    int flag = 0;
    drawFocusIndicator(focus, b.value_, flag);
}

long ButtonPainter::sharedFace() const
{
    return (b.mode_ != 0 && b.value_) ? b.checkedFaceColour_ : b.faceColour_;
}

// A disabled button in mode 0 gets no colour and so an embossed caption. In the other modes it
// gets plain grey, drawn once unless a gradient is set.
long ButtonPainter::sharedOverride() const { return (b.isEnabled() || b.mode_ == 0) ? kNone : kGrey; }

// The order of the tests counts: from shape 4 up the caption override wins even when the button is
// checked.
long ButtonPainter::sharedFocus(long F, long T) const
{
    if (b.buttonShape_ >= 4)
        return T;
    if (latchedOrChecked())
        return kBlack;
    return b.buttonShape_ >= 1 ? ShadeColour(F, -48) : T;
}

// Each style paints in layers: face, picture and caption, border, focus. Later layers cover
// earlier ones. The status goes back to RequestRedraw; a style number outside 0 to 6 takes the
// last style.
int ButtonPainter::paint()
{
    switch (b.buttonStyle_) {
    case 0: return classicBevel();
    case 1: return framedBevel();
    case 2: return themedRounded();
    case 3: return softGrey();
    case 4: return thinRaised();
    case 5: return hoverFlat();
    case 6: return flatBevel();
    default: return roundedBlackFrame();
    }
}

int ButtonPainter::classicBevel()
{
    const long F = sharedFace();
    long G = TranslateColour(b.gradientColor_);
    long Hc = b.hoverFaceColour_;
    int fs = 0, status = 0;
    fillFace(F, fs, status, G, Hc);
    if (status == 0)
        return 0;
    const long T = sharedOverride();
    drawFaceContent(F, T, b.value_, b.mode_ != 0);
    if (b.buttonShape_ <= 3) {
        if (latchedOrChecked())
            fs = 3;
        const long V = 0xE9E9E9;
        // The default look shows as a black left and top line in place of the white one.
        const long outerLT = b.defaultLook_ ? kBlack : kWhite;
        switch (fs) {
        case 0: setSides(kNone, kNone, V, kGrey, outerLT, kBlack); break;
        case 1: setSides(V, kGrey, kWhite, kBlack, outerLT, kBlack); break;
        case 2: setSides(kNone, kNone, kNone, kGrey, outerLT, kBlack); break;
        default: setSides(kNone, kNone, kNone, V, kBlack, kWhite); break;
        }
        drawBorderLines(-1);
    }
    closeShared(status, sharedFocus(F, T));
    return status;
}

int ButtonPainter::framedBevel()
{
    const long F = sharedFace();
    long G = TranslateColour(b.gradientColor_);
    long Hc = b.hoverFaceColour_;
    int fs = 0, status = 0;
    fillFace(F, fs, status, G, Hc);
    if (status == 0)
        return 0;
    const long T = sharedOverride();
    drawFaceContent(F, T, b.value_, b.mode_ != 0);
    if (b.buttonShape_ <= 3) {
        // Brings the state down to two cases, sunk or raised; the default look has no border of
        // its own here.
        fs = (latchedOrChecked() || fs == 2) ? 2 : 1;
        if (fs == 2)
            setSides(kGrey, kWhite, kGrey, kWhite, kBlack, kBlack);
        else
            setSides(kWhite, kGrey, kWhite, kGrey, kBlack, kBlack);
        drawBorderLines(-1);
    }
    closeShared(status, sharedFocus(F, T));
    return status;
}

// B is the colour the border shades come from, F the one the face is filled with. In mode 0 they
// differ when the button is pressed without a gradient or is disabled, so the border keeps its
// shades while the face changes.
int ButtonPainter::themedRounded()
{
    const bool enabled = b.isEnabled();
    long B, F;
    if (b.mode_ != 0) {
        B = F = b.value_ ? b.checkedFaceColour_ : b.faceColour_;
    } else {
        B = b.faceColour_;
        if (pressed() && b.gradientMode_ == 0)
            F = b.pressedFaceColour_;
        else
            F = enabled ? B : ShadeColour(B, -24, true);
    }
    const long T = enabled ? 0 : ShadeColour(F, -104, true);
    long G = b.gradientMode_ != 0 ? ShadeColour(TranslateColour(b.gradientColor_), 48, true) : F;
    long Hc = b.hoverFaceColour_;
    int fs = 0, status = 0;
    fillFace(F, fs, status, G, Hc);
    if (status == 0)
        return 0;
    drawFaceContent(F, T, b.value_, true);
    // These shapes have no border lines. colours[12] carries the outline colour to frameOutline,
    // and status 1 leaves the outline out when the button neither has the default look nor is
    // hovered over.
    if (b.buttonShape_ >= 4) {
        if (b.defaultLook_ && !b.hovering_)
            colours[12] = 0xEF826B;
        else if (b.hovering_)
            colours[12] = 0x0096E7;
        else
            status = 1;
        return status;
    }
    auto sh = [B](int x) { return ShadeColour(B, x, true); };
    long outer;
    if (enabled) {
        if (latchedOrChecked())
            fs = b.defaultLook_ ? 1 : 2;
        // The pointer resting on the button wins over the latched look. Without showFocusRect_ the
        // default look falls back to the plain one.
        if (b.pointerOver_ && !b.buttonHeld_)
            fs = 3;
        else if (fs == 1 && !b.showFocusRect_)
            fs = 0;
        static const long fixed1[9] = {0, 0xF0D1B5, 0xF7D7BD, 0xF0D1B5, 0xE7AE8C, 0xE7AE8C, 0xFFDFBF, 0xE7AE8C, 0xEF826B};
        static const long fixed3[9] = {0, 0x6BCBFF, 0x8CDBFF, 0x6BCBFF, 0x31B2FF, 0x31B2FF, 0xA6E9FF, 0x31B2FF, 0x0096E7};
        for (int i = 1; i <= 8; ++i) {
            switch (fs) {
            case 0: {
                static const int am[9] = {0, -10, 10, -24, -32, -5, 16, -36, -48};
                colours[i] = sh(am[i]);
                break;
            }
            case 1: colours[i] = fixed1[i]; break;
            case 2: {
                static const int am[9] = {0, -22, -24, 0, 10, -32, -32, 5, 16};
                colours[i] = i == 3 ? B : sh(am[i]);
                break;
            }
            default: colours[i] = fixed3[i]; break;
            }
        }
        outer = 0x733C00;
    } else {
        for (int i = 1; i <= 8; ++i)
            colours[i] = kNone;
        outer = sh(-84);
    }
    colours[9] = colours[10] = colours[11] = colours[12] = outer;
    drawBorderLines(-1);
    // A pixel inside each corner softens the square frame into a round one. It is set just on
    // sides where the face reaches the edge, as a slanted side has no such corner.
    if (b.faceLeft_ == 0) {
        s.setPixel(1, H - 2, outer);
        s.setPixel(1, 1, outer);
    }
    if (W == b.faceRight_) {
        s.setPixel(W - 2, H - 2, outer);
        s.setPixel(W - 2, 1, outer);
    }
    return status;
}

int ButtonPainter::softGrey()
{
    long F = b.faceColour_;
    if (b.mode_ != 0 && b.value_)
        F = b.checkedFaceColour_;
    else if (b.mode_ == 0 && pressed())
        F = b.pressedFaceColour_;
    const long T = b.isEnabled() ? kGrey : ShadeColour(kGrey, -16);
    long G = TranslateColour(b.gradientColor_);
    long Hc = b.hoverFaceColour_;
    int fs = 0, status = 0;
    fillFace(F, fs, status, G, Hc);
    if (status == 0)
        return 0;
    // Passing true for modeFlag draws a disabled caption once, in T, when no gradient is set.
    drawFaceContent(F, T, false, true);
    if (b.buttonShape_ <= 3) {
        const long D = ShadeColour(kGrey, -26);
        if (b.isEnabled() || b.mode_ != 0) {
            if (b.mode_ != 0)
                fs = (b.value_ || b.pushLatch_) ? 2 : 3;
            else
                fs = pressed() ? 2 : 1;
            // When sunk, the inner right and bottom lines take the face colour and vanish into it;
            // raised, they are white.
            setSides(kNone, kNone, fs == 2 ? F : kWhite, D, D, kWhite);
        } else {
            setSides(F, F, F, F, D, D);
        }
        drawBorderLines(-1);
    }
    const int shape = b.buttonShape_;
    if (shape <= 5 || (shape == 6 && !b.hovering_ && !pressed()))
        status = 1;
    else
        colours[12] = kBlack;
    long focus = 0xCC9999;
    // A flag other than 0 puts the focus box round the caption, also for shape 0, where
    // closeShared would frame the face.
    int flag = -1;
    drawFocusIndicator(focus, true, flag);
    return status;
}

int ButtonPainter::thinRaised()
{
    const long F = sharedFace();
    long G = TranslateColour(b.gradientColor_);
    long Hc = b.hoverFaceColour_;
    int fs = 0, status = 0;
    fillFace(F, fs, status, G, Hc);
    if (status == 0)
        return 0;
    const long T = sharedOverride();
    drawFaceContent(F, T, b.value_, b.mode_ != 0);
    if (b.buttonShape_ <= 3) {
        fs = (latchedOrChecked() || fs == 2) ? 2 : 1;
        // Just the outer ring has colours, so the border is a single pixel wide; pressing swaps
        // its light and dark sides.
        setSides(kNone, kNone, kNone, kNone, fs == 1 ? kWhite : kGrey, fs == 1 ? kGrey : kWhite);
        drawBorderLines(-1);
    }
    closeShared(status, sharedFocus(F, T));
    return status;
}

int ButtonPainter::hoverFlat()
{
    const long F = sharedFace();
    long G = TranslateColour(b.gradientColor_);
    long Hc = b.hoverFaceColour_;
    int fs = 0, status = 0;
    fillFace(F, fs, status, G, Hc);
    if (status == 0)
        return 0;
    const long T = sharedOverride();
    drawFaceContent(F, T, b.value_, b.mode_ != 0);
    const bool checkedOption = b.mode_ != 0 && b.value_;
    // The focus line is drawn in a darker shade of the surroundings' colour, except for shape 0
    // and checked options, where it is black.
    const long focus = (b.buttonShape_ > 0 && !checkedOption) ? ShadeColour(b.ambientBackColor_, -32) : kBlack;
    if (b.buttonShape_ <= 3) {
        if (b.pointerOver_ || b.value_) {
            // A face state of 0 is raised to 1, while a pressed 2 stays, so a frame that shows is
            // either raised or sunk.
            fs = latchedOrChecked() ? 2 : std::max(fs, 1);
            setSides(kNone, kNone, kNone, kNone, fs == 1 ? kWhite : kGrey, fs == 1 ? kGrey : kWhite);
        } else {
            setSides(kNone, kNone, kNone, kNone, kNone, kNone);   // no frame at rest
        }
        drawBorderLines(0);
    }
    closeShared(status, focus);
    return status;
}

int ButtonPainter::flatBevel()
{
    const long F = sharedFace();
    long G = TranslateColour(b.gradientColor_);
    long Hc = b.hoverFaceColour_;
    int fs = 0, status = 0;
    fillFace(F, fs, status, G, Hc);
    if (status == 0)
        return 0;
    const long T = sharedOverride();
    drawFaceContent(F, T, b.value_, b.mode_ != 0);
    if (b.buttonShape_ <= 3) {
        // Gives 0xE7E7E7. The middle and outer rings share their colours, which makes the bevel
        // two pixels wide.
        const long Lc = ShadeColour(0xDFDFDF, 8);
        fs = (latchedOrChecked() || pressed()) ? 1 : 0;
        const long lt = fs == 0 ? Lc : kGrey;
        const long rb = fs == 0 ? kGrey : Lc;
        setSides(kNone, kNone, lt, rb, lt, rb);
        drawBorderLines(-1);
    }
    closeShared(status, sharedFocus(F, T));
    return status;
}

int ButtonPainter::roundedBlackFrame()
{
    const bool enabled = b.isEnabled();
    long F = b.mode_ == 0 ? (pressed() ? b.pressedFaceColour_ : b.faceColour_)
                          : (b.value_ ? b.checkedFaceColour_ : b.faceColour_);
    long G;
    if (b.gradientMode_ != 0 && !b.value_) {
        G = ShadeColour(TranslateColour(b.gradientColor_), 31);
        // With a gradient the pressed colour is dropped, since F is the gradient's first colour
        // and a press must not change it.
        if (pressed())
            F = b.faceColour_;
    } else {
        G = F;
    }
    long T;
    // On a pressed or checked face an enabled button's caption takes the normal face colour, so
    // text and face trade places.
    if ((pressed() && b.mode_ == 0) || b.value_)
        T = enabled ? b.faceColour_ : (b.value_ ? ShadeColour(F, -32, true) : b.faceColour_);
    else
        T = enabled ? TranslateColour(b.foreColor_) : ((b.mode_ != 0 && !b.value_) ? kGrey : kNone);
    long Hc = b.hoverFaceColour_;
    int fs = 0, status = 0;
    fillFace(F, fs, status, G, Hc);
    if (status == 0)
        return 0;
    long focus = kNone;
    if (b.hoverForeColor_ == b.foreColor_ || b.value_) {
        const long kept = b.hoverForeColor_;
        // drawFaceContent reads the hover colour from the button, so T is lent to it for the call
        // and the old value put back straight after. Leaving it in place would change the colour
        // for later paints.
        b.hoverForeColor_ = T;
        drawFaceContent(F, T, b.value_, b.mode_ != 0);
        b.hoverForeColor_ = kept;
        focus = kept;
    } else {
        drawFaceContent(F, T, b.value_, b.mode_ != 0);
    }
    if (b.buttonShape_ <= 3) {
        if (latchedOrChecked())
            fs = b.value_ ? 2 : 0;
        long Fc = F;
        long Lc = ShadeColour(F, 31, true);
        long D = ShadeColour(F, -64, true);
        long Wt = kWhite;
        // The sunken border starts from grey, or from the face colour when a gradient is set. From
        // grey 0x808080 the shades are 0x606060, 0x404040 and 0x707070.
        if (fs == 2) {
            const long base = b.gradientMode_ == 0 ? kGrey : b.faceColour_;
            Fc = base;
            Wt = ShadeColour(base, -32);
            Lc = ShadeColour(base, -64);
            D = ShadeColour(base, -16);
        }
        setSides(Wt, Fc, Lc, D, kBlack, kBlack);
        drawBorderLines(-1);
        // Rounds the corners, but just on a side where the face reaches the edge of the buffer.
        if (b.faceLeft_ == 0) {
            s.setPixel(3, 3, Wt);
            s.setPixel(1, H - 3, Fc);
            s.setPixel(2, 2, Lc);
            s.setPixel(1, H - 2, kBlack);
            s.setPixel(1, 1, kBlack);
        }
        if (W == b.faceRight_) {
            s.setPixel(W - 4, H - 4, Fc);
            s.setPixel(W - 3, 1, Fc);
            s.setPixel(W - 3, H - 3, D);
            s.setPixel(W - 2, H - 2, kBlack);
            s.setPixel(W - 2, 1, kBlack);
        }
    }
    const int shape = b.buttonShape_;
    if (shape <= 5 || (shape == 6 && !b.hovering_ && !pressed()))
        status = 1;
    else
        colours[12] = kBlack;
    int flag = -1;
    if (focus < 0 && focus != kNone)
        focus = kNone;
    drawFocusIndicator(focus, b.value_, flag);
    return status;
}

// Draws the outline of shapes 4 and up after paint(), in the colour the style left in colours[12].
// The clip from the face fill is removed first, because it would cut off the rim where the outline
// lies.
void ButtonPainter::frameOutline()
{
    long colour = colours[12];
    s.clearClip();
    const int shape = b.buttonShape_;
    if (shape == 4 || shape == 5) {
        if (b.buttonStyle_ == 2 && !pressed())
            s.frameRegion(b.insetRegion1_, colour);
        return;
    }
    if (shape == 6) {
        s.frameRegion(b.buttonStyle_ == 2 && !pressed() ? b.insetRegion1_ : b.region_, colour);
        return;
    }
    if (b.hovering_ && !pressed()) {
        if (b.buttonStyle_ != 2) {
            colour = b.hoverFaceColour_;
            // A hover colour equal to the back colour would not stand out, so no outline is drawn.
            if (colour == TranslateColour(b.backColor_))
                return;
        }
        s.frameRegion(b.region_, colour);
        return;
    }
    if (b.defaultLook_) {
        if (b.value_ && b.buttonStyle_ != 2)
            colour = ShadeColour(b.pressedFaceColour_, -32);
        s.frameRegion(shape == 8 ? b.insetRegion2_ : b.insetRegion1_, colour);
    }
}

// --- The dispatcher and the pictures ---------------------------------------------

void DrawnButton::RequestRedraw()
{
    // While drawing is delayed the request is just remembered in paintPending_, so several changes
    // can end in one paint.
    if (drawingDelayed_) {
        paintPending_ = true;
        return;
    }
    // Must come before the painter is made, which takes its size from the buffer; a null buffer
    // ends the call.
    PrepareBackBuffer();
    paintPending_ = false;
    if (buffer_.isNull())
        return;
    ButtonPainter painter(*this);
    const int status = painter.paint();
    // The press was shown by moving the button, and applyCustomClickOffset has already asked for
    // the update.
    if (status == 0)
        return;
    if (status > 1 && buttonShape_ >= 4)
        painter.frameOutline();
    update();
}

// Makes the scaled copy that drawTransparent reads and, when a region is given, cuts the picture's
// transparent parts out of it. An icon or an empty size leaves the cache null and the region as it
// was.
void DrawnButton::PreparePicture(int w, int h, QRegion* region)
{
    if (pictureWidth_ + pictureHeight_ <= 0)
        return;
    pictureCache_ = QImage();
    if (pictureIsIcon_ || w <= 0 || h <= 0)
        return;
    // Pixels that carry transparency stand on the key colour of the corner.
    QImage src = picture_.toImage();
    if (src.hasAlphaChannel()) {
        QImage keyed(src.size(), QImage::Format_RGB32);
        keyed.fill(qRgb(255, 0, 255));
        QPainter p(&keyed);
        p.drawImage(0, 0, src);
        p.end();
        src = keyed;
    }
    QImage cache = src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    const QRgb m = cache.pixel(0, 0);
    if (region) {
        // Both insets begin as the whole button and lose the same runs as the region, grown by one
        // and two pixels. They end up as the picture's outline drawn in by that much, which leaves
        // room for the rims.
        insetRegion1_ = QRegion(0, 0, width(), height());
        insetRegion2_ = insetRegion1_;
        hasInsets_ = true;
    }
    // A difference of up to 3 per channel still counts as the key colour. Such pixels are set to
    // the exact key below, because drawTransparent compares exactly.
    auto near = [m](QRgb p) {
        return std::abs(qRed(p) - qRed(m)) <= 3 && std::abs(qGreen(p) - qGreen(m)) <= 3
            && std::abs(qBlue(p) - qBlue(m)) <= 3;
    };
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(cache.scanLine(y));
        int start = -1;
        auto endRun = [&](int x) {
            if (region) {
                // A run from x 3 to 7 in row 4 is 5 x 1 pixels; grown by one it takes 7 x 3 out of
                // insetRegion1_, reaching into the rows above and below.
                const QRect run(start, y, x - start, 1);
                *region -= QRegion(run);
                insetRegion1_ -= QRegion(run.adjusted(-1, -1, 1, 1));
                insetRegion2_ -= QRegion(run.adjusted(-2, -2, 2, 2));
            }
            start = -1;
        };
        for (int x = 0; x < w; ++x) {
            if (near(row[x])) {
                row[x] = m;
                if (start < 0)
                    start = x;
            } else if (start >= 0) {
                endRun(x);
            }
        }
        // A run that reaches the right edge meets no other pixel to end it, so it is closed here.
        if (start >= 0)
            endRun(w);
    }
    pictureCache_ = cache;
}

} // namespace palvo::controls
