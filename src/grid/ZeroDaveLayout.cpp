// The grid's geometry: metrics, hit tests, rectangles and the scroll bars.
// Scroll positions count rows and columns; the bars keep the range, page and
// position of the grid's own model, which is pushed to the Qt bars.

#include "grid/ZeroDave.h"

#include "grid/GridImageList.h"
#include "platform/forms/Units.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>

namespace palvo::controls {

namespace {
// Turns the grid's fonts, row heights, column widths and scroll positions into pixel geometry, and
// goes back from pixels to rows and columns. CalcRowMetrics sets the row and header heights that
// the hit tests, rectangles and scroll ranges build on, so it has to run before them. Columns are
// addressed by display position, and ColumnOrder leads from a position to the column's record.
// SetScrollValue and SetScrollMax clamp the position kept in Bars, and PushScrollBar copies it to
// the Qt bar. Showing or hiding a bar resizes the viewport; PushingBars keeps resizeEvent from
// refreshing in the middle of that.
int RoundEven(double x) { return int(std::nearbyint(x)); }
} // namespace

int ZeroDave::ScaleWidth() const { return viewport()->width(); }
int ZeroDave::ScaleHeight() const { return viewport()->height(); }

void ZeroDave::CalcRowMetrics()
{
    CheckBoxSize = DefaultRowHeight > 16 ? 16 : DefaultRowHeight - 4;
    // A width of 3 means there is nothing to show in the icon area; GetColumnRect and
    // HasRowIconArea test for 4 or more.
    RowIconAreaWidth = Prop.RowCheckBoxes ? CheckBoxSize + 2 : 3;
    RowImageLeft = RowIconAreaWidth;
    if (!ImageListRef) {
        HasImageList = false;
    } else {
        HasImageList = true;
        ImageHeightPx = ImageListRef->ImageHeight();
        ImageWidthPx = ImageListRef->ImageWidth();
        // One row with an image is enough to widen the area for the whole grid, so the search
        // stops at the first.
        for (int s = 0; s <= LastRowIndex; ++s) {
            if (RowTable[size_t(s)].Image != 0) {
                RowIconAreaWidth += ImageWidthPx + 2;
                break;
            }
        }
    }
    const QFontMetrics header(Prop.FontHeader);
    TextLineHeight = header.height();
    // One and a half lines, halves rounded to even: a line height of 15 gives 22.5 and so 22.
    CaptionHeight = Prop.Caption.isEmpty() ? 0 : RoundEven(TextLineHeight * 1.5);
    HeaderHeight = CalcHeaderHeight(Prop.FontHeader);
    DefaultRowHeight = RoundEven(ScaleToPixelsY(float(Prop.MinRowHeight)));
    // A row is at least one header line high before the padding is added. With 16 pixels and a
    // vertical offset of 3 the result is 16 + 6 + 2 = 24.
    if (DefaultRowHeight < TextLineHeight)
        DefaultRowHeight = TextLineHeight;
    DefaultRowHeight += 2 * Prop.MinVerticalOffset + 2;
    TextEllipsisFlag = Prop.DisplayEllipsis ? 0x40000 : 0;
}

// With a font height of 15, two header lines and no caption this gives 15 + 30 = 45, or 15 * 2 / 3
// + 15 = 25 for small headers.
int ZeroDave::CalcHeaderHeight(const QFont& headerFont) const
{
    if (!Prop.ColumnHeaders)
        return CaptionHeight;
    const int h = QFontMetrics(headerFont).height();
    if (Prop.ColumnHeaderSmall)
        return RoundEven(double(h) * Prop.ColumnHeaderLines / 3.0 + h + CaptionHeight);
    return h + h * Prop.ColumnHeaderLines + CaptionHeight;
}

int ZeroDave::VisibleRowCount() const
{
    if (DefaultRowHeight <= 0)
        return 0;
    const int k = Prop.BorderStyle == 1 ? 4 : 0;
    // Counts in default row heights, so hidden rows and rows with a height of their own do not
    // enter. The result is rounded: 280 free pixels at 24 per row give 11.67 and so 12.
    return RoundEven(double(ScaleHeight() - HeaderHeight - k) / DefaultRowHeight);
}

// A first of -1 means the current scroll position. A row above first gives -1, and a row past the
// last gives the bottom edge of the last row.
int ZeroDave::RowTop(int row, int first) const
{
    if (first == -1)
        first = GetScrollValue(SB_VERT);
    if (row < first)
        return -1;
    int y = HeaderHeight;
    for (int i = std::max(first, 0); i < row && i <= LastRowIndex; ++i)
        if (RowAt(i).Visible)
            y += RowAt(i).Height;
    return y;
}

// A row owns its bottom edge. Points in the header and points below the last row both give -1.
int ZeroDave::RowFromY(float y) const
{
    if (LastRowIndex == -1)
        return -1;
    if (HeaderHeight > 0 && y <= HeaderHeight)
        return -1;
    int bottom = HeaderHeight > 0 ? HeaderHeight : 0;
    for (int i = std::max(GetScrollValue(SB_VERT), 0); i <= LastRowIndex; ++i) {
        if (RowAt(i).Visible)
            bottom += RowAt(i).Height;
        if (y <= bottom)
            return i;
    }
    return -1;
}

// Adds heights upwards from row and returns the first row that no longer fits, or -1 when all fit.
// With a header of 20, a viewport of 100 and rows of 24, row 10 gives sums of 44, 68, 92 and 116,
// so the result is 7.
int ZeroDave::TopRowForBottomRow(int row) const
{
    int sum = HeaderHeight;
    for (int i = std::min(row, LastRowIndex); i >= 0; --i) {
        if (!RowAt(i).Visible)
            continue;
        sum += RowAt(i).Height;
        if (ScaleHeight() < sum)
            return i;
    }
    return -1;
}

int ZeroDave::ColumnFromX(float x) const
{
    if (Cols() == 0)
        return -1;
    const int scroll = GetScrollValue(SB_HORZ);
    int sum = 0;
    for (int i = 0; i < Cols(); ++i) {
        // Columns between the frozen block and the scroll position are off screen and take up no
        // width.
        if (i > Prop.FreezeAtCol && i < scroll)
            continue;
        const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(i)])];
        if (!col.Visible)
            continue;
        if (x > sum && x <= sum + col.PixelWidth + RowNumberWidth + 4)
            return i;
        sum += col.PixelWidth;
    }
    return -1;
}

// An invalid position leaves both outputs untouched, and a column scrolled out of view sets left
// alone, so callers have to initialise both.
void ZeroDave::GetColumnRect(int position, int& left, int& right) const
{
    if (position < 0 || position >= Cols())
        return;
    const int p = GetScrollValue(SB_HORZ);
    int x = RowNumberWidth;
    if (position < p && position > Prop.FreezeAtCol && p > 0) {
        left = RowNumberWidth - 1;
        return;
    }
    if (Prop.FreezeAtCol >= 0) {
        for (int i = 0; i < position; ++i) {
            if (i > Prop.FreezeAtCol && i < p)
                continue;
            const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(i)])];
            if (col.Visible)
                x += col.PixelWidth;
        }
    } else {
        for (int i = std::max(p, 0); i < position; ++i) {
            const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(i)])];
            if (col.Visible)
                x += col.PixelWidth;
        }
    }
    const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(position)])];
    if (position == 0 && RowIconAreaWidth >= 4) {
        // The icons take their room from inside the first column: its left edge moves, its right
        // edge stays.
        left = RowNumberWidth + RowIconAreaWidth;
        right = RowNumberWidth + col.PixelWidth;
    } else {
        left = x;
        right = x + col.PixelWidth;
    }
}

// The low two bits of the alignment place the part horizontally, the next two vertically: 6 is 4 +
// 2, centred in height and set to the right. The result builds on col.Left, which has to be
// current.
QRect ZeroDave::GetCellPartRect(int row, int position, int yTop, int kind) const
{
    const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(position)])];
    const int height = RowAt(row).Height;
    int w = 0, h = 0, a = 0;
    if (kind == 0) {
        w = col.PixelWidth;
        h = height;
        a = col.Alignment;
    } else if (kind == 1) {
        w = h = CheckBoxSize;
        a = col.Alignment;
    } else if (kind == 2) {
        w = ImageWidthPx;
        h = ImageHeightPx;
        a = col.ImageAlignment;
    }
    int x = 0, top = 0;
    static const int placed[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    if (std::find(std::begin(placed), std::end(placed), a) != std::end(placed)) {
        switch (a & 3) {
        case 0: x = col.Left + 1; break;
        case 1: x = RoundEven(col.PixelWidth / 2.0 + col.Left - w / 2.0); break;
        default: x = col.Left + col.PixelWidth - w - 1; break;
        }
        switch (a & 12) {
        case 0: top = yTop + 2; break;
        case 4: top = RoundEven(yTop + height / 2.0 - h / 2.0); break;
        default: top = yTop + height - h - 2; break;
        }
    }
    return QRect(RowNumberWidth + x, top, w, h);
}

// Moves up from the current row in strides of step, which must be positive for the loop to
// advance. Locked rows are passed over unless flags contains 512; when no row qualifies the result
// is 0.
int ZeroDave::PrevVisibleRow(int step, int flags) const
{
    if (CurrentRow < 0)
        return 0;
    const int start = CurrentRow > 0 ? std::max(CurrentRow - step, 0) : CurrentRow;
    for (int i = start; i >= 0; i -= step) {
        const RowRecord& rec = RowAt(i);
        if (rec.Visible && ((flags & 512) || !HasFlagBits(rec.Flags, rfLocked)))
            return i;
    }
    return 0;
}

void ZeroDave::UpdateScrollBars()
{
    if (LastRowIndex == -1) {
        ShowScrollBarCompat(SB_HORZ, false);
        ShowScrollBarCompat(SB_VERT, false);
        return;
    }
    if (!ScrollBarsAttached)
        return;
    int width = 0;
    for (const ColumnRecord& col : ColumnTable)
        if (col.Visible)
            width += col.PixelWidth;
    bool wantH;
    if (ScaleWidth() < width) {
        SetScrollMax(SB_HORZ, Cols() - 2);
        wantH = true;
    } else {
        SetScrollMax(SB_HORZ, Cols() - 1);
        wantH = Bars[SB_HORZ].nPos > Bars[SB_HORZ].nMin;
    }
    int total = QFontMetrics(Prop.Font).height() + HeaderHeight;
    for (int i = 0; i <= LastRowIndex; ++i)
        if (RowAt(i).Visible)
            total += RowAt(i).Height;
    bool wantV;
    if (ScaleHeight() < total) {
        // Counts from the bottom how many rows fill the last page. With last row 99 and 10 rows
        // fitting, the maximum is 89; given a page of at least 1, SetScrollMax lets the position
        // reach 90, where rows 90 to 99 show.
        int sum = HeaderHeight, count = 0;
        for (int i = LastRowIndex; i >= 0; --i) {
            if (RowAt(i).Visible)
                sum += RowAt(i).Height;
            if (ScaleHeight() < sum)
                break;
            ++count;
        }
        SetScrollMax(SB_VERT, LastRowIndex - count + (Prop.TotalsLineShow ? 2 : 0));
        wantV = true;
    } else {
        SetScrollMax(SB_VERT, LastRowIndex);
        // This has to come before the bar is hidden below, because SetScrollValue ignores a hidden
        // bar.
        SetScrollValue(SB_VERT, 0);
        wantV = false;
    }
    ShowScrollBarCompat(SB_HORZ, wantH && (Prop.ScrollBars == 0 || Prop.ScrollBars == 2));
    ShowScrollBarCompat(SB_VERT, wantV && (Prop.ScrollBars == 1 || Prop.ScrollBars == 2));
}

int ZeroDave::GetScrollValue(int bar) const
{
    // The stored position can lie past the end after rows were removed, so it is capped at the
    // last row. In an empty grid that is at most -1, which is why callers apply max with 0.
    const int v = Bars[bar].nPos;
    return bar == SB_VERT ? std::min(v, LastRowIndex) : v;
}

void ZeroDave::SetScrollValue(int bar, int v)
{
    if (!IsScrollBarShown(bar))
        return;
    // The frozen columns stay in view, so the first scrolled column has to lie behind them.
    if (bar == SB_HORZ && v <= Prop.FreezeAtCol)
        return;
    if (GetScrollValue(bar) == v)
        return;
    ScrollModel& m = Bars[bar];
    // The bar keeps its position inside its range, as a window's bar does.
    const int highest = std::max(m.nMin, m.nMax - std::max(m.nPage - 1, 0));
    m.nPos = std::clamp(v, m.nMin, highest);
    PushScrollBar(bar);
}

void ZeroDave::SetScrollMax(int bar, int m)
{
    ScrollModel& s = Bars[bar];
    // The page is added so that the reachable end stays near m: with m 10 and a page of 5, nMax is
    // 15 and the highest position 11.
    s.nMax = m + s.nPage;
    const int highest = std::max(s.nMin, s.nMax - std::max(s.nPage - 1, 0));
    s.nPos = std::clamp(s.nPos, s.nMin, highest);
    PushScrollBar(bar);
}

void ZeroDave::SetScrollMin(int bar, int m)
{
    ScrollModel& s = Bars[bar];
    const int max = s.nMax + s.nPage;
    s.nMin = m;
    s.nMax = max;
    PushScrollBar(bar);
}

int ZeroDave::SBLargeChange(int eBar) const
{
    return Bars[eBar == SB_HORZ ? SB_HORZ : SB_VERT].nPage;
}

void ZeroDave::setSBLargeChange(int eBar, int iLargeChange)
{
    ScrollModel& s = Bars[eBar == SB_HORZ ? SB_HORZ : SB_VERT];
    // nMax moves with the page, so the reachable end stays put: 15 with a page of 5 becomes 18
    // with a page of 8.
    s.nMax += iLargeChange - s.nPage;
    s.nPage = iLargeChange;
    PushScrollBar(eBar == SB_HORZ ? SB_HORZ : SB_VERT);
}

void ZeroDave::ShowScrollBarCompat(int bar, bool show)
{
    (bar == SB_HORZ ? HorzBarShown : VertBarShown) = show;
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // The old value is restored rather than cleared, so a nested call does not end the outer one's
    // protection.
    const bool wasPushing = PushingBars;
    PushingBars = true;
    if (bar == SB_HORZ) {
        if (horizontalScrollBarPolicy() != policy)
            setHorizontalScrollBarPolicy(policy);
    } else if (verticalScrollBarPolicy() != policy) {
        setVerticalScrollBarPolicy(policy);
    }
    PushingBars = wasPushing;
}

void ZeroDave::PushScrollBar(int bar)
{
    const ScrollModel& m = Bars[bar];
    QScrollBar* sb = bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    // Without the blocker, setRange and setValue would report the model's own change as if the
    // user had scrolled.
    const QSignalBlocker block(sb);
    // The highest position the user can reach is nMax - page + 1.
    sb->setRange(m.nMin, std::max(m.nMin, m.nMax - m.nPage + 1));
    sb->setPageStep(std::max(m.nPage, 1));
    sb->setSingleStep(1);
    sb->setValue(m.nPos);
}

int ZeroDave::VisibleHeight()
{
    // While painting is off the bars may be out of date, and a bar that shows or hides changes the
    // viewport measured here.
    if (!PaintEnabled)
        UpdateScrollBars();
    return RoundEven(forms::pixelsToTwips(viewport()->height()));
}

int ZeroDave::VisibleWidth()
{
    if (!PaintEnabled)
        UpdateScrollBars();
    return RoundEven(forms::pixelsToTwips(viewport()->width() - 1 - RowNumberWidth));
}

void ZeroDave::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    // The surface is kept in device pixels: 400 by 300 at a ratio of 1.5 needs 600 by 450. It is
    // replaced before the early return below, so it fits the viewport even during a bar change.
    if (SurfaceImage.size() != size * devicePixelRatioF()) {
        QImage surface(size * devicePixelRatioF(), QImage::Format_RGB32);
        surface.setDevicePixelRatio(devicePixelRatioF());
        surface.fill(Colour(Prop.BackColorBkg));
        SurfaceImage = surface;
    }
    // A bar shown or hidden by UpdateScrollBars resizes the viewport; the pass
    // that follows it draws at the new size.
    if (PushingBars || !ScrollBarsAttached)
        return;
    if (CurrentRow >= 0)
        SetScrollValue(SB_VERT, CurrentRow);
    else if (LastRowIndex >= 0)
        SetScrollValue(SB_VERT, 0);
    Refresh();
}

void ZeroDave::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // ColForceFit sets this flag when it is called on a hidden grid and clears it once it does the
    // fit.
    if (!FitWhenShown)
        return;
    ColForceFit();
    // A grid is shown before the layout around it gives it its size (a
    // panel shown, then placed): fitted once more when that is done.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            ColForceFit();
    });
}

void ZeroDave::scrollContentsBy(int, int)
{
    // Scrolling is by whole rows and columns; the next pass draws it.
}

} // namespace palvo::controls
