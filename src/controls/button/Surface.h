#pragma once

// A raster surface over a QImage with the drawing rules the button painters
// and the menu routines are written against: no antialiasing; rectangles and
// fills leave out their right and bottom edges; a line leaves out its end
// point; one clip region for every primitive; frames along the inside of a
// region; the focus rectangle drawn by inverting every other pixel; and the
// raster operations of picture copies. Colours are &H00BBGGRR values.

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>
#include <QVector>

namespace palvo::controls {

// A rectangle by its edges; right and bottom lie just outside it.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Box moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect toRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const Box&) const = default;
};

// A VB colour (system colours translated) as an opaque QRgb, and back.
QRgb rgbOf(long vbColour);
long vbOf(QRgb rgb);

// Raster operations by their ternary codes.
enum class Rop : quint32 {
    SrcCopy = 0xCC0020,
    SrcAnd = 0x8800C6,
    SrcPaint = 0xEE0086,
    Whiteness = 0xFF0062,
    DstAndNotSrc = 0x220326,
    // (S AND D) OR (NOT S AND brush): the greyed picture.
    MaskBrush = 0xB8074A,
};

class Surface {
public:
    // The image must be Format_RGB32; it is not owned.
    explicit Surface(QImage& image);

    QImage& image() { return *image_; }
    int width() const { return image_->width(); }
    int height() const { return image_->height(); }

    // Clipping: none, or a region every primitive keeps inside.
    void setClip(const QRegion& region);
    void clearClip();
    bool hasClip() const { return clipped_; }
    const QRegion& clip() const { return clip_; }

    void fill(const Box& box, long colour);
    // Outline in `pen` (none when -1) and inside in `brush`, as a filled
    // rectangle: the outline runs on the box's own edge pixels.
    void rectangle(const Box& box, long pen, long brush);
    // From (x1, y1) up to, not including, (x2, y2).
    void line(int x1, int y1, int x2, int y2, long colour);
    void polyline(const QVector<QPoint>& points, long colour);
    void setPixel(int x, int y, long colour);
    long pixel(int x, int y) const;
    // A one-pixel frame along the inside of the region.
    void frameRegion(const QRegion& region, long colour);
    // Inverts every other pixel of the box's outline.
    void focusRect(const Box& box);
    // Text with Qt's word wrapping and mnemonic underline, clipped.
    void drawText(const Box& box, int qtFlags, const QString& text, const QFont& font, long colour);
    // Copies `source` to (x, y) by the raster operation.
    void blt(int x, int y, const QImage& source, Rop op, long brush = 0);

private:
    bool inClip(int x, int y) const;
    void put(int x, int y, QRgb rgb);

    QImage* image_;
    QRegion clip_;
    bool clipped_ = false;
};

// The one-pixel inner frame of a region as a region of its own.
QRegion frameOf(const QRegion& region);

} // namespace palvo::controls
