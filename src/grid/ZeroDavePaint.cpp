// The paint pass: the grid draws itself into its surface image, which
// paintEvent copies to the screen.

#include "grid/ZeroDave.h"

#include "grid/GridImageList.h"
#include "grid/ZeroDaveToolTip.h"

#include "common/FormatValue.h"
#include "platform/forms/Units.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include <cmath>

namespace palvo::controls {

// Draws the grid from top to bottom: caption bar, column headers, rows, then the totals line,
// column lines and focus rectangle. DrawGrid runs the pass under the PaintInProgress guard and
// hands a falling y to DrawRowCells and DrawClosing. It must settle RowNumberWidth before the
// headers, which in turn set each shown column's Left, and RowFirstVisibleValue before the rows.
// Background helpers share a state number, 1 for normal, 2 for hot and 3 for pressed, and are
// picked by ThemeStyle. The second half measures text for automatic row heights and header
// wrapping, and paints the tooltip window.
void ZeroDave::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // Until DrawGrid has painted once there is no image, so the plain background is shown instead.
    if (SurfaceImage.isNull())
        p.fillRect(viewport()->rect(), Colour(Prop.BackColorBkg));
    else
        p.drawImage(0, 0, SurfaceImage);
}

namespace {

// In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; a
// switch to std::round would shift some edges by a pixel.
int RoundEven(double x) { return int(std::nearbyint(x)); }

// A rectangle by its edges, the right and bottom excluded.
QRect R(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

} // namespace

// Horizontal and vertical lines are filled rectangles, so they stay sharp and exclude their far
// end; the ends may come in either order. Other lines go through a pen.
void ZeroDave::DrawLine(QPainter& p, int x1, int y1, int x2, int y2, long rgb, int width)
{
    const QColor c = Rgb(rgb);
    width = std::max(width, 1);
    // The extra thickness is split around the coordinate, with the odd pixel going below or to the
    // right: width 3 puts one pixel before it, width 2 puts none before and one after.
    const int before = (width - 1) / 2;
    if (y1 == y2)
        p.fillRect(R(std::min(x1, x2), y1 - before, std::max(x1, x2), y1 - before + width), c);
    else if (x1 == x2)
        p.fillRect(R(x1 - before, std::min(y1, y2), x1 - before + width, std::max(y1, y2)), c);
    else {
        p.setPen(QPen(c, width));
        p.drawLine(x1, y1, x2, y2);
    }
}

// The frame is four one-pixel strips lying inside r, because QRect's right() and bottom() name the
// last pixels that belong to the rectangle.
void ZeroDave::FillOrFrameRect(QPainter& p, const QRect& r, long colour, bool fill)
{
    const QColor c = Rgb(colour);
    if (fill) {
        p.fillRect(r, c);
        return;
    }
    // With a width of 0, right() is left() - 1, so the last strip would mark a column outside the
    // rectangle.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

void ZeroDave::GradientFillRect(QPainter& p, const QRect& r, long from, long to, bool vertical)
{
    // The gradient ends at top plus height, not at bottom(), which is a pixel less, so the colours
    // spread over the full extent of r.
    QLinearGradient grad(r.topLeft(), vertical ? QPointF(r.left(), r.top() + r.height()) : QPointF(r.left() + r.width(), r.top()));
    grad.setColorAt(0, Rgb(from));
    grad.setColorAt(1, Rgb(to));
    p.fillRect(r, grad);
}

// Translates a set of text flag bits to Qt's. The low two bits align horizontally (1 centre, 2
// right, otherwise left), 4 centres vertically, 8 aligns to the bottom, 0x10 wraps words, 0x20
// keeps one line and 0x40000 shortens with an ellipsis. So 37, or 0x25, is one line centred both
// ways.
void ZeroDave::DrawTextCompat(QPainter& p, const QString& text, const QRect& r, int flags)
{
    int qt = 0;
    const int h = flags & 3;
    qt |= h == 1 ? Qt::AlignHCenter : h == 2 ? Qt::AlignRight : Qt::AlignLeft;
    const bool single = flags & 0x20;
    // The vertical bits count just for single-line text; without 0x20 the text starts at the top,
    // whatever 4 and 8 say.
    if (single) {
        qt |= Qt::TextSingleLine;
        qt |= (flags & 4) ? Qt::AlignVCenter : (flags & 8) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        qt |= Qt::AlignTop;
    }
    if (flags & 0x10)
        qt |= Qt::TextWordWrap;
    QString shown = text;
    // The ellipsis can be asked for by the caller or, through TextEllipsisFlag, for the grid's
    // text in general. Wrapped text and text with a newline are left alone, since elidedText
    // shortens one line.
    const bool ellipsis = (flags | TextEllipsisFlag) & 0x40000;
    if (ellipsis && !(flags & 0x10) && !text.contains(u'\n'))
        shown = p.fontMetrics().elidedText(text, Qt::ElideRight, std::max(r.width(), 0));
    p.save();
    // Intersecting keeps the clip DrawRowCells has set for the cell, and restore() brings it back
    // for what is drawn next.
    p.setClipRect(r, Qt::IntersectClip);
    p.drawText(r, qt, shown);
    p.restore();
}

// Returns false for a class name it doesn't know, which tells the caller to draw the background
// itself. For "Button", part 3 is a check box that is ticked in state 5; other parts are push
// buttons.
bool ZeroDave::DrawThemePart(QPainter& p, const char* className, int part, int state, const QRect& r)
{
    QStyle* st = style();
    if (qstrcmp(className, "Header") == 0) {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        // The rectangle and state are set after initFrom, which fills both from the whole widget
        // and would overwrite them.
        opt.rect = r;
        opt.state = QStyle::State_Raised | QStyle::State_Enabled;
        if (state == 2)
            opt.state |= QStyle::State_MouseOver;
        if (state == 3)
            opt.state |= QStyle::State_Sunken;
        st->drawControl(QStyle::CE_HeaderSection, &opt, &p, this);
        return true;
    }
    if (qstrcmp(className, "Button") == 0) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.state = QStyle::State_Enabled;
        if (part == 3) {
            opt.state |= state == 5 ? QStyle::State_On : QStyle::State_Off;
            st->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
        } else {
            opt.state |= state == 3 ? QStyle::State_Sunken : QStyle::State_Raised;
            if (state == 2)
                opt.state |= QStyle::State_MouseOver;
            st->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
        }
        return true;
    }
    return false;
}

// Grows the caller's rectangle by one pixel each way, and DrawRowCells then uses the grown
// rectangle for the button's text. The cell's clip cuts off the added pixels there.
void ZeroDave::DrawCellButton(QPainter& p, QRect& r, int state)
{
    r.setWidth(r.width() + 1);
    r.setHeight(r.height() + 1);
    if (!DrawThemePart(p, "Button", 1, state, r))
        DrawThemedBackground(p, r, state);
}

// Paints a vertical gradient with edge lines on top. The rectangle is taken by reference: styles 2
// and 3 leave the caller's copy one pixel narrower, and other styles than 1 to 3 draw nothing.
void ZeroDave::DrawThemedBackground(QPainter& p, QRect& r, int style)
{
    const long from = Prop.ThemeCustomColorFrom, to = Prop.ThemeCustomColorTo;
    // Reads r when it is called, not when it is defined, so the lines follow a width changed in
    // between. It has to run after the gradient, which would cover them.
    auto edges = [&](long topBottom) {
        const int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
        DrawLine(p, l, t, rt, t, topBottom, 1);
        DrawLine(p, l, b - 1, rt, b - 1, topBottom, 1);
        DrawLine(p, l, t + 3, l, b - 3, 0xFFFFFF, 1);
    };
    if (style == 1) {
        GradientFillRect(p, r, from, to, true);
        edges(from);
        const int rt = r.left() + r.width(), t = r.top(), b = r.top() + r.height();
        DrawLine(p, rt - 2, t + 2, rt - 2, b - 4, to, 1);
    } else if (style == 2 || style == 3) {
        r.setWidth(r.width() - 1);
        GradientFillRect(p, r, style == 2 ? 0xDCFFFF : 0x087FE8, style == 2 ? 0x5BC0F7 : 0x7CDAF7, true);
        edges(0x9C613B);
    }
}

// Fills the rectangle and then shades its lower and side edges with lines. A style outside 1 to 3
// draws nothing, and compact matters for style 1 alone, where it drops the side lines and the
// third bottom line.
void ZeroDave::DrawFlatHeaderBackground(QPainter& p, QRect r, int style, bool compact, bool themeColours)
{
    const long from = Prop.ThemeCustomColorFrom, to = Prop.ThemeCustomColorTo;
    auto mix = [](long a, long b) { return MixColors(a, b, 128); };
    const int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
    // H draws across the full width n pixels above the bottom edge, so with b at 20, H(3) lies at
    // y 17. I1 and I2 draw the lowest two lines, drawn in by 2 and 1 pixels at each end, which
    // rounds the bottom corners.
    auto H = [&](int n, long c) { DrawLine(p, l, b - n, rt, b - n, c, 1); };
    auto I1 = [&](long c) { DrawLine(p, l + 2, b - 1, rt - 2, b - 1, c, 1); };
    auto I2 = [&](long c) { DrawLine(p, l + 1, b - 2, rt - 1, b - 2, c, 1); };
    // Rl and Ll are the short upright lines at the right and left that set neighbouring header
    // cells apart; they stop above the bottom lines.
    auto Rl = [&](long c) { DrawLine(p, rt - 2, t + 2, rt - 2, b - 4, c, 1); };
    auto Ll = [&](long c) { DrawLine(p, l, t + 2, l, b - 4, c, 1); };
    const long face = TranslateOleColor(0x8000000F);
    if (themeColours) {
        if (style == 1 && compact) {
            FillOrFrameRect(p, r, mix(from, to), true);
            H(2, mix(to, 0x99A8AC));
            H(1, mix(from, 0xE0E0E0));
        } else if (style == 1) {
            FillOrFrameRect(p, r, mix(from, to), true);
            H(1, from); H(2, from); H(3, from);
            Rl(mix(to, 0x99A8AC));
            Ll(mix(from, 0xE0E0E0));
        } else if (style == 2) {
            FillOrFrameRect(p, r, mix(from, 0xF3F8FA), true);
            I1(to); I2(to); H(3, to);
            Rl(mix(to, 0x99A8AC));
            Ll(mix(from, 0xE0E0E0));
        } else if (style == 3) {
            FillOrFrameRect(p, r, to, true);
            I1(0x19B1F9); I2(0x47C2FC); H(3, 0x00A9F8);
        }
        // The theme colours are fully handled above, so the branches below work with system and
        // fixed colours.
        return;
    }
    if (style == 1 && compact) {
        FillOrFrameRect(p, r, face, true);
        H(2, 0x99A8AC);
        H(1, 0xFFFFFF);
    } else if (style == 1) {
        FillOrFrameRect(p, r, face, true);
        H(1, 0xB2C2C5); H(2, 0xBECFD2); H(3, 0xC8D8DC);
        Rl(0x99A8AC);
        Ll(0xFFFFFF);
    } else if (style == 2) {
        FillOrFrameRect(p, r, 0xF3F8FA, true);
        I1(0x19B1F9); I2(0x47C2FC); H(3, 0x00A9F8);
        Rl(0x99A8AC);
        Ll(0xFFFFFF);
    } else if (style == 3) {
        FillOrFrameRect(p, r, TranslateOleColor(0x80000016), true);
        I1(0x7DD2FA); I2(0xB1E4FC); H(3, 0x63C8F7);
        Rl(0x717C80);
        Ll(0xCCCCCC);
    }
}

// C is the base colour and S a shade derived for the lower part; systemColours chooses where both
// come from. Each style stacks gradients and puts its lines on last. The captionLook form is a
// single gradient and applies to style 1 only.
void ZeroDave::DrawHeaderBackground(QPainter& p, QRect r, int style, bool captionLook, bool systemColours)
{
    long C, S;
    const long face = TranslateOleColor(0x8000000F);
    if (style == 1) {
        C = systemColours ? OffsetColor(face, -20) : Prop.ThemeCustomColorTo;
        S = systemColours ? OffsetColor(face, -25) : OffsetColor(C, -5);
    } else if (style == 2 || style == 3) {
        C = systemColours ? 0xFBEFCC : Prop.ThemeCustomColorFrom;
        S = systemColours ? 0xE6C97C : OffsetColor(C, -5);
    } else {
        // C and S have no value for other styles, so nothing may be drawn with them.
        return;
    }
    const int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
    auto Off = [](long c, int n) { return OffsetColor(c, n); };
    if (style == 1 && captionLook) {
        GradientFillRect(p, r, Off(C, 40), C, true);
        DrawLine(p, l + 2, b - 1, rt - 2, b - 1, C, 1);
    } else if (style == 1) {
        // The middle band lies between two bands of e pixels. With t at 0 and b at 25, e is 3 and
        // the bands are 0 to 3, 3 to 22 and 22 to 25.
        const int e = RoundEven(0.12 * b);
        GradientFillRect(p, R(l, t, rt, t + e), Off(C, 30), C, true);
        GradientFillRect(p, R(l, t + e, rt, b - e), C, Off(S, 30), true);
        GradientFillRect(p, R(l, b - e, rt, b), Off(S, 30), S, true);
        if (systemColours)
            DrawLine(p, l + 2, b - 1, rt - 2, b - 1, 0xBFBFBF, 1);
        DrawLine(p, rt - 2, t + 2, rt - 2, b - 4, S, 1);
        DrawLine(p, l, t + 3, l, b - 3, 0xFFFFFF, 1);
    } else if (style == 2) {
        // The two gradients overlap, and the second hides the first from t + e down. With t at 0
        // and b at 25, e is 7: the first is spread over 0 to 18 but stays visible in 0 to 7. Drawn
        // in the other order, the result would differ.
        const int e = RoundEven(0.28 * b);
        GradientFillRect(p, R(l, t, rt - 1, b - e), Off(C, 15), Off(C, 5), true);
        GradientFillRect(p, R(l, t + e, rt - 1, b), C, Off(S, 30), true);
        // Both gradients stop at rt - 1 because the frame fills that last column.
        FillOrFrameRect(p, r, Prop.ThemeCustomColorTo, false);
    } else {
        const int e = RoundEven(0.28 * b);
        GradientFillRect(p, R(l, t, rt - 1, b - e), C, Off(C, -10), true);
        GradientFillRect(p, R(l, t + e, rt - 1, b - 5), C, Off(S, 10), true);
        GradientFillRect(p, R(l, b - 5, rt - 1, b), Off(S, 10), S, true);
        FillOrFrameRect(p, r, Prop.ThemeCustomColorTo, false);
    }
}

// Builds the triangle from rows that shrink by a pixel at each end: a width of 9 and height of 5
// give rows of 9, 7, 5, 3 and 1. Direction 0 draws nothing, 2 points up and other values point
// down.
void ZeroDave::DrawSortTriangle(QPainter& p, int x, int y, int w, int h, int direction)
{
    if (direction == 0)
        return;
    const long dark = TranslateOleColor(0x80000015);
    const int step = direction == 2 ? -1 : 1;
    // For direction 2 the widest row is the bottom one and the loop climbs from there.
    const int y0 = direction == 2 ? y + h - 1 : y;
    for (int i = 1; i <= h; ++i) {
        const int len = w - 2 * (i - 1);
        // DrawLine accepts swapped ends, so a negative length would draw a widening line instead
        // of nothing.
        if (len <= 0)
            break;
        DrawLine(p, x + i - 1, y0 + (i - 1) * step, x + i - 1 + len, y0 + (i - 1) * step, dark, 1);
    }
}

// Draws a band or header cell background by ThemeStyle, in state 1..3.
static void ButtonFace(QPainter& p, const QRect& r, int state, bool flat)
{
    const QPalette pal = QGuiApplication::palette();
    if (flat) {
        p.fillRect(r, QColor(212, 208, 200));
        p.setPen(QColor(128, 128, 128));
        // A rectangle outlined with a pen reaches one pixel past its size, so it is made smaller
        // to stay within r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    QBrush face(QColor(212, 208, 200));
    qDrawWinButton(&p, r, pal, state == 3, &face);
}

// Draws nothing for an empty caption. The bar spans the visible width plus the row number strip,
// so RowNumberWidth has to be up to date, and its state is 1 throughout: the caption has no hot or
// pressed look.
void ZeroDave::DrawCaptionBar(QPainter& p)
{
    if (Prop.Caption.isEmpty())
        return;
    p.setFont(Prop.FontHeader);
    const int right = RoundEven(forms::twipsToPixels(VisibleWidth()) + 1 + RowNumberWidth);
    // Starting at -1 pushes the left edge line of the background out of view.
    QRect b = R(-1, 0, right, CaptionHeight);
    switch (Prop.ThemeStyle) {
    case 0: ButtonFace(p, b, 1, false); break;
    case 1: ButtonFace(p, b, 1, true); break;
    case 2:
        if (!DrawThemePart(p, "Header", 1, 1, b))
            DrawFlatHeaderBackground(p, b, 1, false, false);
        break;
    case 3: DrawThemedBackground(p, b, 1); break;
    case 4: DrawFlatHeaderBackground(p, b, 1, true, false); break;
    case 5: DrawFlatHeaderBackground(p, b, 1, true, true); break;
    case 6: DrawHeaderBackground(p, b, 1, true, false); break;
    case 7: DrawHeaderBackground(p, b, 1, true, true); break;
    default: break;
    }
    p.setPen(Colour(Prop.ForeColorHdr));
    // The single-line bit is forced on, because DrawTextCompat ignores the vertical part of the
    // alignment without it.
    DrawTextCompat(p, Prop.Caption, R(14, CaptionHeight / 8, right - 15, CaptionHeight), Prop.CaptionAlignment | 0x20);
    p.setFont(Prop.Font);
}

// Lays out the shown columns and returns their right edge, row number strip included, which the
// rows and closing lines use as their own right end. The layout is done even when ColumnHeaders is
// off, since DrawHeaderCell then just returns. Without columns the result is 0.
int ZeroDave::DrawColumnHeaders(QPainter& p, bool singleLine)
{
    if (Cols() == 0)
        return 0;
    // Each header is about to be redrawn in state 1, so no column may remain noted as hot.
    HotHeaderColumn = -1;
    if (Prop.ShowRowNumbers)
        DrawHeaderCell(p, -1, 1, false, true);
    int x = 0;
    for (int pos = 0; pos < Cols(); ++pos) {
        const int s = GetScrollValue(SB_HORZ);
        // A column is shown if it is frozen or at or past the scroll position: with FreezeAtCol 1
        // and a scroll value of 4, positions 0, 1, 4, 5 and so on are laid side by side.
        if (!(pos >= s || pos <= Prop.FreezeAtCol))
            continue;
        ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(pos)])];
        if (!col.Visible)
            continue;
        // Left excludes the row number strip, and DrawHeaderCell reads it, so it must be set
        // before that call.
        col.Left = x;
        DrawHeaderCell(p, pos, 1, singleLine, false);
        x += col.PixelWidth;
    }
    return RowNumberWidth + x;
}

// Takes a display position, not a column index; ColumnOrder maps one to the other. Position -1 is
// accepted only together with rowNumberHeader, which draws the empty corner above the row numbers.
void ZeroDave::DrawHeaderCell(QPainter& p, int position, int state, bool singleLine, bool rowNumberHeader)
{
    if (!Prop.ColumnHeaders || (position < 0 && !rowNumberHeader))
        return;
    p.setFont(Prop.FontHeader);
    if (position >= 0 && (position == SwapColumn || position == DragColumn))
        state = 3;
    // Placed after the test for a moved column on purpose: where headers allow neither sorting,
    // swapping nor dragging, the normal look wins over any other state.
    if (!Prop.AllowColumnSort && !Prop.AllowColumnSwap && !Prop.AllowColumnDrag)
        state = 1;
    QRect r;
    int c = -1;
    if (rowNumberHeader) {
        r = R(-1, CaptionHeight, RowNumberWidth, HeaderHeight);
        state = 1;
    } else {
        c = ColumnOrder[size_t(position)];
        const ColumnRecord& col = ColumnTable[size_t(c)];
        // Left lacks the row number strip, so its width is added. The rectangle begins one pixel
        // early to overlap the neighbour's edge.
        r = R(col.Left + RowNumberWidth - 1, CaptionHeight, col.Left + col.PixelWidth + RowNumberWidth, HeaderHeight);
    }
    switch (Prop.ThemeStyle) {
    case 0: ButtonFace(p, r, state, false); break;
    case 1: ButtonFace(p, r, state, state == 1); break;
    case 2:
        if (!DrawThemePart(p, "Header", 1, state, r))
            DrawFlatHeaderBackground(p, r, state, false, false);
        break;
    case 3: DrawThemedBackground(p, r, state); break;
    case 4: DrawFlatHeaderBackground(p, r, state, false, false); break;
    case 5: DrawFlatHeaderBackground(p, r, state, false, true); break;
    case 6: DrawHeaderBackground(p, r, state, false, false); break;
    case 7: DrawHeaderBackground(p, r, state, false, true); break;
    default: break;
    }
    if (rowNumberHeader)
        return;
    const ColumnRecord& col = ColumnTable[size_t(c)];
    const int L = col.Left, W = col.PixelWidth;
    // The text stops 6 pixels before the column's right edge, or 13 when there is a sort triangle,
    // which starts 12 pixels from that edge. The second sort column gets the smaller triangle, and
    // columns under 9 pixels get none.
    int spanEnd = L + W - 6;
    if (W >= 9 && c == SortColumn1) {
        DrawSortTriangle(p, L + W + RowNumberWidth - 12, CaptionHeight + 6, 9, 5, col.SortState);
        spanEnd = L + W - 13;
    } else if (W >= 9 && c == SortColumn2) {
        DrawSortTriangle(p, L + W + RowNumberWidth - 12, CaptionHeight + 6, 6, 3, col.SortState);
        spanEnd = L + W - 13;
    }
    QRect t = R(L + RowNumberWidth + 5, CaptionHeight, spanEnd + RowNumberWidth, HeaderHeight);
    // The top edge shifts up for a hot header and down for a pressed one, which nudges the
    // caption.
    if (state == 2)
        t.setTop(t.top() - 1);
    else if (state == 3)
        t.setTop(t.top() + 1);
    p.setPen(Colour(Prop.ForeColorHdr));
    if (Prop.ColumnHeaderLines < 2 || singleLine) {
        DrawTextCompat(p, col.Caption, t, col.Alignment | 0x20);
    } else {
        // The caption is broken to the allowed number of lines first, then measured, and half of
        // the free height goes above it: a text 26 high in a header area of 40 starts 7 pixels
        // down.
        const QString text = FitTextWithEllipsis(col.Caption, t.width(), Prop.ColumnHeaderLines, p.fontMetrics());
        const int h = p.fontMetrics().boundingRect(QRect(0, 0, std::max(t.width(), 1), 0), Qt::TextWordWrap, text).height();
        t.setTop(t.top() + RoundEven(((HeaderHeight - CaptionHeight) - h) / 2.0));
        // Just the horizontal alignment is passed on, as the vertical place is already worked out.
        // Since 0x10 keeps DrawTextCompat from shortening, the dots come from FitTextWithEllipsis.
        DrawTextCompat(p, text, t, (col.Alignment & 3) | 0x10 | 0x40000);
    }
    p.setFont(Prop.Font);
}

// With paint false nothing is drawn and MetricsPending is set; a call with paint true clears it
// again.
void ZeroDave::DrawGrid(bool paint, bool hideFocus)
{
    // A call made while a pass is running is dropped, so each way out below has to reset
    // PaintInProgress, or the grid would stop redrawing.
    if (PaintInProgress)
        return;
    PaintInProgress = true;
    // A grid that hides its frame without the focus keeps it hidden through
    // any redraw made meanwhile, not only the one of losing the focus.
    if (Prop.FocusRectHide && !hasFocus() && !EditInProgress)
        hideFocus = true;
    MetricsPending = !paint;
    bool request = false;
    if (paint) {
        const QSize size = viewport()->size();
        // The image is kept between passes and rebuilt when the viewport or the screen's scale
        // changes. It is sized in device pixels: at a ratio of 1.5, a viewport of 400 by 200 needs
        // 600 by 300. Setting the ratio lets the code below draw in logical coordinates.
        if (SurfaceImage.size() != size * devicePixelRatioF() || SurfaceImage.isNull()) {
            SurfaceImage = QImage(size * devicePixelRatioF(), QImage::Format_RGB32);
            SurfaceImage.setDevicePixelRatio(devicePixelRatioF());
        }
        QPainter p(&SurfaceImage);
        p.setFont(Prop.Font);
        int firstScrolled = GetScrollValue(SB_HORZ);
        // Scrolling starts behind the frozen columns: with FreezeAtCol 2, a scroll value of 0
        // becomes 3. The bar is moved too, because DrawColumnHeaders reads its value again.
        if (firstScrolled < Prop.FreezeAtCol) {
            firstScrolled = Prop.FreezeAtCol + 1;
            SetScrollValue(SB_HORZ, firstScrolled);
        }
        int rowTop = HeaderHeight;
        const int visibleCount = VisibleRowCount();
        long headerColour;
        if (Prop.ThemeStyle == 3 || Prop.ThemeStyle == 5)
            headerColour = MixColors(Prop.ThemeCustomColorFrom, Prop.ThemeCustomColorTo, 128);
        else if (Prop.ThemeStyle == 6)
            headerColour = OffsetColor(Prop.ThemeCustomColorTo, 50);
        else
            headerColour = 0x8000000F;
        const long headerLine = OffsetColor(TranslateOleColor(headerColour), -40);
        // Clears what the last pass left, and gives the area beside and below the rows its
        // background.
        SurfaceImage.fill(Colour(Prop.BackColorBkg));
        // Without rows there is just the caption and headers. The guard is released before the
        // signal, so a handler that adds rows can cause a redraw at once.
        if (LastRowIndex == -1) {
            DrawCaptionBar(p);
            DrawColumnHeaders(p, false);
            p.end();
            PaintInProgress = false;
            viewport()->update();
            emit RequestRowData(-1);
            return;
        }
        RowFirstVisibleValue = std::max(GetScrollValue(SB_VERT), 0);
        int lastByCount = std::min(RowFirstVisibleValue + visibleCount, LastRowIndex);
        // The scroll bar counts rows, but rows may differ in height, so the current row can fall
        // below the view although the count says it fits. This step adds up the heights from the
        // first shown row to the current one and scrolls on if needed.
        if ((Prop.AllowWordWrap || Prop.AllowRowResizing) && CurrentRow > 0 && LastKeyCode == 40 && DefaultRowHeight > 0) {
            const int available = RoundEven(VisibleHeight() / forms::twipsPerPixel() - HeaderHeight);
            int units = RowFirstVisibleValue;
            // The totals line takes one default row height from the space for rows.
            int used = Prop.TotalsLineShow ? DefaultRowHeight : 0;
            for (int i = RowFirstVisibleValue; i <= lastByCount; ++i) {
                if (RowAt(i).Visible) {
                    units += RoundEven(double(RowAt(i).Height) / DefaultRowHeight);
                    used += RowAt(i).Height;
                }
                if (i == CurrentRow)
                    break;
            }
            // Example: default height 20, room for 10 rows or 200 pixels, first row 0, current row
            // 6, rows 40 high. Seven rows make 14 units and 280 pixels, so the first row becomes 0
            // + 14 - 10 = 4. The minimum with CurrentRow keeps that row from scrolling out at the
            // top.
            if (units > lastByCount && used > available) {
                RowFirstVisibleValue = std::min(RowFirstVisibleValue + units - lastByCount, CurrentRow);
                SetScrollValue(SB_VERT, RowFirstVisibleValue);
                lastByCount = RowFirstVisibleValue + visibleCount;
            }
            lastByCount = std::min(lastByCount, LastRowIndex);
        }
        // The strip is measured here, ahead of the caption and headers that add its width. It fits
        // the highest number expected plus 5 pixels, but is at least 19 wide: a number 21 wide
        // gives 26, one 7 wide gives 19. With ShowRowNumbersVary the width follows the rows in
        // view.
        if (Prop.ShowRowNumbers) {
            const QString ref = QString::number(Prop.ShowRowNumbersVary ? lastByCount + 1 : LastRowIndex + 1);
            RowNumberWidth = std::max(RoundEven(QFontMetrics(Prop.Font).horizontalAdvance(ref) + 5), 19);
        } else {
            RowNumberWidth = 0;
        }
        DrawCaptionBar(p);
        const int columnEnd = DrawColumnHeaders(p, false);
        // Stripes start from the index of the first visible row, so with no hidden rows a row
        // keeps its colour while scrolling. The flag flips before each drawn row: row 4 starts
        // from false, turns true and gets BackColor, and row 5 gets the even-row colour. Skipped
        // rows don't flip it.
        bool parity = false;
        for (int i = RowFirstVisibleValue; i <= LastRowIndex; ++i) {
            if (RowAt(i).Visible) {
                parity = i % 2 == 1;
                break;
            }
        }
        // Stays true if the rows run out before the view is full; DrawClosing then has a place for
        // the totals line.
        bool exhausted = true;
        int i = RowFirstVisibleValue;
        const long gridRgb = TranslateOleColor(Prop.GridColor);
        for (; i <= LastRowIndex; ++i) {
            const RowRecord& rec = RowAt(i);
            // A group header is drawn even when it isn't marked visible.
            if (!rec.GroupHeader && !rec.Visible)
                continue;
            parity = !parity;
            const int h = rec.Height;
            if (Prop.ShowRowNumbers) {
                p.fillRect(R(0, rowTop, RowNumberWidth, rowTop + h), Colour(headerColour));
                p.setPen(Colour(Prop.ForeColorHdr));
                p.setFont(Prop.Font);
                DrawTextCompat(p, QString::number(i + 1), R(0, rowTop, RowNumberWidth - 3, rowTop + h), 37);
            }
            // The selected bit shows as a highlight only while multiple selection or row
            // highlighting is on.
            const bool selected = HasFlagBits(rec.Flags, rfSelected) && (Prop.MultiSelect > 0 || Prop.FocusRowHighlight);
            const long rowColour = Prop.BackColorEvenRowsEnabled && !parity ? Prop.BackColorEvenRows : Prop.BackColor;
            if (!selected) {
                // The fill sits one pixel low because the row's grid line takes the pixel row at
                // rowTop.
                p.fillRect(R(RowNumberWidth, rowTop + 1, columnEnd, rowTop + h + 1), Colour(rowColour));
            } else {
                int start = RowNumberWidth - 1;
                // With the view at its left end, the area for the check box and row image keeps
                // the ordinary row colour and the highlight starts after it.
                if (firstScrolled == 0) {
                    const int w = Cols() > 0 ? std::min(ColumnTable[0].PixelWidth, RowIconAreaWidth) : 0;
                    p.fillRect(R(RowNumberWidth, rowTop + 1, RowNumberWidth + w, rowTop + h + 1), Colour(rowColour));
                    start = RowNumberWidth + w - 1;
                }
                const QRect hr = R(start, rowTop + 1, columnEnd, rowTop + h + 1);
                long colour = TranslateOleColor(Prop.BackColorSel);
                // A background of the first cell's own is blended in place of the selection
                // colour, so a coloured row remains recognisable while selected.
                if (Prop.AlphaBlendSelection) {
                    const CellFormat* f = Cols() > 0 ? FormatOf(rec.Cells[0]) : nullptr;
                    const long c = f ? f->BackColor : Prop.BackColor;
                    colour = c == Prop.BackColor
                        ? MixColors(TranslateOleColor(Prop.BackColorSel), TranslateOleColor(Prop.BackColor), 150)
                        : MixColors(TranslateOleColor(c), TranslateOleColor(Prop.BackColor), 150);
                }
                if (Prop.FocusRowHighlightStyle == 0)
                    FillOrFrameRect(p, hr, colour, true);
                else if (Prop.FocusRowHighlightStyle == 1)
                    GradientFillRect(p, hr, colour, TranslateOleColor(Prop.BackColor), true);
                else if (Prop.FocusRowHighlightStyle == 2)
                    GradientFillRect(p, hr, colour, TranslateOleColor(Prop.BackColor), false);
            }
            DrawRowCells(p, i, rowTop, selected, firstScrolled);
            // DrawRowCells leaves the clip of its last cell on the painter; without this reset the
            // grid lines and the next row's background would be cut to that cell. The lines follow
            // the cells so that cell backgrounds don't cover them.
            p.setClipping(false);
            if (Prop.GridLines == 1 || Prop.GridLines == 3)
                DrawLine(p, RowNumberWidth, rowTop, columnEnd, rowTop, gridRgb, Prop.GridLineWidth);
            if (Prop.ShowRowNumbers)
                DrawLine(p, 0, rowTop, RowNumberWidth, rowTop, headerLine, Prop.GridLineWidth);
            rowTop += h;
            // The row that crosses the lower edge has been drawn and is the last. Breaking here
            // leaves i on it, while a loop that runs out ends one past LastRowIndex, hence the
            // minimum below.
            if (rowTop > ScaleHeight()) {
                exhausted = false;
                break;
            }
        }
        RowLastVisibleValue = std::min(i, LastRowIndex);
        // More rows are asked for once the last row there is has been drawn.
        request = rowTop < ScaleHeight() || std::min(i, LastRowIndex) >= LastRowIndex;
        DrawClosing(p, rowTop, columnEnd, exhausted, hideFocus, firstScrolled);
        p.end();
        viewport()->update();
    }
    PaintInProgress = false;
    // Sent after the guard is cleared and the painter has ended, because a handler may add rows
    // and call DrawGrid again.
    if (request)
        emit RequestRowData(RowLastVisibleValue);
}

// Draws the cells of one row left to right in display order. In each, the background comes first,
// then the row's icons, the part that depends on the data type, pictures, and the text on top. On
// return the painter still has a cell's clip, font and pen.
void ZeroDave::DrawRowCells(QPainter& p, int row, int y, bool rowSelected, int firstScrolled)
{
    const RowRecord& rec = RowAt(row);
    const int h = rec.Height;
    int x = RowNumberWidth;
    auto checkBox = [&](QRect r, bool checked) {
        if (DrawThemePart(p, "Button", 3, checked ? 5 : 0, r))
            return;
    };
    for (int j = 0; j < Cols(); ++j) {
        const int c = ColumnOrder[size_t(j)];
        const ColumnRecord& col = ColumnTable[size_t(c)];
        const int w = col.PixelWidth;
        // Columns scrolled away behind the frozen ones, and hidden ones, are skipped before x
        // moves, so they take up no room.
        if ((Prop.FreezeAtCol < j && j < firstScrolled) || !col.Visible)
            continue;
        // Replaces the previous cell's clip, so that long text or a large image can't run into the
        // next cell.
        p.setClipRect(R(x, y, x + w, y + h));
        const CellRecord& cell = rec.Cells[size_t(c)];
        const CellFormat* f = FormatOf(cell);
        QColor fore = Colour(Prop.ForeColorSel);
        if (rowSelected) {
            if (Prop.FocusRowHighlightKeepTextForecolor && f)
                fore = Colour(f->ForeColor);
        } else {
            // Painted only for a colour that differs from the grid's, since the row's stripe would
            // otherwise be covered.
            if (f && f->BackColor != Prop.BackColor)
                p.fillRect(R(x, y, x + w, y + h), Colour(f->BackColor));
            fore = Colour(f ? f->ForeColor : Prop.ForeColor);
        }
        QRect text = R(x + 3, y, x + w - 3, y + h);
        // The check box and row image belong to the first display position, whichever column has
        // been moved there.
        if (j == 0) {
            if (Prop.RowCheckBoxes && !rec.GroupHeader) {
                QRect r = R(RowNumberWidth + 3, y, RowNumberWidth + CheckBoxSize, y + h);
                // The box is a square centred in the row: with CheckBoxSize 16 and a row height of
                // 20, its side is 13 and it starts 3 pixels down.
                const int side = std::min(r.width(), r.height());
                checkBox(QRect(r.left(), r.top() + (r.height() - side) / 2, side, side), HasFlagBits(rec.Flags, rfChecked));
            }
            if (HasImageList && rec.Image != 0 && ImageListRef) {
                const int iy = Prop.CenterRowImage ? y + (h - ImageHeightPx) / 2 : y + Prop.MinVerticalOffset;
                ImageListRef->Draw(p, std::abs(rec.Image), RowNumberWidth + RowImageLeft, iy,
                                   rowSelected && Prop.ApplySelectionToImages ? 2 : 1);
            }
            // The text begins behind the icon area even if this row has no icons, which keeps the
            // first column's texts aligned.
            text = R(RowNumberWidth + RowIconAreaWidth + 3, y, x + w - 3, y + h);
        }
        bool textStep = true;
        // A group header in a check box column draws neither box nor text; in other columns it
        // goes straight to the text.
        if (!rec.GroupHeader || col.DataType != dtCheckBox) {
            if (rec.GroupHeader) {
                // straight to the text
            } else if (col.DataType == dtCheckBox) {
                const QRect r = GetCellPartRect(row, j, y, 1);
                checkBox(r, HasFlagBits(cell.Flags, cfChecked));
                textStep = false;
            } else if (col.DataType == dtButton) {
                QRect r = R(x, y, x + w, y + h);
                // The button looks pressed while the mouse button is held on the row where it went
                // down and this column is the current one.
                const int state = MouseButtonDown && DownRow == row && CurrentColumn == j ? 3 : 1;
                DrawCellButton(p, r, state);
                text = r;
                fore = Colour(0x80000012);
            } else if (col.DataType == dtProgressBar) {
                // In a progress cell Flags holds the percentage instead of style bits, which is
                // why bold, italic and underline are switched off for it below.
                const int v = cell.Flags;
                if (v >= 1) {
                    // A cell 102 wide at 50 percent gives 50, so the bar runs from x + 2 to x +
                    // 50.
                    const int b = RoundEven(((w - 2) / 100.0) * v);
                    p.fillRect(R(x + 2, y + 2, x + b, y + h - 2), Colour(Prop.CellProgressBarColor));
                }
                text = R(x + 3, y, x + w - 3, y + h);
            }
        } else {
            textStep = false;
        }
        if (textStep) {
            QFont font = Prop.Font;
            if (f)
                font.setFamily(f->FontName);
            const bool plain = col.DataType == dtProgressBar && !rec.GroupHeader;
            font.setBold(!plain && HasFlagBits(cell.Flags, cfBold));
            font.setItalic(!plain && HasFlagBits(cell.Flags, cfItalic));
            font.setUnderline(!plain && HasFlagBits(cell.Flags, cfUnderline));
            p.setFont(font);
            QString shown = rec.TextOf(cell);
            // If the value can't be formatted, the cell shows its raw text rather than stopping
            // the paint pass.
            if (!col.Format.isEmpty()) {
                try {
                    shown = FormatValue(shown, col.Format).toString();
                } catch (const vb::Error&) {
                }
            }
            int flags = cell.Alignment | 0x20;
            int tw = w - 15;
            int m = f ? f->Image : 0;
            if (m != 0 || (j == 0 && rec.Image != 0))
                tw -= ImageWidthPx;
            // Tells whether the text needs more than one line, either from its own line breaks or
            // because FitTextWithEllipsis, called without a line limit, puts one in.
            bool breaks = shown.contains(u'\r');
            const bool wrapCell = Prop.AllowWordWrap && HasFlagBits(cell.Flags, cfWordWrap);
            if (wrapCell && Prop.MinRowHeight > 0 && !breaks)
                breaks = FitTextWithEllipsis(shown, tw, -1, p.fontMetrics()).contains(u'\r');
            const int sw = p.fontMetrics().horizontalAdvance(shown);
            // Wrapping needs either a break or a text too wide in a row taller than the default.
            // Otherwise the single-line flags stay and the text may be shortened.
            if (wrapCell && ((sw + 6 > tw && h > DefaultRowHeight) || breaks)) {
                // Wrapped text drops the cell's alignment and starts at the top left. The cell's
                // image gives way to ExpandRowImage, or to none if the text takes no more than one
                // line's height.
                flags = 0x10;
                const int wh = p.fontMetrics().boundingRect(QRect(0, 0, std::max(tw, 1), 0), Qt::TextWordWrap, shown).height();
                m = wh > TextLineHeight ? Prop.ExpandRowImage : 0;
                text.setTop(text.top() + Prop.MinVerticalOffset);
            }
            const CellExtra* extra = rec.ExtraOf(cell);
            if (extra && extra->Picture && !extra->Picture->isNull()) {
                const QPixmap& pic = *extra->Picture;
                QRect r = GetCellPartRect(row, j, y, 0);
                // The picture is fitted into its area with its proportions kept. At 200 by 100 the
                // ratio is 0.5: an area of 40 by 40 gives 40 by 20, and one of 100 by 20 gives 40
                // by 20 as well.
                const float ratio = float(pic.height()) / float(std::max(pic.width(), 1));
                float pw = float(r.width()), ph = float(r.height());
                if (pw > 0 && ph / pw > ratio)
                    ph = ratio * pw;
                else if (ratio > 0)
                    pw = ph / ratio;
                const int nw = pic.width();
                const int ia = col.ImageAlignment;
                int left = r.left();
                if ((ia == 2 || ia == 6 || ia == 10) && nw < w)
                    left += w - nw - 5;
                else if (ia == 5 && nw < w)
                    left += RoundEven(std::fabs(w - pw)) / 2 - 2;
                p.drawPixmap(QRectF(left, r.top(), pw, ph), pic, QRectF(pic.rect()));
            }
            if (m != 0 && ImageListRef) {
                const QRect r = GetCellPartRect(row, j, y, 2);
                int d = Prop.MinVerticalOffset;
                // The alignment sets both the image's height in the cell and the side on which the
                // text makes room: values up to 2 are at the top, 4 to 6 in the middle, 8 to 10 at
                // the bottom, while 2, 6 and 10 take the right side. A centred image, 5, leaves
                // the text where it is.
                switch (col.ImageAlignment) {
                case 0: case 1: text.setLeft(text.left() + ImageWidthPx); break;
                case 2: text.setRight(text.right() - ImageWidthPx); break;
                case 4: d = (h - ImageHeightPx) / 2; text.setLeft(text.left() + ImageWidthPx); break;
                case 5: d = (h - ImageHeightPx - Prop.MinVerticalOffset) / 2; break;
                case 6: d = (h - ImageHeightPx) / 2; text.setRight(text.right() - ImageWidthPx); break;
                case 8: case 9: d = h - ImageHeightPx - Prop.MinVerticalOffset; text.setLeft(text.left() + ImageWidthPx); break;
                case 10: d = h - ImageHeightPx - Prop.MinVerticalOffset; text.setRight(text.right() - ImageWidthPx); break;
                default: break;
                }
                if (r.left() >= 0)
                    ImageListRef->Draw(p, std::abs(m), r.left(), y + d, rowSelected && Prop.ApplySelectionToImages ? 2 : 1);
            }
            p.setPen(fore);
            DrawTextCompat(p, shown, text, flags);
        }
        x += w;
        if (x > ScaleWidth())
            break;
    }
}

// Finishes the pass below the last drawn row, where y is that row's lower edge. It comes after the
// rows because the column lines run over all of them and the focus rectangle lies on top.
void ZeroDave::DrawClosing(QPainter& p, int y, int columnEnd, bool rowsExhausted, bool hideFocus, int firstScrolled)
{
    const long gridRgb = TranslateOleColor(Prop.GridColor);
    bool totalsDrawn = false;
    if (!Prop.TotalsLineShow) {
        // Without a totals line a single line closes the last row, as each row draws only its
        // upper one.
        DrawLine(p, 0, y, columnEnd, y, gridRgb, Prop.GridLineWidth);
    } else if (rowsExhausted) {
        totalsDrawn = true;
        QRect band = R(0, y + 1, columnEnd, y + DefaultRowHeight + 1);
        switch (Prop.ThemeStyle) {
        case 0: ButtonFace(p, band, 1, false); break;
        case 1: ButtonFace(p, band, 1, true); break;
        case 2:
            if (!DrawThemePart(p, "Header", 1, 1, band))
                DrawFlatHeaderBackground(p, band, 1, false, false);
            break;
        case 3: DrawThemedBackground(p, band, 1); break;
        case 4: DrawFlatHeaderBackground(p, band, 1, false, false); break;
        case 5: DrawFlatHeaderBackground(p, band, 1, true, true); break;
        case 6: DrawHeaderBackground(p, band, 1, true, false); break;
        case 7: DrawHeaderBackground(p, band, 1, true, true); break;
        default: break;
        }
        DrawLine(p, 0, y, columnEnd, y, TranslateOleColor(Prop.ForeColorHdr), Prop.GridLineWidth);
        p.setPen(Colour(Prop.ForeColorHdr));
        p.setFont(Prop.Font);
        int x = RowNumberWidth;
        for (int j = 0; j < Cols(); ++j) {
            const int c = ColumnOrder[size_t(j)];
            const ColumnRecord& col = ColumnTable[size_t(c)];
            if ((Prop.FreezeAtCol < j && j < firstScrolled) || !col.Visible)
                continue;
            const int w = col.PixelWidth;
            const QRect r = R(x + 3, y + 3, x + w - 3, y + DefaultRowHeight);
            const QString& caption = TotalsLineSetup[size_t(c)].Caption;
            if (col.DataType == dtNumeric) {
                // The average can't divide by zero here, because DrawGrid returns before this call
                // when there are no rows.
                double v = ColumnTotals[size_t(c)];
                // The average is over the rows there are.
                if (TotalsLineSetup[size_t(c)].Average)
                    v /= double(LastRowIndex + 1);
                QString text;
                if (!col.Format.isEmpty()) {
                    // If formatting fails the text stays empty, and the caption, if there is one,
                    // still appears.
                    try {
                        text = FormatValue(v, col.Format).toString();
                    } catch (const vb::Error&) {
                    }
                } else {
                    text = vb::CStr(v);
                }
                if (!caption.isEmpty())
                    text = caption + u' ' + text;
                DrawTextCompat(p, text, r, col.Alignment & 3);
            } else if (!caption.isEmpty()) {
                DrawTextCompat(p, caption, r, col.Alignment & 3);
            }
            x += w;
        }
    }
    // GridLines 1 draws both directions, 2 just the column lines and 3 just the row lines. Column
    // lines reach through the totals band when it was drawn.
    if (Prop.GridLines == 1 || Prop.GridLines == 2) {
        const int b = totalsDrawn ? y + DefaultRowHeight : y;
        int x = RowNumberWidth;
        bool passedFreeze = Prop.FreezeAtCol < 0;
        bool doubled = false;
        for (int j = 0; j < Cols(); ++j) {
            const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(j)])];
            if ((j <= Prop.FreezeAtCol || j >= firstScrolled) && col.Visible) {
                int width = Prop.GridLineWidth;
                // The first shown column after the frozen ones gets a line of double width on its
                // left, once, to mark the border. Without frozen columns passedFreeze starts true
                // and no line is doubled.
                if (!passedFreeze && j > Prop.FreezeAtCol && !doubled) {
                    width *= 2;
                    doubled = true;
                }
                DrawLine(p, x, HeaderHeight, x, b, gridRgb, width);
                x += col.PixelWidth;
            }
        }
        DrawLine(p, x, HeaderHeight, x, b, gridRgb, Prop.GridLineWidth);
    }
    if (CurrentRow != -1 && Prop.FocusRectMode != 0 && !hideFocus && CurrentRow <= LastRowIndex) {
        // A result of -1 means there is no place to draw the focus rectangle.
        const int t = RowTop(CurrentRow, RowFirstVisibleValue);
        if (t == -1)
            return;
        int left = 1, right = columnEnd;
        // Mode 2 frames the current cell, other modes the row. With no current column both edges
        // stay at RowNumberWidth, and the test below ends the method without drawing.
        if (Prop.FocusRectMode == 2) {
            right = RowNumberWidth;
            left = RowNumberWidth;
            if (CurrentColumn >= 0)
                GetColumnRect(CurrentColumn, left, right);
        }
        const int top = t + 1, bottom = t + RowAt(CurrentRow).Height;
        if (right <= RowNumberWidth)
            return;
        const long k = Prop.FocusRowHighlight ? TranslateOleColor(Prop.FocusRectColor) : ShiftColor(Prop.BackColorSel, -50);
        const QRect r = R(left, top, right, bottom);
        if (Prop.FocusRectStyle == 0) {
            QStyleOptionFocusRect opt;
            opt.initFrom(this);
            opt.rect = r;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
        } else if (Prop.FocusRectStyle == 1) {
            p.setPen(QPen(Rgb(k), 3));
            p.setBrush(Qt::NoBrush);
            // Moved in by a pixel because a pen of width 3 spreads one pixel to each side of its
            // path.
            p.drawRect(r.adjusted(1, 1, -1, -1));
        } else if (Prop.FocusRectStyle == 2) {
            FillOrFrameRect(p, r, k, false);
        }
    }
}

// Redraws the caption and headers over the existing image and leaves the rows as they are. It
// relies on RowNumberWidth from the last full pass, and does nothing before there is an image or
// while painting is disabled.
void ZeroDave::RepaintHeaders()
{
    if (SurfaceImage.isNull() || !PaintEnabled)
        return;
    QPainter p(&SurfaceImage);
    DrawCaptionBar(p);
    DrawColumnHeaders(p, false);
    p.end();
    viewport()->update();
}

// The rectangles AutoRowHeight measures a cell's text in: word wrapped
// within the column less its margins, or on lines of their own.
static QRect MeasureRect(bool wrapped, int width)
{
    // The height of 0 is no limit: boundingRect returns the height the text needs. Widths are kept
    // at 1 or more for very narrow columns.
    return wrapped ? QRect(0, 2, std::max(width - 5, 1), 0) : QRect(0, 0, std::max(width, 1), 0);
}

// Prepares a table of widths for the first 256 characters, so that most short texts need no
// layout. A value of -1 marks characters the shortcut can't judge: control characters, which
// include tabs and line breaks, and those the font lacks.
ZeroDave::TextMeasure::TextMeasure(const QFont& f)
    : Font(f)
    , Metrics(f)
{
    const QFontMetricsF exact(f);
    const bool ownLine = Metrics.inFont(QChar(u'X'));   // else the line below is another font's
    for (int u = 0; u < 256; ++u) {
        const QChar ch(u);
        const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0);
        Advance[u] = !ownLine || control || !Metrics.inFont(ch) ? -1.0f : float(exact.horizontalAdvance(ch));
    }
    // A line's height is its font's, whatever characters of the font it holds.
    for (int wrapped = 0; wrapped < 2; ++wrapped) {
        const int flags = wrapped ? int(Qt::TextWordWrap) : 0;
        LineHeight[wrapped] = Metrics.boundingRect(MeasureRect(wrapped, 1000), flags, QStringLiteral("X")).height();
        EmptyHeight[wrapped] = Metrics.boundingRect(MeasureRect(wrapped, 1000), flags, QString()).height();
    }
}

// Returns the height of a text that surely fits one line, or -1 if the caller must lay it out. In
// a wrapped column 105 wide the limit is 100: a sum of 90 becomes 99.625 and passes, 91 becomes
// about 100.7 and doesn't. Unwrapped text isn't checked against the width, as line breaks have
// already given -1.
int ZeroDave::TextMeasure::OneLineHeight(QStringView text, bool wrapped, int width) const
{
    if (text.isEmpty())
        return EmptyHeight[wrapped];
    float sum = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u > 0xFF || Advance[u] < 0)
            return -1;
        sum += Advance[u];
    }
    // Kerning and rounding may widen the laid-out line a little: a text near
    // the edge is laid out.
    if (wrapped && sum * 1.0625f + 4.0f > float(MeasureRect(true, width).width()))
        return -1;
    return LineHeight[wrapped];
}

// Looks up the measures of a font and builds them on first use. The reference stays good while the
// list grows, because the entries are held by pointer, but a later call may remove the oldest
// entry at the limit of 16, so it shouldn't be kept across calls.
const ZeroDave::TextMeasure& ZeroDave::MeasureOf(const QFont& font) const
{
    for (const auto& m : TextMeasures)
        if (m->Font == font)
            return *m;
    // A grid uses a few fonts; one set by hand per cell would fill the list.
    if (TextMeasures.size() >= 16)
        TextMeasures.erase(TextMeasures.begin());
    TextMeasures.push_back(std::make_unique<TextMeasure>(font));
    return *TextMeasures.back();
}

// Stores the measured height in the row; without word wrap, or for a row out of range, the height
// is left alone.
void ZeroDave::AutoRowHeight(int row)
{
    if (!Prop.AllowWordWrap || row < 0 || row > LastRowIndex)
        return;
    RowAt(row).Height = MeasuredRowHeight(row);
}

// Takes the tallest cell of the row, over all columns including hidden ones, then limits the
// result and adds the vertical margins.
int ZeroDave::MeasuredRowHeight(int row) const
{
    const RowRecord& rec = RowAt(row);
    int m = 0;
    // A row's cells mostly share one font: it is looked up again only when
    // the font's makings change.
    constexpr int fontFlags = cfBold | cfItalic | cfUnderline;
    const TextMeasure* measureOf = nullptr;
    int measuredFormat = -1, measuredFlags = 0;
    for (int c = 0; c < Cols(); ++c) {
        const CellRecord& cell = rec.Cells[size_t(c)];
        if (!measureOf || cell.FormatIndex != measuredFormat || (cell.Flags & fontFlags) != measuredFlags) {
            measureOf = &MeasureOf(CellFont(cell));
            measuredFormat = cell.FormatIndex;
            measuredFlags = cell.Flags & fontFlags;
        }
        const TextMeasure& measure = *measureOf;
        const int w = ColumnTable[size_t(c)].PixelWidth;
        const bool wrapped = HasFlagBits(cell.Flags, cfWordWrap);
        const QStringView text = rec.TextView(cell);
        int h = measure.OneLineHeight(text, wrapped, w);
        if (h < 0)
            h = measure.Metrics
                    .boundingRect(MeasureRect(wrapped, w), wrapped ? int(Qt::TextWordWrap) : 0, text.toString())
                    .height();
        // The 2 matches the top offset that MeasureRect gives wrapped text.
        m = std::max(m, wrapped ? 2 + h : h);
    }
    // With a default height of 20 and an offset of 1, a line is 16. A tallest cell of 10 is raised
    // to 16 and gives 18; one of 30 gives 32. With MaxLineCount 3, a cell of 60 is cut to 48 and
    // gives 50. A MaxLineCount of 0 sets no upper limit.
    const int line = DefaultRowHeight - 2 * Prop.MinVerticalOffset - 2;
    int h;
    if (m < line)
        h = line;
    else if (Prop.MaxLineCount > 0 && m > line * Prop.MaxLineCount)
        h = line * Prop.MaxLineCount;
    else
        h = m;
    return h + 2 * Prop.MinVerticalOffset;
}

// Breaks text into lines joined by CR LF, adding one character at a time and cutting at the last
// break place once the width is reached. A max of -1 allows any number of lines; otherwise the
// text ends in dots as soon as max lines have been cut. Existing CR LF pairs become spaces first.
QString ZeroDave::FitTextWithEllipsis(const QString& text, int width, int max, const QFontMetrics& fm) const
{
    const QString crlf = QStringLiteral("\r\n");
    QString s = text.trimmed();
    s.replace(crlf, QStringLiteral(" "));
    const bool limited = max != -1;
    int made = 0;
    QString cur, out;
    qsizetype b = 0;
    qsizetype i = 0;
    for (; i < s.size(); ++i) {
        const QChar ch = s[i];
        cur += ch;
        const char16_t u = ch.unicode();
        // A break is possible after anything but an ASCII letter or underscore, so after digits
        // and punctuation too. b counts the characters up to that place; while it is 0 a long word
        // runs on past the width.
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_'))
            b = cur.size();
        if (fm.horizontalAdvance(cur) >= width && b != 0) {
            const QString line = cur.left(b).trimmed();
            out = out.isEmpty() ? line : out + crlf + line;
            cur = cur.mid(b).trimmed();
            b = 0;
            if (limited)
                ++made;
        }
        if (limited && made == max)
            break;
    }
    if (!limited) {
        if (out.isEmpty())
            return cur;
        if (cur.isEmpty())
            return out;
        return out + crlf + cur;
    }
    // Fewer cuts than allowed means the rest fits on one more line, so nothing is shortened.
    if (made < max)
        return out.isEmpty() ? cur.trimmed() : out + crlf + cur.trimmed();
    // With max 1 and room for fewer than 8 equal characters, "alpha beta" is cut at "alpha be",
    // leaving "alpha" and "be". The rest loses its last character, giving "alpha b", and the dots
    // replace three more: "alph...".
    if (!cur.isEmpty())
        cur = QStringLiteral(" ") + cur.left(cur.size() - 1);
    const QString r = out + cur;
    // Too short to lose three characters: the text itself ends in "...".
    if (r.size() < 3)
        return r.trimmed() + QStringLiteral("...");
    return r.left(r.size() - 3).trimmed() + QStringLiteral("...");
}

// Size and other traits come from the grid's font; the cell's format supplies the family and its
// flags the styles. Underline also needs the caller's consent.
QFont ZeroDave::CellFont(const CellRecord& cell, bool underline) const
{
    QFont f = Prop.Font;
    if (const CellFormat* format = FormatOf(cell))
        f.setFamily(format->FontName);
    f.setBold(HasFlagBits(cell.Flags, cfBold));
    f.setItalic(HasFlagBits(cell.Flags, cfItalic));
    f.setUnderline(underline && HasFlagBits(cell.Flags, cfUnderline));
    return f;
}

// The window neither takes the focus nor catches the mouse, so the grid beneath goes on receiving
// mouse events while the tooltip is up. The owner is its Qt parent and deletes it.
GridToolTip::GridToolTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// Stores what paintEvent needs and asks for a repaint; placing, sizing and showing the window is
// left to the caller. The flags are Qt's own, not the bits DrawTextCompat takes.
void GridToolTip::setContent(const QString& text, int flags, const QRect& textRect, const QFont& font)
{
    text_ = text;
    flags_ = flags;
    textRect_ = textRect;
    setFont(font);
    update();
}

void GridToolTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 225));
    p.setPen(Qt::black);
    // The outline is drawn a pixel smaller so that its right and bottom lines fall inside the
    // window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(textRect_, flags_, text_);
}

} // namespace palvo::controls
