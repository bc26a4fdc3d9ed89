/*
 * Draws by exact pixel rules into a QImage that the caller owns. Fills, lines, frames and picture
 * copies write straight into the scan lines, while text goes through a QPainter opened on the same
 * image. Pixels outside the image or the clip are dropped, one by one in inClip or beforehand in
 * fill, so a shape may reach past the edges. A clip set with setClip holds for later drawing until
 * it is replaced or cleared.
 */
#include "controls/button/Surface.h"

#include "platform/forms/Colours.h"

#include <QPainter>

#include <cstdlib>

namespace palvo::controls {

// With the high bit set the value is a system colour, looked up through forms::toQColor, and one
// that gives no valid colour becomes black. Otherwise red and blue change places: 0x00112233
// becomes 0xFF332211.
QRgb rgbOf(long vbColour)
{
    const quint32 v = static_cast<quint32>(vbColour);
    if (v & 0x80000000u) {
        const QColor c = forms::toQColor(vbColour);
        return c.isValid() ? (c.rgb() | 0xFF000000u) : 0xFF000000u;
    }
    return 0xFF000000u | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

long vbOf(QRgb rgb) { return long(qRed(rgb)) | (long(qGreen(rgb)) << 8) | (long(qBlue(rgb)) << 16); }

QRegion frameOf(const QRegion& region)
{
    // A pixel is inner when its left, right, upper and lower neighbours all belong to the region;
    // diagonal ones don't count. A region two pixels wide is therefore all frame.
    const QRegion inner = region.translated(1, 0).intersected(region.translated(-1, 0))
                              .intersected(region.translated(0, 1)).intersected(region.translated(0, -1));
    return region.subtracted(inner);
}

Surface::Surface(QImage& image)
    : image_(&image)
{
}

// An empty region is still a clip and stops all drawing, which is why clipped_ is kept apart from
// clip_.
void Surface::setClip(const QRegion& region)
{
    clip_ = region;
    clipped_ = true;
}

void Surface::clearClip()
{
    clip_ = QRegion();
    clipped_ = false;
}

bool Surface::inClip(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        return false;
    return !clipped_ || clip_.contains(QPoint(x, y));
}

void Surface::put(int x, int y, QRgb rgb)
{
    if (inClip(x, y))
        reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = rgb;
}

void Surface::fill(const Box& box, long colour)
{
    const QRect r = box.toRect().intersected(image_->rect());
    if (r.isEmpty())
        return;
    const QRgb rgb = rgbOf(colour);
    auto fillRect = [this, rgb](const QRect& part) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image_->scanLine(y));
            std::fill(row + part.left(), row + part.right() + 1, rgb);
        }
    };
    if (!clipped_) {
        fillRect(r);
        return;
    }
    for (const QRect& part : clip_.intersected(r))
        fillRect(part);
}

void Surface::rectangle(const Box& box, long pen, long brush)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    fill(box, brush);
    // Where long has 32 bits, a system colour such as 0x80000012 is negative too, so a negative
    // pen is dropped only when it gives no valid colour.
    if (pen < 0 && !(static_cast<quint32>(pen) & 0x80000000u && forms::toQColor(pen).isValid()))
        return;
    const int r = box.right - 1;
    const int b = box.bottom - 1;
    // Each line stops short of the point where the next one starts, so no corner is drawn twice: a
    // box 4 wide and 3 high takes 3 + 2 + 3 + 2 = 10 pixels.
    line(box.left, box.top, r, box.top, pen);
    line(r, box.top, r, b, pen);
    line(r, b, box.left, b, pen);
    line(box.left, b, box.left, box.top, pen);
}

void Surface::line(int x1, int y1, int x2, int y2, long colour)
{
    const QRgb rgb = rgbOf(colour);
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    // One pass can step in x, in y or in both, as the running error decides. From (0, 0) to (4, 2)
    // it sets (0, 0), (1, 1), (2, 1) and (3, 2). Equal ends draw nothing.
    while (x != x2 || y != y2) {
        put(x, y, rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Surface::polyline(const QVector<QPoint>& points, long colour)
{
    for (int i = 0; i + 1 < points.size(); ++i)
        line(points[i].x(), points[i].y(), points[i + 1].x(), points[i + 1].y(), colour);
}

void Surface::setPixel(int x, int y, long colour) { put(x, y, rgbOf(colour)); }

long Surface::pixel(int x, int y) const
{
    // The clip plays no part in reading. -1 can't be mistaken for a colour, since vbOf gives 0 to
    // 0xFFFFFF.
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        return -1;
    return vbOf(image_->pixel(x, y));
}

void Surface::frameRegion(const QRegion& region, long colour)
{
    const QRgb rgb = rgbOf(colour);
    for (const QRect& r : frameOf(region))
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                put(x, y, rgb);
}

void Surface::focusRect(const Box& box)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    auto invert = [this](int x, int y) {
        if (((x + y) & 1) == 0 && inClip(x, y)) {
            QRgb& p = reinterpret_cast<QRgb*>(image_->scanLine(y))[x];
            p = 0xFF000000u | (~p & 0x00FFFFFFu);
        }
    };
    const int r = box.right - 1;
    const int b = box.bottom - 1;
    for (int x = box.left; x <= r; ++x) {
        invert(x, box.top);
        // In a box one row high both edges are the same pixels, and a second inversion would undo
        // the first. The side columns leave out the corners for the same reason.
        if (b != box.top)
            invert(x, b);
    }
    for (int y = box.top + 1; y < b; ++y) {
        invert(box.left, y);
        if (r != box.left)
            invert(r, y);
    }
}

void Surface::drawText(const Box& box, int qtFlags, const QString& text, const QFont& font, long colour)
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    QPainter p(image_);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (clipped_)
        p.setClipRegion(clip_);
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(QColor::fromRgb(rgbOf(colour)));
    p.drawText(box.toRect(), qtFlags, text);
}

void Surface::blt(int x, int y, const QImage& source, Rop op, long brush)
{
    const QImage src = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const quint32 pat = rgbOf(brush) & 0x00FFFFFFu;
    for (int sy = 0; sy < src.height(); ++sy) {
        const QRgb* srow = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        for (int sx = 0; sx < src.width(); ++sx) {
            const int tx = x + sx;
            const int ty = y + sy;
            if (!inClip(tx, ty))
                continue;
            QRgb& d = reinterpret_cast<QRgb*>(image_->scanLine(ty))[tx];
            const quint32 s = srow[sx] & 0x00FFFFFFu;
            const quint32 dv = d & 0x00FFFFFFu;
            quint32 out = dv;
            // MaskBrush keeps the target under white source pixels and puts the brush under black
            // ones. DstAndNotSrc turns the target black under white and keeps it under black.
            switch (op) {
            case Rop::SrcCopy: out = s; break;
            case Rop::SrcAnd: out = s & dv; break;
            case Rop::SrcPaint: out = s | dv; break;
            case Rop::Whiteness: out = 0xFFFFFFu; break;
            case Rop::DstAndNotSrc: out = dv & ~s; break;
            case Rop::MaskBrush: out = (s & dv) | (~s & pat); break;
            }
            d = 0xFF000000u | (out & 0x00FFFFFFu);
        }
    }
}

} // namespace palvo::controls
