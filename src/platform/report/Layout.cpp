/*
 * Turns a design and its rows into pages of positioned elements. An engine resolves the bands'
 * columns, fonts, pictures and totals, then steps through the rows: a changed group key closes and
 * opens groups, and each band is built as an instance measured from its own top, then placed on
 * the page or split across pages. Totals gather in shared accumulators and are written into an
 * instance as it is placed. The engine must be driven as begin, step while rows are left, then
 * end. Pages are handed over all at once, or counted first and laid out again on demand from
 * copies of the engine.
 */
#include "platform/report/Layout.h"

#include "platform/report/TextMetrics.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <optional>

namespace palvo::report {

namespace {

using Kind = BandFormat::Kind;

// Slack in millimetres for comparing sums of doubles, so that a band that just fills the page is
// not pushed to the next one by rounding.
constexpr double kEpsilon = 1e-6;
// The smallest a number is shrunk to before it is cut: a cut amount would read
// as a different amount.
constexpr double kMinShrink = 0.6;

// Element::align has eight bits, which is enough: the highest flag used here, Qt::AlignVCenter, is
// 0x80.
quint8 qtAlign(HAlign h, VAlign v)
{
    int a = h == HAlign::Left ? Qt::AlignLeft : h == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
    a |= v == VAlign::Top ? Qt::AlignTop : v == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    return quint8(a);
}

// Two blank keys belong to one group and a blank differs from every value, so neighbouring rows
// with no group value stay together.
bool sameKey(const QVariant& a, const QVariant& b)
{
    const bool na = vb::IsNullOrEmpty(a), nb = vb::IsNullOrEmpty(b);
    if (na || nb)
        return na == nb;
    return a == b;
}

// Null and Empty do not count as zero. Currency is compared by its whole units, without going
// through a double.
bool isZero(const QVariant& v)
{
    if (vb::IsNullOrEmpty(v))
        return false;
    if (v.metaType() == QMetaType::fromType<vb::Currency>())
        return v.value<vb::Currency>().units == 0;
    return vb::IsNumberValue(v) && v.toDouble() == 0.0;
}

// Reads a value for adding up. False means there is no number in it (Null, Empty, text that does
// not parse), and totals then pass over the row. Text is trimmed first, so " 12.5 " gives 12.5.
bool numberOf(const QVariant& v, double* out)
{
    if (vb::IsNullOrEmpty(v))
        return false;
    if (v.metaType() == QMetaType::fromType<vb::Currency>()) {
        *out = v.value<vb::Currency>().toDouble();
        return true;
    }
    // True counts as -1, as in Visual Basic.
    if (vb::IsNumberValue(v)) {
        *out = v.metaType().id() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
        return true;
    }
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        *out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

// The running state of one Total item. It is fed once for each detail row, and reset when its page
// or group starts; a report total runs from the first row to the last. The formula pointer leads
// into the design, which must outlive it.
struct Accumulator {
    Aggregate aggregate = Aggregate::Sum;
    TotalScope scope = TotalScope::Report;
    int group = 0;
    int column = -1;
    const Formula* formula = nullptr;
    double sum = 0, compensation = 0, minimum = 0, maximum = 0;
    qint64 count = 0;

    void reset() { sum = compensation = minimum = maximum = 0; count = 0; }

    void add(const Row& row, const DataSet& data)
    {
        if (column < 0 && !formula) {   // a count of rows
            ++count;
            return;
        }
        const QVariant v = column >= 0 ? data.value(row.index(), column) : (*formula)(row);
        // Count takes whatever is not blank, number or not; the other aggregates below need a
        // number.
        if (aggregate == Aggregate::Count) {
            if (!isBlank(v))
                ++count;
            return;
        }
        double x = 0;
        if (!numberOf(v, &x))
            return;
        // Neumaier's summation keeps long columns of amounts exact to the paisa.
        const double t = sum + x;
        // Collects the low digits that the addition drops, from whichever operand is smaller. With
        // sum 1e16 and x 1, t stays 1e16 and the lost 1 goes into compensation, to be added back
        // in value.
        compensation += std::abs(sum) >= std::abs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
        // count still excludes this value, so the first one sets both limits and is not compared
        // with the 0 left by reset. The increment must therefore stay last.
        minimum = count ? std::min(minimum, x) : x;
        maximum = count ? std::max(maximum, x) : x;
        ++count;
    }

    // With nothing added, a sum or count is 0, while minimum, maximum and average are Null, which
    // prints as nothing.
    QVariant value() const
    {
        switch (aggregate) {
        case Aggregate::Sum: return sum + compensation;
        case Aggregate::Count: return double(count);
        case Aggregate::Minimum: return count ? QVariant(minimum) : vb::Null();
        case Aggregate::Maximum: return count ? QVariant(maximum) : vb::Null();
        case Aggregate::Average: return count ? QVariant((sum + compensation) / double(count)) : vb::Null();
        }
        return vb::Null();
    }
};

// An item with its names looked up once, so that rows are read by index; -1 means it has none. The
// accumulator is an index and not a pointer, because that vector still grows while bands are
// resolved and is copied along with the engine.
struct ResolvedItem {
    const Item* item = nullptr;
    int column = -1;
    int font = 0;
    int accumulator = -1;
    QImage picture;   // the fixed or default picture
};

// The items stand in the same order as Band::items, which lets build match a handler's overrides
// to them by position.
struct ResolvedBand {
    const Band* band = nullptr;
    Kind kind = Kind::Detail;
    int group = -1;
    std::vector<ResolvedItem> items;
    bool closesUp = false;   // an item of it takes no room when it shows nothing
    bool inLine = false;     // items of it are set side by side as wide as their texts
    int blankColumn = -1;    // the band is left out when this column is blank
    int keepColumn = -1;     // a row with a value here keeps with the rows before
    bool present() const { return band && !band->isAbsent(); }
};

// What an item of a band instance drew: its elements, whether it shows
// anything, and how much taller its text is than its place.
struct Drawn {
    // The half-open range of the item's elements in Instance::elements; both ends are equal when
    // it drew nothing.
    size_t from = 0, to = 0;
    bool shows = false;
    double growth = 0;
};

// A band formatted for one row but not yet on a page. Totals are noted as element index and item,
// because their text is known only once the band is being placed.
struct Instance {
    double height = 0;
    bool suppressed = false;
    std::vector<Element> elements;   // from the band's top left
    std::vector<std::pair<size_t, const ResolvedItem*>> totals;
};

// Cuts a band instance at `height` below its top: what lies below goes into
// the result, moved up to its top; wrapped text that crosses the cut is split
// between its lines, lines and boxes are cut in two. A single line of text or
// a picture that crosses stays whole above the cut. The result is as tall as
// what it holds, so a band's empty foot is not carried over.
Instance splitOff(Instance& inst, double height)
{
    Instance rest;
    std::vector<Element> kept;
    const auto moveUp = [&](Element e, double top) {
        e.rect.moveTop(top);
        rest.height = std::max(rest.height, e.rect.bottom());
        rest.elements.push_back(std::move(e));
    };
    for (Element& e : inst.elements) {
        if (e.rect.bottom() <= height + kEpsilon) {
            kept.push_back(std::move(e));
        } else if (e.rect.top() >= height - kEpsilon) {
            const double top = e.rect.top() - height;
            moveUp(std::move(e), top);
        } else if (e.kind == Element::Text && e.lineHeight > 0 && e.text.contains(u'\n')) {
            const QStringList lines = e.text.split(u'\n');
            // Whole lines that fit above the cut. With the cut at 20, the text's top at 8 and
            // lines of 4 mm, three lines stay; of five lines, two go below in a rect 8 mm high.
            const int fit = std::clamp(int(std::floor((height - e.rect.top()) / e.lineHeight + kEpsilon)), 0,
                                       int(lines.size()));
            // Copied before e is shortened, since both halves are taken from the whole text.
            Element below = e;
            below.text = lines.mid(fit).join(u'\n');
            below.rect.setHeight(e.lineHeight * double(lines.size() - fit));
            if (fit > 0) {
                e.text = lines.first(fit).join(u'\n');
                e.rect.setHeight(e.lineHeight * double(fit));
                kept.push_back(std::move(e));
            }
            moveUp(std::move(below), 0);
        } else if (e.kind == Element::Line || e.kind == Element::Box) {
            Element below = e;
            // A box from 5 to 25 cut at 15 keeps 5 to 15 here and becomes 0 to 10 in the rest.
            below.rect.setTop(height);
            below.rect.translate(0, -height);
            e.rect.setBottom(height);
            kept.push_back(std::move(e));
            moveUp(std::move(below), 0);
        } else {
            kept.push_back(std::move(e));
        }
    }
    inst.elements = std::move(kept);
    // The upper part takes the full height of the cut even if its elements end sooner, so putting
    // it fills the page's body.
    inst.height = height;
    return rest;
}

// Lays out one report, once. A copy carries the whole state, half-filled page and totals included,
// and can go on from the same row, which PagedLayout relies on. Design and data are held by
// reference and must outlive the engine and its copies; the reference members also mean that
// engines can be copied but not assigned.
class Engine {
public:
    Engine(const Design& d, const DataSet& data) : d_(d), data_(data), metrics_(TextMetrics::instance()) {}

    // Every page at once.
    Document run();

    // The layout a row at a time: begin, a step for each row while rowsLeft,
    // end. Each page goes to pageDone, with its index, once it is complete.
    std::function<void(int index, Page&& page)> pageDone;
    void begin();
    bool rowsLeft() const { return i_ < data_.rowCount(); }
    void step();
    void end();
    bool begun() const { return begun_; }
    // The page being filled now (0-based).
    int currentPage() const { return pagesStarted_ - 1; }
    int rowsDone() const { return i_; }
    // The document without its pages: title, paper, fonts.
    const Document& head() const { return doc_; }

private:
    [[noreturn]] void designError(const QString& what) const
    {
        vb::Raise(vb::err::InvalidPropertyValue,
                  QStringLiteral("Report design '%1': %2").arg(d_.name, what));
    }

    // Family and size fall back from the item to the design, then to DejaVu Sans at 9 points.
    // Bold, italic and underline are the item's own and are not inherited.
    FontStyle resolvedFont(const FontStyle& f) const
    {
        FontStyle r = f;
        if (r.family.isEmpty())
            r.family = d_.font.family.isEmpty() ? QStringLiteral("DejaVu Sans") : d_.font.family;
        if (r.size <= 0)
            r.size = d_.font.size > 0 ? d_.font.size : 9;
        return r;
    }

    int fontIndex(const FontStyle& spec);
    int columnOf(const QString& name) const;
    void resolve(ResolvedBand& rb, const Band& band, Kind kind, int group);

    Instance build(const ResolvedBand& rb, const Row& row);
    void addText(Instance& inst, const Item& it, const QString& s, int font, bool number, double* growth);
    void fitLine(Element& e, const Item& it, bool number);
    void resolveTotals(Instance& inst);
    void setInLine(const ResolvedBand& rb, Instance& inst, std::vector<Drawn>& drawn);
    QImage pictureFor(const ResolvedItem& ri, const Row& row);
    QImage loadImage(const QString& path);
    QString formatValue(const QVariant& v, const Item& it) const;
    // A field's or formula's value for the row.
    QVariant valueOf(const ResolvedItem& ri, const Row& row) const
    {
        if (ri.item->kind == ItemKind::Formula)
            return ri.item->formula(row);
        // On a report without rows the headers get an invalid Row: a field is then Null, but a
        // formula is still called and has to cope with it.
        return row.isValid() ? data_.value(row.index(), ri.column) : vb::Null();
    }

    void openPage();
    // Hands the page filled last to pageDone.
    void finishPage();
    void startPage(const Row& row);
    void endPage();
    // The footer must be printed first, because opening the next page resets the page totals and
    // hands the old page over.
    void newPage(const Row& row) { endPage(); startPage(row); }
    void placeFixed(const ResolvedBand& rb, const Row& row);
    void put(Instance& inst);
    void place(const ResolvedBand& rb, const Row& row, bool detail = false);
    void placeBuilt(const ResolvedBand& rb, Instance& inst, const Row& row, bool detail);
    // Moves the rows placed since the last leading row to a new page; false
    // when they are all the page holds, or lie on an earlier page.
    bool carryRun(const Row& row);
    // Whether the detail row keeps with the rows before it.
    bool follows(const ResolvedBand& rb, const Row& row, bool detail) const
    {
        return detail && rb.keepColumn >= 0 && row.isValid() && !isBlank(data_.value(row.index(), rb.keepColumn));
    }
    // A new page for a row that does not fit: one that keeps with the rows
    // before takes them along.
    void breakFor(const ResolvedBand& rb, const Row& row, bool detail)
    {
        // When carryRun succeeds it has already opened the new page, so a second newPage here
        // would leave an almost empty one.
        if (!(follows(rb, row, detail) && carryRun(row)))
            newPage(row);
    }
    QVariant keyOf(int level, const Row& row) const;

    const Design& d_;
    const DataSet& data_;
    TextMetrics& metrics_;
    Document doc_;
    QHash<QString, int> fonts_;
    // Runs parallel to doc_.fonts: an element's font number indexes both, one for drawing and one
    // for measuring.
    std::vector<int> fontIds_;        // document font -> metrics font
    QHash<QString, QImage> images_;
    std::vector<Accumulator> accumulators_;
    ResolvedBand reportHeader_, pageHeader_, detail_, pageFooter_, reportFooter_;
    std::vector<ResolvedBand> groupHeaders_, groupFooters_;
    std::vector<int> groupColumns_;

    double left_ = 0, top_ = 0, bodyBottom_ = 0, footerTop_ = 0;
    // Where the next band's top goes, in millimetres from the top of the sheet.
    double y_ = 0;
    bool fresh_ = true;          // nothing but headers on this page yet
    bool breakPending_ = false;  // a band asked for a new page after it
    int activeGroups_ = 0;       // group levels whose header is on the current run of rows
    // Where the last detail row that may begin a page was placed (keepWithPrevious).
    struct RunStart {
        size_t page = 0;
        size_t element = 0;
        double y = 0;
        bool set = false;
    } run_;
    // Tells headers from body, so that carryRun can see when a run already starts right under the
    // headers.
    size_t bodyStart_ = 0;       // the first element below the page's headers
    Row lastRow_;
    // Where the rows stand: the next row, the group keys of the row before.
    bool begun_ = false;
    int pagesStarted_ = 0;
    int i_ = 0;
    std::vector<QVariant> keys_, previous_;
    Row prevRow_;
};

// Equal styles share one entry; 9 point bold DejaVu Sans has the key "DejaVu Sans|9|100".
// Overrides and shrunk amounts add fonts in the middle of the layout, so the list is complete only
// after the last band.
int Engine::fontIndex(const FontStyle& spec)
{
    const FontStyle f = resolvedFont(spec);
    const QString key = QStringLiteral("%1|%2|%3%4%5").arg(f.family).arg(f.size).arg(int(f.bold)).arg(int(f.italic)).arg(int(f.underline));
    auto it = fonts_.constFind(key);
    if (it != fonts_.constEnd())
        return it.value();
    QFont q = TextMetrics::makeFont(f.family, f.size, f.bold, f.italic, f.underline);
    doc_.fonts.push_back(q);
    fontIds_.push_back(metrics_.fontId(q));
    const int index = int(doc_.fonts.size()) - 1;
    fonts_.insert(key, index);
    return index;
}

// Raises where the data set would answer -1, so a design naming a missing column stops in begin,
// before a page is started.
int Engine::columnOf(const QString& name) const
{
    const int c = data_.columnIndex(name);
    if (c < 0)
        vb::Raise(vb::err::ItemNotFound,
                  QStringLiteral("Report design '%1' uses the column '%2', which the staging table does not have.")
                      .arg(d_.name, name));
    return c;
}

// Ties a band to the data and checks what its items need, so that build can read by index without
// testing. Call it once per band: it appends to the band's items and to the accumulators.
void Engine::resolve(ResolvedBand& rb, const Band& band, Kind kind, int group)
{
    rb.band = &band;
    rb.kind = kind;
    rb.group = group;
    if (!band.suppressIfBlank.isEmpty())
        rb.blankColumn = columnOf(band.suppressIfBlank);
    if (!band.keepWithPrevious.isEmpty())
        rb.keepColumn = columnOf(band.keepWithPrevious);
    for (const Item& it : band.items) {
        ResolvedItem ri;
        ri.item = &it;
        ri.font = fontIndex(it.font);
        switch (it.kind) {
        case ItemKind::Field:
            if (it.column.isEmpty())
                designError(QStringLiteral("a field item without a column"));
            ri.column = columnOf(it.column);
            break;
        case ItemKind::Formula:
            if (!it.formula)
                designError(it.formulaName.isEmpty() ? QStringLiteral("a formula item without a formula")
                                                     : QStringLiteral("the formula '%1' is not known").arg(it.formulaName));
            break;
        case ItemKind::Picture:
            if (!it.column.isEmpty())
                ri.column = columnOf(it.column);
            if (!it.file.isEmpty())
                ri.picture = loadImage(resolvePath(d_.baseFolder, it.file));
            break;
        case ItemKind::Total: {
            Accumulator a;
            a.aggregate = it.aggregate;
            if (!it.column.isEmpty())
                a.column = columnOf(it.column);
            else if (it.formula)
                a.formula = &it.formula;
            else if (it.aggregate != Aggregate::Count)
                designError(QStringLiteral("a total with neither a column nor a formula"));
            a.scope = it.scope;
            // Left to itself, a total in a group's header or footer covers that group, and one in
            // another band covers the report.
            if (a.scope == TotalScope::Auto)
                a.scope = group >= 0 ? TotalScope::Group : TotalScope::Report;
            if (a.scope == TotalScope::Group) {
                // The level comes from the item, else from the band, else it is the innermost
                // group: with two groups, a group total in the detail band gets level 1. Without
                // groups this gives -1 and is refused below.
                a.group = it.group >= 0 ? it.group : group >= 0 ? group : int(d_.groups.size()) - 1;
                if (a.group < 0 || a.group >= int(d_.groups.size()))
                    designError(QStringLiteral("a group total without that group"));
            }
            ri.accumulator = int(accumulators_.size());
            accumulators_.push_back(a);
            break;
        }
        case ItemKind::Text:
        case ItemKind::Line:
        case ItemKind::Box:
        case ItemKind::PageNumber:
            // For these kinds the column only decides whether the item is left out; its value is
            // not printed.
            if (it.suppressIfEmpty && !it.column.isEmpty())
                ri.column = columnOf(it.column);
            break;
        }
        rb.closesUp = rb.closesUp || it.closeUp;
        rb.inLine = rb.inLine || it.inLine;
        rb.items.push_back(std::move(ri));
    }
}

// Keeps failed loads too, as null images, so that a missing file named by many rows is looked for
// once.
QImage Engine::loadImage(const QString& path)
{
    auto it = images_.constFind(path);
    if (it != images_.constEnd())
        return it.value();
    QImage img;
    if (!path.isEmpty())
        img.load(path);   // a picture that cannot be read shows as none
    images_.insert(path, img);
    return img;
}

// Tries the row first: bytes are decoded, a name is loaded from the item's folder. The fixed
// picture is used when the row has no valid place, no column, a blank value or empty bytes. Bytes
// or files that cannot be read give no picture instead of falling back.
QImage Engine::pictureFor(const ResolvedItem& ri, const Row& row)
{
    if (ri.column >= 0 && row.isValid()) {
        const QVariant v = data_.value(row.index(), ri.column);
        if (v.metaType().id() == QMetaType::QByteArray) {
            const QByteArray bytes = v.toByteArray();
            if (!bytes.isEmpty()) {
                QImage img;
                img.loadFromData(bytes);
                return img;
            }
        } else if (!isBlank(v)) {
            // The row names its own picture; one that cannot be read shows as none.
            const QString name = v.toString().trimmed();
            const QString folder = ri.item->folder;
            return loadImage(resolvePath(d_.baseFolder, folder.isEmpty() ? name : folder + u'/' + name));
        }
    }
    return ri.picture;
}

// "#,##0.00" groups as the program's windows do, in lakhs and crores
// (12,34,567.89): a page never mixes that form with the western one.
QString indianGrouping(const QString& formatted)
{
    // Skips a sign or other leading text, which is put back unchanged in front of the grouped
    // digits, as is the fraction behind them.
    qsizetype start = 0;
    while (start < formatted.size() && !formatted[start].isDigit())
        ++start;
    qsizetype end = start;
    while (end < formatted.size() && (formatted[end].isDigit() || formatted[end] == u','))
        ++end;
    QString digits = formatted.mid(start, end - start);
    digits.remove(u',');
    if (digits.size() <= 3)
        return formatted.left(start) + digits + formatted.mid(end);
    QString grouped = digits.right(3);
    // Walks left from the last three digits in pairs. For 1234567 it starts with 567, then
    // prepends 34 and 12 to give 12,34,567; for 123456 the last step takes the single digit left,
    // giving 1,23,456.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 2)
        grouped.prepend(digits.mid(std::max<qsizetype>(0, i - 2), std::min<qsizetype>(2, i)) + u',');
    return formatted.left(start) + grouped + formatted.mid(end);
}

// Tells amounts from other text, so that fitLine shrinks them before cutting: "1,250.00 Dr"
// matches, "12-03-2024" does not.
bool looksLikeAmount(const QString& s)
{
    static const QRegularExpression amount(QStringLiteral("^\\s*-?[0-9][0-9,]*(\\.[0-9]+)?( ?(Dr|Cr)\\.?)?\\s*$"));
    return amount.match(s).hasMatch();
}

// Gives the text an item shows for a value. Blank values and raw bytes give an empty string, which
// for a field or formula means that nothing is drawn.
QString Engine::formatValue(const QVariant& v, const Item& it) const
{
    if (vb::IsNullOrEmpty(v) || v.metaType().id() == QMetaType::QByteArray)
        return {};
    if (it.suppressIfZero && isZero(v))
        return {};
    QString pattern = it.format;
    if (pattern == QLatin1String("#,##0.00") && v.metaType().id() == QMetaType::QString) {
        // An amount the window staged as text, its side kept: "120071.53 Dr."
        // prints as "1,20,071.53 Dr."; another text as it is.
        static const QRegularExpression staged(QStringLiteral("^\\s*(-?[0-9][0-9,]*(?:\\.[0-9]+)?)(\\s*(?:Dr|Cr)\\.)?\\s*$"));
        const QRegularExpressionMatch m = staged.match(v.toString());
        if (!m.hasMatch())
            return v.toString();
        QString digits = m.captured(1);
        digits.remove(u',');
        return indianGrouping(vb::FormatText(digits.toDouble(), QStringLiteral("0.00"))) + m.captured(2);
    }
    if (pattern.isEmpty()) {
        // Without a pattern of its own a date takes the design's date format, text goes out
        // untouched, and other values reach FormatText with an empty pattern.
        if (vb::IsDateValue(v))
            pattern = d_.dateFormat;
        else if (v.metaType().id() == QMetaType::QString)
            return v.toString();
    }
    const QString out = vb::FormatText(v, pattern);
    return pattern == QLatin1String("#,##0.00") ? indianGrouping(out) : out;
}

// Makes a text fit its width on one line. Line breaks become spaces first; a number is then set in
// a smaller font where that is enough, and what still does not fit is elided.
void Engine::fitLine(Element& e, const Item& it, bool number)
{
    if (e.text.contains(u'\n') || e.text.contains(u'\r')) {
        e.text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        e.text.replace(u'\n', u' ');
        e.text.replace(u'\r', u' ');
    }
    const double width = e.rect.width();
    double w = metrics_.width(fontIds_[size_t(e.font)], e.text);
    if (w <= width + kEpsilon || e.text.isEmpty())
        return;
    if (number) {
        FontStyle f = resolvedFont(it.font);
        const double base = f.size;
        // Quarter points keep the number of fonts small.
        double size = std::floor(base * (width / w) * 4.0) / 4.0;
        if (size >= base * kMinShrink) {
            f.size = size;
            e.font = fontIndex(f);
            return;
        }
        // Even the smallest size is too wide here, so the number is set at that size and then cut.
        // For 9 points the limit of 5.4 is rounded up to 5.5.
        f.size = std::ceil(base * kMinShrink * 4.0) / 4.0;
        e.font = fontIndex(f);
    }
    e.text = metrics_.elide(fontIds_[size_t(e.font)], e.text, width);
}

// Adds one text element in one of three ways: a growing text is wrapped and reports its extra
// height through growth, an in-line text waits for setInLine, and the rest are fitted to their
// width at once.
void Engine::addText(Instance& inst, const Item& it, const QString& s, int font, bool number, double* growth)
{
    Element e;
    e.kind = Element::Text;
    e.rect = it.rect;
    e.text = s;
    e.font = font;
    e.color = it.color;
    e.align = qtAlign(it.align, it.valign);
    if (it.canGrow) {
        // The first line stands where a one-line text of the same item would,
        // so that it keeps the baseline of its neighbours; the rest go below.
        const int fid = fontIds_[size_t(font)];
        const QStringList lines = metrics_.wrap(fid, s, it.rect.width());
        e.lineHeight = metrics_.lineHeight(fid);
        e.text = lines.join(u'\n');
        const double textHeight = e.lineHeight * double(lines.size());
        double pad = 0;
        if (it.valign == VAlign::Middle)
            pad = std::max(0.0, (it.rect.height() - e.lineHeight) / 2);
        else if (it.valign == VAlign::Bottom)
            pad = std::max(0.0, it.rect.height() - e.lineHeight);
        // A middle-aligned item 6 mm high with 4 mm lines has a pad of 1. Two lines then need 8 +
        // 2 = 10 mm, a growth of 4; a single line needs exactly 6 and does not grow.
        const double needed = textHeight + (it.valign == VAlign::Middle ? 2 * pad : pad);
        if (needed > it.rect.height())
            *growth = std::max(*growth, needed - it.rect.height());
        e.rect = QRectF(it.rect.left(), it.rect.top() + pad, it.rect.width(), textHeight);
        // The pad is already part of the rect, so aligning the text vertically again would shift
        // it twice.
        e.align = quint8(qtAlign(it.align, VAlign::Top));
    } else if (it.inLine) {
        e.text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        e.text.replace(u'\n', u' ');
        e.text.replace(u'\r', u' ');   // placed, and fitted if need be, with its row
    } else {
        fitLine(e, it, number);
    }
    inst.elements.push_back(std::move(e));
}

// Formats one band for one row, without touching the page. It draws the items at their design
// places, sets in-line rows, then closes up empty strips and pushes items down for grown text.
// Totals stay without text until resolveTotals. The font list and picture cache may grow on the
// way.
Instance Engine::build(const ResolvedBand& rb, const Row& row)
{
    const Band& band = *rb.band;
    Instance inst;
    inst.height = band.height;
    // Tested first, so onFormat is not called for a band left out here. An invalid row counts as
    // blank.
    if ((band.suppress && band.suppress(row))
        || (rb.blankColumn >= 0 && (!row.isValid() || isBlank(data_.value(row.index(), rb.blankColumn))))) {
        inst.suppressed = true;
        return inst;
    }
    std::optional<BandFormat> format;
    if (band.onFormat) {
        format.emplace(band, row, rb.kind, rb.group, doc_.pageCount(), d_.baseFolder);
        band.onFormat(*format);
        if (format->suppressed()) {
            inst.suppressed = true;
            return inst;
        }
    }
    const std::vector<BandFormat::Override>* overrides =
        format && !format->overrides().empty() ? &format->overrides() : nullptr;

    bool anyValueItem = false, anyValue = false;
    const size_t n = rb.items.size();
    std::vector<Drawn> drawn(n);
    inst.elements.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const ResolvedItem& ri = rb.items[i];
        const Item& it = *ri.item;
        Drawn& dr = drawn[i];
        dr.from = inst.elements.size();
        // A lambda, so that an item left out can return early while its element range is still
        // closed after the call.
        const auto draw = [&] {
            const BandFormat::Override* o = overrides ? &(*overrides)[i] : nullptr;
            if (o && o->visible && !*o->visible)
                return;
            // An override's font is looked up per row, since handlers may choose differently from
            // row to row.
            const int font = o && o->font ? fontIndex(*o->font) : ri.font;
            // Fields and totals are exempt, and a picture set by the handler wins over a blank
            // column.
            if (it.suppressIfEmpty && ri.column >= 0 && it.kind != ItemKind::Field && it.kind != ItemKind::Total
                && !(o && o->picture)
                && (!row.isValid() || isBlank(data_.value(row.index(), ri.column))))
                return;
            switch (it.kind) {
            case ItemKind::Text: {
                const QString s = o && o->text ? *o->text : it.text;
                dr.shows = !s.trimmed().isEmpty();
                addText(inst, it, s, font, false, &dr.growth);
                break;
            }
            case ItemKind::Field:
            case ItemKind::Formula: {
                const QVariant v = valueOf(ri, row);
                QString s = o && o->text ? *o->text : formatValue(v, it);
                // Runs after formatting and after an override, so the prefix is matched against
                // the text as it would print.
                if (!it.dropPrefix.isEmpty() && s.startsWith(it.dropPrefix))
                    s = s.mid(it.dropPrefix.size());
                anyValueItem = true;
                // A value of spaces alone is drawn but does not count as showing, so its strip may
                // close and its band may be left out.
                dr.shows = !s.trimmed().isEmpty();
                if (dr.shows)
                    anyValue = true;
                if (s.isEmpty())
                    break;   // nothing to draw; suppress-if-empty needs no more
                addText(inst, it, s, font, vb::IsNumberValue(v) || looksLikeAmount(s), &dr.growth);
                break;
            }
            case ItemKind::Total: {
                Element e;
                e.kind = Element::Text;
                e.rect = it.rect;
                e.font = font;
                e.color = it.color;
                e.align = qtAlign(it.align, it.valign);
                // The element is added empty to hold its place in the order. Its text needs the
                // accumulators, which must first count the row being placed.
                inst.totals.emplace_back(inst.elements.size(), &ri);
                inst.elements.push_back(std::move(e));
                dr.shows = true;
                break;
            }
            case ItemKind::PageNumber: {
                Element e;
                e.kind = Element::Text;
                e.pageTemplate = true;
                e.rect = it.rect;
                // The placeholders stay in the text, because the number of pages is not known
                // before the layout ends; Document::textOf fills them in.
                e.text = o && o->text ? *o->text : it.text;
                e.font = font;
                e.color = it.color;
                e.align = qtAlign(it.align, it.valign);
                inst.elements.push_back(std::move(e));
                dr.shows = true;
                break;
            }
            case ItemKind::Line:
            case ItemKind::Box: {
                Element e;
                e.kind = it.kind == ItemKind::Line ? Element::Line : Element::Box;
                e.rect = it.rect;
                e.color = it.color;
                e.fill = it.fill;
                e.pen = it.pen;
                inst.elements.push_back(std::move(e));
                break;
            }
            case ItemKind::Picture: {
                QImage img = o && o->picture ? *o->picture : pictureFor(ri, row);
                if (img.isNull())
                    break;
                Element e;
                e.kind = Element::Image;
                e.rect = it.rect;
                e.image = std::move(img);
                e.stretch = it.stretch;
                inst.elements.push_back(std::move(e));
                dr.shows = true;
                break;
            }
            }
        };
        draw();
        dr.to = inst.elements.size();
    }
    // Only fields and formulas decide this: captions, lines, pictures and totals do not keep an
    // otherwise empty band.
    if (band.suppressIfEmpty && anyValueItem && !anyValue) {
        inst.suppressed = true;
        return inst;
    }

    // Must run before the growth is looked at below, since a row that needs more lines reports
    // them as growth.
    if (rb.inLine)
        setInLine(rb, inst, drawn);

    const auto isRule = [](const Item& it) { return it.kind == ItemKind::Line || it.kind == ItemKind::Box; };

    // The strips of the band that close up: those of closing-up items that
    // show nothing, unless something shown stands beside them. Lines and boxes
    // never hold a strip open; they shrink with it.
    std::vector<std::pair<double, double>> strips;   // top, bottom
    if (rb.closesUp) {
        for (size_t i = 0; i < n; ++i) {
            const Item& it = *rb.items[i].item;
            if (!it.closeUp || (it.kind != ItemKind::Field && it.kind != ItemKind::Formula) || drawn[i].shows)
                continue;
            const double top = it.rect.top(), bottom = it.rect.bottom();
            bool beside = false;
            for (size_t k = 0; k < n && !beside; ++k) {
                const Item& other = *rb.items[k].item;
                beside = drawn[k].shows && !isRule(other) && other.rect.top() < bottom - kEpsilon
                    && other.rect.bottom() > top + kEpsilon;
            }
            if (!beside)
                strips.emplace_back(top, bottom);
        }
        std::sort(strips.begin(), strips.end());
        std::vector<std::pair<double, double>> merged;
        // Strips that touch or overlap are joined, or the closing below would subtract the shared
        // part twice. Empty items at 5 to 10 and 10 to 15 become one strip from 5 to 15.
        for (const auto& s : strips) {
            if (!merged.empty() && s.first <= merged.back().second + kEpsilon)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        strips = std::move(merged);
    }
    // Where a point of the band's design stands once the strips are closed.
    const auto closed = [&strips](double y) {
        double up = 0;
        // Subtracts the part of each strip lying above y. With a strip from 5 to 10, a point at 12
        // moves to 7, one at 8 to 5, and one at 3 stays.
        for (const auto& [top, bottom] : strips)
            up += std::clamp(y - top, 0.0, bottom - top);
        return y - up;
    };

    bool grows = false;
    for (const Drawn& dr : drawn)
        grows = grows || dr.growth > kEpsilon;
    // Nothing closes up and nothing grew, so the design places already hold and the band keeps its
    // height.
    if (strips.empty() && !grows)
        return inst;

    // Each item's place once closed up, then pushed down by the growth of the
    // items above it (those it lies below, across some of its width); a line
    // or box that holds items stretches with the furthest of them.
    struct Place {
        double top, bottom, left, right;
        double shift = 0;    // pushed down by
        double delta = -1;   // how far its bottom moves; for rules known once their items are placed
    };
    std::vector<Place> places(n);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) {
        // A line may be drawn upwards or leftwards; normalized gives it a true top and left for
        // comparing places.
        const QRectF r = rb.items[i].item->rect.normalized();
        places[i] = {closed(r.top()), closed(r.bottom()), r.left(), r.right()};
        order[i] = i;
    }
    // From top to bottom, so that what lies above an item has its final movement worked out before
    // the item asks for it.
    std::stable_sort(order.begin(), order.end(), [&places](size_t a, size_t b) {
        return places[a].top < places[b].top || (places[a].top == places[b].top && places[a].bottom < places[b].bottom);
    });
    const auto across = [](const Place& a, const Place& b) {
        return a.left < b.right - kEpsilon && b.left < a.right - kEpsilon;
    };
    // How far the bottom of a line or box moves: its own shift, or the furthest movement of an
    // item lying within it. The answer is kept, so it must not be asked before the items inside
    // are placed. The loop below asks for items that lie beneath the rule, whose contents come
    // earlier in the order.
    const auto deltaOf = [&](size_t i) {
        Place& p = places[i];
        if (p.delta >= 0)
            return p.delta;
        double d = p.shift;
        for (size_t k = 0; k < n; ++k) {
            const Place& q = places[k];
            if (k != i && places[k].delta >= 0 && q.top >= p.top - kEpsilon && q.bottom <= p.bottom + kEpsilon
                && across(p, q))
                d = std::max(d, q.delta);
        }
        p.delta = d;
        return d;
    };
    for (size_t j : order) {
        const Item& it = *rb.items[j].item;
        Place& p = places[j];
        for (size_t i = 0; i < n; ++i) {
            const Place& q = places[i];
            // Items beside this one, or sharing none of its width, do not push it. Band-high rules
            // are skipped because their stretch depends on the whole band.
            if (i == j || rb.items[i].item->growWithBand || q.bottom > p.top + kEpsilon || !across(p, q))
                continue;
            // Movement is handed down. An item at 0 to 5 that grows by 4 pushes its neighbour at 5
            // to 10 down by 4, which in turn pushes what lies under it by the same amount.
            p.shift = std::max(p.shift, isRule(*rb.items[i].item) ? deltaOf(i) : q.delta);
        }
        if (!isRule(it))
            p.delta = p.shift + drawn[j].growth;
    }
    double bandDelta = 0;
    // The band grows with its furthest-moved item. Items that grow with the band are left out,
    // because their stretch is taken from this very result.
    for (size_t i = 0; i < n; ++i)
        if (!rb.items[i].item->growWithBand)
            bandDelta = std::max(bandDelta, isRule(*rb.items[i].item) ? deltaOf(i) : places[i].delta);
    inst.height = std::max(0.0, closed(band.height) + bandDelta);

    for (size_t i = 0; i < n; ++i) {
        const Item& it = *rb.items[i].item;
        const Place& p = places[i];
        // Closing up moves an item up and growth above moves it down. The elements' own offsets,
        // such as the pad of a wrapped text, are kept because they are moved and not set anew.
        const double dy = closed(it.rect.top()) - it.rect.top() + p.shift;
        for (size_t k = drawn[i].from; k < drawn[i].to; ++k) {
            Element& e = inst.elements[k];
            if (!isRule(it)) {
                e.rect.translate(0, dy);
                continue;
            }
            // Lines keep their direction: top and bottom as drawn.
            const double stretch = it.growWithBand ? bandDelta : places[i].delta;
            // Both ends are set separately, so a box around grown text gets taller. A box at 0 to
            // 10 around text that grew by 4 ends at 14.
            e.rect.setTop(closed(it.rect.top()) + p.shift);
            e.rect.setBottom(closed(it.rect.bottom()) + stretch);
        }
    }
    return inst;
}

// Takes in-line items with the same top as one row and sets their texts side by side, centred over
// the width the items span together. Rows too wide go on over more lines, and the added height is
// left in drawn for build to push down what lies below. It changes elements in place and adds
// none, since the parts hold pointers into the vector.
void Engine::setInLine(const ResolvedBand& rb, Instance& inst, std::vector<Drawn>& drawn)
{
    // A caption stands a space from its value; a part that a space at the
    // join already sets apart keeps close; the other parts of a row stand apart.
    constexpr double kCloseGap = 1.0, kPartGap = 3.0;
    struct Part {
        Element* e;
        const Item* item;
        double width;
    };
    const auto gapBetween = [this](const Part& a, const Part& b) {
        if (a.item->kind == ItemKind::Text)
            return metrics_.width(fontIds_[size_t(a.e->font)], QStringLiteral(" "));
        return a.e->text.endsWith(u' ') || b.e->text.startsWith(u' ') ? kCloseGap : kPartGap;
    };
    const size_t n = rb.items.size();
    std::vector<bool> done(n, false);
    for (size_t first = 0; first < n; ++first) {
        const Item& lead = *rb.items[first].item;
        if (done[first] || !lead.inLine)
            continue;
        double left = lead.rect.left(), right = lead.rect.right();
        std::vector<Part> parts;
        std::vector<size_t> members;
        for (size_t i = first; i < n; ++i) {
            const Item& it = *rb.items[i].item;
            // Rows are recognised by equal tops, not by order in the design; done keeps a later
            // member from starting the row again.
            if (!it.inLine || std::abs(it.rect.top() - lead.rect.top()) > kEpsilon)
                continue;
            done[i] = true;
            members.push_back(i);
            left = std::min(left, it.rect.left());
            right = std::max(right, it.rect.right());
            for (size_t k = drawn[i].from; k < drawn[i].to; ++k) {
                Element& e = inst.elements[k];
                // Blank texts get no part, so they leave no gap in the row.
                if (e.kind == Element::Text && !e.text.trimmed().isEmpty())
                    parts.push_back({&e, &it, metrics_.width(fontIds_[size_t(e.font)], e.text)});
            }
        }
        if (parts.empty())
            continue;
        // A caption goes with the part after it: the two are never parted
        // between lines.
        struct Unit {
            size_t from, to;   // into parts
            double width;
        };
        std::vector<Unit> units;
        for (size_t p = 0; p < parts.size();) {
            // A caption takes the next part into its unit; a caption at the end of the row stands
            // alone.
            const size_t to = parts[p].item->kind == ItemKind::Text && p + 1 < parts.size() ? p + 2 : p + 1;
            double w = 0;
            for (size_t k = p; k < to; ++k)
                w += parts[k].width + (k > p ? gapBetween(parts[k - 1], parts[k]) : 0);
            units.push_back({p, to, w});
            p = to;
        }
        // Too long for its place: the row goes on over more lines, each
        // centred, rather than lose any of its text. A part too long for a
        // line of its own wraps.
        const double room = right - left, centre = (left + right) / 2;
        const double step = lead.rect.height();
        double top = 0, grown = 0;
        for (size_t u = 0; u < units.size();) {
            size_t end = u + 1;
            double width = units[u].width;
            // Takes units while they fit. With 100 mm of room, gaps of 3 and units of 40, 30 and
            // 50, the first line takes 40 + 3 + 30 = 73; adding 3 + 50 would make 126, so the last
            // unit starts a second line.
            while (end < units.size()) {
                const double more = gapBetween(parts[units[end - 1].to - 1], parts[units[end].from]) + units[end].width;
                if (width + more > room + kEpsilon)
                    break;
                width += more;
                ++end;
            }
            // Limiting the width to the room makes an overlong line start at the left edge and not
            // before it.
            double x = centre - std::min(room, width) / 2, height = step;
            for (size_t v = u; v < end; ++v) {
                for (size_t p = units[v].from; p < units[v].to; ++p) {
                    Element& e = *parts[p].e;
                    // The first part on a line has no gap before it, which matches how the widths
                    // were added up.
                    if (p > units[u].from)
                        x += gapBetween(parts[p - 1], parts[p]);
                    double w = parts[p].width;
                    e.rect.translate(0, top);
                    e.align = quint8((e.align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft);
                    if (x + w > left + room + kEpsilon) {
                        const int fid = fontIds_[size_t(e.font)];
                        // At least 1 mm, so that the wrapping is not given a zero or negative
                        // width when the line is already full.
                        w = std::max(1.0, left + room - x);
                        const QStringList lines = metrics_.wrap(fid, e.text, w);
                        e.text = lines.join(u'\n');
                        e.lineHeight = metrics_.lineHeight(fid);
                        const double extra = e.lineHeight * double(lines.size() - 1);
                        e.rect.setHeight(e.rect.height() + extra);
                        height = std::max(height, step + extra);
                    }
                    // In QRectF setLeft keeps the right edge and so changes the width; the width
                    // must be set after it.
                    e.rect.setLeft(x);
                    e.rect.setWidth(w);
                    x += w;
                }
            }
            top += height;
            // Height beyond the single line the design allows for: two lines of 5 mm give 5, and
            // one unwrapped line gives 0.
            grown = top - step;
            u = end;
        }
        // What lies below the row moves down by the lines it took.
        if (grown > kEpsilon)
            for (size_t i : members)
                drawn[i].growth = std::max(drawn[i].growth, grown);
    }
}

// Writes the totals as they stand now. Call it after the row has been counted and before splitOff,
// which rearranges the elements and would leave these indexes pointing at others.
void Engine::resolveTotals(Instance& inst)
{
    for (const auto& [index, ri] : inst.totals) {
        Element& e = inst.elements[index];
        const QVariant v = accumulators_[size_t(ri->accumulator)].value();
        e.text = formatValue(v, *ri->item);
        fitLine(e, *ri->item, true);
    }
    inst.totals.clear();
}

// Moves the instance's elements to the current page at y_ and leaves the instance with moved-from
// elements. It does not check for room; that is up to the caller.
void Engine::put(Instance& inst)
{
    Page& page = doc_.pages.back();
    for (Element& e : inst.elements) {
        e.rect.translate(left_, y_);
        page.elements.push_back(std::move(e));
    }
    y_ += inst.height;
}

// Takes the page out of the document, so doc_.pages holds no more than the page being filled.
// Without a pageDone handler the page is dropped.
void Engine::finishPage()
{
    if (doc_.pages.empty())
        return;
    Page page = std::move(doc_.pages.back());
    doc_.pages.pop_back();
    if (pageDone)
        pageDone(pagesStarted_ - 1, std::move(page));
}

void Engine::openPage()
{
    // Must come before pagesStarted_ goes up, because the finished page's index is taken from it.
    finishPage();
    doc_.pages.emplace_back();
    ++pagesStarted_;
    y_ = top_;
    // The footer of the page before has been printed by now, so its page totals are no longer
    // needed.
    for (Accumulator& a : accumulators_)
        if (a.scope == TotalScope::Page)
            a.reset();
}

// Places a header or footer where y_ stands, without asking for a new page. startPage and endPage
// use it for this reason: place could call them again without end.
void Engine::placeFixed(const ResolvedBand& rb, const Row& row)
{
    if (!rb.present())
        return;
    Instance inst = build(rb, row);
    if (inst.suppressed)
        return;
    resolveTotals(inst);
    put(inst);
}

// Opens a page and prints what stands above its rows: the report header on the first page, the
// page header, then the repeating headers of the groups now open. Only after that is the page
// called fresh, so headers alone do not trigger another break.
void Engine::startPage(const Row& row)
{
    const bool first = pagesStarted_ == 0;
    openPage();
    bool header = true;
    if (first && reportHeader_.present()) {
        placeFixed(reportHeader_, row);
        // The report header gets a page of its own, with a footer. The page after it always takes
        // the page header, whatever the first-page setting says.
        if (d_.reportHeader.newPageAfter) {
            endPage();
            openPage();
        } else {
            header = d_.pageHeaderOnFirstPage;
        }
    } else if (first) {
        header = d_.pageHeaderOnFirstPage;
    }
    if (header)
        placeFixed(pageHeader_, row);
    // Callers set activeGroups_ before a possible break, so this repeats the headers of the groups
    // the coming band belongs to and no others.
    for (int g = 0; g < activeGroups_; ++g)
        if (d_.groups[size_t(g)].repeatHeader)
            placeFixed(groupHeaders_[size_t(g)], row);
    fresh_ = true;
    breakPending_ = false;
    bodyStart_ = doc_.pages.back().elements.size();
}

bool Engine::carryRun(const Row& row)
{
    if (!run_.set || run_.page + 1 != doc_.pages.size() || run_.element <= bodyStart_)
        return false;
    std::vector<Element>& from = doc_.pages.back().elements;
    // Taken off before newPage, which prints the old page's footer and hands the page over; the
    // rows would go with it.
    std::vector<Element> moved(std::make_move_iterator(from.begin() + qsizetype(run_.element)),
                               std::make_move_iterator(from.end()));
    from.erase(from.begin() + qsizetype(run_.element), from.end());
    const double height = y_ - run_.y;
    const double oldTop = run_.y;
    newPage(row);
    // The run now starts right under the headers. If it does not fit here either, the next call
    // refuses to carry it and an ordinary break follows, so it does not wander from page to page.
    run_ = {doc_.pages.size() - 1, doc_.pages.back().elements.size(), y_, true};
    for (Element& e : moved) {
        // A run that stood at 180 to 195 and lands on a page whose body starts at 30 is moved by
        // -150, and y_ ends at 45.
        e.rect.translate(0, y_ - oldTop);
        doc_.pages.back().elements.push_back(std::move(e));
    }
    y_ += height;
    fresh_ = false;
    return true;
}

void Engine::endPage()
{
    if (pageFooter_.present()) {
        // The footer has a fixed place, however far down the rows reached, and is formatted with
        // the last row placed.
        y_ = footerTop_;
        placeFixed(pageFooter_, lastRow_);
    }
}

void Engine::place(const ResolvedBand& rb, const Row& row, bool detail)
{
    if (!rb.present()) {
        // A design without a detail band, such as a summary of groups, still counts its rows in
        // the totals.
        if (detail) {
            for (Accumulator& a : accumulators_)
                a.add(row, data_);
            lastRow_ = row;
        }
        return;
    }
    Instance inst = build(rb, row);
    placeBuilt(rb, inst, row, detail);
}

// Puts a built band on the page. The order matters: first the break, so that a page total counts
// the row on the page where it lands; then the counting; then the totals' texts, which so include
// the row itself; then the splitting.
void Engine::placeBuilt(const ResolvedBand& rb, Instance& inst, const Row& row, bool detail)
{
    if (!inst.suppressed) {
        // A fresh page already satisfies the wish for a new one; without this test a blank page
        // would come out.
        if ((breakPending_ || rb.band->newPageBefore) && !fresh_)
            newPage(row);
        else if (y_ + inst.height > bodyBottom_ + kEpsilon && !fresh_)
            breakFor(rb, row, detail);
        // Noted after a possible break, so the run's start is the place where this row really
        // goes.
        if (detail && rb.keepColumn >= 0 && !follows(rb, row, detail))
            run_ = {doc_.pages.size() - 1, doc_.pages.back().elements.size(), y_, true};
    }
    // A row left out still counts in the totals.
    if (detail) {
        for (Accumulator& a : accumulators_)
            a.add(row, data_);
    }
    if (inst.suppressed)
        return;
    resolveTotals(inst);
    // Taller than what is left of a fresh page: the rest goes on the next.
    while (y_ + inst.height > bodyBottom_ + kEpsilon) {
        const double room = bodyBottom_ - y_;
        // splitOff takes inst apart, so a copy is kept in case the cut turns out to gain nothing.
        Instance whole = inst;
        Instance rest = splitOff(inst, room);
        // The remainder must shrink with each turn, or the loop would go on opening pages for the
        // same content.
        if (rest.height >= whole.height - kEpsilon) {
            inst = std::move(whole);   // nothing fits even here: placed whole
            break;
        }
        put(inst);
        // What crossed the cut stayed whole above it. The empty instance makes the put after the
        // loop add nothing and leave y_ alone.
        if (rest.elements.empty()) {
            inst = Instance();
            break;
        }
        newPage(row);
        inst = std::move(rest);
    }
    put(inst);
    fresh_ = false;
    lastRow_ = row;
    if (rb.band->newPageAfter)
        breakPending_ = true;
}

// A column takes precedence over a key formula; begin has made sure that one of them is there.
QVariant Engine::keyOf(int level, const Row& row) const
{
    const Group& g = d_.groups[size_t(level)];
    if (groupColumns_[size_t(level)] >= 0)
        return data_.value(row.index(), groupColumns_[size_t(level)]);
    return g.key(row);
}

// Sets up the paper, resolves the bands and opens the first page. It runs before the first step,
// and design errors such as unknown columns or groups without a key surface here.
void Engine::begin()
{
    begun_ = true;
    const PageSetup& p = d_.page;
    doc_.title = d_.title.isEmpty() ? d_.name : d_.title;
    doc_.pageLayout = p.pageLayout();
    doc_.pageSize = p.sizeMm();
    left_ = p.margins.left();
    top_ = p.margins.top();

    resolve(reportHeader_, d_.reportHeader, Kind::ReportHeader, -1);
    resolve(pageHeader_, d_.pageHeader, Kind::PageHeader, -1);
    resolve(detail_, d_.detail, Kind::Detail, -1);
    resolve(pageFooter_, d_.pageFooter, Kind::PageFooter, -1);
    resolve(reportFooter_, d_.reportFooter, Kind::ReportFooter, -1);
    const int groups = int(d_.groups.size());
    groupHeaders_.resize(size_t(groups));
    groupFooters_.resize(size_t(groups));
    groupColumns_.assign(size_t(groups), -1);
    for (int g = 0; g < groups; ++g) {
        const Group& gr = d_.groups[size_t(g)];
        if (!gr.column.isEmpty())
            groupColumns_[size_t(g)] = columnOf(gr.column);
        else if (!gr.key)
            designError(QStringLiteral("group %1 has neither a column nor a key").arg(g + 1));
        resolve(groupHeaders_[size_t(g)], gr.header, Kind::GroupHeader, g);
        resolve(groupFooters_[size_t(g)], gr.footer, Kind::GroupFooter, g);
    }

    // An A4 sheet lying down is 210 mm high; with a bottom margin of 10 and a footer of 6 the body
    // ends at 194.
    footerTop_ = doc_.pageSize.height() - p.margins.bottom() - (pageFooter_.present() ? d_.pageFooter.height : 0);
    bodyBottom_ = footerTop_;
    if (bodyBottom_ - top_ <= 1 || p.bodyWidth() <= 1)
        designError(QStringLiteral("the margins and page footer leave no room on the page"));

    const int rows = data_.rowCount();
    // Without rows a page is still started, so an empty report prints its headers and footers.
    startPage(rows ? data_.row(0) : Row());
    keys_.assign(size_t(groups), QVariant());
    previous_.assign(size_t(groups), QVariant());
    i_ = 0;
}

// Handles one row: finds the outermost group that changed, closes the groups from there inwards,
// opens them anew, then places the row. A copy taken between two steps can be resumed, because
// what the next row needs is in members.
void Engine::step()
{
    const int groups = int(d_.groups.size());
    std::vector<QVariant>& keys = keys_;
    std::vector<QVariant>& previous = previous_;
    Row& prevRow = prevRow_;
    const int i = i_;
    {
        const Row row = data_.row(i);
        // The outermost changed level; inner groups count as changed with it. With two groups, a
        // new inner key gives 1, a new outer key 0, and no change gives 2. All keys are read
        // regardless, because the next row compares against them.
        int from = groups;
        for (int g = 0; g < groups; ++g) {
            keys[size_t(g)] = keyOf(g, row);
            if (from == groups && (i == 0 || !sameKey(keys[size_t(g)], previous[size_t(g)])))
                from = g;
        }
        if (i > 0) {
            // Footers run from the innermost group outwards and get the row before, the last of
            // the groups they close. While one is placed its own group still counts as open, so a
            // page break repeats that header too.
            for (int g = groups - 1; g >= from; --g) {
                activeGroups_ = g + 1;
                place(groupFooters_[size_t(g)], prevRow);
                activeGroups_ = g;
            }
        }
        if (from < groups) {
            activeGroups_ = from;
            // After the footers have printed these totals and before the first row of the new
            // group is counted.
            for (Accumulator& a : accumulators_)
                if (a.scope == TotalScope::Group && a.group >= from)
                    a.reset();
            bool newPageWanted = false;
            for (int g = from; g < groups; ++g)
                newPageWanted = newPageWanted || d_.groups[size_t(g)].newPageBefore;
            // activeGroups_ is from here, so the new page repeats only the headers of groups that
            // go on; the new ones are placed below.
            if (i > 0 && newPageWanted && !fresh_)
                newPage(row);
            // The headers and the first row are formatted once, measured
            // together so that no header is left alone at a page's foot, then placed.
            std::vector<std::optional<Instance>> headers(static_cast<size_t>(groups));
            std::optional<Instance> firstRow;
            // On a fresh page a break would gain no room, so there the headers and row are left to
            // be built as they are placed.
            if (d_.groups[size_t(from)].keepWithFirstRow && !fresh_) {
                double needed = 0;
                for (int g = from; g < groups; ++g) {
                    if (!groupHeaders_[size_t(g)].present())
                        continue;
                    headers[size_t(g)] = build(groupHeaders_[size_t(g)], row);
                    if (!headers[size_t(g)]->suppressed)
                        needed += headers[size_t(g)]->height;
                }
                if (detail_.present()) {
                    firstRow = build(detail_, row);
                    if (!firstRow->suppressed)
                        needed += firstRow->height;
                }
                if (needed > 0 && y_ + needed > bodyBottom_ + kEpsilon)
                    breakFor(detail_, row, true);
            }
            for (int g = from; g < groups; ++g) {
                if (headers[size_t(g)])
                    placeBuilt(groupHeaders_[size_t(g)], *headers[size_t(g)], row, false);
                else
                    place(groupHeaders_[size_t(g)], row);
                // Raised only after the header is placed; otherwise a break in front of it would
                // print the header twice.
                activeGroups_ = g + 1;
            }
            if (firstRow)
                placeBuilt(detail_, *firstRow, row, true);
            else
                place(detail_, row, true);
        } else {
            place(detail_, row, true);
        }
        // The swap spares a copy; the old values left in keys are overwritten at the start of the
        // next step.
        std::swap(keys, previous);
        prevRow = row;
    }
    ++i_;
}

// Closes the open groups from the innermost outwards, adds the report footer, and hands over the
// last page, which no further openPage would do.
void Engine::end()
{
    const int groups = int(d_.groups.size());
    const int rows = data_.rowCount();
    if (rows) {
        for (int g = groups - 1; g >= 0; --g) {
            activeGroups_ = g + 1;
            place(groupFooters_[size_t(g)], prevRow_);
        }
    }
    // The groups are closed, so a report footer that needs a new page does not bring their headers
    // back.
    activeGroups_ = 0;
    place(reportFooter_, rows ? prevRow_ : Row());
    endPage();
    finishPage();
}

// Gathers the pages through pageDone and returns them in the document. The document is moved out,
// so the engine cannot be used afterwards.
Document Engine::run()
{
    std::vector<Page> all;
    pageDone = [&all](int, Page&& page) { all.push_back(std::move(page)); };
    begin();
    while (rowsLeft())
        step();
    end();
    pageDone = nullptr;
    doc_.pages = std::move(all);
    return std::move(doc_);
}

} // namespace

// Design and data need to last only for this call, as the returned document holds the pages
// itself.
Document layout(const Design& design, const DataSet& data)
{
    Engine engine(design, data);
    return engine.run();
}

namespace {

// The pages of a layout laid out again as they are asked for: the first pass
// keeps a copy of the engine at a row's start every so many pages (no more
// than kMostMarks of them, thinned out as the pages grow), a page is laid
// out from the last mark before it, and an engine still running goes on
// where a reader pages forward.
class PagedLayout final : public PageSource {
public:
    PagedLayout(const Design& design, std::shared_ptr<const DataSet> data) : design_(design), data_(std::move(data)) {}

    // The first pass: every page counted, none kept but the first few.
    Document firstPass(const std::function<void(int pages)>& progress)
    {
        Engine engine(design_, *data_);
        // Stored before begin, so the first mark can lay out the report from its very start,
        // report header included.
        marks_.push_back({0, engine});
        engine.pageDone = [this](int index, Page&& page) {
            count_ = index + 1;
            if (index < kAhead)
                keep(index, std::move(page));
        };
        engine.begin();
        QElapsedTimer told;
        told.start();
        while (engine.rowsLeft()) {
            // Taken before the step, when no row is half done and the copy holds all that the row
            // needs.
            mark(engine);
            engine.step();
            // Progress is told at most once in 100 ms, with the number of pages started so far.
            if (progress && told.elapsed() >= 100) {
                progress(engine.currentPage() + 1);
                told.restart();
            }
        }
        engine.end();
        // Taken after the last page, because fonts are added as bands are built. Pages laid out
        // again use these font numbers, so a second pass must add fonts in the same order;
        // formulas and handlers therefore have to give the same results for the same row.
        Document head = engine.head();
        head.pages.clear();
        return head;
    }

    int pageCount() const override { return count_; }

    const Page& page(int index) const override
    {
        // Returns a kept page, or lays out again until the page is complete. Nearby pages come
        // from the cache or the running engine; a jump starts from a copy of a mark, which itself
        // stays untouched for later use.
        if (const Page* p = kept(index))
            return *p;
        // On from the engine still running when the page lies ahead of it
        // within a mark's stretch, else from the last mark before it.
        if (!running_ || next_ > index || index - next_ > every_) {
            const Mark* from = &marks_.front();
            // Marks are in page order, so the last match is the nearest. A mark's page may equal
            // the index, because the copy includes that page's first part.
            for (const Mark& m : marks_)
                if (m.page <= index)
                    from = &m;
            running_.emplace(from->engine);
            next_ = from->page;
        }
        Engine& engine = *running_;
        // Asking for page 10 keeps pages 10 to 13, so that paging forward needs no layout for each
        // page.
        int wanted = index + kAhead - 1;
        // Set anew on each call, since the handler refers to this call's index and wanted.
        engine.pageDone = [this, index, &wanted](int at, Page&& page) {
            next_ = at + 1;
            // The upper limit matters when one long row finishes many pages in a step: without it
            // they could push the wanted page out of kept_.
            if (at >= index && at <= wanted)
                keep(at, std::move(page));
        };
        if (!engine.begun())
            engine.begin();
        while (next_ <= wanted && engine.rowsLeft())
            engine.step();
        // The last page is complete only after end. An engine that has ended cannot go on, so it
        // is dropped and the next request starts from a mark.
        if (next_ <= wanted && !engine.rowsLeft()) {
            engine.end();
            running_.reset();
        }
        if (const Page* p = kept(index))
            return *p;
        // Reached when the index lies outside the report; an empty page is returned instead of a
        // dangling reference.
        static const Page none;
        return none;
    }

private:
    static constexpr int kMostMarks = 64;
    static constexpr int kAhead = 4;      // pages kept ahead of the one asked for
    static constexpr int kKept = 12;

    struct Mark {
        int page;
        Engine engine;
    };

    // Adds a mark once the layout is every_ pages past the last one, so a page that takes many
    // rows gets no more than one.
    void mark(const Engine& engine)
    {
        const int page = engine.currentPage();
        if (page < marks_.back().page + every_)
            return;
        marks_.push_back({page, engine});
        // The copied handler belongs to the first pass; page gives the engine its own.
        marks_.back().engine.pageDone = nullptr;
        if (int(marks_.size()) > kMostMarks) {
            std::vector<Mark> thinned;
            // Every second mark stays, the first among them, so page 0 can still be reached: 65
            // marks become 33, and the spacing doubles. They go into a new vector because engines
            // cannot be assigned, which erasing in place would need.
            for (size_t i = 0; i < marks_.size(); i += 2)
                thinned.push_back(std::move(marks_[i]));
            marks_ = std::move(thinned);
            every_ *= 2;
        }
    }

    // A page already held is left alone, since going back to an earlier mark completes it a second
    // time. The page used longest ago drops out beyond kKept.
    void keep(int index, Page&& page) const
    {
        for (auto& [at, p] : kept_)
            if (at == index)
                return;
        kept_.emplace_front(index, std::move(page));
        if (int(kept_.size()) > kKept)
            kept_.pop_back();
    }

    const Page* kept(int index) const
    {
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->first == index) {
                // Moves the page to the front as the latest used. Splicing relinks the list node
                // without copying, so the returned address stays good until the page is dropped.
                kept_.splice(kept_.begin(), kept_, it);
                return &kept_.front().second;
            }
        return nullptr;
    }

    // Held by the layout itself, because pages are asked for after layoutPaged has returned. The
    // engines in marks_ and running_ refer to these two.
    const Design design_;
    const std::shared_ptr<const DataSet> data_;
    int count_ = 0;
    std::vector<Mark> marks_;
    // Pages between marks; it doubles with each thinning and also limits how far the running
    // engine goes forward before a mark is preferred.
    int every_ = 1;
    // Mutable, as are the two below, because page is const for its readers yet moves the cache and
    // the engine along.
    mutable std::list<std::pair<int, Page>> kept_;
    mutable std::optional<Engine> running_;
    mutable int next_ = 0;   // the page the running engine completes next
};

} // namespace

// Lays the report out once to count its pages, then returns a document that gets them from the
// source. The design is copied and the data shared, so the caller may let go of both.
Document layoutPaged(const Design& design, std::shared_ptr<const DataSet> data,
                     const std::function<void(int pages)>& progress)
{
    // Missing data is laid out as an empty data set, so the engine always has one to refer to.
    static const auto none = std::make_shared<const DataSet>();
    auto source = std::make_shared<PagedLayout>(design, data ? std::move(data) : none);
    Document doc = source->firstPass(progress);
    doc.source = std::move(source);
    return doc;
}

} // namespace palvo::report
