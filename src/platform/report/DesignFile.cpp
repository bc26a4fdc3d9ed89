/*
 * Turns report designs into JSON text and back, and finds, loads and saves the files that hold
 * them. Reading parses the text, then a Reader goes down from the design to its bands, groups and
 * items, refusing unknown keys and wrong types with a message that says where it was. Writing
 * builds the same tree from a Design and mostly leaves out what equals the default, so the
 * defaults on both sides must agree. Functions are stored by registered name only: formulas, group
 * keys and per-row handlers must be registered before a design that names them is read.
 */
#include "platform/report/DesignFile.h"

#include "platform/sys/Folders.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <cmath>
#include <limits>

namespace palvo::report {

namespace {

// Written by designToJson and demanded exactly by Reader::design. Raising it makes every file
// saved with the old number unreadable unless the reader learns to take both.
constexpr int kFormatVersion = 1;

// One row of a table that pairs an enum value with its spelling in the file. The same tables serve
// both directions, choice() from name to value and nameOf() back, so changing a spelling shuts out
// files that use the old one.
template <typename E>
struct Names {
    E value;
    const char* name;
};

// A new ItemKind needs a row here. Without one it is written as an empty name, which choice()
// takes as missing, and the item comes back as plain text.
constexpr Names<ItemKind> kKinds[] = {
    {ItemKind::Text, "text"},       {ItemKind::Field, "field"},   {ItemKind::Formula, "formula"},
    {ItemKind::Total, "total"},     {ItemKind::Line, "line"},     {ItemKind::Box, "box"},
    {ItemKind::Picture, "picture"}, {ItemKind::PageNumber, "pageNumber"},
};
constexpr Names<HAlign> kHAligns[] = {{HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}};
constexpr Names<VAlign> kVAligns[] = {{VAlign::Top, "top"}, {VAlign::Middle, "middle"}, {VAlign::Bottom, "bottom"}};
constexpr Names<Aggregate> kAggregates[] = {
    {Aggregate::Sum, "sum"},         {Aggregate::Count, "count"},     {Aggregate::Minimum, "minimum"},
    {Aggregate::Maximum, "maximum"}, {Aggregate::Average, "average"},
};
constexpr Names<TotalScope> kScopes[] = {
    {TotalScope::Auto, "auto"}, {TotalScope::Report, "report"}, {TotalScope::Page, "page"}, {TotalScope::Group, "group"}};

// Gives a null string for a value the table does not hold; the array size is deduced, so a table
// can grow without changes here.
template <typename E, size_t N>
QString nameOf(const Names<E> (&table)[N], E v)
{
    for (const auto& n : table)
        if (n.value == v)
            return QString::fromLatin1(n.name);
    return {};
}

template <typename E, size_t N>
QStringList namesOf(const Names<E> (&table)[N])
{
    QStringList out;
    for (const auto& n : table)
        out << QString::fromLatin1(n.name);
    return out;
}

// ---- reading ---------------------------------------------------------------

class Reader {
public:
    explicit Reader(QString origin) : origin_(std::move(origin)) {}

    Design design(const QJsonObject& o);

private:
    // Builds "origin: path: what", for example "DayBook.json: detail, item 3: 'rect' must be a
    // list of 4 numbers"; at the top level the path part is left out. It does not return, which is
    // why callers go on without an else and choice() can end on it.
    [[noreturn]] void fail(const QString& what) const
    {
        const QString where = path_.isEmpty() ? QString() : path_.join(QStringLiteral(", ")) + QStringLiteral(": ");
        vb::Raise(vb::err::InvalidPropertyValue, QStringLiteral("%1: %2%3").arg(origin_, where, what));
    }

    // Adds a step to the error path for as long as the object lives, so a return or a continue
    // takes it off again. It has to be a named local: an unnamed one would be gone at the end of
    // its own statement, before anything was read.
    struct Scope {
        Scope(Reader& r, const QString& p) : r_(r) { r_.path_ << p; }
        ~Scope() { r_.path_.removeLast(); }
        Reader& r_;
    };

    // Makes a misspelt key an error instead of a setting that is quietly ignored; the comparison
    // is case-sensitive, so "cangrow" is refused. A new setting needs its key in the caller's list
    // as well as the line that reads it.
    void allow(const QJsonObject& o, std::initializer_list<const char*> keys) const
    {
        QSet<QString> allowed;
        for (const char* k : keys)
            allowed.insert(QString::fromLatin1(k));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                fail(QStringLiteral("unknown key '%1'").arg(it.key()));
    }

    // Only a missing key gives the fallback. A JSON null is a value that is there but is no
    // number, so it is refused; flag(), string() and object() treat null the same way.
    double number(const QJsonObject& o, const char* key, double fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            fail(QStringLiteral("'%1' must be a number").arg(QLatin1String(key)));
        return v.toDouble();
    }

    // JSON has one number type, so whole numbers arrive as double: 2.0 gives 2, while 2.5 and
    // 3000000000 are refused.
    int integer(const QJsonObject& o, const char* key, int fallback) const
    {
        const double d = number(o, key, fallback);
        // Out of int's range the cast itself is undefined: test the range first.
        if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max()))
            || d != std::trunc(d))
            fail(QStringLiteral("'%1' must be a whole number").arg(QLatin1String(key)));
        return int(d);
    }

    bool flag(const QJsonObject& o, const char* key, bool fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(QStringLiteral("'%1' must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }

    // An empty text that is present is returned as it is, not replaced by the fallback:
    // "dateFormat": "" gives an empty format, and leaving the key out keeps dd-mm-yyyy.
    QString string(const QJsonObject& o, const char* key, const QString& fallback = {}) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            fail(QStringLiteral("'%1' must be a text").arg(QLatin1String(key)));
        return v.toString();
    }

    // A missing object reads as an empty one, so page() and band() can run on it and hand back
    // their defaults. A band left out of the file thus becomes one with no height and no items,
    // which isAbsent() recognises.
    QJsonObject object(const QJsonObject& o, const char* key) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            fail(QStringLiteral("'%1' must be an object").arg(QLatin1String(key)));
        return v.toObject();
    }

    // There is no fallback here: the list is required and must have exactly `count` entries.
    // Callers index the result without looking at its size. toArray() on something that is not a
    // list gives an empty one, so calling it ahead of the check does no harm.
    std::vector<double> numbers(const QJsonObject& o, const char* key, int count) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        std::vector<double> out;
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != count)
            fail(QStringLiteral("'%1' must be a list of %2 numbers").arg(QLatin1String(key)).arg(count));
        for (const QJsonValue& x : a) {
            if (!x.isDouble())
                fail(QStringLiteral("'%1' must be a list of %2 numbers").arg(QLatin1String(key)).arg(count));
            out.push_back(x.toDouble());
        }
        return out;
    }

    // Takes what QColor::fromString takes: colour names, #RRGGBB, or #AARRGGBB with the alpha
    // first. The fallback may be an invalid colour, which is how a missing "fill" comes to mean no
    // fill.
    QColor colour(const QJsonObject& o, const char* key, const QColor& fallback) const
    {
        const QString s = string(o, key);
        if (s.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(s);
        if (!c.isValid())
            fail(QStringLiteral("'%1' is not a colour: %2").arg(QLatin1String(key), s));
        return c;
    }

    // Names match case-sensitively. A missing or empty text gives the fallback; any other unknown
    // name is refused with the list of those allowed.
    template <typename E, size_t N>
    E choice(const QJsonObject& o, const char* key, const Names<E> (&table)[N], E fallback) const
    {
        const QString s = string(o, key);
        if (s.isEmpty())
            return fallback;
        for (const auto& n : table)
            if (s == QLatin1String(n.name))
                return n.value;
        fail(QStringLiteral("'%1' must be one of %2, not '%3'")
                 .arg(QLatin1String(key), namesOf(table).join(QStringLiteral(", ")), s));
    }

    // An absent family or size stays empty or 0, which for an item means the design's font. The
    // caller opens the "font" scope, since this only sees the inner object.
    FontStyle font(const QJsonObject& o) const
    {
        allow(o, {"family", "size", "bold", "italic", "underline"});
        FontStyle f;
        f.family = string(o, "family");
        f.size = number(o, "size", 0);
        f.bold = flag(o, "bold", false);
        f.italic = flag(o, "italic", false);
        f.underline = flag(o, "underline", false);
        return f;
    }

    // These are not const, unlike the readers of single values above, because they open Scopes,
    // which change path_.
    Item item(const QJsonObject& o);
    Band band(const QJsonObject& o);
    PageSetup page(const QJsonObject& o);

    QString origin_;
    // The nested parts being read, outermost first, such as "detail", "item 3", "font"; empty
    // while the design's own keys are read.
    QStringList path_;
};

PageSetup Reader::page(const QJsonObject& o)
{
    Scope s(*this, QStringLiteral("page"));
    allow(o, {"size", "width", "height", "orientation", "margins"});
    PageSetup p;
    const QString size = string(o, "size", QStringLiteral("A4"));
    // Custom is handled ahead of the named sizes because it alone brings measurements. A missing
    // width or height reads as 0 and is refused. With a named size both keys are allowed but not
    // used.
    if (size.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) {
        p.size = QPageSize::Custom;
        p.customSize = QSizeF(number(o, "width", 0), number(o, "height", 0));
        if (p.customSize.width() <= 0 || p.customSize.height() <= 0)
            fail(QStringLiteral("a custom page needs a width and a height"));
    } else {
        bool found = false;
        // Compares with Qt's own keys, such as "A4" or "Letter", in any case. designToJson writes
        // the same keys, so a saved size is found again.
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            if (QPageSize::key(QPageSize::PageSizeId(id)).compare(size, Qt::CaseInsensitive) == 0) {
                p.size = QPageSize::PageSizeId(id);
                found = true;
                break;
            }
        }
        if (!found)
            fail(QStringLiteral("unknown page size '%1'").arg(size));
    }
    // Unlike the page size, this must be in lower case.
    const QString orientation = string(o, "orientation", QStringLiteral("portrait"));
    if (orientation == QLatin1String("landscape"))
        p.orientation = QPageLayout::Landscape;
    else if (orientation != QLatin1String("portrait"))
        fail(QStringLiteral("'orientation' must be portrait or landscape"));
    // Sides left out are 10 mm: {"left": 20} gives 20, 10, 10, 10. Those tens repeat PageSetup's
    // own default, which stands when there is no "margins" at all, so the two should change
    // together.
    const QJsonObject m = object(o, "margins");
    if (!m.isEmpty()) {
        Scope ms(*this, QStringLiteral("margins"));
        allow(m, {"left", "top", "right", "bottom"});
        p.margins = QMarginsF(number(m, "left", 10), number(m, "top", 10), number(m, "right", 10), number(m, "bottom", 10));
    }
    return p;
}

Item Reader::item(const QJsonObject& o)
{
    // One list serves all kinds, so a key that means nothing to an item's kind, such as "pen" on a
    // text, is accepted. What a kind cannot do without is checked by the switch at the end.
    allow(o, {"kind", "name", "rect", "from", "to", "text", "column", "formula", "format", "align", "valign", "font",
              "color", "fill", "pen", "canGrow", "suppressIfEmpty", "suppressIfZero", "growWithBand", "closeUp", "inLine",
              "dropPrefix", "aggregate", "scope", "group", "file", "folder", "stretch"});
    // Needed because choice() would otherwise take a missing kind for a text item and hide the
    // mistake.
    if (!o.contains(QLatin1String("kind")))
        fail(QStringLiteral("an item needs a 'kind'"));
    Item it;
    it.kind = choice(o, "kind", kKinds, ItemKind::Text);
    it.name = string(o, "name");
    // A line is stored as the rectangle between its two ends: from (0, 11) to (190, 11) gives a
    // width of 190 and a height of 0. For QRectF, right() and bottom() are exactly position plus
    // size, so itemJson gets the same ends back.
    if (it.kind == ItemKind::Line) {
        const auto from = numbers(o, "from", 2), to = numbers(o, "to", 2);
        it.rect = QRectF(QPointF(from[0], from[1]), QPointF(to[0], to[1]));
    } else {
        const auto r = numbers(o, "rect", 4);
        it.rect = QRectF(r[0], r[1], r[2], r[3]);
    }
    it.text = string(o, "text", it.kind == ItemKind::PageNumber ? QStringLiteral("Page {page} of {pages}") : QString());
    it.column = string(o, "column");
    it.formulaName = string(o, "formula");
    // The function is looked up once, here, and copied into the item; registering the name again
    // later does not change a design already read. The name stays beside it so that the design can
    // be written out again.
    if (!it.formulaName.isEmpty()) {
        it.formula = findFormula(it.formulaName);
        if (!it.formula)
            fail(QStringLiteral("the formula '%1' is not known").arg(it.formulaName));
    }
    it.format = string(o, "format");
    // The default depends on the kind: totals and page numbers go to the right, the rest to the
    // left. itemJson therefore writes the alignment every time.
    it.align = choice(o, "align", kHAligns, it.kind == ItemKind::Total || it.kind == ItemKind::PageNumber ? HAlign::Right : HAlign::Left);
    it.canGrow = flag(o, "canGrow", false);
    it.valign = choice(o, "valign", kVAligns, VAlign::Middle);
    if (o.contains(QLatin1String("font"))) {
        Scope s(*this, QStringLiteral("font"));
        it.font = font(object(o, "font"));
    }
    it.color = colour(o, "color", Qt::black);
    it.fill = colour(o, "fill", QColor());
    it.pen = number(o, "pen", 0.25);
    it.suppressIfEmpty = flag(o, "suppressIfEmpty", false);
    it.suppressIfZero = flag(o, "suppressIfZero", false);
    it.growWithBand = flag(o, "growWithBand", false);
    it.closeUp = flag(o, "closeUp", false);
    it.inLine = flag(o, "inLine", false);
    it.dropPrefix = string(o, "dropPrefix");
    it.aggregate = choice(o, "aggregate", kAggregates, Aggregate::Sum);
    it.scope = choice(o, "scope", kScopes, TotalScope::Auto);
    it.group = integer(o, "group", -1);
    it.file = string(o, "file");
    it.folder = string(o, "folder");
    it.stretch = flag(o, "stretch", false);

    switch (it.kind) {
    case ItemKind::Field:
        if (it.column.isEmpty())
            fail(QStringLiteral("a field needs a 'column'"));
        break;
    case ItemKind::Formula:
        if (it.formulaName.isEmpty())
            fail(QStringLiteral("a formula item needs a 'formula'"));
        break;
    case ItemKind::Total:
        // Count is the one aggregate accepted with neither a column nor a formula.
        if (it.column.isEmpty() && it.formulaName.isEmpty() && it.aggregate != Aggregate::Count)
            fail(QStringLiteral("a total needs a 'column' or a 'formula'"));
        break;
    default:
        break;
    }
    return it;
}

Band Reader::band(const QJsonObject& o)
{
    allow(o, {"height", "items", "suppressIfEmpty", "suppressIfBlank", "keepWithPrevious", "newPageBefore", "newPageAfter",
              "onFormat"});
    Band b;
    b.height = number(o, "height", 0);
    if (b.height < 0)
        fail(QStringLiteral("'height' must not be negative"));
    b.suppressIfEmpty = flag(o, "suppressIfEmpty", false);
    b.suppressIfBlank = string(o, "suppressIfBlank");
    b.keepWithPrevious = string(o, "keepWithPrevious");
    b.newPageBefore = flag(o, "newPageBefore", false);
    b.newPageAfter = flag(o, "newPageAfter", false);
    b.onFormatName = string(o, "onFormat");
    // As with formulas, an unknown handler stops the load rather than leaving a band that prints
    // without its per-row changes.
    if (!b.onFormatName.isEmpty()) {
        b.onFormat = findFormatHandler(b.onFormatName);
        if (!b.onFormat)
            fail(QStringLiteral("the per-row handler '%1' is not known").arg(b.onFormatName));
    }
    const QJsonValue items = o.value(QLatin1String("items"));
    if (!items.isUndefined() && !items.isArray())
        fail(QStringLiteral("'items' must be a list"));
    int n = 0;
    for (const QJsonValue& v : items.toArray()) {
        // Counts from 1 by place in the file. A letterhead entry counts once although it adds
        // several items, so this number can differ from the position in b.items.
        Scope s(*this, QStringLiteral("item %1").arg(++n));
        if (!v.isObject())
            fail(QStringLiteral("an item must be an object"));
        const QJsonObject o = v.toObject();
        // "letterhead" is shorthand that only the reader knows. It is not in kKinds, so it must be
        // caught before item() sees it. Its items go into the band one by one, and a design saved
        // afterwards lists them singly.
        if (o.value(QLatin1String("kind")).toString() == QLatin1String("letterhead")) {
            allow(o, {"kind", "rect", "font"});
            const auto r = numbers(o, "rect", 4);
            // The name is 13 points and bold by default. A "font" object replaces this style as a
            // whole: {"size": 16} gives 16 points and not bold.
            FontStyle name{{}, 13, true};
            if (o.contains(QLatin1String("font"))) {
                Scope fs(*this, QStringLiteral("font"));
                name = font(object(o, "font"));
            }
            for (Item& it : letterhead(QRectF(r[0], r[1], r[2], r[3]), name))
                b.items.push_back(std::move(it));
            continue;
        }
        b.items.push_back(item(o));
    }
    return b;
}

Design Reader::design(const QJsonObject& o)
{
    allow(o, {"palvoReport", "name", "title", "table", "page", "font", "dateFormat", "pageHeaderOnFirstPage", "reportHeader",
              "pageHeader", "detail", "pageFooter", "reportFooter", "groups"});
    // A file without the key reads as version 0 and is refused like any other wrong number.
    const int version = integer(o, "palvoReport", 0);
    if (version != kFormatVersion)
        fail(QStringLiteral("not a report design of this program (\"palvoReport\": %1 expected)").arg(kFormatVersion));
    Design d;
    d.name = string(o, "name");
    d.title = string(o, "title");
    d.table = string(o, "table");
    d.page = page(object(o, "page"));
    if (o.contains(QLatin1String("font"))) {
        Scope s(*this, QStringLiteral("font"));
        const FontStyle f = font(object(o, "font"));
        // Family and size replace the built-in font only when given, because an item with neither
        // falls back on this font and there is nothing behind it to fall back on.
        if (!f.family.isEmpty())
            d.font.family = f.family;
        if (f.size > 0)
            d.font.size = f.size;
        d.font.bold = f.bold;
        d.font.italic = f.italic;
        d.font.underline = f.underline;
    }
    d.dateFormat = string(o, "dateFormat", d.dateFormat);
    d.pageHeaderOnFirstPage = flag(o, "pageHeaderOnFirstPage", true);
    // Runs for each band whether or not the file has it, and puts the band's key on the error
    // path.
    auto readBand = [&](const char* key, Band& b) {
        Scope s(*this, QLatin1String(key));
        b = band(object(o, key));
    };
    readBand("reportHeader", d.reportHeader);
    readBand("pageHeader", d.pageHeader);
    readBand("detail", d.detail);
    readBand("pageFooter", d.pageFooter);
    readBand("reportFooter", d.reportFooter);
    const QJsonValue groups = o.value(QLatin1String("groups"));
    if (!groups.isUndefined() && !groups.isArray())
        fail(QStringLiteral("'groups' must be a list"));
    int n = 0;
    for (const QJsonValue& v : groups.toArray()) {
        Scope s(*this, QStringLiteral("group %1").arg(++n));
        if (!v.isObject())
            fail(QStringLiteral("a group must be an object"));
        const QJsonObject g = v.toObject();
        allow(g, {"column", "key", "header", "footer", "newPageBefore", "repeatHeader", "keepWithFirstRow"});
        Group gr;
        gr.column = string(g, "column");
        gr.keyName = string(g, "key");
        // True when both are empty or both are given, so exactly one of the two must be there.
        if (gr.column.isEmpty() == gr.keyName.isEmpty())
            fail(QStringLiteral("a group needs either a 'column' or a 'key'"));
        if (!gr.keyName.isEmpty()) {
            gr.key = findFormula(gr.keyName);
            if (!gr.key)
                fail(QStringLiteral("the formula '%1' is not known").arg(gr.keyName));
        }
        gr.newPageBefore = flag(g, "newPageBefore", false);
        gr.repeatHeader = flag(g, "repeatHeader", false);
        gr.keepWithFirstRow = flag(g, "keepWithFirstRow", true);
        {
            // Header and footer each have a block of their own so that "header" is off the path
            // before "footer" goes on; in one block a footer's error would read "group 1, header,
            // footer".
            Scope hs(*this, QStringLiteral("header"));
            gr.header = band(object(g, "header"));
        }
        {
            Scope fs(*this, QStringLiteral("footer"));
            gr.footer = band(object(g, "footer"));
        }
        d.groups.push_back(std::move(gr));
    }
    return d;
}

int lineOf(const QByteArray& text, int offset)
{
    return int(text.left(offset).count('\n')) + 1;
}

// ---- writing ---------------------------------------------------------------

[[noreturn]] void unwritable(const Design& d, const QString& what)
{
    // A std::function cannot be turned into text. Raising here keeps a design from being saved
    // without part of its behaviour.
    vb::Raise(vb::err::InvalidPropertyValue,
              QStringLiteral("Report design '%1' cannot be written to a file: %2 has no registered name.").arg(d.name, what));
}

QJsonObject fontJson(const FontStyle& f)
{
    QJsonObject o;
    if (!f.family.isEmpty())
        o[QStringLiteral("family")] = f.family;
    if (f.size > 0)
        o[QStringLiteral("size")] = f.size;
    if (f.bold)
        o[QStringLiteral("bold")] = true;
    if (f.italic)
        o[QStringLiteral("italic")] = true;
    if (f.underline)
        o[QStringLiteral("underline")] = true;
    return o;
}

QJsonArray numbersJson(std::initializer_list<double> v)
{
    QJsonArray a;
    for (double x : v)
        a.append(x);
    return a;
}

// Leaves out what equals a default-constructed Item. Reader::item spells out its own fallbacks, so
// a default changed in Item must change there too: a pen of 0.25 is not written, and comes back as
// 0.25 only because the reader says so.
QJsonObject itemJson(const Design& d, const Item& it)
{
    const Item def;
    QJsonObject o;
    o[QStringLiteral("kind")] = nameOf(kKinds, it.kind);
    if (!it.name.isEmpty())
        o[QStringLiteral("name")] = it.name;
    if (it.kind == ItemKind::Line) {
        o[QStringLiteral("from")] = numbersJson({it.rect.left(), it.rect.top()});
        o[QStringLiteral("to")] = numbersJson({it.rect.right(), it.rect.bottom()});
    } else {
        o[QStringLiteral("rect")] = numbersJson({it.rect.x(), it.rect.y(), it.rect.width(), it.rect.height()});
    }
    if (!it.text.isEmpty())
        o[QStringLiteral("text")] = it.text;
    if (!it.column.isEmpty())
        o[QStringLiteral("column")] = it.column;
    if (it.formula || !it.formulaName.isEmpty()) {
        if (it.formulaName.isEmpty())
            unwritable(d, QStringLiteral("a formula"));
        o[QStringLiteral("formula")] = it.formulaName;
    }
    if (!it.format.isEmpty())
        o[QStringLiteral("format")] = it.format;
    // Written even when it is Left: a left-aligned total without the key would come back
    // right-aligned.
    o[QStringLiteral("align")] = nameOf(kHAligns, it.align);
    if (it.valign != VAlign::Middle)
        o[QStringLiteral("valign")] = nameOf(kVAligns, it.valign);
    if (!(it.font == def.font))
        o[QStringLiteral("font")] = fontJson(it.font);
    // Opaque colours take the short form, #ff0000 for red; others carry the alpha in front, so
    // black at alpha 128 is #80000000. Reader::colour reads both.
    if (it.color != def.color)
        o[QStringLiteral("color")] = it.color.name(it.color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    if (it.fill.isValid())
        o[QStringLiteral("fill")] = it.fill.name(it.fill.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    if (it.pen != def.pen)
        o[QStringLiteral("pen")] = it.pen;
    if (it.canGrow)
        o[QStringLiteral("canGrow")] = true;
    if (it.suppressIfEmpty)
        o[QStringLiteral("suppressIfEmpty")] = true;
    if (it.suppressIfZero)
        o[QStringLiteral("suppressIfZero")] = true;
    if (it.growWithBand)
        o[QStringLiteral("growWithBand")] = true;
    if (it.closeUp)
        o[QStringLiteral("closeUp")] = true;
    if (it.inLine)
        o[QStringLiteral("inLine")] = true;
    if (!it.dropPrefix.isEmpty())
        o[QStringLiteral("dropPrefix")] = it.dropPrefix;
    if (it.kind == ItemKind::Total) {
        o[QStringLiteral("aggregate")] = nameOf(kAggregates, it.aggregate);
        o[QStringLiteral("scope")] = nameOf(kScopes, it.scope);
        if (it.group >= 0)
            o[QStringLiteral("group")] = it.group;
    }
    if (!it.file.isEmpty())
        o[QStringLiteral("file")] = it.file;
    if (!it.folder.isEmpty())
        o[QStringLiteral("folder")] = it.folder;
    if (it.stretch)
        o[QStringLiteral("stretch")] = true;
    return o;
}

// Gives an empty object for an absent band, which the callers then leave out of the file. `where`
// only serves the error messages.
QJsonObject bandJson(const Design& d, const Band& b, const QString& where)
{
    // A suppress condition has no name to be stored under, so any band that has one stops the
    // save. This comes before the test for an absent band, so such a condition is not dropped
    // there either.
    if (b.suppress)
        unwritable(d, QStringLiteral("the suppress condition of the %1").arg(where));
    QJsonObject o;
    // A band with no height and no items still counts when it asks for a new page.
    if (b.isAbsent() && !b.newPageBefore && !b.newPageAfter)
        return o;
    o[QStringLiteral("height")] = b.height;
    if (b.suppressIfEmpty)
        o[QStringLiteral("suppressIfEmpty")] = true;
    if (!b.suppressIfBlank.isEmpty())
        o[QStringLiteral("suppressIfBlank")] = b.suppressIfBlank;
    if (!b.keepWithPrevious.isEmpty())
        o[QStringLiteral("keepWithPrevious")] = b.keepWithPrevious;
    if (b.newPageBefore)
        o[QStringLiteral("newPageBefore")] = true;
    if (b.newPageAfter)
        o[QStringLiteral("newPageAfter")] = true;
    if (b.onFormat || !b.onFormatName.isEmpty()) {
        if (b.onFormatName.isEmpty())
            unwritable(d, QStringLiteral("the per-row handler of the %1").arg(where));
        o[QStringLiteral("onFormat")] = b.onFormatName;
    }
    QJsonArray items;
    for (const Item& it : b.items)
        items.append(itemJson(d, it));
    o[QStringLiteral("items")] = items;
    return o;
}

} // namespace

Design designFromJson(const QByteArray& json, const QString& origin)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // Syntax errors are reported by line; errors in the content, raised by the Reader, are
    // reported by path instead.
    if (err.error != QJsonParseError::NoError)
        vb::Raise(vb::err::InvalidPropertyValue,
                  QStringLiteral("%1: line %2: %3").arg(origin).arg(lineOf(json, err.offset)).arg(err.errorString()));
    if (!doc.isObject())
        vb::Raise(vb::err::InvalidPropertyValue, QStringLiteral("%1: a report design must be a JSON object").arg(origin));
    return Reader(origin).design(doc.object());
}

// The base folder is not written, since loadDesignFile sets it afresh on each load. QJsonObject
// keeps its keys sorted, so the order of the assignments here does not show in the file.
QByteArray designToJson(const Design& d)
{
    QJsonObject o;
    o[QStringLiteral("palvoReport")] = kFormatVersion;
    o[QStringLiteral("name")] = d.name;
    if (!d.title.isEmpty())
        o[QStringLiteral("title")] = d.title;
    if (!d.table.isEmpty())
        o[QStringLiteral("table")] = d.table;
    QJsonObject page;
    if (d.page.size == QPageSize::Custom) {
        page[QStringLiteral("size")] = QStringLiteral("Custom");
        page[QStringLiteral("width")] = d.page.customSize.width();
        page[QStringLiteral("height")] = d.page.customSize.height();
    } else {
        page[QStringLiteral("size")] = QPageSize::key(d.page.size);
    }
    page[QStringLiteral("orientation")] =
        d.page.orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    QJsonObject margins;
    margins[QStringLiteral("left")] = d.page.margins.left();
    margins[QStringLiteral("top")] = d.page.margins.top();
    margins[QStringLiteral("right")] = d.page.margins.right();
    margins[QStringLiteral("bottom")] = d.page.margins.bottom();
    page[QStringLiteral("margins")] = margins;
    o[QStringLiteral("page")] = page;
    o[QStringLiteral("font")] = fontJson(d.font);
    o[QStringLiteral("dateFormat")] = d.dateFormat;
    if (!d.pageHeaderOnFirstPage)
        o[QStringLiteral("pageHeaderOnFirstPage")] = false;
    auto putBand = [&](const char* key, const Band& b) {
        const QJsonObject j = bandJson(d, b, QLatin1String(key));
        if (!j.isEmpty())
            o[QLatin1String(key)] = j;
    };
    putBand("reportHeader", d.reportHeader);
    putBand("pageHeader", d.pageHeader);
    putBand("detail", d.detail);
    putBand("pageFooter", d.pageFooter);
    putBand("reportFooter", d.reportFooter);
    QJsonArray groups;
    // The order in the list is the nesting, outermost first, and the reader keeps it.
    for (const Group& g : d.groups) {
        QJsonObject j;
        // Only one of the two is written, as Reader::design refuses a group that has both.
        if (!g.column.isEmpty()) {
            j[QStringLiteral("column")] = g.column;
        } else {
            if (g.keyName.isEmpty())
                unwritable(d, QStringLiteral("a group key"));
            j[QStringLiteral("key")] = g.keyName;
        }
        if (g.newPageBefore)
            j[QStringLiteral("newPageBefore")] = true;
        if (g.repeatHeader)
            j[QStringLiteral("repeatHeader")] = true;
        // This one defaults to true, so here it is false that has to be written.
        if (!g.keepWithFirstRow)
            j[QStringLiteral("keepWithFirstRow")] = false;
        const QJsonObject h = bandJson(d, g.header, QStringLiteral("group header"));
        if (!h.isEmpty())
            j[QStringLiteral("header")] = h;
        const QJsonObject f = bandJson(d, g.footer, QStringLiteral("group footer"));
        if (!f.isEmpty())
            j[QStringLiteral("footer")] = f;
        groups.append(j);
    }
    if (!groups.isEmpty())
        o[QStringLiteral("groups")] = groups;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Design loadDesignFile(const QString& path, const QString& baseFolder)
{
    QFile f(path);
    if (!f.exists())
        vb::Raise(vb::err::FileNotFound, QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(path)));
    // A file that is there but cannot be opened raises the same error number as a missing one;
    // Qt's reason in the text tells them apart.
    if (!f.open(QIODevice::ReadOnly))
        vb::Raise(vb::err::FileNotFound, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    Design d = designFromJson(f.readAll(), QFileInfo(path).fileName());
    // Without a base folder, relative picture names are looked up beside the design file.
    d.baseFolder = baseFolder.isEmpty() ? QFileInfo(path).absolutePath() : baseFolder;
    return d;
}

bool saveDesignFile(const Design& design, const QString& path, QString* error)
{
    // Made before the file is opened, so a design that cannot be written raises with the disk
    // untouched. Failures of the file itself do not raise: they return false, with the reason in
    // `error` unless that is null.
    const QByteArray json = designToJson(design);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The result need not be tested here: QSaveFile remembers a failed write and commit() then
    // returns false. Until commit() succeeds, an existing file at `path` keeps its old content.
    f.write(json);
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString designFileFor(const QString& programFolder, const QString& reportFile)
{
    QString name = reportFile;
    // Report names may come with Windows separators, which QString::section would not split on
    // '/'. "Old\DayBook.rpt" becomes "DayBook", and the result is Reports/DayBook.json under the
    // program folder.
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last extension goes, so "Day.Book.rpt" gives "Day.Book". A name without a dot, or
    // with its only dot in front, stays whole.
    if (dot > 0)
        name.truncate(dot);
    return QDir(programFolder).filePath(QStringLiteral("Reports/") + name + QStringLiteral(".json"));
}

Design loadExternalDesign(const QString& programFolder, const QString& reportFile)
{
    const QString folder = programFolder.isEmpty() ? sys::ProgramFolder() : programFolder;
    // The program folder, not its Reports subfolder, is passed as the base, so relative picture
    // names start from there.
    return loadDesignFile(designFileFor(folder, reportFile), folder);
}

} // namespace palvo::report
