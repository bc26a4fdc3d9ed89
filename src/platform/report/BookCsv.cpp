/*
 * Turns a report design and its rows into CSV, with one caption line and then one line for each
 * row whose detail band would print. bookColumns chooses the columns, group headers first and the
 * detail last, and finds a caption for each among the texts around it. writeBookCsv then evaluates
 * those columns row by row, so a group's value is repeated on each line instead of standing once
 * above its rows. A BookColumn points at an item inside the Design, which must therefore stay
 * alive and unchanged while the columns are in use.
 */
#include "platform/report/BookCsv.h"

#include "platform/office/SpreadsheetText.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace palvo::report {

namespace {

bool isLetterhead(const Item& it) { return it.name == QLatin1String(kLetterheadItem); }

// A formula item passes only if its function is set, so the code further on calls formula(row)
// without testing it again.
bool holdsValue(const Item& it)
{
    if (isLetterhead(it))
        return false;
    return (it.kind == ItemKind::Field && !it.column.isEmpty()) || (it.kind == ItemKind::Formula && it.formula);
}

// Width of the horizontal overlap, negative for a gap: 10..50 and 40..90 give 10, while 10..50 and
// 60..90 give -10.
double across(const QRectF& a, const QRectF& b) { return std::min(a.right(), b.right()) - std::max(a.left(), b.left()); }

// The text printed just before the item on its own line of the band.
const Item* sameLineCaption(const Band& band, const Item& field)
{
    const Item* best = nullptr;
    for (const Item& t : band.items) {
        if (t.kind != ItemKind::Text || isLetterhead(t) || t.text.trimmed().isEmpty())
            continue;
        // Tops up to 1 apart count as the same line. Of the texts starting left of the field the
        // rightmost wins: with texts at 0 and 40 and a field at 100, the one at 40.
        if (std::fabs(t.rect.top() - field.rect.top()) > 1 || t.rect.left() >= field.rect.left())
            continue;
        if (!best || t.rect.left() > best->rect.left())
            best = &t;
    }
    return best;
}

// The lowest text of the headers above the detail that lies across the item.
const Item* headingCaption(const std::vector<const Band*>& headers, const Item& field)
{
    const Item* best = nullptr;
    double bestTop = 0;
    int level = 0;
    for (const Band* b : headers) {
        ++level;
        for (const Item& t : b->items) {
            if (t.kind != ItemKind::Text || isLetterhead(t) || t.text.trimmed().isEmpty() || !t.column.isEmpty())
                continue;
            // A sliver of up to 0.5 does not count, so a neighbouring heading that merely touches
            // the column is not taken.
            if (across(t.rect, field.rect) <= 0.5)
                continue;
            // Nearer the detail: a lower band, then lower on it.
            const double top = level * 1000.0 + t.rect.top();
            // The band outweighs the position on it as long as tops stay below 1000: a text at 300
            // on the first band scores 1300, one at 10 on the second 2010, and the second wins.
            if (!best || top > bestTop) {
                best = &t;
                bestTop = top;
            }
        }
    }
    return best;
}


// An amount staged as text, grouped or not, its side kept: "1,20,071.53 Dr."
// goes out as "120071.53 Dr.".
QString plainAmountText(const QString& s)
{
    // At least one comma group is required, so "1500.00" is returned as it came. Groups of two or
    // three digits cover both lakh and thousands grouping: "-45,000.00" becomes "-45000.00".
    static const QRegularExpression amount(QStringLiteral("^\\s*(-?[0-9]{1,3}(?:,[0-9]{2,3})+(?:\\.[0-9]+)?)(\\s*(?:Dr|Cr)\\.)?\\s*$"));
    const QRegularExpressionMatch m = amount.match(s);
    if (!m.hasMatch())
        return s;
    QString digits = m.captured(1);
    digits.remove(u',');
    return digits + m.captured(2);
}

// A string skips the date and number branches whatever it holds, and only its digit grouping is
// looked at. Byte arrays give an empty cell.
QString cellText(const Item& it, const QVariant& v, const Design& d)
{
    if (isBlank(v) || v.metaType().id() == QMetaType::QByteArray)
        return {};
    const int type = v.metaType().id();
    if (vb::IsDateValue(v) && type != QMetaType::QString)
        return vb::FormatText(v, it.format.isEmpty() ? d.dateFormat : it.format);
    if (type != QMetaType::Bool && vb::IsNumberValue(v) && type != QMetaType::QString) {
        const double n = vb::CDbl(v);
        // Tested before rounding: 0 is left out, but 0.001 with the format "0.00" still gives
        // "0.00".
        if (it.suppressIfZero && n == 0)
            return {};
        // As the page shows it, without the grouping: two decimals for an amount.
        if (it.format.contains(QLatin1String(".00")))
            return QString::number(n, 'f', 2);
        if (it.format == QLatin1String("0"))
            return QString::number(n, 'f', 0);
        // Passes on the value itself, not the double made from it.
        return csvText(v);
    }
    if (type != QMetaType::QString)
        return csvText(v);
    return office::SpreadsheetText(plainAmountText(v.toString()));
}

// Tells whether the detail band prints for row r. The band's own test comes first, then the named
// column, then the check for an empty band.
bool printed(const Band& band, const DataSet& rows, int r, const std::vector<BookColumn>& detail)
{
    const Row row = rows.row(r);
    if (band.suppress && band.suppress(row))
        return false;
    if (!band.suppressIfBlank.isEmpty()) {
        const int c = rows.columnIndex(band.suppressIfBlank);
        // A column the rows do not have switches this test off rather than hiding the row.
        if (c >= 0 && isBlank(rows.value(r, c)))
            return false;
    }
    if (band.suppressIfEmpty) {
        // Only detail columns count; a group value alone does not keep a row. If there are no
        // detail columns, the band is empty for every row.
        for (const BookColumn& col : detail) {
            const QVariant v = col.item->kind == ItemKind::Formula ? col.item->formula(row) : row.value(col.item->column);
            if (!isBlank(v))
                return true;
        }
        return false;
    }
    return true;
}

} // namespace

std::vector<BookColumn> bookColumns(const Design& design, const DataSet& rows)
{
    std::vector<BookColumn> out;
    // The page header only lends captions to the detail; its own items never become columns.
    std::vector<const Band*> headers{&design.pageHeader};
    // A heading's field that reads the same on every row (the period) is no
    // column. Their columns are looked at in one walk over the rows, row by
    // row, as the rows are kept.
    std::vector<int> headingColumns;
    for (const Group& g : design.groups)
        for (const Item& it : g.header.items)
            if (it.kind == ItemKind::Field && holdsValue(it))
                if (const int c = rows.columnIndex(it.column); c >= 0 && !std::count(headingColumns.begin(), headingColumns.end(), c))
                    headingColumns.push_back(c);
    std::vector<char> varying(headingColumns.size(), 0);
    {
        std::vector<QVariant> first;
        // The first row is what the others are compared with. With no rows or just one, nothing
        // varies and no heading field becomes a column.
        for (const int c : headingColumns)
            first.push_back(rows.rowCount() ? rows.value(0, c) : QVariant());
        size_t left = headingColumns.size();
        // Stops as soon as each column has shown a second value. For A, A, B the column is marked
        // at r = 2 and not compared again.
        for (int r = 1; left > 0 && r < rows.rowCount(); ++r)
            for (size_t i = 0; i < headingColumns.size(); ++i)
                if (!varying[i] && rows.value(r, headingColumns[i]) != first[i]) {
                    varying[i] = 1;
                    --left;
                }
    }
    const auto varies = [&](const Item& it) {
        // Formulas are not evaluated here and are taken as varying.
        if (it.kind != ItemKind::Field)
            return true;
        const int c = rows.columnIndex(it.column);
        const auto at = std::find(headingColumns.begin(), headingColumns.end(), c);
        return at != headingColumns.end() && varying[size_t(at - headingColumns.begin())] != 0;
    };
    const auto take = [&](const Band& band) {
        // Told by address, so take must be given the design's own bands, not copies. Detail fields
        // are kept even if they read the same on every row.
        const bool heading = &band != &design.detail;
        std::vector<const Item*> items;
        for (const Item& it : band.items)
            if (holdsValue(it) && (it.kind == ItemKind::Formula || rows.columnIndex(it.column) >= 0) && (!heading || varies(it)))
                items.push_back(&it);
        std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
            if (std::fabs(a->rect.top() - b->rect.top()) > 1)
                return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        for (const Item* it : items) {
            const Item* caption = sameLineCaption(band, *it);
            if (!caption && &band == &design.detail)
                caption = headingCaption(headers, *it);
            QString text = caption ? caption->text.trimmed() : QString();
            // A caption over two lines of the band names the second "2".
            int seen = 0;
            // After "Amount" and "Amount (2)" both are counted, so the next one becomes "Amount
            // (3)". Empty captions stay empty.
            for (const BookColumn& c : out)
                if (c.caption == text || c.caption.startsWith(text + QStringLiteral(" (")))
                    ++seen;
            if (seen > 0 && !text.isEmpty())
                text += QStringLiteral(" (%1)").arg(seen + 1);
            out.push_back({text, it});
        }
    };
    for (const Group& g : design.groups) {
        take(g.header);
        headers.push_back(&g.header);
    }
    // Comes after the loop because headingCaption needs the headers of all groups, outermost
    // first.
    take(design.detail);
    return out;
}

void writeBookCsv(const Design& design, const DataSet& rows, QIODevice& out)
{
    const std::vector<BookColumn> columns = bookColumns(design, rows);
    std::vector<BookColumn> detail;
    // Picks out the detail's columns by the address of their item, for the empty-band test in
    // printed.
    for (const BookColumn& c : columns)
        if (std::any_of(design.detail.items.begin(), design.detail.items.end(), [&](const Item& it) { return &it == c.item; }))
            detail.push_back(c);
    QString line;
    // Sends each line on as UTF-8 once it is complete, so only one line is held in memory.
    const auto flush = [&] {
        line += QStringLiteral("\r\n");
        out.write(line.toUtf8());
        line.clear();
    };
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i)
            line += u',';
        line += csvQuoted(office::SpreadsheetText(columns[i].caption));
    }
    flush();
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (!printed(design.detail, rows, r, detail))
            continue;
        const Row row = rows.row(r);
        // Goes through the same columns as the caption line, and an empty value still gets its
        // comma, so captions and values stay aligned.
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i)
                line += u',';
            const Item& it = *columns[i].item;
            const QVariant v = it.kind == ItemKind::Formula ? it.formula(row) : row.value(it.column);
            line += csvQuoted(cellText(it, v, design));
        }
        flush();
    }
}

bool writeBookCsvFile(const Design& design, const DataSet& rows, const QString& path, QString* error)
{
    // The callback returns nothing, so the result comes from writeCsvFileWith alone.
    return writeCsvFileWith(path, [&](QIODevice& out) { writeBookCsv(design, rows, out); }, error);
}

} // namespace palvo::report
