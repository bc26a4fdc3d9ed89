// The pane's colour schemes and its painting. Each band and each item cell
// is drawn on a surface of its own and copied into the back buffer, so a
// band never draws over its neighbours beyond what its copy covers.

#include "controls/navpane/ZodEdadoru.h"

#include "controls/navpane/mGlobal.h"
#include "platform/forms/Colours.h"

#include <cmath>

namespace palvo::controls::navpane {

namespace {

constexpr long kWhite = 0xFFFFFF;
// Turns the twip tops and bottoms into whole pixels; item lefts and rights are in pixels already.
constexpr int kTppy = kTwipsPerPixel;

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4,
// so a 29-pixel button has its 24-pixel picture at row 2 and a 31-pixel one at row 4.
int roundEven(double v) { return int(std::nearbyint(v)); }

// An item picture, greyed on a disabled pane.
void drawPicture(DEZI_MemDC& dc, const NavPicture& picture, int x, int y, int size, bool enabled)
{
    if (picture.isNone())
        return;
    if (enabled)
        dc.PaintPicture(picture, x, y, size, size, 0, 0, Rop::SrcCopy, 0);
    else
        DEZI_MemDC::PaintIconGrayscale(&dc, picture.pixmap.toImage(), x, y, size, size);
}

// The symbol font's right-pointing (4) and down-pointing (6) triangles,
// placed in their text box as the glyphs sit in an 11-pixel cell.
void drawGlyph(DEZI_MemDC& dc, char glyph, int left, int top, long colour)
{
    // Each step k moves one pixel towards the tip and takes a pixel off both ends of the line: j
    // runs 2 to 8, 3 to 7, 4 to 6, then 5 alone. For '4' the steps are columns left + 4 to left +
    // 7; for another glyph they are rows.
    for (int k = 0; k < 4; ++k)
        for (int j = 2 + k; j <= 8 - k; ++j) {
            if (glyph == '4')
                dc.SetPixel(left + 4 + k, top + j, colour);
            else
                dc.SetPixel(left + j, top + 4 + k, colour);
        }
}

} // namespace

// Draws text by stamping: the first call for a font, box size, flags and text lays it out into a
// mask, and later calls only put the mask's pixels into dc in the given colour. right and bottom
// are edges, not sizes, and a box without area draws nothing.
void ZodEdadoru::bandText(DEZI_MemDC& dc, const QFont& font, long colour, const QString& text, int left, int top,
                          int right, int bottom, int flags)
{
    if (!dc.IsCreated() || text.isEmpty() || right <= left || bottom <= top)
        return;
    // Captions are drawn without smoothing, so the pixels a caption sets in
    // its box are kept and put down again in the colour of the moment:
    // laying text out at every paint would cost more than the whole band.
    const int w = right - left;
    const int h = bottom - top;
    // Colour and position are left out of the key because the mask holds neither; whatever else
    // changes the pixels has to be in it, or a caption would get the wrong mask.
    const QString key = font.key() + QChar(0x1F) + QString::number(w) + QLatin1Char(',') + QString::number(h)
                        + QLatin1Char(',') + QString::number(flags) + QChar(0x1F) + text;
    auto it = textStamps_.constFind(key);
    if (it == textStamps_.cend()) {
        // Bounds the cache: a miss that finds 513 entries empties it whole. The iterator from the
        // failed search is not used after this, since insert returns a fresh one.
        if (textStamps_.size() > 512)
            textStamps_.clear();
        DEZI_MemDC stamp;
        stamp.Init(w, h);
        stamp.Cls(0);
        stamp.setBackStyle(1);
        stamp.setFont(font);
        stamp.setForeColor(0xFFFFFF);
        int l = 0, t = 0, r = w, b = h;
        stamp.DrawText(text, l, t, r, b, flags);
        it = textStamps_.insert(key, stamp.image().copy(0, 0, w, h));
    }
    QImage& target = dc.image();
    const QRgb rgb = rgbOf(colour);
    // Clipping keeps the row and pixel writes inside dc; subtracting top and left finds the
    // matching mask pixel, also where the box starts outside the surface.
    const QRect to = QRect(left, top, w, h).intersected(target.rect());
    for (int y = to.top(); y <= to.bottom(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(it->constScanLine(y - top));
        QRgb* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = to.left(); x <= to.right(); ++x)
            if (from[x - left] & 0x00FFFFFFu)
                row[x] = rgb;
    }
}

// Surfaces are shared by exact size, so a band must be drawn and copied before the next call that
// may ask for the same one: with headerHeight_ at 30 the header and the toolbar row get the same
// surface. The reference stays good while bands_ grows, because each surface is held by pointer.
DEZI_MemDC& ZodEdadoru::bandSurface(int w, int h)
{
    // Kept from paint to paint: every pixel a band copies is drawn anew.
    for (const auto& s : bands_)
        if (s->Width() == w && s->Height() == h)
            return *s;
    auto s = std::make_unique<DEZI_MemDC>();
    s->Init(w, h);
    s->setBackStyle(1); // text without a background box
    bands_.push_back(std::move(s));
    return *bands_.back();
}

// Picks the scheme in a fixed order: a custom colour, then system colours without a theme, then
// the named theme, with system colours again for an unknown name. It does not repaint; the next
// DrawPane shows the change.
void ZodEdadoru::SetupThemeColors()
{
    // Must come first: CurrentThemeName below returns what this call stores.
    GetThemeName();
    ThemeColours t;
    if (useCustomColor_) {
        const long k = OleColorToRgb(customColor_);
        // The weight is the first colour's share out of 255. A channel of 100 in k becomes 100 *
        // 150/255 + 255 * 105/255, rounded to 164; HeaderColorTo, mixed with black at weight 200,
        // gets 78.
        t.ButtonColorFrom = BlendColor(k, kWhite, 150);
        t.ButtonColorTo = k;
        t.BorderColor = BlendColor(k, 0, 150);
        t.HeaderColorFrom = BlendColor(k, kWhite, 120);
        t.HeaderColorTo = BlendColor(k, 0, 200);
        t.HoverColorFrom = BlendColor(k, kWhite, 40);
        t.HoverColorTo = BlendColor(k, kWhite, 20);
        t.PressedColorFrom = BlendColor(k, 0, 230);
        t.PressedColorTo = BlendColor(k, BlendColor(k, kWhite, 150), 130);
        t.SelectedColorFrom = t.SelectedColorTo = BlendColor(k, kWhite, 70);
    } else if (!IsThemed()) {
        t.ButtonColorFrom = BlendColor(forms::vbButtonFace, kWhite, 120);
        t.ButtonColorTo = forms::vbButtonFace;
        t.BorderColor = OleColorToRgb(forms::vbInactiveTitleBar);
        t.HeaderColorFrom = forms::vbButtonFace;
        t.HeaderColorTo = BlendColor(forms::vbInactiveTitleBar, BlendColor(0, forms::vbButtonFace, 10), 200);
        t.HoverColorFrom = t.HoverColorTo =
            BlendColor(forms::vbInactiveTitleBar, BlendColor(forms::vbButtonFace, kWhite, 50), 10);
        t.PressedColorFrom = t.PressedColorTo =
            BlendColor(forms::vbInactiveTitleBar, BlendColor(forms::vbButtonFace, kWhite, 150), 100);
        t.SelectedColorFrom = t.SelectedColorTo =
            BlendColor(forms::vbInactiveTitleBar, BlendColor(forms::vbButtonFace, kWhite, 150), 130);
    } else {
        const QString& name = CurrentThemeName();
        if (name == QLatin1String("HomeStead")) {
            t.ButtonColorFrom = 0xC8EBE4;
            t.ButtonColorTo = 0x8EC2AF;
            t.BorderColor = 0x589064;
            t.HeaderColorFrom = 0x79B6A5;
            t.HeaderColorTo = BlendColor(0x447A63, 0, 200);
        } else if (name == QLatin1String("NormalColor")) {
            t.ButtonColorFrom = 0xFADDC5;
            t.ButtonColorTo = 0xE1A780;
            t.BorderColor = 0x962D00;
            t.HeaderColorFrom = 0xD08051;
            t.HeaderColorTo = BlendColor(0x993F0B, 0, 230);
        } else if (name == QLatin1String("Metallic")) {
            t.ButtonColorFrom = 0xE8DCDB;
            t.ButtonColorTo = 0xB19395;
            t.BorderColor = 0x977677;
            t.HeaderColorFrom = 0xBBA2A3;
            t.HeaderColorTo = BlendColor(0x916F70, 0, 200);
        } else {
            t.ButtonColorFrom = BlendColor(forms::vbButtonFace, kWhite, 120);
            t.ButtonColorTo = forms::vbButtonFace;
            t.BorderColor = OleColorToRgb(forms::vbInactiveTitleBar);
            t.HeaderColorFrom = forms::vbButtonFace;
            t.HeaderColorTo = BlendColor(forms::vbInactiveTitleBar, 0, 200);
        }
        // Shared by the named schemes and the fallback above. Pressed is the selected gradient
        // with its ends swapped.
        t.SelectedColorFrom = 0x7ED8F8;
        t.SelectedColorTo = 0x26A0F0;
        t.PressedColorFrom = 0x26A0F0;
        t.PressedColorTo = 0x7ED8F8;
        t.HoverColorFrom = BlendColor(forms::vbWindowBackground, forms::vbButtonFace, 220);
        t.HoverColorTo = 0x7ED8F8;
    }
    colours_ = t;
}

// Composes the pane in memDC_ from back to front: background, header, toolbar row, splitter grip,
// items, menu button. Later copies cover earlier ones, so the order decides what shows where they
// meet. Colours and item rectangles are taken as they stand; nothing is laid out here.
void ZodEdadoru::DrawPane()
{
    const QPoint p = pointer_;
    if (!redraw_ || !memDC_.IsCreated())
        return; // without a back buffer every copy would do nothing
    const int sw = width();
    const int sh = height();
    // The bands are sw - 1 wide, so a width of 1 would ask for an empty surface.
    if (sw <= 1 || sh <= 0)
        return;
    const ThemeColours& c = colours_;
    const bool enabled = isEnabled();

    // Background and outline. This band covers the whole buffer, so it is
    // drawn there directly: the same pixels as drawing it apart and copying.
    memDC_.Rectangle(0, 0, sw, sh, backColor_, std::nullopt, c.BorderColor);

    // Where a band's gradient covers the inside of its outline, only the
    // outline is drawn: the inside would be painted over at once.
    if (displayHeader_ && headerHeight_ > 0) {
        const int hh = headerHeight_;
        DEZI_MemDC& s = bandSurface(sw - 1, hh);
        s.FrameRect(0, 0, sw - 1, hh, c.BorderColor);
        s.FillGradient(0, 0, sw - 2, hh, c.HeaderColorFrom, c.HeaderColorTo, true);
        if (EDItem* selected = SelectedItem()) {
            const long fore = enabled ? headerForeColor_ : forms::vbGrayText;
            drawPicture(s, selected->Picture(), righToLeft_ ? sw - 23 : 3, hh / 2 - 8, 16, enabled);
            // Measured on a fixed sample, so the caption keeps its height in the header whatever
            // letters it has.
            const int th = textHeight(headerFont_, QStringLiteral("'jQ"));
            // Left to right the box spans 24 to sw - 28, so at a pane width of 52 or less bandText
            // drops the caption.
            bandText(s, headerFont_, fore, selected->Caption(), righToLeft_ ? 0 : 24, hh / 2 - th / 2, sw - 28,
                        hh, righToLeft_ ? 2 : 0);
        }
        s.BitBlt(&memDC_, 1, 1, sw - 1, hh);
    }

    {   // The toolbar row; its top line is the line above the row.
        DEZI_MemDC& s = bandSurface(sw - 1, 30);
        // The rectangle is a column wider than the surface, which puts its right edge outside; the
        // copy's 30 rows end at sh - 2 and leave the pane's bottom outline.
        s.Rectangle(0, 0, sw, 30, forms::vbApplicationWorkspace, std::nullopt, c.BorderColor);
        s.FillGradient(1, 1, sw - 2, 30, c.ButtonColorFrom, c.ButtonColorTo, true);
        s.BitBlt(&memDC_, 1, sh - 31, sw, 30);
    }

    {   // The splitter grip with its two rows of dots.
        DEZI_MemDC& s = bandSurface(sw - 1, 9);
        s.FrameRect(0, 0, sw, 10, c.BorderColor);
        s.FillGradient(1, 1, sw - 1, 9, c.HeaderColorFrom, BlendColor(c.HeaderColorTo, 0, 128), true);
        const int mid = sw / 2;
        // Six pairs of black dots go out each way in steps of 5. With sw at 200 the first pairs
        // are at 97 and 98 and at 102 and 103; the white dot sits under the right one of each
        // pair, at 98 and 103.
        for (int i = 1; i <= 26; i += 5) {
            s.SetPixel(mid - i - 2, 3, 0);
            s.SetPixel(mid - i - 1, 3, 0);
            s.SetPixel(mid - i - 1, 4, kWhite);
            s.SetPixel(mid + i + 2, 3, 0);
            s.SetPixel(mid + i + 1, 3, 0);
            s.SetPixel(mid + i + 2, 4, kWhite);
        }
        s.BitBlt(&memDC_, 0, layout_.buttonsTopStart / kTppy - (layout_.bigButtons > 0 ? 7 : 9), sw, 30);
    }

    const int menuLeft = sw - 15;
    const QString itemSample = QStringLiteral("`!,");
    const int normalTh = textHeight(font(), itemSample);
    const int hoverTh = textHeight(hoverFont_, itemSample);
    for (const auto& owned : *items_) {
        const EDItem& item = *owned;
        // Ends the loop rather than skipping: items later in the list are not drawn either,
        // wherever they lie.
        if (sw < item.ItemRectLeft())
            break;
        if (!item.Visible())
            continue;
        const int l = item.ItemRectLeft();
        const int r = item.ItemRectRight();
        const int t = item.ItemRectTop() / kTppy;
        const int b = item.ItemRectBottom() / kTppy;
        const int w = r - l;
        const int h = b - t;
        if (w <= 0 || h <= 0)
            continue; // never placed: nothing to show
        const bool small = item.ItemState();
        if (small && r >= menuLeft)
            continue; // the menu button wins
        // Right and bottom are exclusive, so two cells that only touch are never hot together; a
        // splitter drag makes none hot.
        const bool hot = l <= p.x() && p.x() < r && t <= p.y() && p.y() < b && !splitterDragging_;
        const bool selected = item.Key() == selectedKey_;
        const bool isHover = item.Key() == hoverKey_;

        long fore = 0;
        if (enabled)
            fore = (selected && !hot) ? selectedForeColor_
                                      : isHover ? (selected ? selectedForeColor_ : hoverForeColor_) : normalForeColor_;
        else
            fore = (hot && !selected && isHover) ? hoverForeColor_ : forms::vbGrayText;
        long from = c.ButtonColorFrom, to = c.ButtonColorTo;
        // The first match wins. A selected item stays pressed while pressedKey_ names it, wherever
        // the pointer is; another one shows pressed only while the pointer is on it.
        if (selected && pressedKey_ == selectedKey_)
            from = c.PressedColorFrom, to = c.PressedColorTo;
        else if (selected)
            from = c.SelectedColorFrom, to = c.SelectedColorTo;
        else if (hot && item.Key() == pressedKey_)
            from = c.PressedColorFrom, to = c.PressedColorTo;
        else if (hot)
            from = c.HoverColorFrom, to = c.HoverColorTo;

        DEZI_MemDC& s = bandSurface(w, h);
        const QFont& cellFont = hot ? hoverFont_ : font();
        if (!small) {
            s.FrameRect(0, -1, w, h, c.BorderColor);
            s.FillGradient(1, 0, w - 1, h - 1, from, to, true);
            drawPicture(s, item.Picture(), righToLeft_ ? sw - 35 : 3, roundEven(h / 2.0 - 12), 24, enabled);
            const int th = hot ? hoverTh : normalTh;
            bandText(s, cellFont, fore, item.Caption(), righToLeft_ ? 0 : 35, roundEven(h / 2.0 - th / 2.0),
                        righToLeft_ ? w - 40 : w - 5, h, righToLeft_ ? 2 : 0);
        } else {
            s.FillGradient(0, 0, w, h, from, to, true);
            drawPicture(s, item.Picture(), roundEven(w / 2.0 - 8), roundEven(h / 2.0 - 8), 16, enabled);
        }
        s.BitBlt(&memDC_, l, t + 1, sw, h);
    }

    if (items_->Count() > 0) {
        DEZI_MemDC& s = bandSurface(15, 30);
        const long fore = enabled ? 0 : forms::vbGrayText;
        // Column 14 lands on sw - 1, the pane's right outline, which this copy would otherwise
        // cover.
        s.Rectangle(14, 0, 15, 30, -1, std::nullopt, c.BorderColor);
        if (!overMenuButton_)
            s.FillGradient(0, 0, 14, 29, c.ButtonColorFrom, c.ButtonColorTo, true);
        else if (mouseButtonDown_)
            s.FillGradient(0, 0, 14, 29, c.PressedColorFrom, c.PressedColorTo, true);
        else
            s.FillGradient(0, 0, 14, 29, c.HoverColorFrom, c.HoverColorTo, true);
        // The glyphs start 4 pixels into their box, so a left of -1 still fits: the two triangles
        // fill columns 3 to 6 and 7 to 10, and the down one sits in rows 17 to 20.
        drawGlyph(s, '4', -1, 5, fore);
        drawGlyph(s, '4', 3, 5, fore);
        drawGlyph(s, '6', 2, 13, fore);
        s.BitBlt(&memDC_, sw - 15, sh - 29, sw, 28);
    }

    update();
    if (overMenuButton_) {
        SetHandCursor(this, true);
        overItem_ = true;
    }
}

} // namespace palvo::controls::navpane
