/*
 * Collects sheets, cells and column widths in memory and hands them to libxlsxwriter only when
 * save runs. addSheet comes first, as it returns the index the other calls take. The cell setters
 * go through Data::cell, which checks the position and creates the cell, so a later call on the
 * same position replaces the earlier one. setValue chooses among the typed setters, and setDate
 * builds on setNumber. save leaves the collected data unchanged, so more cells can be added and
 * the workbook saved again.
 */
#include "platform/office/XlsxWriter.h"

#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

namespace palvo::office {

namespace {

enum class Kind { Blank, Text, Number };

struct Cell {
    Kind kind = Kind::Blank;
    // For a Number cell this is not written out; it only gives widthFor something to measure.
    QString text;
    double number = 0;
    CellStyle style;
};

struct Sheet {
    QString name;
    // The key order makes save write row by row, left to right within a row.
    std::map<std::pair<int, int>, Cell> cells;   // (row, column), 1-based
    QMap<int, double> widths;                     // column -> characters
};

// The limits of an .xlsx sheet: 2^20 rows and 2^14 columns. Data::cell enforces both, so the casts
// to the library's row and column types in save lose nothing.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// A character a workbook's XML cannot hold in any form: NUL (which would also
// end the text handed on), U+FFFE, U+FFFF and a lone surrogate.
bool unwritable(const QString& text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c == 0 || c == 0xFFFE || c == 0xFFFF)
        return true;
    // Each half of a pair is judged at its own index: a high one looks ahead, a low one looks
    // back, so both halves of a proper pair pass.
    if (QChar::isHighSurrogate(c))
        return i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode());
    if (QChar::isLowSurrogate(c))
        return i == 0 || !QChar::isHighSurrogate(text.at(i - 1).unicode());
    return false;
}

// True where `_xHHHH` starts at i and is followed by "_" or by a control
// character, which the library writes as `_xHHHH_` itself: a reader would take
// either for an escaped character.
bool looksEscaped(const QString& text, qsizetype i)
{
    // Seven characters are needed: `_x`, four hex digits and the one after them. "_x0041" at the
    // very end of a text is therefore left alone.
    if (i + 7 > text.size() || text.at(i) != u'_' || text.at(i + 1) != u'x')
        return false;
    // isxdigit is defined only for unsigned char values and EOF, so a character beyond ASCII is
    // passed as 0, which is no hex digit.
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!isxdigit(text.at(k).unicode() < 128 ? int(text.at(k).unicode()) : 0))
            return false;
    const char16_t after = text.at(i + 6).unicode();
    return after == u'_' || after < 0x20;
}

// Refused characters become spaces before the trim, so a name made of nothing else ends up empty
// and gets the fallback: "[]" with index 0 turns into two spaces, then nothing, then "Sheet1".
QString cleanSheetName(QString name, int index)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (unwritable(name, i))
            name[i] = QChar::ReplacementCharacter;
    static const QString refused = QStringLiteral("[]:*?/\\");
    for (QChar& c : name)
        if (refused.contains(c))
            c = QLatin1Char(' ');
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    name = name.left(31);
    if (name.isEmpty())
        name = QStringLiteral("Sheet") + QString::number(index + 1);
    return name;
}

// How wide a column must be for `text`, in characters; bold text runs wider.
double widthFor(const QString& text, bool bold)
{
    qsizetype longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        longest = std::max(longest, line.size());
    // "Total" gives 5 + 1.5 = 6.5, in bold 5 * 1.1 + 1.5 = 7. A column can be at most 255
    // characters wide.
    return std::min(255.0, double(longest) * (bold ? 1.1 : 1.0) + 1.5);
}

} // namespace

QString workbookText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Only the underscore is replaced and the rest is copied as usual, so "_x0041_" becomes
    // "_x005F_x0041_". The closing underscore is tested in its turn, since it may open another
    // sequence, as in "_x0041_x0042_".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (unwritable(text, i))
            out += QChar::ReplacementCharacter;
        else if (looksEscaped(text, i))
            out += QLatin1String("_x005F_");
        else
            out += text.at(i);
    }
    return out;
}

struct XlsxWriter::Data {
    std::vector<Sheet> sheets;
    int active = 0;

    // The reference points into the vector, so it must not be kept across addSheet, which may move
    // the sheets.
    Sheet& sheet(int index)
    {
        if (index < 0 || index >= int(sheets.size()))
            vb::Raise(vb::err::SubscriptOutOfRange);
        return sheets[size_t(index)];
    }
    Cell& cell(int sheetIndex, int row, int column)
    {
        if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
            vb::Raise(vb::err::InvalidProcedureCall);
        // operator[] inserts a Blank cell where there was none, so merely asking for a cell leaves
        // an entry behind.
        return sheet(sheetIndex).cells[{row, column}];
    }
};

XlsxWriter::XlsxWriter()
    : d_(std::make_unique<Data>())
{
}

XlsxWriter::~XlsxWriter() = default;

int XlsxWriter::addSheet(const QString& name)
{
    const int index = int(d_->sheets.size());
    QString clean = cleanSheetName(name, index);
    // Names must differ without regard to case.
    for (int n = 2;; ++n) {
        const bool taken = std::any_of(d_->sheets.begin(), d_->sheets.end(), [&](const Sheet& s) {
            return s.name.compare(clean, Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            break;
        // Built from the given name each time, so suffixes do not pile up. " (2)" takes 4
        // characters, which leaves 27 of the name and keeps the whole within 31.
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        clean = cleanSheetName(name, index).left(31 - int(suffix.size())) + suffix;
    }
    d_->sheets.push_back(Sheet{clean, {}, {}});
    return index;
}

int XlsxWriter::sheetCount() const { return int(d_->sheets.size()); }

void XlsxWriter::setText(int sheet, int row, int column, const QString& text, const CellStyle& style)
{
    Cell& c = d_->cell(sheet, row, column);
    c.kind = Kind::Text;
    c.text = text;
    c.style = style;
}

void XlsxWriter::setNumber(int sheet, int row, int column, double value, const CellStyle& style)
{
    Cell& c = d_->cell(sheet, row, column);
    c.kind = Kind::Number;
    c.number = value;
    c.text = QString::number(value, 'g', 15);
    c.style = style;
}

void XlsxWriter::setDate(int sheet, int row, int column, const QDateTime& value, const CellStyle& style)
{
    CellStyle s = style;
    if (s.numberFormat.isEmpty())
        s.numberFormat = QStringLiteral("dd/mm/yyyy");
    setNumber(sheet, row, column, vb::ToOleDate(value), s);
    // Has to follow setNumber, which puts the digits of the date's serial number here.
    // "dd/mm/yyyy" has 10 characters and so asks for a width of 11.5.
    d_->cell(sheet, row, column).text = s.numberFormat;   // about as wide as the date shown
}

void XlsxWriter::setValue(int sheet, int row, int column, const QVariant& value, const CellStyle& style)
{
    if (vb::IsNullOrEmpty(value)) {
        Cell& c = d_->cell(sheet, row, column);
        // Drops the kind, text and number of an earlier call. The entry itself stays, so that save
        // can still write its style.
        c = Cell();
        c.style = style;
    } else if (vb::IsDateValue(value)) {
        setDate(sheet, row, column, value.toDateTime(), style);
    } else if (value.metaType().id() == QMetaType::Bool) {
        setNumber(sheet, row, column, value.toBool() ? -1 : 0, style);
    } else if (vb::IsNumberValue(value)) {
        const double x = value.metaType() == QMetaType::fromType<vb::Currency>() ? value.value<vb::Currency>().toDouble()
                                                                                  : value.toDouble();
        setNumber(sheet, row, column, x, style);
    } else {
        setText(sheet, row, column, value.toString(), style);
    }
}

void XlsxWriter::setColumnWidth(int sheet, int column, double characters)
{
    if (column < 1 || column > MaxColumns || characters < 0)
        vb::Raise(vb::err::InvalidProcedureCall);
    d_->sheet(sheet).widths[column] = std::min(255.0, characters);
}

// Replaces the width of each column that has a text or number, even one set by setColumnWidth, so
// a fixed width must be set afterwards. Cells added later are not measured. Columns with only
// blank cells keep the width they had.
void XlsxWriter::fitColumns(int sheet)
{
    Sheet& s = d_->sheet(sheet);
    QMap<int, double> widths;
    for (const auto& [at, cell] : s.cells) {
        if (cell.kind == Kind::Blank)
            continue;
        double& w = widths[at.second];
        w = std::max(w, widthFor(cell.text, cell.style.bold));
    }
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        s.widths[it.key()] = std::max(it.value(), 8.43);   // never narrower than the default
}

void XlsxWriter::setActiveSheet(int sheet)
{
    // Called only for its range check, which raises before the active index is changed.
    d_->sheet(sheet);
    d_->active = sheet;
}

void XlsxWriter::save(const QString& path) const
{
    if (!QFileInfo(path).absoluteDir().exists())
        vb::Raise(vb::err::PathNotFound);
    const QByteArray file = QFile::encodeName(path);
    // From here on errors are noted in status instead of raised, because workbook_close must still
    // run: it writes the file and frees the book with its sheets and formats.
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        vb::Raise(vb::err::PathFileAccessError);

    // One library format for each distinct style, shared by the cells that use it. A plain style
    // needs none and gives nullptr.
    std::vector<std::pair<CellStyle, lxw_format*>> formats;
    auto formatFor = [&](const CellStyle& style) -> lxw_format* {
        if (!style.bold && style.numberFormat.isEmpty())
            return nullptr;
        for (const auto& [s, f] : formats)
            if (s == style)
                return f;
        lxw_format* f = workbook_add_format(book);
        if (style.bold)
            format_set_bold(f);
        if (!style.numberFormat.isEmpty())
            format_set_num_format(f, style.numberFormat.toUtf8().constData());
        formats.emplace_back(style, f);
        return f;
    };

    const std::vector<Sheet>& sheets = d_->sheets;
    std::vector<Sheet> one;
    // A writer without sheets saves one empty sheet, held in a local vector so that sheetCount
    // stays 0.
    if (sheets.empty())
        one.push_back(Sheet{QStringLiteral("Sheet1"), {}, {}});
    const std::vector<Sheet>& out = sheets.empty() ? one : sheets;

    lxw_error status = LXW_NO_ERROR;
    int index = 0;
    for (const Sheet& s : out) {
        lxw_worksheet* ws = workbook_add_worksheet(book, s.name.toUtf8().constData());
        if (!ws) {
            // The library returns only a null pointer here, so a code is chosen for the message
            // below.
            status = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        for (auto it = s.widths.cbegin(); it != s.widths.cend(); ++it)
            worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
        for (const auto& [at, cell] : s.cells) {
            const auto row = lxw_row_t(at.first - 1);
            const auto col = lxw_col_t(at.second - 1);
            lxw_format* f = formatFor(cell.style);
            lxw_error e = LXW_NO_ERROR;
            switch (cell.kind) {
            case Kind::Blank:
                // Without a format an empty cell has nothing to store.
                if (f)
                    e = worksheet_write_blank(ws, row, col, f);
                break;
            case Kind::Text:
                e = worksheet_write_string(ws, row, col, workbookText(cell.text).toUtf8().constData(), f);
                break;
            case Kind::Number:
                e = worksheet_write_number(ws, row, col, cell.number, f);
                break;
            }
            // The first failure is kept for the message; the remaining cells are still written.
            if (e != LXW_NO_ERROR && status == LXW_NO_ERROR)
                status = e;
        }
        if (index == d_->active)
            worksheet_activate(ws);
        ++index;
    }
    const lxw_error closed = workbook_close(book);
    if (status != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        const lxw_error e = closed != LXW_NO_ERROR ? closed : status;
        vb::Raise(vb::err::PathFileAccessError,
                  QStringLiteral("The workbook could not be written (%1).").arg(QString::fromUtf8(lxw_strerror(e))));
    }
}

} // namespace palvo::office
