/*
 * Builds a table design from the rows themselves. Each column's values decide its type, the type
 * its format, and the formatted text its natural width in millimetres; the widths then decide the
 * page's orientation and, where needed, how far columns shrink. Only then are the heading,
 * captions and detail fields placed, since they need the final widths and body width. The result
 * holds column names and formulas rather than values, so its formulas keep their own copies of
 * what they use.
 */
#include "platform/report/TabularDesign.h"

#include "platform/report/TextMetrics.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace palvo::report {

namespace {

constexpr int kSampleRows = 400;    // enough rows to judge a column's width
constexpr double kGap = 2.0;        // mm between columns
constexpr double kMinText = 14.0;   // mm: narrower text columns wrap too much
constexpr double kMaxText = 70.0;
constexpr double kRowHeight = 4.6;

enum class ColumnType { Text, Number, Whole, Date };

struct Column {
    // The column's position in the data, or -1 for a requested name that the data lacks; such a
    // column is measured by its caption alone.
    int index = 0;
    QString name;
    ColumnType type = ColumnType::Text;
    double width = 0;
    // Set when the width may be less than the longest text needs; the detail field is then made to
    // grow.
    bool wrap = false;
};

QString formatFor(ColumnType t)
{
    switch (t) {
    case ColumnType::Number: return QStringLiteral("#,##0.00");
    case ColumnType::Whole: return QStringLiteral("0");
    case ColumnType::Date: return QStringLiteral("dd-mm-yyyy");
    case ColumnType::Text: break;
    }
    return {};
}

// The whole name must be the letter and digits: "c1" and "C40" match, "code" and "c1a" do not.
bool isCompanyColumn(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[cC][0-9]+$"));
    const QString n = name.toUpper();
    return re.match(name).hasMatch() || n == u"T16" || n == u"T17" || n == u"T18";
}

} // namespace

Design tabularDesign(const DataSet& data, const TabularOptions& options)
{
    Design d;
    d.name = options.name.isEmpty() ? QStringLiteral("Table") : options.name;
    d.title = options.title.isEmpty() ? d.name : options.title;
    d.page.size = options.size;
    d.font.size = 8;

    // Which columns, and what they hold: one walk over the rows for all of
    // them, row by row, as the rows are kept.
    struct Kinds {
        // The type flags start true and a value that contradicts one clears it, so they mean
        // something only once any is set. Blanks clear nothing.
        bool any = false, numbers = true, whole = true, dates = true;
    };
    const auto survey = [&](const std::vector<int>& columns) {
        std::vector<Kinds> kinds(columns.size());
        for (int r = 0; r < data.rowCount(); ++r) {
            for (size_t i = 0; i < columns.size(); ++i) {
                const QVariant v = data.value(r, columns[i]);
                if (isBlank(v))
                    continue;
                Kinds& k = kinds[i];
                k.any = true;
                if (vb::IsNumberValue(v)) {
                    k.dates = false;
                    const double x = v.toDouble();
                    // One fraction is enough: 3, 4 and 4.5 give the whole column two decimals,
                    // while 3 and 4.0 leave it whole.
                    if (x != std::floor(x))
                        k.whole = false;
                } else if (vb::IsDateValue(v)) {
                    k.numbers = false;
                } else {
                    // A column that mixes numbers and dates also ends as text, because each kind
                    // clears the other's flag.
                    k.numbers = k.dates = false;
                }
            }
        }
        return kinds;
    };
    const auto columnOf = [&](int c, const Kinds& k) {
        Column col;
        col.index = c;
        col.name = data.columns()[c];
        // A column of blanks still has its number flag set, so any has to be tested first.
        col.type = !k.any ? ColumnType::Text : k.numbers ? (k.whole ? ColumnType::Whole : ColumnType::Number)
                                              : k.dates   ? ColumnType::Date
                                                          : ColumnType::Text;
        return col;
    };
    std::vector<Column> cols;
    if (!options.columns.isEmpty()) {
        std::vector<int> present;
        for (const QString& name : options.columns)
            if (const int c = data.columnIndex(name); c >= 0)
                present.push_back(c);
        const std::vector<Kinds> kinds = survey(present);
        // Results exist only for the names that were found, so this index moves on only for those.
        // With A, a missing name and B, B takes result 1, not 2.
        size_t next = 0;
        for (const QString& name : options.columns) {
            const int c = data.columnIndex(name);
            if (c < 0) {   // laid out, this raises the missing column's error
                Column col;
                col.index = -1;
                col.name = name;
                cols.push_back(col);
                continue;
            }
            cols.push_back(columnOf(c, kinds[next++]));
        }
    } else {
        std::vector<int> candidates;
        for (int c = 0; c < data.columnCount(); ++c)
            if (!(options.stagingHeader && isCompanyColumn(data.columns()[c])))
                candidates.push_back(c);
        const std::vector<Kinds> kinds = survey(candidates);
        // Columns without a single value are dropped here, whereas a column asked for by name is
        // kept even when blank.
        for (size_t i = 0; i < candidates.size(); ++i)
            if (kinds[i].any)
                cols.push_back(columnOf(candidates[i], kinds[i]));
    }

    // Natural widths from the caption and a sample of the values.
    TextMetrics& tm = TextMetrics::instance();
    const int bodyFont = tm.fontId(TextMetrics::makeFont(d.font.family, d.font.size));
    // The captions are printed bold, so they are measured in the bold font.
    const int headFont = tm.fontId(TextMetrics::makeFont(d.font.family, d.font.size, true));
    for (Column& col : cols) {
        double w = tm.width(headFont, col.name);
        if (col.index >= 0) {
            const QString pattern = formatFor(col.type);
            const int n = std::min(data.rowCount(), kSampleRows);
            for (int r = 0; r < n; ++r) {
                const QVariant v = data.value(r, col.index);
                if (isBlank(v))
                    continue;
                // Measured as printed: a number of 1234.5 counts as "1,234.50". Line breaks and
                // runs of spaces in a text are reduced to single spaces, which gives its width on
                // one line.
                const QString s = col.type == ColumnType::Text ? v.toString().simplified() : vb::FormatText(v, pattern);
                w = std::max(w, tm.width(bodyFont, s));
            }
        }
        // Leaves at least 0.8 mm to spare and rounds up to a whole millimetre: 20.5 becomes 22.
        col.width = std::ceil(w + 0.8);
        if (col.type == ColumnType::Text && col.width > kMaxText) {
            col.width = kMaxText;
            col.wrap = true;
        }
    }

    auto total = [&] {
        double t = 0;
        for (const Column& c : cols)
            t += c.width;
        // There is one gap fewer than there are columns. The size is unsigned, so the floor of 1
        // keeps an empty table from wrapping round to a huge count.
        return t + kGap * double(std::max<size_t>(cols.size(), 1) - 1);
    };
    if (total() > d.page.bodyWidth())
        d.page.orientation = QPageLayout::Landscape;
    // Read after the page may have been turned, since everything below is placed within this
    // width.
    const double body = d.page.bodyWidth();
    if (total() > body) {
        // Text columns give way first, then everything shrinks alike.
        double fixed = kGap * double(cols.size() - 1), text = 0;
        for (const Column& c : cols)
            (c.type == ColumnType::Text ? text : fixed) += c.width;
        const double room = body - fixed;
        if (text > 0 && room > 0) {
            // With a body of 200 mm, 100 mm fixed and 150 mm of text, the factor is 0.667: a text
            // column of 70 mm becomes 46, one of 18 mm stops at the 14 mm minimum.
            const double f = room / text;
            for (Column& c : cols)
                if (c.type == ColumnType::Text && c.width * f < c.width) {
                    c.width = std::max(kMinText, std::floor(c.width * f));
                    c.wrap = true;
                }
        }
        // Still too wide when the minimum held text columns up, or when there was no text or no
        // room to give. Gaps keep their size and only the columns scale: 250 mm of columns with 20
        // mm of gaps in a 200 mm body get a factor of 0.72. Text columns may go below the minimum
        // here.
        if (total() > body) {
            const double f = (body - kGap * double(cols.size() - 1)) / (total() - kGap * double(cols.size() - 1));
            for (Column& c : cols) {
                c.width *= f;
                c.wrap = c.type == ColumnType::Text;
            }
        }
    }

    // The heading.
    std::vector<Item> head;
    double y = 0;
    // False for every name when the staging heading is off, which leaves only the title above the
    // table.
    auto has = [&](const char* c) { return options.stagingHeader && data.hasColumn(QLatin1String(c)); };
    // The organisation's letterhead as every other design prints it, where
    // the rows hold all of it.
    std::vector<Item> letter = letterhead({0, 0, body, 4.5}, FontStyle{{}, 12, true});
    // One missing letterhead column rules the whole letterhead out, and the name and address lines
    // below take its place. Items that name no column do not count.
    const bool whole = has("c1") && std::all_of(letter.begin(), letter.end(), [&](const Item& it) {
        return it.column.isEmpty() || data.hasColumn(it.column);
    });
    if (whole) {
        head = std::move(letter);
        y = letterheadHeight(4.5);
    } else if (has("c1")) {
        head.push_back(field({0, y, body, 6}, QStringLiteral("c1"), {}, HAlign::Center).bold().size(12));
        y += 6;
    }
    if (!whole && (has("c2") || has("c3") || has("c4"))) {
        QStringList parts;
        for (const char* c : {"c2", "c3", "c4"})
            if (has(c))
                parts << QLatin1String(c);
        // The formula is run after this function has returned, so it holds the list by value.
        // Blank parts are left out before joining, so no stray commas appear.
        head.push_back(formula({0, y, body, 4.5}, [parts](const Row& r) -> QVariant {
            QStringList out;
            for (const QString& p : parts) {
                const QVariant v = r.value(p);
                if (!isBlank(v))
                    out << v.toString().trimmed();
            }
            return out.join(QStringLiteral(", "));
        }, {}, HAlign::Center));
        y += 4.5;
    }
    {
        const QString title = d.title;
        const bool titleColumn = has("T16");
        // The row's own T16 wins; a blank one falls back to the title from the options.
        head.push_back(formula({0, y, body, 6}, [title, titleColumn](const Row& r) -> QVariant {
            if (titleColumn) {
                const QVariant v = r.value(QStringLiteral("T16"));
                if (!isBlank(v))
                    return v;
            }
            return title;
        }, {}, HAlign::Center).bold().size(10));
        y += 6;
    }
    if (has("T17")) {
        head.push_back(field({0, y, body, 4.5}, QStringLiteral("T17"), {}, HAlign::Center));
        y += 4.5;
    }
    y += 1.5;
    head.push_back(box({0, y, body, 6}, 0, QColor(0xE8, 0xE8, 0xE8)));
    head.push_back(line({0, y}, {body, y}, 0.3));
    // Caption and field share x and width, so they stay in line. Columns of 20 and 30 mm start at
    // 0 and 22, and a third at 54.
    double x = 0;
    std::vector<Item> row;
    for (const Column& c : cols) {
        const bool right = c.type == ColumnType::Number || c.type == ColumnType::Whole;
        const HAlign align = right ? HAlign::Right : HAlign::Left;
        head.push_back(text({x, y, c.width, 6}, c.name, align).bold());
        Item f = field({x, 0, c.width, kRowHeight}, c.name, formatFor(c.type), align);
        if (c.wrap)
            f.grow();
        row.push_back(f);
        x += c.width + kGap;
    }
    y += 6;
    head.push_back(line({0, y}, {body, y}, 0.3));
    // The height follows from the parts present: with the title alone it is 6 + 1.5 + 6, plus 1 mm
    // below the rule, 14.5 mm in all.
    d.pageHeader = band(y + 1, std::move(head));
    d.detail = band(kRowHeight, std::move(row));
    d.reportFooter = band(3, {line({0, 1}, {body, 1}, 0.3)});
    d.pageFooter = band(6, {pageNumber({0, 1, body, 5})});
    return d;
}

} // namespace palvo::report
