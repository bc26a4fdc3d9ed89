#pragma once

// The off-screen surface the pane, its container and the menu handler paint
// into before one copy to the window. A QImage under a controls::Surface;
// pens and brushes are values the object keeps, so nothing has to be freed
// by hand. Rectangles are left, top, right, bottom with right and bottom
// outside; for the filling members a right (bottom) below the left (top)
// means the surface's width (height).

#include "controls/button/Surface.h"
#include "controls/navpane/NavPicture.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>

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
    // Text format flags of DrawText.
    enum : int {
        DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8, DT_WORDBREAK = 0x10,
        DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
    };
    // ExtTextOut: fill the rectangle in the back colour; clip to it.
    enum : int { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
    // DrawFrameControl: the push button, pressed or flat.
    enum : int { DFC_BUTTON = 4, DFCS_BUTTONPUSH = 0x10, DFCS_PUSHED = 0x200, DFCS_FLAT = 0x4000 };

    DEZI_MemDC() = default;
    DEZI_MemDC(const DEZI_MemDC&) = delete;
    DEZI_MemDC& operator=(const DEZI_MemDC&) = delete;

    // Makes a surface of the size (a zero size gives one pixel, as a
    // compatible bitmap of no size does), black as a new bitmap is. A parent
    // lends its back colour, text colour, back style and font, and is where
    // the transfers go (or come from) when they name no surface; it counts
    // only while it keeps the surface it had then. Attached, the object
    // draws on that surface's pixels and makes none of its own.
    void Init(int pixelWidth = 0, int pixelHeight = 0, DEZI_MemDC* parent = nullptr,
              DEZI_MemDC* attachTo = nullptr);
    // Releases the pen, brush and font; the pixels go only when they are
    // the object's own, so an attached object stays created.
    void Destroy();
    bool IsCreated() const { return image_ != nullptr; }
    // The parent given to Init while it still has that surface, else none.
    DEZI_MemDC* Parent() const { return parentAlive_.expired() ? nullptr : parent_; }
    // Hands the own pixels to the caller (none when the object has none, or
    // draws on another's) and takes the bitmap given as its own; with none
    // given the object keeps drawing on a bare one-pixel bitmap.
    std::optional<QImage> DetachBitmap(std::optional<QImage> newBitmap = std::nullopt);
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
    // The outline of the ellipse in the rectangle, not filled; a colour or
    // pen given becomes the selected one.
    void DrawEllipse(int left = 0, int top = 0, int right = -1, int bottom = -1, long outline = -1,
                     const std::optional<MemPen>& pen = std::nullopt);
    // Only the push button is drawn: raised, or sunken when pushed.
    void DrawFrameControl(int left = 0, int top = 0, int right = -1, int bottom = -1, int type = 4, int style = 16);
    // Left to right, or top to bottom when vertical.
    void FillGradient(int left, int top, int right, int bottom, long first, long second, bool vertical = false);

    void SetPixel(int x, int y, long colour = 0xFFFFFF);
    // The RGB value; -1 outside the surface or the clip, or when not created.
    long GetPixel(int x, int y) const;
    static void NormalizeRect(int& left, int& top, int& right, int& bottom);
    // A negative left removes the clip.
    void SetClipRect(int left, int top = 0, int right = 0, int bottom = 0);

    // Copies to another surface (none named: the parent, if any); a width
    // or height of 0 means this surface's.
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
    // A picture's own size in pixels; 0 x 0 for none (type 0).
    static QSize PictureSize(const NavPicture& picture);

    // --- Text ---------------------------------------------------------------
    // The selected font; its size in points from its pixel height at 96
    // pixels per inch. A new surface has the application's font.
    QFont Font() const;
    // Selects the font at -(Size x 96 \ 72) pixels, the size rounded halves
    // to even first; the weight decides boldness. Nothing while not created.
    void setFont(const QFont& font);
    // The font as selected, its pixel size set.
    const QFont& selectedFont() const { return font_; }
    // The menu font of the system.
    static QFont SystemMenuFont();
    // The height of a line of the font; 0 while not created.
    int FontHeight() const;
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // Draws the text in the rectangle in the fore colour (over the back
    // colour where the back style is opaque); "&" marks the mnemonic unless
    // DT_NOPREFIX. With DT_CALCRECT nothing is drawn and the rectangle
    // comes back as the text's.
    void DrawText(const QString& text, int& left, int& top, int& right, int& bottom, int flags = 0);
    // The text with its top left at (x, y); ETO_OPAQUE fills the rectangle
    // first, ETO_CLIPPED keeps the text inside it.
    void ExtTextOut(const QString& text, int left, int top, int right, int bottom, int x = 0, int y = 0,
                    int flags = 0);

    // --- Pictures -------------------------------------------------------------
    // An icon is drawn at the size (its transparent pixels keep what is
    // there); a bitmap copied from (xSrc, ySrc) by the raster operation, or
    // leaving out the mask colour when one is given. A metafile draws
    // nothing. A size of 0 is the picture's own; a surface not yet created
    // is made at the picture's size.
    void PaintPicture(const NavPicture& picture, int xDest = 0, int yDest = 0, int width = 0, int height = 0,
                      int xSrc = 0, int ySrc = 0, Rop rop = Rop::SrcCopy, long mask = -1);
    // The picture embossed as DisabledBlt draws, its unpainted parts taken
    // for the mask colour.
    void PaintDisabledPicture(const NavPicture& picture, int xDest = 0, int yDest = 0, int width = 0,
                              int height = 0, int xSrc = 0, int ySrc = 0, long mask = 0xFFFFFF,
                              long highlight = long(0x80000014), long shadow = long(0x80000010));
    // As PaintPicture's bitmap case, with sizes used as given (0 copies nothing).
    void PaintBitmap(const QImage& bitmap, int xDest = 0, int yDest = 0, int width = 0, int height = 0,
                     int xSrc = 0, int ySrc = 0, Rop rop = Rop::SrcCopy, long mask = -1);
    // 24-bit rows, bottom row first, each filled to a multiple of four
    // bytes; rows the bytes do not hold are left alone.
    void SetDIBits(int xDest, int yDest, int width, int height, const QByteArray& bits, Rop rop = Rop::SrcCopy);
    // The source rectangle (0: this surface's size) stretched to the destination's.
    void StretchBlt(DEZI_MemDC* dest, int xDest = 0, int yDest = 0, int width = 0, int height = 0, int xSrc = 0,
                    int ySrc = 0, int srcWidth = 0, int srcHeight = 0, Rop rop = Rop::SrcCopy) const;
    // From another surface into this one (none named: the parent, if any).
    void LoadBlt(const DEZI_MemDC* source, int xSrc = 0, int ySrc = 0, int xDest = 0, int yDest = 0, int width = 0,
                 int height = 0, Rop rop = Rop::SrcCopy);
    // A copy of the surface as a bitmap picture; none while not created.
    NavPicture Image() const;
    static NavPicture BitmapToPicture(const QImage& bitmap);
    // None for a null icon.
    static NavPicture IconToPicture(const QPixmap& icon);
    // The surface as an icon whose pixels of the mask colour are transparent.
    NavPicture ExtractIcon(long mask) const;

private:
    Box defaulted(int left, int top, int right, int bottom) const;
    void fillWith(const Box& box, const MemBrush& brush);
    void frameWith(const Box& box, const MemBrush& brush);
    void lineWith(int x1, int y1, int x2, int y2, const MemPen& pen);
    MemBrush currentBrush() const { return brush_.value_or(MemBrush{false, 0xFFFFFF}); }
    MemPen currentPen() const { return pen_.value_or(MemPen{}); }
    void textIn(const Box& box, int qtFlags, const QString& text, const QRegion* clip);
    QRect textExtent(const QRect& rect, int qtFlags, const QString& text) const;
    void transparentCopy(const QImage& source, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                         long key);

    void atPictureSize(const NavPicture& picture, int& width, int& height);
    DEZI_MemDC* orParent(DEZI_MemDC* surface) const { return surface ? surface : Parent(); }

    std::shared_ptr<QImage> image_;
    std::unique_ptr<Surface> surface_;
    bool ownBitmap_ = false;
    // Stands for this object's surface: a new one at each Init, so that a
    // child's parent ends with the surface it lent.
    std::shared_ptr<const int> alive_;
    DEZI_MemDC* parent_ = nullptr;
    std::weak_ptr<const int> parentAlive_;
    int width_ = 0;
    int height_ = 0;
    long backColor_ = 0xFFFFFF;
    long foreColor_ = 0;
    int backStyle_ = 2;
    std::optional<MemBrush> brush_;
    std::optional<MemPen> pen_;
    QPoint position_;
    QFont font_;
};

} // namespace palvo::controls::navpane
