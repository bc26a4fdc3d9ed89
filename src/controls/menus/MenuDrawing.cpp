/*
 * Paints the pieces of an owner-drawn menu item onto a Surface: text, frame, check mark and
 * picture. The routines keep no state between calls, so fonts, colours and positions come in as
 * arguments. Text is placed with the sizes that measureMenuText returns, which keeps centring and
 * the shortcut column in step with what is drawn. Pictures go through one helper, and the disabled
 * look runs that helper on a scratch image first and then blits the result twice as a mask.
 */
#include "controls/menus/MenuDrawing.h"

#include "platform/forms/Units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

#include <cmath>

namespace palvo::controls {

QFont menuFont()
{
    QFont f = QApplication::font("QMenu");
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QFont titleFont()
{
    QFont f(QStringLiteral("Tahoma"));
    // 150 twips are 7.5 points at 20 twips to the point; with 15 twips per pixel this gives 10
    // pixels.
    f.setPixelSize(int(std::nearbyint(150.0 / forms::twipsPerPixel())));
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QSize measureMenuText(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    const QSize s = fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text);
    // The font's line height is the lower limit, so an empty text still measures as one full row.
    return {s.width(), std::max(s.height(), fm.height())};
}

// The box goes in and out: r.bottom arrives as a height and leaves as a coordinate. With y 20 and
// bottom 18 it ends as top 20, bottom 38, so a box used again needs its height set anew.
void DrawMenuText(Surface& s, int x, int y, Box& r, const QString& text, const QString& shortcut, int edge,
                  long colour, bool centre, int offset, const QFont& font)
{
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip;
    const QSize size = measureMenuText(text, font);
    if (centre) {
        const int savedRight = r.right;
        // Centres in the space right of offset. With left 0, right 100, offset 0 and a text 40
        // wide, the text runs from 30 to 70.
        r.left = offset + (savedRight - offset - (r.left + size.width())) / 2;
        r.right = r.left + size.width();
    } else {
        r.left = x + offset;
    }
    const int height = r.bottom;
    r.top = y;
    r.bottom = y + height;
    s.drawText({r.left, r.top, std::max(r.right, r.left + size.width()), r.top + size.height()}, flags, text, font, colour);
    if (!shortcut.isEmpty()) {
        // Taking offset off again cancels the indent of left-aligned text, so shortcuts line up at
        // x + edge: with x 2, offset 20 and edge 90 the text starts at 22 and the shortcut at 92.
        const Box at{r.left + edge - offset, y, r.left + edge - offset + measureMenuText(shortcut, font).width() + 1, y + size.height()};
        s.drawText(at, flags, shortcut, font, colour);
    }
}

void DrawEdgeBox(Surface& s, int x1, int y1, int x2, int y2, bool show, bool sunken)
{
    const long first = !show ? kColourMenu : sunken ? kColourBtnShadow : kColourBtnHighlight;
    const long second = !show ? kColourMenu : sunken ? kColourBtnHighlight : kColourBtnShadow;
    s.line(x1 + 2, y2, x1 + 2, y1, first);
    s.line(x1 + 2, y1, x2 - 2, y1, first);
    s.line(x2 - 2, y1, x2 - 2, y2, second);
    s.line(x2 - 2, y2, x1 + 2, y2, second);
}

void DrawCheckMark(Surface& s, int itemTop, long colour, int left)
{
    const int X = left + 6;
    const int Y = itemTop + 6;
    s.polyline({{X + 1, Y + 4}, {X + 2, Y + 4}, {X + 2, Y + 5}, {X + 3, Y + 5}, {X + 3, Y + 6}, {X + 4, Y + 6},
                {X + 4, Y + 4}, {X + 5, Y + 4}, {X + 5, Y + 2}, {X + 6, Y + 2}, {X + 6, Y + 1}, {X + 7, Y + 1}, {X + 7, Y}},
               colour);
}

namespace {

// The picture at w x h on white (or on the surface), corner colour left out.
void drawPictureOn(Surface& target, const QPixmap& picture, bool isIcon, int x, int y, int w, int h, int mode)
{
    if (isIcon || mode == 2) {
        QPainter p(&target.image());
        if (target.hasClip())
            p.setClipRegion(target.clip());
        if (isIcon)
            QIcon(picture).paint(&p, QRect(x, y, w, h));
        else
            p.drawPixmap(QRect(x, y, w, h), picture);
        return;
    }
    QImage src = picture.toImage();
    if (src.hasAlphaChannel()) {
        QImage keyed(src.size(), QImage::Format_RGB32);
        keyed.fill(qRgb(255, 0, 255));
        QPainter p(&keyed);
        p.drawImage(0, 0, src);
        p.end();
        src = keyed;
    }
    // Fast scaling blends no colours, so the exact comparison with the corner colour still works
    // after stretching; smooth scaling would leave a fringe.
    src = src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    const QRgb key = src.pixel(0, 0);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (src.pixel(px, py) != key)
                target.setPixel(x + px, y + py, vbOf(src.pixel(px, py)));
}

} // namespace

void DrawMenuIcon(Surface& s, const QPixmap& picture, bool isIcon, int x, int y, int w, int h, bool disabled, int mode)
{
    if (picture.isNull() || w <= 0 || h <= 0)
        return;
    if (!disabled) {
        drawPictureOn(s, picture, isIcon, x, y, w, h, mode);
        return;
    }
    // Embossed: through the picture's mask, light one pixel down and right,
    // then shadow at its place; white parts paint nothing.
    QImage scratch(w, h, QImage::Format_RGB32);
    scratch.fill(0xFFFFFFFFu);
    Surface ss(scratch);
    drawPictureOn(ss, picture, isIcon, 0, 0, w, h, mode);
    s.blt(x + 1, y + 1, scratch, Rop::MaskBrush, vbOf(rgbOf(kColourBtnHighlight)));
    s.blt(x, y, scratch, Rop::MaskBrush, vbOf(rgbOf(kColourBtnShadow)));
}

} // namespace palvo::controls
