/*
 * Builds the parts of a report design as plain values and answers questions about them, such as
 * the page size and the columns read. Builder functions fill in an item's kind, place and the
 * fields that kind uses; bands take the items over, and groups take the bands. Formulas and format
 * handlers sit in two tables by name, shared by the whole process, and have to be registered
 * before they are looked up. BandFormat collects changes to a band's items in a list beside the
 * band, leaving the items themselves untouched.
 */
#include "platform/report/Design.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace palvo::report {

QSizeF PageSetup::sizeMm() const
{
    QSizeF s = size == QPageSize::Custom ? customSize : QPageSize(size).size(QPageSize::Millimeter);
    // The size is held as for portrait and turned here: A4, 210 by 297 mm, becomes 297 by 210. A
    // custom size is turned in the same way.
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

// Passes the size unturned, because QPageLayout applies the orientation itself; taking sizeMm here
// would turn a landscape page twice. Margins are zero, so the layout covers the whole sheet.
QPageLayout PageSetup::pageLayout() const
{
    const QPageSize ps = size == QPageSize::Custom ? QPageSize(customSize, QPageSize::Millimeter)
                                                   : QPageSize(size);
    return QPageLayout(ps, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Lists each column once, in the order first met and in its first spelling. No value means that
// the columns cannot be told, because some part of the design is worked out by code; an empty list
// means that the design names none. Callers must keep the two apart.
std::optional<QStringList> columnsRead(const Design& design)
{
    QStringList names;
    QSet<QString> seen;
    const auto add = [&](const QString& name) {
        // Compared in lower case, as DataSet looks names up: C8 after c8 adds nothing.
        if (!name.isEmpty() && !seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            names << name;
        }
    };
    const auto readBand = [&](const Band& b) {
        // These may read columns that the design does not name, so one of them is enough to give
        // up on the whole list.
        if (b.suppress || b.onFormat)
            return false;
        for (const Item& it : b.items) {
            if (it.formula)
                return false;
            add(it.column);
        }
        // These two fields hold column names as well; without them the list would miss columns
        // that no item prints.
        add(b.suppressIfBlank);
        add(b.keepWithPrevious);
        return true;
    };
    for (const Band* b : {&design.reportHeader, &design.pageHeader, &design.detail, &design.pageFooter,
                          &design.reportFooter})
        if (!readBand(*b))
            return std::nullopt;
    for (const Group& g : design.groups) {
        if (g.key)
            return std::nullopt;
        add(g.column);
        if (!readBand(g.header) || !readBand(g.footer))
            return std::nullopt;
    }
    return names;
}

Band band(double height, std::vector<Item> items)
{
    Band b;
    b.height = height;
    b.items = std::move(items);
    return b;
}

// The name takes 1.6 lines and the four rows below it one line each, 5.6 in all. Adding a row to
// letterhead means changing this factor too.
double letterheadHeight(double lineHeight) { return lineHeight * 5.6; }

// The height of r is that of one text line, not of the whole block. With a line of 5 the name
// takes 8, the rows start at 8, 13, 18 and 23 below the top, and the block ends at 28, which is
// letterheadHeight(5).
std::vector<Item> letterhead(const QRectF& r, const FontStyle& nameFont)
{
    const double line = r.height(), nameLine = line * 1.6;
    std::vector<Item> out;
    out.push_back(field({r.left(), r.top(), r.width(), nameLine}, QStringLiteral("c1"), {}, HAlign::Center).grow());
    out.back().font = nameFont;
    // One in-line row: its parts are set side by side and centred together,
    // an empty one taking no room; each part's place spans the row.
    struct Part {
        const char* caption;
        const char* column;
        const char* prefix = nullptr;
    };
    const auto row = [&](double top, std::initializer_list<Part> parts) {
        for (const auto& [caption, column, prefix] : parts) {
            if (caption) {
                Item c = text({r.left(), top, r.width(), line}, QLatin1String(caption), HAlign::Right);
                // The caption carries its field's column, so that both are judged empty by the
                // same value and no caption is left without its text.
                c.column = QLatin1String(column);
                c.suppressIfEmpty = true;
                c.inLine = true;
                out.push_back(std::move(c));
            }
            Item f = field({r.left(), top, r.width(), line}, QLatin1String(column), {}, HAlign::Center);
            f.suppressIfEmpty = f.closeUp = f.inLine = true;
            if (prefix)
                f.dropPrefix = QLatin1String(prefix);
            out.push_back(std::move(f));
        }
    };
    double top = r.top() + nameLine;
    // The first row uses top as it stands; each later call moves it down one line before placing
    // its parts, so the order of these calls is the order on the page.
    row(top, {{nullptr, "c2"}, {nullptr, "c3"}});
    row(top += line, {{nullptr, "c4"}});
    row(top += line, {{"Phone:", "c5"}, {"Mobile:", "c6"}, {"Email:", "c7"}});
    // The tax ID has a column of its own: C10 holds other things on some pages.
    row(top += line, {{"Country:", "C8", "TIN No. "}, {"Account #:", "C9", "CST No. "}, {"Tax ID:", "C15"}});
    // Known as the letterhead's wherever the design lies (a sheet takes none of it).
    for (Item& it : out)
        it.name = QString::fromLatin1(kLetterheadItem);
    return out;
}

Item text(const QRectF& r, const QString& t, HAlign align)
{
    Item it;
    it.kind = ItemKind::Text;
    it.rect = r;
    it.text = t;
    it.align = align;
    return it;
}

Item field(const QRectF& r, const QString& column, const QString& format, HAlign align)
{
    Item it;
    it.kind = ItemKind::Field;
    it.rect = r;
    it.column = column;
    it.format = format;
    it.align = align;
    return it;
}

Item formula(const QRectF& r, Formula f, const QString& format, HAlign align)
{
    Item it;
    it.kind = ItemKind::Formula;
    it.rect = r;
    it.formula = std::move(f);
    it.format = format;
    it.align = align;
    return it;
}

// The name is looked up once, while the item is built. A formula registered later does not reach
// this item, and an unknown name leaves it with an empty formula; the name is kept beside it
// either way.
Item formula(const QRectF& r, const QString& registeredName, const QString& format, HAlign align)
{
    Item it = formula(r, findFormula(registeredName), format, align);
    it.formulaName = registeredName;
    return it;
}

Item total(const QRectF& r, const QString& column, const QString& format, HAlign align,
           Aggregate aggregate, TotalScope scope)
{
    Item it;
    it.kind = ItemKind::Total;
    it.rect = r;
    it.column = column;
    it.format = format;
    it.align = align;
    it.aggregate = aggregate;
    it.scope = scope;
    return it;
}

// Leaves the column empty, since the values to total come from the formula. Such an item makes
// columnsRead give up.
Item totalOf(const QRectF& r, Formula f, const QString& format, HAlign align,
             Aggregate aggregate, TotalScope scope)
{
    Item it = total(r, QString(), format, align, aggregate, scope);
    it.formula = std::move(f);
    return it;
}

Item line(const QPointF& from, const QPointF& to, double pen)
{
    Item it;
    it.kind = ItemKind::Line;
    // The rectangle only carries the two end points and may have no height or a negative width:
    // from (0, 10) to (50, 10) is 50 by 0. Normalizing it could swap the ends of a slanting line
    // and change its direction.
    it.rect = QRectF(from, to);
    it.pen = pen;
    return it;
}

Item box(const QRectF& r, double pen, const QColor& fill)
{
    Item it;
    it.kind = ItemKind::Box;
    it.rect = r;
    it.pen = pen;
    it.fill = fill;
    return it;
}

Item picture(const QRectF& r, const QString& file)
{
    Item it;
    it.kind = ItemKind::Picture;
    it.rect = r;
    it.file = file;
    return it;
}

// The default file goes where picture keeps its file, with the column and folder added beside it.
Item pictureField(const QRectF& r, const QString& column, const QString& folder, const QString& defaultFile)
{
    Item it = picture(r, defaultFile);
    it.column = column;
    it.folder = folder;
    return it;
}

Item pageNumber(const QRectF& r, const QString& pattern, HAlign align)
{
    Item it;
    it.kind = ItemKind::PageNumber;
    it.rect = r;
    it.text = pattern;
    it.align = align;
    return it;
}

// Sets no key, so a group made here is described by its column name and columnsRead can list it.
Group group(const QString& column, Band header, Band footer)
{
    Group g;
    g.column = column;
    g.header = std::move(header);
    g.footer = std::move(footer);
    return g;
}

namespace {

// Created on the first call, so registering works even from another file's static initializers,
// whatever order they run in.
QHash<QString, Formula>& formulas()
{
    static QHash<QString, Formula> m;
    return m;
}

QHash<QString, FormatHandler>& handlers()
{
    static QHash<QString, FormatHandler> m;
    return m;
}

} // namespace

// Registering a name again replaces the earlier entry. Unlike column names, these are matched with
// regard to case.
void registerFormula(const QString& name, Formula f) { formulas().insert(name, std::move(f)); }
// An unknown name gives an empty Formula and adds nothing to the table.
Formula findFormula(const QString& name) { return formulas().value(name); }
void registerFormatHandler(const QString& name, FormatHandler h) { handlers().insert(name, std::move(h)); }
FormatHandler findFormatHandler(const QString& name) { return handlers().value(name); }

// Backslashes are turned first, so that the test for an absolute path and the joining both see
// forward slashes. With the base /data, img\a.png becomes /data/img/a.png. An empty or absolute
// name, or an empty base, gives the name back without a folder put before it.
QString resolvePath(const QString& baseFolder, const QString& file)
{
    QString f = file;
    f.replace(u'\\', u'/');
    if (f.isEmpty() || QDir::isAbsolutePath(f) || baseFolder.isEmpty())
        return f;
    return QDir(baseFolder).filePath(f);
}

BandFormat::BandFormat(const Band& band, const Row& row, Kind kind, int group, int page, const QString& baseFolder)
    : band_(band), row_(row), kind_(kind), group_(group), page_(page), baseFolder_(baseFolder)
{
}

// The first match wins. The letterhead's items all share one name, so a change by that name
// reaches only the first of them in the band.
int BandFormat::indexOf(const QString& itemName) const
{
    for (size_t i = 0; i < band_.items.size(); ++i)
        if (band_.items[i].name == itemName)
            return int(i);
    return -1;
}

// Gives null for an index outside the band, including the -1 of indexOf, so the setters ignore an
// unknown name. The list is made at the first change with one entry per item, so an entry's index
// is its item's index, and a band without changes costs nothing.
BandFormat::Override* BandFormat::at(int index)
{
    if (index < 0 || index >= itemCount())
        return nullptr;
    if (overrides_.empty())
        overrides_.resize(band_.items.size());
    return &overrides_[size_t(index)];
}

void BandFormat::setPicture(const QString& itemName, const QImage& image) { setPicture(indexOf(itemName), image); }

void BandFormat::setPicture(int index, const QImage& image)
{
    if (auto* o = at(index))
        o->picture = image;
}

// The image is loaded before anything is set, so a failure leaves the item's earlier picture in
// place. True says that the file was loaded, not that the band has an item of that name.
bool BandFormat::loadPicture(const QString& itemName, const QString& file)
{
    QImage img;
    if (file.isEmpty() || !img.load(resolvePath(baseFolder_, file)))
        return false;
    setPicture(itemName, img);
    return true;
}

void BandFormat::setText(const QString& itemName, const QString& t)
{
    if (auto* o = at(indexOf(itemName)))
        o->text = t;
}

void BandFormat::setVisible(const QString& itemName, bool visible)
{
    if (auto* o = at(indexOf(itemName)))
        o->visible = visible;
}

void BandFormat::setFont(const QString& itemName, const FontStyle& font)
{
    if (auto* o = at(indexOf(itemName)))
        o->font = font;
}

} // namespace palvo::report
