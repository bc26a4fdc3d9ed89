// The paint pass: the grid draws itself into its surface image, which
// paintEvent copies to the screen.

#include "controls/ZeroDave.h"

#include "controls/GridImageList.h"
#include "controls/ZeroDaveToolTip.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace palvo::controls {

void ZeroDave::paintEvent(QPaintEvent*)
{
    // The painter opens on the viewport, not on the grid itself, because a scroll area's paint
    // events belong to its viewport.
    QPainter p(viewport());
    if (SurfaceImage.isNull())
        p.fillRect(viewport()->rect(), Colour(Prop.BackColorBkg));
    else
        p.drawImage(0, 0, SurfaceImage);
}

// Works out which rows fit below the header from the scroll position and asks for more data when
// the end comes into view. Calls made while one is running return at once. With paint false it
// just sets MetricsPending. PaintInProgress is cleared before either signal goes out, so a slot
// that adds rows can call DrawGrid again.
void ZeroDave::DrawGrid(bool paint, bool hideFocus)
{
    (void)hideFocus;
    if (PaintInProgress)
        return;
    PaintInProgress = true;
    MetricsPending = !paint;
    bool request = false;
    if (paint) {
        // The image is held in device pixels: a 400 x 300 viewport at ratio 1.5 needs 600 x 450.
        // Setting the ratio on the image makes paintEvent draw it back at 400 x 300.
        if (SurfaceImage.size() != viewport()->size() * devicePixelRatioF()) {
            SurfaceImage = QImage(viewport()->size() * devicePixelRatioF(), QImage::Format_RGB32);
            SurfaceImage.setDevicePixelRatio(devicePixelRatioF());
        }
        SurfaceImage.fill(Colour(Prop.BackColorBkg));
        if (LastRowIndex == -1) {
            PaintInProgress = false;
            viewport()->update();
            emit RequestRowData(-1);
            return;
        }
        RowFirstVisibleValue = std::max(GetScrollValue(SB_VERT), 0);
        int top = HeaderHeight;
        int i = RowFirstVisibleValue;
        bool exhausted = true;
        for (; i <= LastRowIndex; ++i) {
            const RowRecord& rec = RowAt(i);
            // A group header counts even when its Visible is false; other hidden rows take no
            // height.
            if (!rec.GroupHeader && !rec.Visible)
                continue;
            top += rec.Height;
            // With a header of 20, rows of 18 and a height of 60, top runs 38, 56, 74 and the loop
            // stops at the third row. That partly shown row still counts as the last visible one.
            if (top > ScaleHeight()) {
                exhausted = false;
                break;
            }
        }
        RowLastVisibleValue = exhausted ? LastRowIndex : std::min(i, LastRowIndex);
        request = top < ScaleHeight() || RowLastVisibleValue >= LastRowIndex;
        viewport()->update();
    }
    PaintInProgress = false;
    if (request)
        emit RequestRowData(RowLastVisibleValue);
}

void ZeroDave::RepaintHeaders()
{
    viewport()->update();
}

// The tallest cell decides the row. With DefaultRowHeight 20 and MinVerticalOffset 1 a line is 16;
// cells needing 60 under a MaxLineCount of 3 are cut to 48, and the row becomes 50.
void ZeroDave::AutoRowHeight(int row)
{
    if (!Prop.AllowWordWrap || row < 0 || row > LastRowIndex)
        return;
    RowRecord& rec = RowAt(row);
    int m = 0;
    for (int c = 0; c < Cols(); ++c) {
        const CellRecord& cell = rec.Cells[size_t(c)];
        const QFontMetrics fm(CellFont(cell));
        const int w = ColumnTable[size_t(c)].PixelWidth;
        if (HasFlagBits(cell.Flags, cfWordWrap)) {
            const QRect r = fm.boundingRect(QRect(0, 2, std::max(w - 5, 1), 0), Qt::TextWordWrap, cell.Text);
            m = std::max(m, 2 + r.height());
        } else {
            const QRect r = fm.boundingRect(QRect(0, 0, std::max(w, 1), 0), 0, cell.Text);
            m = std::max(m, r.height());
        }
    }
    const int line = DefaultRowHeight - 2 * Prop.MinVerticalOffset - 2;
    int h;
    if (m < line)
        h = line;
    else if (Prop.MaxLineCount > 0 && m > line * Prop.MaxLineCount)
        h = line * Prop.MaxLineCount;
    else
        h = m;
    rec.Height = h + 2 * Prop.MinVerticalOffset;
}

// Breaks text into lines at the last character that is not an ASCII letter or underscore, so
// digits are break points too. A max of -1 means no limit.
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
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_'))
            b = cur.size();
        // With b still 0 there is nowhere to break, so a single long word runs past the width
        // instead of being cut.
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
    if (made < max)
        return out.isEmpty() ? cur.trimmed() : out + crlf + cur.trimmed();
    if (!cur.isEmpty())
        cur = QStringLiteral(" ") + cur.left(cur.size() - 1);
    const QString r = out + cur;
    // Too short to lose three characters: the text itself ends in "...".
    if (r.size() < 3)
        return r.trimmed() + QStringLiteral("...");
    return r.left(r.size() - 3).trimmed() + QStringLiteral("...");
}

// The family comes from the cell's format when it has one, the size from the grid's font.
// Underline needs both the argument and the cell's flag.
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

GridToolTip::GridToolTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // Showing the tip must not take the focus from the window in use, and mouse events pass
    // through it to what lies beneath.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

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
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence the
    // -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(textRect_, flags_, text_);
}

} // namespace palvo::controls
