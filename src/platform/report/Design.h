#pragma once

// A report design: page set-up, bands and the items on them. Sizes and
// positions are millimetres; an item's position is taken from the top left
// of its band, whose left edge is the page's left margin.
//
//   Design d;
//   d.name = "crtDayBook";
//   d.pageHeader = band(12, { text({0, 0, 190, 6}, "Day Book", HAlign::Center).bold(),
//                             line({0, 11}, {190, 11}) });
//   d.detail = band(5, { field({0, 0, 22, 5}, "FromDate"),
//                        field({24, 0, 120, 5}, "T1").grow(),
//                        field({150, 0, 40, 5}, "N1", "#,##0.00", HAlign::Right).zeroBlank() });
//   d.groups.push_back(group("T2", band(6, {field({0, 0, 100, 6}, "T2").bold()}),
//                            band(6, {total({150, 0, 40, 6}, "N1", "#,##0.00", HAlign::Right)})));

#include "platform/report/DataSet.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace palvo::report {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Empty family and size 0 take the design's font.
struct FontStyle {
    QString family;
    double size = 0;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

enum class ItemKind {
    Text,        // fixed text
    Field,       // a column of the row, through a Format pattern
    Formula,     // a value computed from the row
    Total,       // a sum, count, minimum, maximum or average over rows
    Line,
    Box,
    Picture,     // from a file, or from the bytes or file name a column holds
    PageNumber,  // a pattern with {page} and {pages}: "Page {page} of {pages}"
};

enum class Aggregate { Sum, Count, Minimum, Maximum, Average };

// Which rows a total takes in. Auto is the band's group for an item on a group
// header or footer, the whole report otherwise. A total on the detail band is
// a running total (the rows so far, this one included); Report on a page
// header is the amount brought forward, Page on a page footer the page's own.
enum class TotalScope { Auto, Report, Page, Group };

using Formula = std::function<QVariant(const Row&)>;

struct Item {
    ItemKind kind = ItemKind::Text;
    QString name;             // for the per-row handler and for reading a design
    QRectF rect;              // Line: from the top left to the bottom right corner
    QString text;             // Text; PageNumber's pattern
    QString column;           // Field, Total, Picture; the column suppressIfEmpty looks at
    Formula formula;          // Formula; Total over a computed value
    QString formulaName;      // the formula's registered name (design files)
    QString format;           // VB Format pattern; empty: the design's date format, else general
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    FontStyle font;
    QColor color = Qt::black; // text and lines
    QColor fill;              // Box; invalid: no fill
    double pen = 0.25;        // Line and Box width
    // Wrap the text and make the band taller. The first line keeps its place;
    // what lies below it on its band, across some of its width, moves down by
    // its growth, and lines and boxes that hold it stretch.
    bool canGrow = false;
    // Text, Line, Box, Picture: left out when `column` is blank in the row (a
    // caption that goes with a value; a picture with no default). A blank
    // field or formula shows nothing anyway.
    bool suppressIfEmpty = false;
    bool suppressIfZero = false;  // a zero number shows as blank
    bool growWithBand = false;  // Line and Box: stretch when the band grows
    // Field, Formula: showing nothing, it takes no room; what lies below it
    // on its band moves up by its height and the band is that much shorter,
    // unless something shown stands beside it.
    bool closeUp = false;
    // Field, Formula: a value that begins with this text prints without it
    // (a value staged with a caption of its own in front).
    QString dropPrefix;
    // Text, Field, Formula: set beside the other in-line items of its row (the
    // same top), in the band's order, each as wide as its text; those that
    // show nothing take no room, and the row is centred on the span of their
    // places. A letterhead's "Phone: ...  Mobile: ..." stays centred however
    // many of its parts are filled.
    bool inLine = false;
    Aggregate aggregate = Aggregate::Sum;
    TotalScope scope = TotalScope::Auto;
    int group = -1;           // TotalScope::Group: the group's level; -1 the band's own or the innermost
    QString file;             // Picture: the picture, or the default when the column holds none
    QString folder;           // Picture: where the file names in `column` lie
    bool stretch = false;     // Picture: fill the rectangle instead of keeping the proportions

    Item& named(const QString& n) { name = n; return *this; }
    Item& bold(bool on = true) { font.bold = on; return *this; }
    Item& italic(bool on = true) { font.italic = on; return *this; }
    Item& underline(bool on = true) { font.underline = on; return *this; }
    Item& size(double points) { font.size = points; return *this; }
    Item& family(const QString& f) { font.family = f; return *this; }
    Item& grow(bool on = true) { canGrow = on; return *this; }
    Item& blankIfEmpty(bool on = true) { suppressIfEmpty = on; return *this; }
    Item& zeroBlank(bool on = true) { suppressIfZero = on; return *this; }
    Item& stretchWithBand(bool on = true) { growWithBand = on; return *this; }
    Item& joined(bool on = true) { inLine = on; return *this; }
    Item& top() { valign = VAlign::Top; return *this; }
    Item& inScope(TotalScope s, int level = -1) { scope = s; group = level; return *this; }
    Item& colour(const QColor& c) { color = c; return *this; }
};

class BandFormat;
// Called each time a band is laid out, with the row it shows; may change that
// one instance (pictures, texts, visibility). Every instance starts from the
// design as it stands.
using FormatHandler = std::function<void(BandFormat&)>;

struct Band {
    double height = 0;        // mm; can-grow text makes it taller
    std::vector<Item> items;
    bool suppressIfEmpty = false;   // leave out when every field and formula item is blank
    QString suppressIfBlank;        // leave out when this column of the row is blank (a group with no heading)
    // Detail: a row whose value in this column is not blank (a total, a rule
    // under it) never begins a page alone: when it does not fit, the rows
    // before it back to the last one without a value go over with it.
    QString keepWithPrevious;
    std::function<bool(const Row&)> suppress;   // leave out when it answers true
    bool newPageBefore = false;
    bool newPageAfter = false;
    FormatHandler onFormat;
    QString onFormatName;     // the handler's registered name (design files)

    bool isAbsent() const { return height <= 0 && items.empty(); }
};

struct Group {
    QString column;                              // the group changes when this column does
    std::function<QVariant(const Row&)> key;     // or when this value does (instead of a column)
    QString keyName;                             // the key's registered formula name (design files)
    Band header;
    Band footer;
    bool newPageBefore = false;   // every group after the first starts a new page
    bool repeatHeader = false;    // print the header again on each page the group runs on to
    bool keepWithFirstRow = true; // no header alone at the foot of a page
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QSizeF customSize;        // mm; used when size is QPageSize::Custom
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};   // mm: left, top, right, bottom

    QSizeF sizeMm() const;    // the sheet as it lies (landscape swapped)
    double bodyWidth() const { return sizeMm().width() - margins.left() - margins.right(); }
    QPageLayout pageLayout() const;
};

struct Design {
    QString name;
    QString title;            // the document's title (PDF properties, the viewer)
    QString table;            // the staging table the design reads, when its caller lets it choose
    PageSetup page;
    FontStyle font{QStringLiteral("DejaVu Sans"), 9};
    QString dateFormat = QStringLiteral("dd-mm-yyyy");
    Band reportHeader;
    Band pageHeader;
    Band detail;
    Band pageFooter;
    Band reportFooter;
    std::vector<Group> groups;   // outermost first
    bool pageHeaderOnFirstPage = true;
    QString baseFolder;       // relative picture files are found here (the program folder)
};

// The columns a design reads, each once in the order first named; none when
// a formula, group key or per-row handler may read any column of the row.
std::optional<QStringList> columnsRead(const Design& design);

// Builders that keep designs short.
Band band(double height, std::vector<Item> items = {});
Item text(const QRectF& r, const QString& text, HAlign align = HAlign::Left);
Item field(const QRectF& r, const QString& column, const QString& format = {}, HAlign align = HAlign::Left);
Item formula(const QRectF& r, Formula f, const QString& format = {}, HAlign align = HAlign::Left);
// A formula known by its registered name (see registerFormula).
Item formula(const QRectF& r, const QString& registeredName, const QString& format = {}, HAlign align = HAlign::Left);
Item total(const QRectF& r, const QString& column, const QString& format = {}, HAlign align = HAlign::Right,
           Aggregate aggregate = Aggregate::Sum, TotalScope scope = TotalScope::Auto);
Item totalOf(const QRectF& r, Formula f, const QString& format = {}, HAlign align = HAlign::Right,
             Aggregate aggregate = Aggregate::Sum, TotalScope scope = TotalScope::Auto);
Item line(const QPointF& from, const QPointF& to, double pen = 0.25);
Item box(const QRectF& r, double pen = 0.25, const QColor& fill = {});
Item picture(const QRectF& r, const QString& file);
Item pictureField(const QRectF& r, const QString& column, const QString& folder = {}, const QString& defaultFile = {});
Item pageNumber(const QRectF& r, const QString& pattern = QStringLiteral("Page {page} of {pages}"),
                HAlign align = HAlign::Right);
Group group(const QString& column, Band header, Band footer = {});

// The organisation's letterhead as every design prints it, from the staged
// Company columns: the name (c1); the address and its second line (c2, c3);
// the city (c4); "Phone:", "Mobile:", "Email:" (c5 to c7); "Country:" (C8),
// "Account #:" (C9) and "Tax ID:" (C15), each caption with its value, the
// "TIN No. " and "CST No. " that some pages stage before C8 and C9 left out.
// Every line is centred on the rectangle's width, goes on over a second line
// when it is too long for it, and closes up when empty. `r.height()` is each
// small line's height; the name's line is 1.6 times it.
std::vector<Item> letterhead(const QRectF& r, const FontStyle& nameFont);
// The name each item of a letterhead carries.
inline constexpr const char* kLetterheadItem = "letterhead";
double letterheadHeight(double lineHeight);

// Formulas, group keys and per-row handlers that design files name, kept by
// the code that provides them. Registering a name again replaces it.
void registerFormula(const QString& name, Formula f);
Formula findFormula(const QString& name);   // empty when unknown
void registerFormatHandler(const QString& name, FormatHandler h);
FormatHandler findFormatHandler(const QString& name);

// What a FormatHandler may change on the band instance being laid out.
class BandFormat {
public:
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

    const Row& row() const { return row_; }
    Kind kind() const { return kind_; }
    int groupLevel() const { return group_; }   // -1 outside group bands
    int pageNumber() const { return page_; }    // 1-based

    // The item by name (case-sensitive) or by position in the band; -1 when absent.
    int indexOf(const QString& itemName) const;
    int itemCount() const { return int(band_.items.size()); }
    const Item& item(int index) const { return band_.items.at(size_t(index)); }

    // An empty image means no picture for this instance.
    void setPicture(const QString& itemName, const QImage& image);
    void setPicture(int index, const QImage& image);
    // Loads a file (relative names from the design's base folder) into a
    // picture item; returns false, leaving the item as it was, when the file
    // cannot be read (setPicture with an empty image then clears it).
    bool loadPicture(const QString& itemName, const QString& file);
    void setText(const QString& itemName, const QString& text);
    void setVisible(const QString& itemName, bool visible);
    void setFont(const QString& itemName, const FontStyle& font);
    void suppressBand() { suppressed_ = true; }

    // The engine's side.
    struct Override {
        std::optional<QImage> picture;
        std::optional<QString> text;
        std::optional<bool> visible;
        std::optional<FontStyle> font;
    };
    BandFormat(const Band& band, const Row& row, Kind kind, int group, int page, const QString& baseFolder);
    const std::vector<Override>& overrides() const { return overrides_; }
    bool suppressed() const { return suppressed_; }

private:
    Override* at(int index);

    const Band& band_;
    Row row_;
    Kind kind_;
    int group_;
    int page_;
    QString baseFolder_;
    std::vector<Override> overrides_;
    bool suppressed_ = false;
};

// A relative picture path from a design, Windows separators allowed, against
// the base folder.
QString resolvePath(const QString& baseFolder, const QString& file);

} // namespace palvo::report
