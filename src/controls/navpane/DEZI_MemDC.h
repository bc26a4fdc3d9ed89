#pragma once

// The off-screen surface the pane, its container and the menu handler paint
// into before one copy to the window. A QImage under a controls::Surface;
// pens and brushes are values the object keeps, so nothing has to be freed
// by hand. Rectangles are left, top, right, bottom with right and bottom
// outside; for the filling members a right (bottom) below the left (top)
// means the surface's width (height).

#include "controls/button/Surface.h"

#include <QImage>
#include <QPoint>

#include <memory>
#include <optional>

namespace palvo::controls::navpane {

// A solid brush, or the 8 x 8 checkerboard whose clear pixels take the text
// colour and whose set pixels the background colour.
struct MemBrush {
    bool dots = false;
    long rgb = 0;
    bool operator==(const MemBrush&) const = default;
};

// A solid pen; style 5 draws nothing.
struct MemPen {
    long rgb = 0;
    int style = 0;
    int width = 1;
    bool operator==(const MemPen&) const = default;
};

class DEZI_MemDC {
public:
    // Edges of DrawEdge.
    enum : int {
        BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8,
        BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8, BF_RECT = 15,
        BF_MIDDLE = 0x800, BF_ADJUST = 0x2000,
    };

    DEZI_MemDC() = default;
    DEZI_MemDC(const DEZI_MemDC&) = delete;
    DEZI_MemDC& operator=(const DEZI_MemDC&) = delete;

    // Makes a surface of the size (a zero size gives one pixel, as a
    // compatible bitmap of no size does), black as a new bitmap is.
    void Init(int pixelWidth = 0, int pixelHeight = 0);
    void Destroy();
    bool IsCreated() const { return image_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels; only while created.
    QImage& image() { return *image_; }
    const QImage& image() const { return *image_; }

    long BackColor() const { return IsCreated() ? backColor_ : 0; }
    void setBackColor(long colour);
    long ForeColor() const { return IsCreated() ? foreColor_ : 0; }
    void setForeColor(long colour);
    // 1 transparent, 2 opaque.
    int BackStyle() const { return IsCreated() ? backStyle_ : 0; }
    void setBackStyle(int mode);

    // The brush and pen last assigned; none means the surface's own white
    // brush and black pen.
    const std::optional<MemBrush>& Brush() const { return brush_; }
    void setBrush(const std::optional<MemBrush>& brush);
    const std::optional<MemPen>& Pen() const { return pen_; }
    void setPen(const std::optional<MemPen>& pen);
    static MemBrush DotBrush() { return MemBrush{true, 0}; }
    static MemBrush CreateBrush(long colour);
    static MemPen CreatePen(long colour, int style = 0, int width = 1);

    void FillRect(int left = 0, int top = 0, int right = -1, int bottom = -1, long colour = -1,
                  const std::optional<MemBrush>& brush = std::nullopt);
    void Cls(long colour = -1, const std::optional<MemBrush>& brush = std::nullopt);
    // A one-pixel frame; the four values are taken as they are.
    void FrameRect(int left, int top, int right, int bottom, long colour = -1,
                   const std::optional<MemBrush>& brush = std::nullopt);
    // Outline in the pen, inside in the brush; a colour or object given
    // becomes the selected one.
    void Rectangle(int left = 0, int top = 0, int right = -1, int bottom = -1, long fill = -1,
                   const std::optional<MemBrush>& brush = std::nullopt, long outline = -1,
                   const std::optional<MemPen>& pen = std::nullopt);
    // From (x1, y1), or from the end of the last line when x1 is negative,
    // up to but not including (x2, y2). The pen is always replaced: with no
    // colour and no pen the surface's own comes back.
    void DrawLine(int x1, int y1, int x2, int y2, long colour = -1,
                  const std::optional<MemPen>& pen = std::nullopt);
    void DrawEdge(int left = 0, int top = 0, int right = -1, int bottom = -1, int edge = 2, int flags = 15);
    // Left to right, or top to bottom when vertical.
    void FillGradient(int left, int top, int right, int bottom, long first, long second, bool vertical = false);

    void SetPixel(int x, int y, long colour = 0xFFFFFF);
    // The RGB value; -1 outside the surface or the clip, or when not created.
    long GetPixel(int x, int y) const;
    static void NormalizeRect(int& left, int& top, int& right, int& bottom);
    // A negative left removes the clip.
    void SetClipRect(int left, int top = 0, int right = 0, int bottom = 0);

    // Copies to another surface (no destination: nothing, as there is no
    // parent surface); a width or height of 0 means this surface's.
    void BitBlt(DEZI_MemDC* dest, int xDest = 0, int yDest = 0, int width = 0, int height = 0, int xSrc = 0,
                int ySrc = 0, Rop rop = Rop::SrcCopy) const;
    // Leaves out the pixels of the key colour.
    void TransBlt(DEZI_MemDC* dest, int xDest = 0, int yDest = 0, int width = 0, int height = 0, int xSrc = 0,
                  int ySrc = 0, long mask = 0xFF00FF) const;
    // The shape (pixels neither white nor the mask colour) embossed: in the
    // shadow colour over a copy in the highlight colour one pixel right and down.
    void DisabledBlt(DEZI_MemDC* dest, int xDest = 0, int yDest = 0, int width = 0, int height = 0, int xSrc = 0,
                     int ySrc = 0, long mask = 0xFFFFFF, long highlight = long(0x80000014),
                     long shadow = long(0x80000010)) const;

    // Draws the icon greyed (its transparent pixels leave the destination
    // alone); 0 for a size means the icon's own. False without a
    // destination or an icon.
    static bool PaintIconGrayscale(DEZI_MemDC* dest, const QImage& icon, int x = 0, int y = 0, int height = 0,
                                   int width = 0);
    // The grey of a colour as the greyed icon shows it; the sixteen plain
    // greys stay as they are.
    static long greyOf(long rgb);

    static long TranslateColor(long colour);
    static double HM2Pix(double himetric);

private:
    Box defaulted(int left, int top, int right, int bottom) const;
    void fillWith(const Box& box, const MemBrush& brush);
    void frameWith(const Box& box, const MemBrush& brush);
    void lineWith(int x1, int y1, int x2, int y2, const MemPen& pen);
    MemBrush currentBrush() const { return brush_.value_or(MemBrush{false, 0xFFFFFF}); }
    MemPen currentPen() const { return pen_.value_or(MemPen{}); }

    std::unique_ptr<QImage> image_;
    std::unique_ptr<Surface> surface_;
    int width_ = 0;
    int height_ = 0;
    long backColor_ = 0xFFFFFF;
    long foreColor_ = 0;
    int backStyle_ = 2;
    std::optional<MemBrush> brush_;
    std::optional<MemPen> pen_;
    QPoint position_;
};

} // namespace palvo::controls::navpane
