/*
 * Provides a drawing context in memory: a shared QImage holds the pixels, a Surface bound to that
 * image draws into them, and the object keeps the current pen, brush, font, colours and line
 * position. Init sets all this up; the drawing calls check IsCreated and return when there is no
 * surface, except that the two picture painters first make one at the picture's size. Colours are
 * translated on entry, so stored ones are ready to paint. Blits resolve their target through
 * orParent, and whenever image_ is replaced, surface_ has to be rebuilt on it.
 */
#include "controls/navpane/DEZI_MemDC.h"

#include "controls/menus/MenuDrawing.h"
#include "controls/navpane/mGlobal.h"
#include "platform/forms/Colours.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace palvo::controls::navpane {

namespace {

// One 16-bit gradient channel of a translated colour, as GDI takes it.
quint16 channel16(long c, long divisor) { return quint16((c / divisor) % 256 * 256); }

} // namespace

void DEZI_MemDC::Init(int pixelWidth, int pixelHeight, DEZI_MemDC* parent, DEZI_MemDC* attachTo)
{
    if (IsCreated())
        Destroy();
    // Whatever Destroy had to leave (an attached surface, pixels handed
    // away) goes now: Init always starts over.
    surface_.reset();
    image_.reset();
    width_ = pixelWidth;
    height_ = pixelHeight;
    if (attachTo && attachTo != this && attachTo->IsCreated()) {
        // Attaching shares the image itself, so drawing through either context shows in both. With
        // ownBitmap_ false, Destroy and DetachBitmap leave these pixels alone.
        image_ = attachTo->image_;
        ownBitmap_ = false;
    } else {
        // Both sizes must be positive, otherwise a 1 x 1 bitmap stands in: 0 x 50 gives 1 x 1,
        // while width_ and height_ keep the values passed in.
        const int w = pixelWidth > 0 && pixelHeight > 0 ? pixelWidth : 1;
        const int h = pixelWidth > 0 && pixelHeight > 0 ? pixelHeight : 1;
        image_ = std::make_shared<QImage>(w, h, QImage::Format_RGB32);
        image_->fill(0xFF000000u);
        ownBitmap_ = true;
    }
    // The Surface works on the image it is given by reference, so it is made after image_ has its
    // final value.
    surface_ = std::make_unique<Surface>(*image_);
    // A new token for each Init. Contexts that name this one as parent hold it weakly, and it
    // expires when Destroy resets it or another Init replaces it, which marks their parent pointer
    // as stale.
    alive_ = std::make_shared<const int>(0);
    position_ = QPoint();
    parent_ = parent != this && parent && parent->IsCreated() ? parent : nullptr;
    parentAlive_ = parent_ ? std::weak_ptr<const int>(parent_->alive_) : std::weak_ptr<const int>();
    // The parent's settings are copied once; later changes to the parent do not reach this
    // context. Pen and brush are not taken over.
    if (parent_) {
        backColor_ = parent_->backColor_;
        foreColor_ = parent_->foreColor_;
        backStyle_ = parent_->backStyle_;
        font_ = parent_->font_;
        return;
    }
    backColor_ = 0xFFFFFF;
    foreColor_ = 0;
    // 2 is the opaque mode: textIn paints a background behind text for this value and for no
    // other.
    backStyle_ = 2;
    font_ = QApplication::font();
    font_.setStyleStrategy(QFont::NoAntialias);
}

void DEZI_MemDC::Destroy()
{
    if (!IsCreated())
        return;
    // Pen, brush and font are given up for an attached context too, which then keeps its surface,
    // its pixels and its alive_ token.
    pen_.reset();
    brush_.reset();
    font_ = QApplication::font();
    font_.setStyleStrategy(QFont::NoAntialias);
    if (!ownBitmap_)
        return; // not ours to delete: the surface stays as it is
    surface_.reset();
    image_.reset();
    alive_.reset();
}

// Swaps the bitmap and returns the old one if this context owned it. An owned bitmap without a
// replacement leaves a black 1 x 1 image that counts as not owned, so a second call returns
// nothing. An attached context can take a new bitmap, but returns nothing for the shared one.
// width_ and height_ stay as they were.
std::optional<QImage> DEZI_MemDC::DetachBitmap(std::optional<QImage> newBitmap)
{
    if (!IsCreated())
        return std::nullopt;
    std::optional<QImage> handed;
    if (ownBitmap_) {
        handed = *image_;
        // What a fresh device context holds before a bitmap goes in.
        image_ = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
        image_->fill(0xFF000000u);
    }
    ownBitmap_ = newBitmap && !newBitmap->isNull();
    if (ownBitmap_)
        image_ = std::make_shared<QImage>(newBitmap->convertToFormat(QImage::Format_RGB32));
    else if (!handed)
        return std::nullopt; // nothing changed hands
    // The old Surface still refers to the previous image, so it is replaced, and a clip set on it
    // goes with it.
    surface_ = std::make_unique<Surface>(*image_);
    return handed;
}

// The colour is translated when stored, because fillWith, textIn and ExtTextOut use backColor_ as
// it is.
void DEZI_MemDC::setBackColor(long colour)
{
    if (IsCreated())
        backColor_ = TranslateColor(colour);
}

void DEZI_MemDC::setForeColor(long colour)
{
    if (IsCreated())
        foreColor_ = TranslateColor(colour);
}

void DEZI_MemDC::setBackStyle(int mode)
{
    if (IsCreated())
        backStyle_ = mode;
}

void DEZI_MemDC::setBrush(const std::optional<MemBrush>& brush)
{
    if (IsCreated())
        brush_ = brush;
}

void DEZI_MemDC::setPen(const std::optional<MemPen>& pen)
{
    if (IsCreated())
        pen_ = pen;
}

MemBrush DEZI_MemDC::CreateBrush(long colour) { return MemBrush{false, TranslateColor(colour)}; }

MemPen DEZI_MemDC::CreatePen(long colour, int style, int width)
{
    return MemPen{TranslateColor(colour), style, width};
}

long DEZI_MemDC::TranslateColor(long colour) { return navpane::TranslateColor(colour); }

double DEZI_MemDC::HM2Pix(double himetric) { return navpane::HM2Pix(himetric); }

// The himetric size is cut to whole units before the conversion, and the pixel result is then
// rounded with halves to even. A picture of type 0 measures 0 x 0.
QSize DEZI_MemDC::PictureSize(const NavPicture& picture)
{
    if (!picture.type)
        return {0, 0};
    return {int(std::nearbyint(HM2Pix(std::trunc(picture.himetricWidth())))),
            int(std::nearbyint(HM2Pix(std::trunc(picture.himetricHeight()))))};
}

Box DEZI_MemDC::defaulted(int left, int top, int right, int bottom) const
{
    // An edge smaller than its opposite one stands for the size of the surface: (10, 5, -1, -1) on
    // a 200 x 100 context becomes (10, 5, 200, 100). Equal edges stay as they are and give an
    // empty box.
    return Box{left, top, right < left ? width_ : right, bottom < top ? height_ : bottom};
}

void DEZI_MemDC::fillWith(const Box& box, const MemBrush& brush)
{
    if (!brush.dots) {
        surface_->fill(box, brush.rgb);
        return;
    }
    // The pattern is fixed to the surface's origin.
    const Box b{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, image_->width()),
                std::min(box.bottom, image_->height())};
    // The dots come from the parity of x + y, so fills that touch join without a seam. They use
    // the context's back and fore colours, not brush.rgb, and the box was cut to the image first
    // to spare steps outside it.
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            surface_->setPixel(x, y, (x + y) % 2 == 0 ? backColor_ : foreColor_);
}

void DEZI_MemDC::frameWith(const Box& box, const MemBrush& brush)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // Top and bottom rows take the corners and the sides leave them out, so in a box at least two
    // pixels high and wide no pixel is painted twice.
    fillWith({box.left, box.top, box.right, box.top + 1}, brush);
    fillWith({box.left, box.bottom - 1, box.right, box.bottom}, brush);
    fillWith({box.left, box.top + 1, box.left + 1, box.bottom - 1}, brush);
    fillWith({box.right - 1, box.top + 1, box.right, box.bottom - 1}, brush);
}

void DEZI_MemDC::lineWith(int x1, int y1, int x2, int y2, const MemPen& pen)
{
    // Style 5 is the pen that draws nothing. For the others just the colour reaches the Surface;
    // style and width have no effect on the line.
    if (pen.style != 5)
        surface_->line(x1, y1, x2, y2, pen.rgb);
}

void DEZI_MemDC::FillRect(int left, int top, int right, int bottom, long colour,
                          const std::optional<MemBrush>& brush)
{
    if (!IsCreated())
        return;
    // A colour of -1 means none was given, so the brush is used; a real colour wins over the
    // brush. With neither, nothing is painted.
    const std::optional<MemBrush> use = colour != -1 ? std::optional(CreateBrush(colour)) : brush;
    if (use)
        fillWith(defaulted(left, top, right, bottom), *use);
}

void DEZI_MemDC::Cls(long colour, const std::optional<MemBrush>& brush)
{
    FillRect(0, 0, width_, height_, colour, brush);
}

void DEZI_MemDC::FrameRect(int left, int top, int right, int bottom, long colour,
                           const std::optional<MemBrush>& brush)
{
    if (!IsCreated())
        return;
    const std::optional<MemBrush> use = colour != -1 ? std::optional(CreateBrush(colour)) : brush;
    // Unlike FillRect, the edges are taken as given: a right edge left of the left one draws
    // nothing instead of reaching to the surface's edge.
    if (use)
        frameWith(Box{left, top, right, bottom}, *use);
}

void DEZI_MemDC::Rectangle(int left, int top, int right, int bottom, long fill,
                           const std::optional<MemBrush>& brush, long outline,
                           const std::optional<MemPen>& pen)
{
    if (!IsCreated())
        return;
    const std::optional<MemBrush> b = fill != -1 ? std::optional(CreateBrush(fill)) : brush;
    // A brush or pen passed in stays selected for later calls, and this happens before the size
    // check, so even an empty rectangle changes them.
    if (b)
        brush_ = b;
    const std::optional<MemPen> p = outline != -1 ? std::optional(CreatePen(outline)) : pen;
    if (p)
        pen_ = p;
    const Box box = defaulted(left, top, right, bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const MemPen usePen = currentPen();
    // With a visible pen the fill keeps one pixel clear on each side for the frame; with style 5
    // there is no frame and the fill covers the whole box.
    const int inset = usePen.style == 5 ? 0 : 1;
    fillWith({box.left + inset, box.top + inset, box.right - inset, box.bottom - inset}, currentBrush());
    if (inset)
        frameWith(box, MemBrush{false, usePen.rgb});
}

void DEZI_MemDC::DrawLine(int x1, int y1, int x2, int y2, long colour, const std::optional<MemPen>& pen)
{
    if (!IsCreated())
        return;
    // The pen is replaced even when none is passed, which clears the earlier one; Rectangle and
    // DrawEllipse keep it in that case.
    pen_ = colour != -1 ? std::optional(CreatePen(colour)) : pen;
    // A negative x1 continues from the end of the last line, and y1 is then ignored: after a line
    // to (10, 0), DrawLine(-1, 0, 10, 10) runs from (10, 0) to (10, 10).
    const QPoint from = x1 >= 0 ? QPoint(x1, y1) : position_;
    lineWith(from.x(), from.y(), x2, y2, currentPen());
    position_ = QPoint(x2, y2);
}

void DEZI_MemDC::DrawEdge(int left, int top, int right, int bottom, int edge, int flags)
{
    if (!IsCreated())
        return;
    Box box = defaulted(left, top, right, bottom);
    // Outer ring, then inner ring: top-left colour, bottom-right colour.
    struct Ring {
        // -1 marks a ring that the edge flags did not ask for. Raised wins when both the raised
        // and the sunken bit of a ring are set.
        long topLeft = -1, bottomRight = -1;
    };
    Ring outer, inner;
    if (edge & BDR_RAISEDOUTER)
        outer = {forms::vb3DLight, forms::vb3DDKShadow};
    else if (edge & BDR_SUNKENOUTER)
        outer = {forms::vbButtonShadow, forms::vb3DHighlight};
    if (edge & BDR_RAISEDINNER)
        inner = {forms::vb3DHighlight, forms::vbButtonShadow};
    else if (edge & BDR_SUNKENINNER)
        inner = {forms::vb3DDKShadow, forms::vb3DLight};
    for (const Ring& ring : {outer, inner}) {
        // A ring that is left out does not shrink the box, so an inner ring on its own sits right
        // at the rectangle's edge.
        if (ring.topLeft == -1 || box.width() <= 0 || box.height() <= 0)
            continue;
        const long tl = TranslateColor(ring.topLeft);
        const long br = TranslateColor(ring.bottomRight);
        // The bottom-right colour takes the two corners it shares.
        const int rightEnd = box.right - (flags & BF_RIGHT ? 1 : 0);
        const int bottomEnd = box.bottom - (flags & BF_BOTTOM ? 1 : 0);
        if (flags & BF_TOP)
            surface_->fill({box.left, box.top, rightEnd, box.top + 1}, tl);
        if (flags & BF_LEFT)
            surface_->fill({box.left, box.top, box.left + 1, bottomEnd}, tl);
        if (flags & BF_BOTTOM)
            surface_->fill({box.left, box.bottom - 1, box.right, box.bottom}, br);
        if (flags & BF_RIGHT)
            surface_->fill({box.right - 1, box.top, box.right, box.bottom}, br);
        // Moves in by one pixel on the sides just drawn. A 20 x 20 box with both rings and all
        // four sides leaves 16 x 16 for the middle fill.
        box = {box.left + (flags & BF_LEFT ? 1 : 0), box.top + (flags & BF_TOP ? 1 : 0),
               box.right - (flags & BF_RIGHT ? 1 : 0), box.bottom - (flags & BF_BOTTOM ? 1 : 0)};
    }
    if (flags & BF_MIDDLE)
        surface_->fill(box, TranslateColor(forms::vbButtonFace));
}

void DEZI_MemDC::FillGradient(int left, int top, int right, int bottom, long first, long second, bool vertical)
{
    if (!IsCreated())
        return;
    const long a = TranslateColor(first);
    const long b = TranslateColor(second);
    // Each channel is raised to 16 bits, 255 becoming 65280, so the steps between the colours keep
    // their fractions until the final shift back to 8 bits.
    const quint16 ca[3] = {channel16(a, 1), channel16(a, 256), channel16(a, 65536)};
    const quint16 cb[3] = {channel16(b, 1), channel16(b, 256), channel16(b, 65536)};
    // Corners may come in either order. Swapping them does not turn the gradient round: the first
    // colour stays at the left or top.
    const Box box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    const int span = vertical ? box.height() : box.width();
    if (span <= 0 || (vertical ? box.width() : box.height()) <= 0)
        return;
    for (int i = 0; i < span; ++i) {
        long rgb = 0;
        for (int k = 0; k < 3; ++k) {
            // Multiplying before dividing keeps the precision. Since i stops at span - 1, the
            // second colour itself is not reached: 0 to 255 over 4 rows gives 0, 63, 127 and 191.
            const int v = int(ca[k]) + (int(cb[k]) - int(ca[k])) * i / span;
            rgb |= long(v >> 8) << (8 * k);
        }
        if (vertical)
            surface_->fill({box.left, box.top + i, box.right, box.top + i + 1}, rgb);
        else
            surface_->fill({box.left + i, box.top, box.left + i + 1, box.bottom}, rgb);
    }
}

void DEZI_MemDC::BitBlt(DEZI_MemDC* dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                        Rop rop) const
{
    dest = orParent(dest);
    if (!IsCreated() || !dest || !dest->IsCreated())
        return;
    // Zero stands for this context's own width or height, as it does in the other blits here.
    const int w = width == 0 ? width_ : width;
    const int h = height == 0 ? height_ : height;
    // Only pixels that exist on this surface are copied.
    const QRect from = QRect(xSrc, ySrc, w, h).intersected(image_->rect());
    if (from.isEmpty())
        return;
    // What was cut off at the left or top of the source moves the target by the same amount: with
    // xSrc -5 and xDest 10, copying starts at 15, so the pixels keep their places.
    xDest += from.x() - xSrc;
    yDest += from.y() - ySrc;
    // Plain copies to an unclipped target go row by row in memory. This relies on both images
    // being Format_RGB32, which Init and DetachBitmap ensure, and on cutting the rectangle to the
    // target first. A clip or another raster operation needs Surface::blt.
    if (rop == Rop::SrcCopy && !dest->surface_->hasClip()) {
        const QRect to = QRect(xDest, yDest, from.width(), from.height()).intersected(dest->image_->rect());
        for (int y = to.top(); y <= to.bottom(); ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(image_->constScanLine(from.y() + y - yDest));
            QRgb* d = reinterpret_cast<QRgb*>(dest->image_->scanLine(y));
            std::copy_n(s + from.x() + to.left() - xDest, to.width(), d + to.left());
        }
        return;
    }
    dest->surface_->blt(xDest, yDest, image_->copy(from), rop);
}

void DEZI_MemDC::TransBlt(DEZI_MemDC* dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                          long mask) const
{
    dest = orParent(dest);
    if (!IsCreated() || !dest || !dest->IsCreated())
        return;
    const int w = width == 0 ? width_ : width;
    const int h = height == 0 ? height_ : height;
    // The key is translated like other colours, so a system colour can serve as the mask; the
    // pixels read are compared with it as plain values.
    const long key = TranslateColor(mask);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const long s = surface_->pixel(xSrc + i, ySrc + j); // the source clip does not apply
            if (s != -1 && s != key)
                dest->surface_->setPixel(xDest + i, yDest + j, s);
        }
}

void DEZI_MemDC::DisabledBlt(DEZI_MemDC* dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                             long mask, long highlight, long shadow) const
{
    dest = orParent(dest);
    if (!IsCreated() || !dest || !dest->IsCreated())
        return;
    const int w = width == 0 ? width_ : width;
    const int h = height == 0 ? height_ : height;
    const long maskRgb = TranslateColor(mask);
    // A pixel belongs to the shape unless it is white, the mask colour or the -1 that marks no
    // pixel. The picture's own colours are not kept, just this yes or no.
    auto inShape = [&](int i, int j) {
        const long s = surface_->pixel(xSrc + i, ySrc + j); // the source clip does not apply
        return s != -1 && s != 0xFFFFFF && s != maskRgb;
    };
    const long light = TranslateColor(highlight);
    const long dark = TranslateColor(shadow);
    // The highlight copy is cut at the rectangle's right and bottom.
    for (int j = 1; j < h; ++j)
        for (int i = 1; i < w; ++i)
            if (inShape(i - 1, j - 1))
                dest->surface_->setPixel(xDest + i, yDest + j, light);
    // The shadow comes second because the copies overlap: a shape pixel at (3, 3) lights (4, 4),
    // but if (4, 4) is in the shape too, it has to end up dark.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (inShape(i, j))
                dest->surface_->setPixel(xDest + i, yDest + j, dark);
}

long DEZI_MemDC::greyOf(long c)
{
    if (c == -1)
        return c;
    const long r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    // Pure greys on a multiple of 0x10, and white, pass unchanged. 0x90 is excepted and goes
    // through the weights, which turn 144 into 148.
    if (r == g && g == b && (r % 0x10 == 0 || r == 0xFF) && r != 0x90)
        return c;
    // The weights add up to 1.03, so greys come out slightly lighter, 200 becoming 206, and the
    // limit is needed near white: 250 would give 257.5.
    const long grey = std::min(255L, long(std::nearbyint(r * 0.33 + g * 0.59 + b * 0.11)));
    return grey | (grey << 8) | (grey << 16);
}

// Height comes before width in the parameters. A value of 0 or less keeps the icon's own size on
// that axis, so giving just one of them stretches the picture. False means nothing was painted.
bool DEZI_MemDC::PaintIconGrayscale(DEZI_MemDC* dest, const QImage& icon, int x, int y, int height, int width)
{
    // A one-bit picture is a monochrome icon: it has no colour bitmap to turn grey.
    if (!dest || !dest->IsCreated() || icon.isNull() || icon.depth() == 1)
        return false;
    QImage img = icon.convertToFormat(QImage::Format_ARGB32);
    if (width > 0 || height > 0)
        img = img.scaled(width > 0 ? width : img.width(), height > 0 ? height : img.height());
    for (int j = 0; j < img.height(); ++j)
        for (int i = 0; i < img.width(); ++i) {
            const QRgb p = img.pixel(i, j);
            // Transparency is all or nothing: a pixel with alpha under 128 is skipped, and one
            // from 128 up is painted fully, without blending.
            if (qAlpha(p) < 128)
                continue; // the mask keeps the destination
            dest->surface_->setPixel(x + i, y + j, greyOf(vbOf(p)));
        }
    return true;
}

void DEZI_MemDC::SetPixel(int x, int y, long colour)
{
    if (IsCreated())
        surface_->setPixel(x, y, TranslateColor(colour));
}

long DEZI_MemDC::GetPixel(int x, int y) const
{
    if (!IsCreated() || x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        return -1;
    // Pixels outside the clip read as -1, like those outside the bitmap. TransBlt and DisabledBlt
    // ask the Surface directly and therefore still see them.
    if (surface_->hasClip() && !surface_->clip().contains(QPoint(x, y)))
        return -1;
    return surface_->pixel(x, y);
}

void DEZI_MemDC::NormalizeRect(int& left, int& top, int& right, int& bottom)
{
    if (bottom < top)
        std::swap(top, bottom);
    if (right < left)
        std::swap(left, right);
}

void DEZI_MemDC::SetClipRect(int left, int top, int right, int bottom)
{
    if (!IsCreated())
        return;
    // A negative left edge removes the clip, so a clip rectangle has to start at 0 or further
    // right.
    if (left < 0) {
        surface_->clearClip();
        return;
    }
    // This swaps the local copies of the edges; the width and height below must not be negative.
    NormalizeRect(left, top, right, bottom);
    surface_->setClip(QRegion(QRect(left, top, right - left, bottom - top)));
}

// --- Shapes ---------------------------------------------------------------------

void DEZI_MemDC::DrawEllipse(int left, int top, int right, int bottom, long outline,
                             const std::optional<MemPen>& pen)
{
    if (!IsCreated())
        return;
    const std::optional<MemPen> p = outline != -1 ? std::optional(CreatePen(outline)) : pen;
    if (p)
        pen_ = p;
    const Box box = defaulted(left, top, right, bottom);
    const MemPen use = currentPen();
    // The outline needs at least two pixels each way, because the rectangle handed to the painter
    // is one smaller than the box.
    if (use.style == 5 || box.width() <= 1 || box.height() <= 1)
        return;
    QPainter painter(image_.get());
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (surface_->hasClip())
        painter.setClipRegion(surface_->clip());
    // The painter draws on the image directly and knows nothing of the Surface's clip, hence the
    // copy above. Width 0 is Qt's cosmetic pen, one pixel wide.
    painter.setPen(QPen(QColor::fromRgb(rgbOf(use.rgb)), 0));
    painter.setBrush(Qt::NoBrush);
    // Qt's one-pixel outline reaches one pixel beyond the rectangle's width and height. For a box
    // from 0 to 10 the width passed is 9, and the outline covers pixels 0 to 9.
    painter.drawEllipse(QRect(box.left, box.top, box.width() - 1, box.height() - 1));
}

void DEZI_MemDC::DrawFrameControl(int left, int top, int right, int bottom, int type, int style)
{
    // Push buttons are the one control drawn here; other types and button styles leave the surface
    // untouched.
    if (!IsCreated() || type != DFC_BUTTON || (style & 0xFF) != DFCS_BUTTONPUSH)
        return;
    const Box box = defaulted(left, top, right, bottom);
    // Flat is tested first, so a button both flat and pushed gets the single sunken ring.
    if (style & DFCS_FLAT) {
        DrawEdge(box.left, box.top, box.right, box.bottom, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE);
        return;
    }
    const int edge = style & DFCS_PUSHED ? BDR_SUNKENOUTER | BDR_SUNKENINNER : BDR_RAISEDOUTER | BDR_RAISEDINNER;
    DrawEdge(box.left, box.top, box.right, box.bottom, edge, BF_RECT | BF_MIDDLE);
}

// --- Text ------------------------------------------------------------------------

namespace {

constexpr int kLogPixelsY = 96;

int qtFlagsOf(int dt)
{
    int f = 0;
    // Centre wins when both the centre and the right bit are set; with neither, text goes left.
    f |= dt & DEZI_MemDC::DT_CENTER ? Qt::AlignHCenter : dt & DEZI_MemDC::DT_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical centring and bottom alignment count for single-line text; without that flag the
    // text starts at the top.
    if (dt & DEZI_MemDC::DT_SINGLELINE)
        f |= Qt::TextSingleLine
             | (dt & DEZI_MemDC::DT_VCENTER ? Qt::AlignVCenter : dt & DEZI_MemDC::DT_BOTTOM ? Qt::AlignBottom : Qt::AlignTop);
    else
        f |= Qt::AlignTop;
    if (dt & DEZI_MemDC::DT_WORDBREAK)
        f |= Qt::TextWordWrap;
    if (dt & DEZI_MemDC::DT_EXPANDTABS)
        f |= Qt::TextExpandTabs;
    if (dt & DEZI_MemDC::DT_NOCLIP)
        f |= Qt::TextDontClip;
    // The flag is a negative one: without it, "&" marks the access key.
    if (!(dt & DEZI_MemDC::DT_NOPREFIX))
        f |= Qt::TextShowMnemonic;
    return f;
}

} // namespace

QFont DEZI_MemDC::Font() const
{
    QFont f = font_;
    // setFont stores a pixel height, so the size is turned back into points at 96 per inch: 16
    // pixels give 12 points. Rounding shows on the way back, since 10 points are stored as 13
    // pixels and return as 9.75.
    if (f.pixelSize() > 0)
        f.setPointSizeF(f.pixelSize() * 72.0 / kLogPixelsY);
    return f;
}

void DEZI_MemDC::setFont(const QFont& font)
{
    if (!IsCreated())
        return;
    QFont f = font;
    // Four decimals of Size x LOGPIXELSY, rounded halves to even, then
    // divided by 72 toward zero.
    const double scaled = std::nearbyint(std::nearbyint(font.pointSizeF() * kLogPixelsY * 10000.0) / 10000.0);
    const int height = int(qint64(scaled) / 72);
    // A font that was set in pixels reports a point size of -1, which makes the height negative
    // here; it then keeps its own pixel size.
    if (height > 0)
        f.setPixelSize(height);
    f.setStyleStrategy(QFont::NoAntialias);
    font_ = f;
}

QFont DEZI_MemDC::SystemMenuFont() { return controls::menuFont(); }

int DEZI_MemDC::FontHeight() const { return IsCreated() ? QFontMetrics(font_).height() : 0; }

int DEZI_MemDC::TextWidth(const QString& text) const
{
    return IsCreated() ? QFontMetrics(font_).horizontalAdvance(text) : 0;
}

// The text plays no part: the result is the height of one line, also for empty or multi-line text.
int DEZI_MemDC::TextHeight(const QString&) const { return IsCreated() ? QFontMetrics(font_).height() : 0; }

namespace {

// The text as drawn: "&&" gives "&", a single "&" marks the next character.
QString shownText(const QString& text, bool prefix)
{
    if (!prefix)
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping one character handles both cases, as the next one is copied whatever it is:
        // "Save && E&xit" becomes "Save & Exit". A lone "&" at the very end is dropped by the
        // branch below.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        out += text[i];
    }
    return out;
}

} // namespace

// Gives the rectangle the text will cover inside rect, with the alignment already worked out.
// textIn paints from it and DrawText uses it for measuring, so both get the same size.
QRect DEZI_MemDC::textExtent(const QRect& rect, int qtFlags, const QString& text) const
{
    const QFontMetrics fm(font_);
    // Widths are taken from the text without its markers, because horizontalAdvance would count
    // each "&" as a visible character.
    const QString shown = shownText(text, qtFlags & Qt::TextShowMnemonic);
    QSize size;
    if (qtFlags & Qt::TextSingleLine) {
        size = QSize(fm.horizontalAdvance(shown), fm.height());
    } else {
        // 1 << 20 acts as no limit: the height is open, and the width too unless words wrap.
        // Alignment is left out, as it would shift the result inside that huge rectangle.
        const QRect r = fm.boundingRect(QRect(0, 0, qtFlags & Qt::TextWordWrap ? rect.width() : 1 << 20, 1 << 20),
                                        (qtFlags & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask) | Qt::AlignLeft
                                            | Qt::AlignTop,
                                        text);
        size = QSize(r.width(), r.height());
        // One unwrapped line gets its advance width, the same measure the single-line branch uses.
        if (!shown.contains(QLatin1Char('\n')) && !(qtFlags & Qt::TextWordWrap))
            size.setWidth(fm.horizontalAdvance(shown));
    }
    // Text larger than the rectangle is not held inside it: centred text 120 wide in a rectangle
    // 100 wide starts 10 pixels left of it.
    int x = rect.left(), y = rect.top();
    if (qtFlags & Qt::AlignHCenter)
        x += (rect.width() - size.width()) / 2;
    else if (qtFlags & Qt::AlignRight)
        x = rect.left() + rect.width() - size.width();
    if (qtFlags & Qt::AlignVCenter)
        y += (rect.height() - size.height()) / 2;
    else if (qtFlags & Qt::AlignBottom)
        y = rect.top() + rect.height() - size.height();
    return QRect(QPoint(x, y), size);
}

void DEZI_MemDC::textIn(const Box& box, int qtFlags, const QString& text, const QRegion* clip)
{
    QPainter p(image_.get());
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (surface_->hasClip())
        p.setClipRegion(surface_->clip());
    // A second setClipRegion replaces the first, so the two regions are intersected here;
    // otherwise the context's own clip would be lost.
    if (clip)
        p.setClipRegion(surface_->hasClip() ? surface_->clip().intersected(*clip) : *clip);
    p.setFont(font_);
    const QRect rect(box.left, box.top, std::max(0, box.width()), std::max(0, box.height()));
    const QRect cell = textExtent(rect, qtFlags, text);
    // The background covers the text's own cell, not the whole box, and is cut to the box unless
    // the text may run out of it.
    if (backStyle_ == 2)
        p.fillRect(qtFlags & Qt::TextDontClip ? cell : cell.intersected(rect), QColor::fromRgb(rgbOf(backColor_)));
    p.setPen(QColor::fromRgb(rgbOf(foreColor_)));
    // Drawn from the extent's corner, so what is drawn is what was measured.
    p.drawText(QRect(cell.topLeft(), QSize(cell.width() + 1, cell.height())),
               (qtFlags & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask) | Qt::AlignLeft | Qt::AlignTop
                   | Qt::TextDontClip,
               text);
}

// With DT_CALCRECT nothing is drawn and the edges are results; otherwise they are just read.
void DEZI_MemDC::DrawText(const QString& text, int& left, int& top, int& right, int& bottom, int flags)
{
    if (!IsCreated())
        return;
    const int qt = qtFlagsOf(flags);
    if (flags & DT_CALCRECT) {
        // The width matters when words wrap, and the height is left open so that the text can grow
        // downwards. Left and top stay put, while right may move either way.
        const QRect r = textExtent(QRect(left, top, std::max(0, right - left), 1 << 20),
                                   qt & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask, text);
        right = left + r.width();
        // Empty text yields no height here, although textExtent gives it a full line.
        bottom = top + (text.isEmpty() ? 0 : r.height());
        return;
    }
    if (text.isEmpty())
        return;
    if (flags & DT_NOCLIP) {
        textIn(Box{left, top, right, bottom}, qt, text, nullptr);
        return;
    }
    // Text is cut to its rectangle by default. DT_NOCLIP lifts this limit, but the clip from
    // SetClipRect still holds.
    const QRegion inside(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)));
    textIn(Box{left, top, right, bottom}, qt, text, &inside);
}

void DEZI_MemDC::ExtTextOut(const QString& text, int left, int top, int right, int bottom, int x, int y, int flags)
{
    if (!IsCreated())
        return;
    const QRegion rect(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)));
    // The fill comes before the test for empty text, so a call with no text can be used to paint
    // the rectangle in the back colour.
    if (flags & ETO_OPAQUE)
        surface_->fill(Box{left, top, right, bottom}, backColor_);
    if (text.isEmpty())
        return;
    // The text is placed from (x, y) and not from the rectangle, which serves for the fill and the
    // optional clip. A box this large keeps the text from being cut, and "&" is drawn as it stands
    // because the mnemonic flag is absent.
    const int wide = 1 << 20;
    textIn(Box{x, y, x + wide, y + wide}, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text,
           flags & ETO_CLIPPED ? &rect : nullptr);
}

// --- Pictures ----------------------------------------------------------------------

void DEZI_MemDC::transparentCopy(const QImage& source, int xDest, int yDest, int width, int height, int xSrc,
                                 int ySrc, long key)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const int sx = xSrc + i, sy = ySrc + j;
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height())
                continue;
            // Both sides of the comparison have to be in the same colour form, so the pixel is
            // converted with vbOf and the key must arrive translated.
            const long c = vbOf(src.pixel(sx, sy));
            if (c != key)
                surface_->setPixel(xDest + i, yDest + j, c);
        }
}

// The picture's own size in pixels stands in for a width or height of 0;
// a surface not yet made is made at it.
void DEZI_MemDC::atPictureSize(const NavPicture& picture, int& width, int& height)
{
    const QSize own = PictureSize(picture);
    // A surface that exists keeps its size, even when the picture is larger. Without one, a
    // picture of type 0 leads to Init(0, 0) and thus to the 1 x 1 bitmap.
    if (!IsCreated())
        Init(own.width(), own.height());
    if (width == 0)
        width = own.width();
    if (height == 0)
        height = own.height();
}

void DEZI_MemDC::PaintPicture(const NavPicture& picture, int xDest, int yDest, int width, int height, int xSrc,
                              int ySrc, Rop rop, long mask)
{
    atPictureSize(picture, width, height);
    if (picture.pixmap.isNull())
        return;
    switch (picture.type) {
    // Icons bring their own transparency and are stretched to the given size; the source offset,
    // raster operation and mask are not used for them.
    case 3: {
        if (width <= 0 || height <= 0)
            return;
        QPainter p(image_.get());
        if (surface_->hasClip())
            p.setClipRegion(surface_->clip());
        p.drawPixmap(QRect(xDest, yDest, width, height), picture.pixmap);
        return;
    }
    // Bitmaps are copied pixel for pixel, so width and height select a part and do not stretch. A
    // mask of -1 means no transparent colour.
    case 1:
        PaintBitmap(picture.pixmap.toImage(), xDest, yDest, width, height, xSrc, ySrc, rop,
                    mask == -1 ? -1 : TranslateColor(mask));
        return;
    default:
        return; // metafiles, and anything else, draw nothing
    }
}

void DEZI_MemDC::PaintDisabledPicture(const NavPicture& picture, int xDest, int yDest, int width, int height,
                                      int xSrc, int ySrc, long mask, long highlight, long shadow)
{
    // This has to come first: the scratch context is made at the resolved size, and this context
    // must exist before it can receive the result.
    atPictureSize(picture, width, height);
    DEZI_MemDC scratch;
    scratch.Init(width, height);
    // Parts the picture leaves uncovered, such as the transparent areas of an icon, keep the mask
    // colour, and DisabledBlt leaves that colour out of the embossed shape.
    scratch.Cls(mask);
    scratch.PaintPicture(picture, 0, 0, width, height, xSrc, ySrc, Rop::SrcCopy, -1);
    scratch.DisabledBlt(this, xDest, yDest, width, height, 0, 0, mask, highlight, shadow);
}

void DEZI_MemDC::PaintBitmap(const QImage& bitmap, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                             Rop rop, long mask)
{
    if (!IsCreated() || bitmap.isNull() || width <= 0 || height <= 0)
        return;
    // With a mask colour the raster operation is not used: pixels either replace the target or are
    // left out.
    if (mask != -1) {
        transparentCopy(bitmap, xDest, yDest, width, height, xSrc, ySrc, TranslateColor(mask));
        return;
    }
    // Only what the bitmap holds is copied.
    const QRect part = QRect(xSrc, ySrc, width, height).intersected(bitmap.rect());
    if (part.isEmpty())
        return;
    // The same correction as in BitBlt: source pixels cut at the left or top shift the target, so
    // the rest lands where it would have been.
    surface_->blt(xDest + part.x() - xSrc, yDest + part.y() - ySrc, bitmap.copy(part), rop);
}

void DEZI_MemDC::SetDIBits(int xDest, int yDest, int width, int height, const QByteArray& bits, Rop rop)
{
    if (!IsCreated() || width <= 0 || height <= 0)
        return;
    // Rows hold 3 bytes per pixel and are padded to a multiple of 4: a width of 5 needs 15 bytes
    // and takes 16.
    const qsizetype stride = (qsizetype(width) * 3 + 3) / 4 * 4;
    QImage rows(width, height, QImage::Format_RGB32);
    rows.fill(0);
    int held = 0;
    for (int r = 0; r < height; ++r) {
        const qsizetype at = qsizetype(r) * stride;
        // Reading stops at the first row that is incomplete. The padding is not part of the test,
        // so the last row may come without it.
        if (at + qsizetype(width) * 3 > bits.size())
            break;
        const auto* b = reinterpret_cast<const uchar*>(bits.constData() + at);
        // The data runs from the bottom row upwards with blue first, so row 0 goes to the last
        // line of the image and the channels are reversed for qRgb.
        for (int x = 0; x < width; ++x)
            rows.setPixel(x, height - 1 - r, qRgb(b[3 * x + 2], b[3 * x + 1], b[3 * x]));
        ++held;
    }
    if (held > 0)
        surface_->blt(xDest, yDest + height - held, rows.copy(0, height - held, width, held), rop);
}

void DEZI_MemDC::StretchBlt(DEZI_MemDC* dest, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                            int srcWidth, int srcHeight, Rop rop) const
{
    dest = orParent(dest);
    if (!IsCreated() || !dest || !dest->IsCreated())
        return;
    const int w = width == 0 ? width_ : width;
    const int h = height == 0 ? height_ : height;
    const int sw = srcWidth == 0 ? width_ : srcWidth;
    const int sh = srcHeight == 0 ? height_ : srcHeight;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    // The source rectangle is not cut to the image as in BitBlt; the copy keeps its full size, so
    // the scale stays right, and places outside the image come out black. Fast scaling adds no
    // mixed colours.
    const QImage part = image_->copy(xSrc, ySrc, sw, sh).scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    dest->surface_->blt(xDest, yDest, part, rop);
}

// The reverse of BitBlt: pixels are pulled into this context, from the parent if no source is
// named. A width or height of 0 means this context's size, not the source's.
void DEZI_MemDC::LoadBlt(const DEZI_MemDC* source, int xSrc, int ySrc, int xDest, int yDest, int width, int height,
                         Rop rop)
{
    if (!source)
        source = Parent();
    if (!IsCreated() || !source || !source->IsCreated())
        return;
    const int w = width == 0 ? width_ : width;
    const int h = height == 0 ? height_ : height;
    surface_->blt(xDest, yDest, source->image_->copy(xSrc, ySrc, w, h), rop);
}

NavPicture DEZI_MemDC::Image() const
{
    if (!IsCreated())
        return {};
    // The picture is a separate copy, so later drawing does not change it. Its size is the one
    // given to Init, which can differ from that of an attached or exchanged bitmap.
    return BitmapToPicture(image_->copy(0, 0, std::max(width_, 0), std::max(height_, 0)));
}

NavPicture DEZI_MemDC::BitmapToPicture(const QImage& bitmap)
{
    // Type 1 marks a bitmap, 3 an icon and 0 no picture; PaintPicture chooses its way of drawing
    // by this number.
    return NavPicture{QPixmap::fromImage(bitmap), bitmap.isNull() ? 0 : 1};
}

NavPicture DEZI_MemDC::IconToPicture(const QPixmap& icon)
{
    if (icon.isNull())
        return {};
    return NavPicture{icon, 3};
}

NavPicture DEZI_MemDC::ExtractIcon(long mask) const
{
    if (!IsCreated())
        return {};
    // The conversion makes a separate image with an alpha channel, so the context's own pixels
    // stay as they are.
    QImage icon = image_->convertToFormat(QImage::Format_ARGB32);
    // Image pixels carry a full alpha byte, so alpha is removed on both sides before comparing.
    const QRgb key = rgbOf(mask & 0xFFFFFF) & 0x00FFFFFFu; // taken as RGB, untranslated
    for (int y = 0; y < icon.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) == key)
                row[x] = 0; // transparent, and black as the icon's colour bitmap has it
    }
    return IconToPicture(QPixmap::fromImage(icon));
}

} // namespace palvo::controls::navpane
