/*
 * Draws Code 39 barcodes. render capitalises the text, puts the start and stop codes round it,
 * asks pattern for each character's modules and paints them from left to right, then writes the
 * text below; DrawBarcode39 fits the result into a label. render does not call unencodable, so a
 * caller tests the text first.
 */
#include "school/bar39.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace palvo::bar39 {

namespace {

// Bars and spaces from the left, n narrow and w wide.
const QHash<QChar, const char*>& elements()
{
    static const QHash<QChar, const char*> table = {
        {u'0', "nnnwwnwnn"}, {u'1', "wnnwnnnnw"}, {u'2', "nnwwnnnnw"}, {u'3', "wnwwnnnnn"},
        {u'4', "nnnwwnnnw"}, {u'5', "wnnwwnnnn"}, {u'6', "nnwwwnnnn"}, {u'7', "nnnwnnwnw"},
        {u'8', "wnnwnnwnn"}, {u'9', "nnwwnnwnn"}, {u'A', "wnnnnwnnw"}, {u'B', "nnwnnwnnw"},
        {u'C', "wnwnnwnnn"}, {u'D', "nnnnwwnnw"}, {u'E', "wnnnwwnnn"}, {u'F', "nnwnwwnnn"},
        {u'G', "nnnnnwwnw"}, {u'H', "wnnnnwwnn"}, {u'I', "nnwnnwwnn"}, {u'J', "nnnnwwwnn"},
        {u'K', "wnnnnnnww"}, {u'L', "nnwnnnnww"}, {u'M', "wnwnnnnwn"}, {u'N', "nnnnwnnww"},
        {u'O', "wnnnwnnwn"}, {u'P', "nnwnwnnwn"}, {u'Q', "nnnnnnwww"}, {u'R', "wnnnnnwwn"},
        {u'S', "nnwnnnwwn"}, {u'T', "nnnnwnwwn"}, {u'U', "wwnnnnnnw"}, {u'V', "nwwnnnnnw"},
        {u'W', "wwwnnnnnn"}, {u'X', "nwnnwnnnw"}, {u'Y', "wwnnwnnnn"}, {u'Z', "nwwnwnnnn"},
        {u'-', "nwnnnnwnw"}, {u'.', "wwnnnnwnn"}, {u' ', "nwwnnnwnn"}, {u'$', "nwnwnwnnn"},
        {u'/', "nwnwnnnwn"}, {u'+', "nwnnnwnwn"}, {u'%', "nnnwnwnwn"}, {u'*', "nwnnwnwnn"},
    };
    return table;
}

QString notation(const char* e)
{
    // The nine elements alternate, bars at even positions and spaces at odd ones. Each digit
    // already brings one module of space, so a wide space needs only one more: A, wnnnnwnnw,
    // becomes 211 12.
    QString out;
    for (int bar = 0; bar < 5; ++bar) {
        if (bar > 0 && e[2 * bar - 1] == 'w')
            out += u' ';
        out += e[2 * bar] == 'w' ? u'2' : u'1';
    }
    return out;
}

} // namespace

QString pattern(int code)
{
    if (code == 1 || code == 2)
        code = '*';
    // 90 is Z, so small letters find no pattern here; render and unencodable capitalise first.
    if (code < 0 || code > 90)
        return {};
    const auto it = elements().constFind(QChar(code));
    return it == elements().cend() ? QString() : notation(*it);
}

int moduleWidth(int innerHeight)
{
    // A height of 100 gives 2.5 and so 2, while 140 gives 3.5 and so 4; a height of 20 gives 0 and
    // is raised to 1.
    const int m = int(std::nearbyint(innerHeight / 40.0));   // the default rounding halves to even
    return m < 1 ? 1 : m;
}

std::optional<QChar> unencodable(const QString& text)
{
    for (const QChar c : text) {
        // Only ASCII: upper-casing ı or ſ gives I or S, which would scan back as another text.
        const char16_t u = c.toUpper().unicode();
        // Control characters are refused by range because pattern would accept codes 1 and 2 as
        // start and stop.
        if (c.unicode() > 127 || u == u'*' || u < u' ' || pattern(u).isEmpty())
            return c;
    }
    return std::nullopt;
}

QImage render(const QString& text, int innerHeight, const QFont& font)
{
    const QString shown = text.toUpper();
    const int m = moduleWidth(innerHeight);
    const QFontMetrics fm(font);
    const double th = fm.height();
    const int tw = fm.horizontalAdvance(shown);
    const QString coded = QChar(1) + shown + QChar(2);
    const int y1 = 0;
    const int y2 = int(innerHeight - 1.5 * th);

    // The bars first, on a strip wide enough for any text of this length.
    QImage bars(int(1.1 * coded.size() * 15 * m) + 2 * m, std::max(1, innerHeight), QImage::Format_RGB32);
    bars.fill(Qt::white);
    int x = 0;
    {
        QPainter p(&bars);
        const auto fill = [&](int width, const QColor& colour) {
            // In a box too low for bars above the text nothing is painted, but x still moves on,
            // so the width stays right.
            if (y2 > y1)
                p.fillRect(x, y1, width, y2 - y1, colour);
            x += width;
        };
        // Every pattern takes 13 modules: for A, 3+2+2+1+2+3. The space before its first bar is
        // also the gap from the character before.
        for (const QChar c : coded) {
            const int code = c.unicode() > 90 ? 0 : c.unicode();
            for (const QChar s : pattern(code)) {
                fill(m, Qt::white);
                if (s == u'1')
                    fill(m, Qt::black);
                else if (s == u'2')
                    fill(2 * m, Qt::black);
            }
        }
        fill(m, Qt::white);
    }
    // x already counts the white module after the last bar, and the copy adds one more: a single
    // character gives 3 x 13 + 2 = 41 modules.
    QImage out = bars.copy(0, 0, x + m, bars.height());
    QPainter p(&out);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF((out.width() - tw) / 2.0, y2 + 0.25 * th + fm.ascent()), shown);
    return out;
}

} // namespace palvo::bar39

namespace palvo {

void DrawBarcode39(QString text, QLabel* box)
{
    if (text.isEmpty())
        return;
    const QRect inner = box->contentsRect();
    const QImage image = bar39::render(text, inner.height(), box->font());
    // The difference between the box's width and its inner width is its frame and margins, kept
    // round the image.
    box->setFixedWidth(image.width() + box->width() - inner.width());
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setPixmap(QPixmap::fromImage(image));
}

} // namespace palvo
