// The menu handler's two looks, classic and gradient, each left to right or
// mirrored, its item sizes, the check-column colour and the face of a whole
// menu. Every item is painted on a surface of its own size and copied to the
// menu's face in one transfer.

#include "controls/navpane/DEZI_MenuHandler.h"

#include "controls/navpane/mGlobal.h"
#include "platform/forms/Colours.h"
#include "platform/vb/Error.h"

#include <QMenu>
#include <QMenuBar>

#include <cmath>

namespace palvo::controls::navpane {

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0;

// Red sits in the low byte and blue in the high one: rgb(222, 219, 214) is 0xD6DBDE.
// CheckColumnColor takes colours apart in the same order.
constexpr long rgb(int r, int g, int b) { return long(r) | long(g) << 8 | long(b) << 16; }

using D = DEZI_MemDC;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// Centring and colour conversion both use it, so std::lround here would shift some items by a
// pixel.
int halfEven(double v) { return int(std::nearbyint(v)); }

// The check mark and the dot in place of the symbol font's "b" and "h",
// centred in the rectangle.
void drawMark(DEZI_MemDC& dc, long style, int left, int top, int right, int bottom, long colour)
{
    // The marks are placed from this midpoint: a column from 1 to 20 gives cx = 10, and the check
    // then covers x 7 to 13. A style other than 0 or 1 draws nothing.
    const int cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
    if (style == 0) {
        const int ox = cx - 3, oy = cy - 3;
        for (int x = 0; x < 7; ++x) {
            // The top of the stroke runs 2, 3, 4 and then 3, 2, 1, 0 over the seven columns, a
            // short arm down and a long arm up, each column three pixels thick.
            const int y = x <= 2 ? 2 + x : 4 - (x - 2);
            for (int k = 0; k < 3; ++k)
                dc.SetPixel(ox + x, oy + y + k, colour);
        }
    } else if (style == 1) {
        static const char* const dot[] = {".xxxx.", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", ".xxxx."};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (dot[y][x] == 'x')
                    dc.SetPixel(cx - 3 + x, cy - 3 + y, colour);
    }
}

void text(DEZI_MemDC& dc, const QString& s, int l, int t, int r, int b, int flags, long colour)
{
    dc.setForeColor(colour);
    dc.DrawText(s, l, t, r, b, flags);
}

} // namespace

QString DEZI_MenuHandler::ShortcutDisplayText(const QString& keyAccel)
{
    // Only the part before the first bar is shown: "Ctrl+S|x" gives "Ctrl+S". A text that begins
    // with a bar gives an empty string, and the painting then leaves the shortcut out.
    const qsizetype bar = keyAccel.indexOf(QLatin1Char('|'));
    return bar < 0 ? keyAccel : keyAccel.left(bar);
}

// --- Measuring ----------------------------------------------------------------------

void DEZI_MenuHandler::MeasureItemClassic(const DEZI_StoreMenu& r, long& width, long& height)
{
    // The extra widths match the offsets in paintCommon: 23 is where the caption starts, and 32 is
    // that 23 plus the 9 pixels kept beyond the shortcut. A caption of 60 with a shortcut of 40
    // measures 132. Change these numbers together with the painting.
    if (r.TopMenu) {
        width = measureDC_.TextWidth(r.Caption);
        height = itemHeight_;
    } else if (r.Separator) {
        width = 0;
        height = 9;
    } else if (!r.KeyAccel.isEmpty()) {
        width = measureDC_.TextWidth(r.Caption) + measureDC_.TextWidth(ShortcutDisplayText(r.KeyAccel)) + 32;
        height = itemHeight_;
    } else {
        width = measureDC_.TextWidth(r.Caption) + 23;
        height = itemHeight_;
    }
}

void DEZI_MenuHandler::MeasureItemGradient(const DEZI_StoreMenu& r, long& width, long& height)
{
    // Starts from the classic width and swaps its allowance: 23 becomes 32 without a shortcut and
    // 32 becomes 52 with one. Captions start at 32 in this look, so a caption of 60 and a shortcut
    // of 40 measure 152, the shortcut starts at 103 and 11 pixels stay free between them.
    MeasureItemClassic(r, width, height);
    if (!r.TopMenu && !r.Separator)
        width += r.KeyAccel.isEmpty() ? 32 - 23 : 52 - 32;
}

bool DEZI_MenuHandler::MeasureMenuItem(MeasureItemStruct& mis)
{
    if (mis.CtlType != 1)
        return false;
    const DEZI_StoreMenu* r = recordByID(mis.itemID);
    if (!r)
        vb::Raise(vb::err::InvalidProcedureCall);
    // The MeasureItem signal is offered a width of 0 and the normal height. Its size counts only
    // if the receiver sets cancel; otherwise the built-in measuring below decides.
    if (r->OwnerDraw || ownerDrawAll_) {
        bool cancel = false;
        long w = 0, h = itemHeight_;
        emit MeasureItem(cancel, IndexForKey(QVariant(r->Name)), w, h);
        if (cancel) {
            mis.itemWidth = w;
            mis.itemHeight = h;
            return true;
        }
    }
    // With a drawStyle_ other than 0 or 1 the sizes in mis stay as the caller set them, and the
    // result is still true.
    if (drawStyle_ == 0)
        MeasureItemClassic(*r, mis.itemWidth, mis.itemHeight);
    else if (drawStyle_ == 1)
        MeasureItemGradient(*r, mis.itemWidth, mis.itemHeight);
    return true;
}

// --- Check-column colour --------------------------------------------------------------

void DEZI_MenuHandler::RGBToHSL(int red, int green, int blue, float& hue, float& saturation, float& lightness)
{
    // Hue is counted in sixths of the colour circle, not degrees, and runs from -1 to just under
    // 5: red is 0, green 2, blue 4 and magenta -1. HSLToRGB relies on exactly this range.
    const float r = float(red) / 255.0f, g = float(green) / 255.0f, b = float(blue) / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    lightness = (mx + mn) / 2.0f;
    // Greys leave here because the divisions below would be by zero.
    if (mx == mn) {
        saturation = 0;
        hue = 0;
        return;
    }
    saturation = lightness <= 0.5f ? (mx - mn) / (mx + mn) : (mx - mn) / (2.0f - mx - mn);
    if (r == mx)
        hue = (g - b) / (mx - mn);
    else if (g == mx)
        hue = 2.0f + (b - r) / (mx - mn);
    else
        hue = 4.0f + (r - g) / (mx - mn);
}

void DEZI_MenuHandler::HSLToRGB(float hue, float saturation, float lightness, int& red, int& green, int& blue)
{
    float r, g, b;
    if (saturation == 0) {
        r = g = b = lightness;
    } else {
        // m2 is the largest channel, m1 the smallest and d the distance between them. The whole
        // part of the hue tells which channel takes which, and the fraction places the middle one.
        // The branch for H < 0 serves the reds that lean to blue, which RGBToHSL gives a negative
        // hue.
        const float L = lightness, S = saturation, H = hue;
        const float m2 = L <= 0.5f ? L * (1 + S) : L + S - L * S;
        const float m1 = 2 * L - m2;
        const float d = m2 - m1;
        if (H < 0) {
            r = m2; g = m1; b = m1 - H * d;
        } else if (H < 1) {
            r = m2; g = m1 + H * d; b = m1;
        } else if (H < 2) {
            r = m1 - (H - 2) * d; g = m2; b = m1;
        } else if (H < 3) {
            r = m1; g = m2; b = m1 + (H - 2) * d;
        } else if (H < 4) {
            r = m1; g = m1 - (H - 4) * d; b = m2;
        } else {
            r = m1 + (H - 4) * d; g = m1; b = m2;
        }
    }
    red = halfEven(double(r * 255.0f));
    green = halfEven(double(g * 255.0f));
    blue = halfEven(double(b * 255.0f));
}

long DEZI_MenuHandler::CheckColumnColor(long colour)
{
    // System colours are resolved before the cache is asked, so a changed system palette gives a
    // different key and the result is worked out anew. The cache holds a single colour.
    const long c = DEZI_MemDC::TranslateColor(colour);
    if (c == cacheSource_)
        return cacheDerived_;
    cacheSource_ = c;
    float h, s, l;
    RGBToHSL(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), h, s, l);
    // Lightens by a fifth, capped at white, but darkens what is almost white already, since
    // lightening could not set the column apart there. Grey 200 becomes 240, while white becomes
    // 204.
    l = l <= 0.99f ? std::min(1.0f, l * 1.2f) : l * 0.8f;
    int r, g, b;
    HSLToRGB(h, s, l, r, g, b);
    cacheDerived_ = rgb(r, g, b);
    return cacheDerived_;
}

// --- Painting ---------------------------------------------------------------------------

bool DEZI_MenuHandler::OnDrawItem(const DrawItemStruct& dis)
{
    if (dis.CtlType != 1)
        return false;
    // A drawStyle_ other than 0 or 1 paints nothing, yet the item still counts as handled.
    if (drawStyle_ == 0)
        PaintItemClassic(dis);
    else if (drawStyle_ == 1)
        PaintItemGradient(dis);
    return true;
}

void DEZI_MenuHandler::PaintItemClassic(const DrawItemStruct& dis) { paintCommon(dis, false); }

void DEZI_MenuHandler::PaintItemGradient(const DrawItemStruct& dis) { paintCommon(dis, true); }

// Paints one item in either look. The record is looked up by ID, the DrawItem signal may take the
// work over, and otherwise everything is drawn on a surface of the item's size whose origin is the
// item's corner. In both looks the order is background, highlight, texts, check column and then
// image, because later steps cover earlier ones.
void DEZI_MenuHandler::paintCommon(const DrawItemStruct& dis, bool gradient)
{
    if (dis.CtlType != 1 || !dis.hDC)
        return;
    const bool selected = dis.itemState & DrawItemStruct::ODS_SELECTED;
    const bool disabled = dis.itemState & DrawItemStruct::ODS_DISABLED;
    const bool checked = dis.itemState & DrawItemStruct::ODS_CHECKED;
    const bool hot = dis.itemState & DrawItemStruct::ODS_HOTLIGHT;
    const DEZI_StoreMenu* r = recordByID(dis.itemID);
    if (!r)
        vb::Raise(vb::err::InvalidProcedureCall);
    const bool hasImage = !r->Image.isNone();
    const Box& rc = dis.rcItem;
    // The receiver draws straight on the menu's face, in the menu's coordinates. Unless it sets
    // cancel, the normal painting follows and is copied over the same rectangle.
    if (r->OwnerDraw || ownerDrawAll_) {
        bool cancel = false;
        emit DrawItem(cancel, IndexForID(r->ID), dis.hDC, selected, rc.left, rc.top, rc.right, rc.bottom);
        if (cancel)
            return;
    }
    const int W = rc.width(), H = rc.height();
    DEZI_MemDC dc;
    dc.Init(W, H);
    dc.setFont(font_);
    dc.setBackStyle(1);
    const QString caption = r->Caption;
    const QString shortcut = ShortcutDisplayText(r->KeyAccel);
    const bool rtl = rightToLeft_;
    const int centred = D::DT_SINGLELINE | D::DT_VCENTER | D::DT_CENTER | D::DT_NOCLIP;
    // The caption has no DT_VCENTER, so its top is worked out by hand as T below, whereas the
    // shortcut is centred by its flags.
    const int captionFlags = D::DT_NOCLIP | (rtl ? D::DT_RIGHT : 0);
    const int shortcutFlags = D::DT_SINGLELINE | D::DT_VCENTER | D::DT_NOCLIP;
    // An item 18 high with text 13 high gives 2.5, which rounds to 2.
    const int T = halfEven((H - dc.TextHeight(caption)) / 2.0);
    const int S = dc.TextWidth(shortcut);
    const int imageY = halfEven((H - 16) / 2.0);
    const NavPicture& image = r->Image;

    // Nothing reaches the menu until this runs, so every way out from here on has to call it
    // first.
    auto finish = [&] { dc.BitBlt(dis.hDC, rc.left, rc.top); };

    if (!gradient) {
        dc.FillRect(0, 0, -1, -1, backColor_);
        if (r->TopMenu) {
            dc.FillRect(0, 0, -1, -1, forms::vbButtonFace);
            if (disabled) {
                // The engraved look of disabled text: a white copy one pixel right and down, then
                // the shadow-coloured copy on top. The other order would let the white cover the
                // grey.
                text(dc, caption, 1, 1, W + 1, H + 1, centred, kWhite);
                text(dc, caption, 0, 0, W, H, centred, forms::vbButtonShadow);
            } else {
                if (selected)
                    dc.DrawEdge(0, 0, W, H, D::BDR_SUNKENOUTER, D::BF_RECT);
                else if (hot)
                    dc.DrawEdge(0, 0, W, H, D::BDR_RAISEDINNER, D::BF_RECT);
                text(dc, caption, 0, 0, W, H, centred, kBlack);
            }
            finish();
            return;
        }
        // The tiles are aligned to the menu and not to the item, so the pattern runs on from one
        // item to the next: with rc.top at 50 and a picture 32 high, the first tile starts at -18.
        // The size test guards the remainders against zero and the loops against never advancing.
        if (hasPicture_ && pictureWidth_ > 0 && pictureHeight_ > 0) {
            for (int y = -(rc.top % pictureHeight_); y <= H; y += pictureHeight_)
                for (int x = -(rc.left % pictureWidth_); x <= W; x += pictureWidth_)
                    dc.PaintPicture(backPicture_, x, y);
        }
        if (r->Separator) {
            // A dark line with a white one beneath it reads as a groove, in the middle of the 9
            // pixels measured for a separator.
            dc.DrawLine(0, 4, W, 4, forms::vbButtonShadow);
            dc.DrawLine(0, 5, W, 5, kWhite);
            finish();
            return;
        }
        // The caption keeps clear of the 23-pixel check column, which lies on the right when
        // mirrored. The shortcut goes to the opposite side, 9 pixels from the edge: with W = 132
        // and S = 40 it starts at 83.
        const int cl = rtl ? 0 : 23, cr = rtl ? W - 23 : W;
        const int sl = rtl ? 9 : W - S - 9;
        // A disabled item gets no highlight even when it is selected. Its caption is engraved as
        // in the top menu, here with the shadow copy moved one pixel left and up from the white
        // one.
        if (disabled) {
            text(dc, caption, cl, T, cr, H, captionFlags, kWhite);
            if (!shortcut.isEmpty())
                text(dc, shortcut, sl, 0, W, H, shortcutFlags, kWhite);
            if (rtl)
                text(dc, caption, -1, T - 1, W - 24, H - 1, captionFlags, forms::vbButtonShadow);
            else
                text(dc, caption, 22, T - 1, W - 1, H - 1, captionFlags, forms::vbButtonShadow);
            if (!shortcut.isEmpty())
                text(dc, shortcut, rtl ? 8 : W - S - 10, -1, W, H, shortcutFlags, forms::vbButtonShadow);
        } else {
            long colour = foreColor_;
            // With an image the highlight stops short of the image column, which keeps the menu's
            // background. Without one it covers the whole row, and a check column is painted over
            // it afterwards.
            if (selected) {
                if (rtl)
                    dc.FillRect(0, 0, hasImage ? W - 21 : W, H, highlightColor_);
                else
                    dc.FillRect(hasImage ? 21 : 0, 0, W, H, highlightColor_);
                colour = highlightForeColor_;
            }
            text(dc, caption, cl, T, cr, H, captionFlags, colour);
            if (!shortcut.isEmpty())
                text(dc, shortcut, sl, 0, W, H, shortcutFlags, colour);
        }
        const int colL = rtl ? W - 20 : 1, colR = rtl ? W - 1 : 20;
        bool marked = false;
        if (checked) {
            dc.FillRect(colL, 0, colR, H, selected ? CheckColumnColor(backColor_) : forms::vbButtonFace);
            dc.DrawEdge(colL, 0, colR, H, D::BDR_SUNKENOUTER, D::BF_RECT);
            // The mark and the image share one place and the mark wins. With another CheckedStyle
            // no mark is drawn, so the image appears inside the sunken frame instead.
            if (r->CheckedStyle == 0 || r->CheckedStyle == 1) {
                drawMark(dc, r->CheckedStyle, colL, 0, colR, H, kBlack);
                marked = true;
            }
        }
        if (hasImage && !marked) {
            const int x = rtl ? W - 19 : 3;
            if (!disabled) {
                // A checked item already has its sunken frame, so the raised one is only for a
                // selected image without a check.
                if (selected && !checked)
                    dc.DrawEdge(colL, 0, colR, H, D::BDR_RAISEDINNER, D::BF_RECT);
                dc.PaintPicture(image, x, imageY, 16, 16);
            } else {
                dc.PaintDisabledPicture(image, x, imageY, 16, 16, 0, 0, kWhite, forms::vb3DHighlight,
                                        forms::vbButtonShadow);
            }
        }
        finish();
        return;
    }

    // The gradient look: fixed colours.
    if (r->TopMenu) {
        // The frame has a top and two sides but no bottom line. Selected is tested before hot, so
        // an item with both states looks selected.
        if (selected) {
            dc.FillRect(0, 0, -1, -1, rgb(222, 219, 214));
            dc.DrawLine(0, 0, W, 0, forms::vbButtonShadow);
            dc.DrawLine(0, 0, 0, H, forms::vbButtonShadow);
            dc.DrawLine(W - 1, 0, W - 1, H, forms::vbButtonShadow);
        } else if (hot) {
            dc.Rectangle(0, 0, W, H, rgb(181, 190, 214), std::nullopt, rgb(8, 36, 107));
        } else {
            dc.FillRect(0, 0, -1, -1, forms::vbButtonFace);
        }
        text(dc, caption, 0, 0, W, H, centred, kBlack);
        finish();
        return;
    }
    dc.FillRect(0, 0, -1, -1, rgb(255, 251, 247));
    // The colour band is painted before the separator branch, so it runs unbroken down the menu.
    // The separator line starts 29 pixels in, clear of the 24-pixel band.
    const long first = BlendColor(forms::vbInactiveTitleBar, kWhite, 128);
    const long second = BlendColor(forms::vbActiveTitleBar, forms::vbInactiveTitleBar, 30);
    if (rtl)
        dc.FillGradient(W - 24, 0, W, H, first, second, false);
    else
        dc.FillGradient(0, 0, 24, H, first, second, false);
    if (r->Separator) {
        if (rtl)
            dc.DrawLine(W - 29, 4, 0, 4, forms::vbButtonShadow);
        else
            dc.DrawLine(29, 4, W, 4, forms::vbButtonShadow);
        finish();
        return;
    }
    const int cl = rtl ? 0 : 32, cr = rtl ? W - 32 : W;
    const int sl = rtl ? 9 : W - S - 9;
    long colour = kBlack;
    // Disabled is tested first, so such an item shows no selection bar. The bar spans the colour
    // band too and has to be drawn before the texts and the check box.
    if (disabled) {
        colour = forms::vbButtonShadow;
    } else if (selected) {
        dc.Rectangle(1, 0, W - 1, H, BlendColor(rgb(248, 216, 126), kWhite, 128), std::nullopt,
                     forms::vbActiveTitleBar);
    }
    text(dc, caption, cl, T, cr, H, captionFlags, colour);
    if (!shortcut.isEmpty())
        text(dc, shortcut, sl, 0, W, H, shortcutFlags, colour);
    bool marked = false;
    if (checked) {
        // A disabled item loses the box but keeps its mark in the shadow colour. On a selected
        // item the box has a deeper fill, because the selection bar is itself mixed from the
        // normal box colour.
        if (!disabled) {
            const long fill = selected ? rgb(240, 160, 38) : rgb(248, 216, 126);
            if (rtl)
                dc.Rectangle(W - 23, 1, W - 2, H - 1, fill, std::nullopt,
                             BlendColor(forms::vbActiveTitleBar, kBlack, 128));
            else
                dc.Rectangle(2, 1, 23, H - 1, fill, std::nullopt, BlendColor(forms::vbActiveTitleBar, kBlack, 128));
        }
        if (r->CheckedStyle == 0 || r->CheckedStyle == 1) {
            if (rtl)
                drawMark(dc, r->CheckedStyle, W - 24, 0, W - 2, H, disabled ? forms::vbButtonShadow : kBlack);
            else
                drawMark(dc, r->CheckedStyle, 2, 0, 20, H, disabled ? forms::vbButtonShadow : kBlack);
            marked = true;
        }
    }
    // As in the classic look, the image shows only where no mark has taken its place.
    if (hasImage && !marked) {
        const int x = rtl ? W - 20 : 4;
        if (!disabled)
            dc.PaintPicture(image, x, imageY, 16, 16);
        else
            dc.PaintDisabledPicture(image, x, imageY, 16, 16, 0, 0, kWhite, forms::vb3DHighlight,
                                    forms::vbButtonShadow);
    }
    finish();
}

// --- The face of a whole menu --------------------------------------------------------------

QImage DEZI_MenuHandler::menuFace(QWidget* w)
{
    DEZI_MemDC face;
    // At least one pixel each way, so a widget without a size still gives a surface and an image.
    face.Init(std::max(1, w->width()), std::max(1, w->height()));
    auto* menu = qobject_cast<QMenu*>(w);
    auto* bar = qobject_cast<QMenuBar*>(w);
    face.Cls(bar ? forms::vbButtonFace : forms::vbMenuBar);
    if (menu)
        face.DrawEdge(0, 0, -1, -1, D::BDR_RAISEDOUTER | D::BDR_RAISEDINNER, D::BF_RECT);
    const QList<QAction*> actions = w->actions();
    for (QAction* a : actions) {
        if (!a->isVisible())
            continue;
        const QRect g = menu ? menu->actionGeometry(a) : bar ? bar->actionGeometry(a) : QRect();
        if (g.isEmpty())
            continue;
        // Actions without an ID property have no record to look up, so they are skipped and only
        // the background shows there.
        const QVariant id = a->property(kIdProperty);
        if (!id.isValid())
            continue;
        long state = 0;
        if (!a->isEnabled())
            state |= DrawItemStruct::ODS_DISABLED;
        if (actionChecked(a))
            state |= DrawItemStruct::ODS_CHECKED;
        if (menu && menu->activeAction() == a)
            state |= DrawItemStruct::ODS_SELECTED;
        // On a menu bar the active item counts as selected only while its menu is open; otherwise
        // it is merely hot. paintCommon draws the two differently.
        if (bar && bar->activeAction() == a)
            state |= a->menu() && a->menu()->isVisible() ? DrawItemStruct::ODS_SELECTED : DrawItemStruct::ODS_HOTLIGHT;
        DrawItemStruct dis;
        dis.itemID = long(id.toLongLong());
        dis.itemState = state;
        dis.hDC = &face;
        // QRect's right and bottom are the last pixels inside, while Box takes the edges just
        // beyond: left 10 and width 50 give right() = 59 and a box edge of 60.
        dis.rcItem = Box{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
        try {
            OnDrawItem(dis);
        } catch (...) {
            // an item the handler does not know is left as it is
        }
    }
    // The copy has pixels of its own, so the result outlives the local surface, and it is cut to
    // the widget's size.
    return face.image().copy(0, 0, std::max(1, w->width()), std::max(1, w->height()));
}

} // namespace palvo::controls::navpane
