/*
 * Turns a laid-out report into lines of characters, and those lines into a document or a file.
 * textPages places the texts and horizontal lines of a page on the character grid by their
 * position in millimetres, then cuts the margin common to all pages. textDocument sets the strings
 * in a fixed-pitch font, and writeTextFile saves them, so the shown and the saved report can come
 * from one list. The functions keep no state between calls; the caller carries the list from one
 * to the next.
 */
#include "reports/TextPages.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>

#include <climits>

#include <algorithm>
#include <cmath>
#include <map>

namespace palvo {

namespace {

const QString kTextFont = QStringLiteral("DejaVu Sans Mono");
constexpr double kTextMargin = 10;   // mm round the text on the sheet

struct Piece {
    double centreY = 0;
    double left = 0;      // mm
    double right = 0;     // mm
    int align = 0;        // Qt::Alignment bits
    QString text;
    bool rule = false;    // a horizontal line: fill from left to right with "-"
};

// Rounds to the nearest column: 100 mm at 1.494 mm a cell is 66.9, so column 67.
int cellOf(double mm) { return int(std::lround(mm / kTextCellWidth)); }

// Writes `text` into `line` at `col`, or after the last character already
// there when that comes later.
void put(QString& line, int col, const QString& text)
{
    // Trailing blanks do not count as used. With "Total" on the line the last used column is 4, so
    // a text meant for column 3 moves to 6, one blank after it.
    int lastUsed = int(line.size()) - 1;
    while (lastUsed >= 0 && line.at(lastUsed) == u' ')
        --lastUsed;
    if (lastUsed >= 0 && col <= lastUsed)
        col = lastUsed + 2;
    col = std::max(col, 0);
    if (line.size() < col)
        line += QString(col - line.size(), u' ');
    // Only blanks can lie from col onwards by now, so the cut loses no text.
    line.truncate(col);
    line += text;
}

} // namespace

QStringList textPages(const report::Document& doc)
{
    std::vector<QStringList> pageLines;
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<Piece> pieces;
        for (const report::Element& e : doc.page(p).elements) {
            if (e.kind == report::Element::Text) {
                const QStringList lines = doc.textOf(e, p).split(u'\n');
                const double lh = lines.size() > 1 && e.lineHeight > 0 ? e.lineHeight : e.rect.height();
                for (int i = 0; i < lines.size(); ++i) {
                    // A blank line is skipped but still counts in i, so the lines after it keep
                    // their height.
                    if (lines[i].trimmed().isEmpty())
                        continue;
                    const double top = lines.size() > 1 ? e.rect.top() + i * lh : e.rect.top();
                    const double h = lines.size() > 1 ? lh : e.rect.height();
                    pieces.push_back({top + h / 2, e.rect.left(), e.rect.right(), e.align, lines[i].trimmed(), false});
                }
            } else if (e.kind == report::Element::Line && std::abs(e.rect.top() - e.rect.bottom()) < 0.01
                       && std::abs(e.rect.width()) >= kTextCellWidth) {
                const double l = std::min(e.rect.left(), e.rect.right());
                const double r = std::max(e.rect.left(), e.rect.right());
                pieces.push_back({e.rect.top(), l, r, 0, QString(), true});
            }
        }
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
            if (std::abs(a.centreY - b.centreY) > 0.5)
                return a.centreY < b.centreY;
            return a.left < b.left;
        });
        // Rows of the page become lines in order: a row never shares a line
        // with the row above it, however close they lie.
        std::map<int, QString> lines;
        int line = -1;
        double rowY = -1e9;
        for (const Piece& piece : pieces) {
            if (piece.centreY - rowY > 0.5) {
                line = std::max(line + 1, int(std::floor(piece.centreY / kTextLineHeight)));
                rowY = piece.centreY;
            }
            QString& out = lines[line];
            if (piece.rule) {
                const int from = cellOf(piece.left);
                put(out, from, QString(std::max(1, cellOf(piece.right) - from), u'-'));
                continue;
            }
            const int len = int(piece.text.size());
            int col = cellOf(piece.left);
            // Right-aligned text ends at its right edge: with the edge at column 40, 7 characters
            // start at 33. A start left of the sheet is raised to 0 by put.
            if (piece.align & Qt::AlignRight)
                col = cellOf(piece.right) - len;
            else if (piece.align & Qt::AlignHCenter)
                col = cellOf((piece.left + piece.right) / 2) - len / 2;
            put(out, col, piece.text);
        }
        QStringList text;
        for (const auto& [n, l] : lines) {
            // The map holds only lines with content. Filling the gaps makes the index in the list
            // equal to the line number again, which keeps the vertical spacing.
            while (text.size() < n)
                text << QString();
            QString t = l;
            while (t.endsWith(u' '))
                t.chop(1);
            text << t;
        }
        pageLines.push_back(text);
    }
    // The sheet's margins are the printer's: the text starts at its first
    // used column and line.
    int firstCol = INT_MAX, firstLine = INT_MAX;
    // The smallest indent and the first used line are taken over all pages together, so a column
    // stands in the same place on each of them. When no page has text both stay at INT_MAX and
    // nothing is cut.
    for (const QStringList& text : pageLines) {
        for (int i = 0; i < text.size(); ++i) {
            const qsizetype lead = text[i].size() - QString(text[i]).remove(QRegularExpression(QStringLiteral("^ +"))).size();
            if (!text[i].isEmpty()) {
                firstCol = std::min(firstCol, int(lead));
                firstLine = std::min(firstLine, i);
            }
        }
    }
    QStringList pages;
    for (QStringList text : pageLines) {
        if (firstLine != INT_MAX)
            text = text.mid(std::min<qsizetype>(firstLine, text.size()));
        for (QString& l : text)
            l = l.mid(std::min<qsizetype>(firstCol == INT_MAX ? 0 : firstCol, l.size()));
        pages << text.join(u'\n');
    }
    return pages;
}

report::Document textDocument(const QStringList& pages, const report::Document& like)
{
    report::Document doc;
    doc.title = like.title;
    doc.pageLayout = like.pageLayout;
    doc.pageSize = like.pageSize;
    // The point size that gives one character per cell.
    QFont font(kTextFont);
    font.setStyleHint(QFont::Monospace);
    // Measured at 100 points and then scaled in proportion: if an M were 20 mm wide there, the
    // size would be 100 * 1.494 / 20 = 7.47 points. Dividing by the font's dots per inch turns the
    // advance into inches first.
    font.setPointSizeF(100);
    const QFontMetricsF fm(font);
    const double advanceMmAt100 = fm.horizontalAdvance(u'M') / fm.fontDpi() * 25.4;
    font.setPointSizeF(advanceMmAt100 > 0 ? 100 * kTextCellWidth / advanceMmAt100 : 9.4);
    doc.fonts.push_back(font);
    for (const QString& page : pages) {
        report::Page out;
        const QStringList lines = page.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            report::Element e;
            e.kind = report::Element::Text;
            e.font = 0;
            e.align = quint8(Qt::AlignLeft | Qt::AlignVCenter);
            e.rect = QRectF(kTextMargin, kTextMargin + i * kTextLineHeight, lines[i].size() * kTextCellWidth + kTextCellWidth, kTextLineHeight);
            e.text = lines[i];
            e.lineHeight = kTextLineHeight;
            e.color = Qt::black;
            out.elements.push_back(e);
        }
        doc.pages.push_back(std::move(out));
    }
    return doc;
}

bool writeTextFile(const QStringList& pages, const QString& path, QString* error)
{
    QStringList crlf;
    for (const QString& p : pages)
        crlf << QString(p).replace(u'\n', QStringLiteral("\r\n"));
    // QSaveFile replaces the target only in commit, so a failure leaves an older file as it was.
    // commit also fails after an earlier write error, so the result of write needs no test of its
    // own.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Two pages A and B become A, CR LF, form feed, B, CR LF: the feed stands at the start of a
    // line, and the last line is ended too.
    f.write(crlf.join(QStringLiteral("\r\n\f")).toUtf8() + "\r\n");
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace palvo
