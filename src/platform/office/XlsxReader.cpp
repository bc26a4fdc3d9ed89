#include "platform/office/Workbook.h"

#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>
#include <vector>

namespace palvo::office {

namespace {

[[noreturn]] void notAWorkbook(const QString& path, const QString& why)
{
    vb::Raise(NotAWorkbook,
              QStringLiteral("'%1' is not a workbook that can be read (%2).").arg(QFileInfo(path).fileName(), why));
}

quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

// Names may carry a namespace prefix ("x:sheet"); match the local part.
bool isLocal(QStringView qualified, QLatin1StringView local)
{
    const qsizetype colon = qualified.indexOf(u':');
    return (colon < 0 ? qualified : qualified.mid(colon + 1)) == local;
}

// Characters XML cannot carry are written as _xHHHH_.
QString decodeEscapes(const QString& s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = escape.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date or time when, outside quoted text, escapes and
// colour or condition brackets, it holds d, m, y, h or s.
bool isDateFormatCode(const QString& code)
{
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time
            if (!inside.isEmpty() && (inside[0] == QLatin1Char('h') || inside[0] == QLatin1Char('m') || inside[0] == QLatin1Char('s'))
                && inside.count(inside[0]) == inside.size())
                return true;
            if (end < 0)
                break;
            i = end;
        } else {
            const QChar l = c.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h')
                || l == QLatin1Char('s'))
                return true;
        }
    }
    return false;
}

struct Zip {
    zip_t* z = nullptr;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
};

// The largest text one cell or attribute may hold, in characters: far beyond
// what spreadsheet programs write (32,767), and a bound on what one can ask.
constexpr qsizetype kLongestText = qsizetype(1) << 20;

// One XML part read as a stream: the part is inflated and parsed a block at a
// time, and only the events of the current block are held. Elements are
// matched by their local names, so that prefixes need no declarations. A part
// that is not well-formed XML, or that declares a document type (and with it
// entities to expand), is damaged.
class Part {
public:
    Part(zip_t* z, const QString& name, const QString& path)
        : path_(path)
    {
        file_ = zip_fopen(z, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (!file_)
            return;
        parser_ = XML_ParserCreate(nullptr);
        if (!parser_)
            throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &Part::onStart, &Part::onEnd);
        XML_SetCharacterDataHandler(parser_, &Part::onText);
        XML_SetStartDoctypeDeclHandler(parser_, &Part::onDoctype);
    }
    ~Part()
    {
        if (parser_)
            XML_ParserFree(parser_);
        if (file_)
            zip_fclose(file_);
    }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    bool present() const { return file_ != nullptr; }

    // The next element within the current one; false at its end.
    bool nextChild()
    {
        while (Event* e = next()) {
            if (e->kind == Event::Start)
                return true;
            if (e->kind == Event::End)
                return false;
        }
        return false;
    }
    bool is(const char* local) const { return isLocal(current_.name, QLatin1StringView(local)); }
    // The attribute of that local name, whatever its prefix; empty when absent.
    QString attribute(const char* local) const
    {
        for (const auto& [name, value] : current_.attributes)
            if (isLocal(name, QLatin1StringView(local)))
                return value;
        return {};
    }
    bool hasAttribute(const char* local) const
    {
        for (const auto& a : current_.attributes)
            if (isLocal(a.first, QLatin1StringView(local)))
                return true;
        return false;
    }
    // The text of the current element, its children's included; reads to its end.
    QString text()
    {
        QString out;
        walk(&out);
        return out;
    }
    // Past the current element, however deep it nests.
    void skip() { walk(nullptr); }
    const QString& bounded(const QString& s) const
    {
        if (s.size() > kLongestText)
            notAWorkbook(path_, QStringLiteral("a text longer than a cell holds"));
        return s;
    }

private:
    struct Event {
        enum Kind { Start, End, Text } kind = Text;
        QString name;
        QList<std::pair<QString, QString>> attributes;
        QString text;
    };

    [[noreturn]] void damaged() const { notAWorkbook(path_, QStringLiteral("a damaged part")); }

    // Reads to the end of the current element, its text added to *out where
    // one is given.
    void walk(QString* out)
    {
        int depth = 1;
        while (depth > 0) {
            Event* e = next();
            if (!e)
                break;
            if (e->kind == Event::Start)
                ++depth;
            else if (e->kind == Event::End)
                --depth;
            else if (out)
                bounded(*out += e->text);
        }
    }

    // The next event, parsing the next block when those parsed are used up;
    // null at the end of the part.
    Event* next()
    {
        while (events_.empty()) {
            if (!file_ || finished_)
                return nullptr;
            char block[64 * 1024];
            const zip_int64_t got = zip_fread(file_, block, sizeof block);
            if (got < 0)
                damaged();
            finished_ = got == 0;
            if (XML_Parse(parser_, block, int(got), finished_) != XML_STATUS_OK || refused_)
                damaged();
            if (finished_)
                flushText();
        }
        current_ = std::move(events_.front());
        events_.pop_front();
        return &current_;
    }
    void flushText()
    {
        if (!pendingText_.isEmpty()) {
            events_.push_back({Event::Text, {}, {}, std::move(pendingText_)});
            pendingText_.clear();
        }
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* p = static_cast<Part*>(data);
        p->flushText();
        Event e{Event::Start, QString::fromUtf8(name), {}, {}};
        for (const XML_Char** a = attributes; a[0]; a += 2) {
            e.attributes.append({QString::fromUtf8(a[0]), QString::fromUtf8(a[1])});
            if (e.attributes.back().second.size() > kLongestText)
                p->refuse();
        }
        p->events_.push_back(std::move(e));
    }
    static void XMLCALL onEnd(void* data, const XML_Char*)
    {
        auto* p = static_cast<Part*>(data);
        p->flushText();
        p->events_.push_back({Event::End, {}, {}, {}});
    }
    // Text comes in pieces (around references, across blocks): it is one
    // event when the next tag starts.
    static void XMLCALL onText(void* data, const XML_Char* s, int length)
    {
        auto* p = static_cast<Part*>(data);
        p->pendingText_ += QString::fromUtf8(s, length);
        if (p->pendingText_.size() > kLongestText)
            p->refuse();
    }
    static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Part*>(data)->refuse();
    }
    void refuse()
    {
        refused_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    QString path_;
    zip_file_t* file_ = nullptr;
    XML_Parser parser_ = nullptr;
    bool finished_ = false;
    bool refused_ = false;
    std::deque<Event> events_;
    QString pendingText_;
    Event current_;
};

// The text of a shared or inline string, positioned at its element: its own
// <t> and the <t> of its runs, without the phonetic guide.
QString stringItem(Part& p)
{
    QString out;
    while (p.nextChild()) {
        if (p.is("t")) {
            out += p.text();
        } else if (p.is("r")) {
            while (p.nextChild()) {
                if (p.is("t"))
                    out += p.text();
                else
                    p.skip();
            }
        } else {
            p.skip();
        }
        p.bounded(out);
    }
    return decodeEscapes(out);
}

// "worksheets/sheet1.xml" relative to xl/, or an absolute part name.
// The package part a relationship's target names, from the workbook's
// folder; false when it climbs out of the package.
bool resolvePart(const QString& target, QString& part)
{
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/')))
        parts.append(QStringLiteral("xl"));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String("..")) {
            if (parts.isEmpty())
                return false;
            parts.removeLast();
        } else if (!p.isEmpty() && p != QLatin1String(".")) {
            parts.append(p);
        }
    }
    part = parts.join(QLatin1Char('/'));
    return true;
}

// A sheet's rows end where the spreadsheet programs' end.
constexpr int kLastRow = 1048576;
// Columns named with up to three letters.
constexpr int kLastColumn = 26 * 26 * 26 + 26 * 26 + 26;

// A row number "12" within the sheet's rows; false for anything else.
bool rowReference(const QString& text, int& row)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < 1 || n > kLastRow)
        return false;
    row = int(n);
    return true;
}

// "B12" gives row 12, column 2; false when it is no cell reference.
bool cellReference(const QString& ref, int& row, int& column)
{
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    column = ColumnNumber(ref.left(i));
    return column > 0 && rowReference(ref.mid(i), row);
}

// Spreadsheet programs keep far fewer formats than this; more are not read.
constexpr int kMostFormats = 65536;

// Which cell styles show dates.
QList<bool> dateStyles(zip_t* z, const QString& path)
{
    QList<bool> dateStyle;
    Part p(z, QStringLiteral("xl/styles.xml"), path);
    if (!p.present() || !p.nextChild() || !p.is("styleSheet"))
        return dateStyle;
    QHash<int, bool> custom;
    while (p.nextChild()) {
        if (p.is("numFmts")) {
            while (p.nextChild()) {
                if (p.is("numFmt") && custom.size() < kMostFormats)
                    custom.insert(p.attribute("numFmtId").toInt(), isDateFormatCode(p.attribute("formatCode")));
                p.skip();
            }
        } else if (p.is("cellXfs")) {
            while (p.nextChild()) {
                if (p.is("xf") && dateStyle.size() < kMostFormats) {
                    const int id = p.attribute("numFmtId").toInt();
                    dateStyle.append(custom.contains(id) ? custom.value(id) : isBuiltInDateFormat(id));
                }
                p.skip();
            }
        } else {
            p.skip();
        }
    }
    return dateStyle;
}

// A cell that holds a shared string, filled in once the strings are read.
struct SharedCell {
    int sheet;
    int row;
    int column;
    int index;
};

struct SheetEntry {
    QString name;
    QString relationship;
};

struct Reading {
    QString path;
    int lastRow = kLastRow;
    int lastColumn = kLastColumn;
    QList<bool> dateStyle;
    double dateOffset = 0;
    std::vector<SharedCell> shared;
};

QVariant cellValue(Reading& r, const QString& type, const QString& v, int style)
{
    if (type == QLatin1String("str"))
        return decodeEscapes(v);
    if (type == QLatin1String("b"))
        return v.trimmed() == QLatin1String("1");
    if (type == QLatin1String("e"))
        return QVariant::fromValue(CellError{v});
    if (type == QLatin1String("d")) {
        const QDateTime dt = QDateTime::fromString(v, Qt::ISODate);
        return dt.isValid() ? QVariant(vb::MakeDateTime(dt.date(), dt.time())) : QVariant(v);
    }
    bool ok = false;
    const double x = v.trimmed().toDouble(&ok);
    if (!ok)
        return v;
    if (style >= 0 && style < r.dateStyle.size() && r.dateStyle[style] && std::isfinite(x) && x + r.dateOffset >= -657434
        && x + r.dateOffset < 2958466)
        return vb::FromOleDate(x + r.dateOffset);
    return x;
}

// The rows of one sheet part up to the last row wanted; the rest of the part
// is never read.
void readSheet(zip_t* z, const QString& part, int sheetIndex, Sheet& sheet, Reading& r)
{
    Part p(z, part, r.path);
    if (!p.present() || !p.nextChild() || !p.is("worksheet"))
        return;
    while (p.nextChild()) {
        if (!p.is("sheetData")) {
            p.skip();
            continue;
        }
        int rowNumber = 0;
        while (p.nextChild()) {
            if (!p.is("row")) {
                p.skip();
                continue;
            }
            if (!p.hasAttribute("r"))
                ++rowNumber;
            else if (!rowReference(p.attribute("r"), rowNumber))
                notAWorkbook(r.path, QStringLiteral("a row number out of range"));
            if (rowNumber > kLastRow)
                notAWorkbook(r.path, QStringLiteral("a row number out of range"));
            // Rows come in order: past the last one wanted, nothing more is.
            if (rowNumber > r.lastRow)
                return;
            int columnNumber = 0;
            while (p.nextChild()) {
                if (!p.is("c")) {
                    p.skip();
                    continue;
                }
                int row = rowNumber;
                int column = columnNumber + 1;
                if (p.hasAttribute("r") && !cellReference(p.attribute("r"), row, column)) {
                    p.skip();
                    continue;
                }
                columnNumber = column;
                const QString type = p.attribute("t");
                const int style = p.attribute("s").toInt();
                bool hasValue = false;
                QString v;
                QVariant inlineText;
                while (p.nextChild()) {
                    if (p.is("v") && !hasValue) {
                        v = p.text();
                        hasValue = true;
                    } else if (p.is("is") && type == QLatin1String("inlineStr") && !inlineText.isValid()) {
                        inlineText = stringItem(p);
                    } else {
                        p.skip();
                    }
                }
                if (row > r.lastRow || column > r.lastColumn)
                    continue;
                if (type == QLatin1String("inlineStr")) {
                    sheet.setCell(row, column, inlineText.isValid() ? inlineText : QVariant(QString()));
                } else if (!hasValue) {
                    continue;   // a styled empty cell
                } else if (type == QLatin1String("s")) {
                    bool ok = false;
                    const int i = v.trimmed().toInt(&ok);
                    sheet.setCell(row, column, QString());
                    if (ok && i >= 0)
                        r.shared.push_back({sheetIndex, row, column, i});
                } else {
                    sheet.setCell(row, column, cellValue(r, type, v, style));
                }
            }
        }
        return;
    }
}

// The shared strings the cells read name, and no further into the table
// than the last of them.
void fillSharedStrings(zip_t* z, QList<Sheet>& sheets, Reading& r)
{
    if (r.shared.empty())
        return;
    QHash<int, QString> wanted;
    int last = 0;
    for (const SharedCell& c : r.shared) {
        wanted.insert(c.index, QString());
        last = std::max(last, c.index);
    }
    Part p(z, QStringLiteral("xl/sharedStrings.xml"), r.path);
    if (!p.present() || !p.nextChild() || !p.is("sst"))
        return;
    int index = 0;
    while (index <= last && p.nextChild()) {
        if (!p.is("si")) {
            p.skip();
            continue;
        }
        auto it = wanted.find(index++);
        if (it != wanted.end())
            *it = stringItem(p);
        else
            p.skip();
    }
    for (const SharedCell& c : r.shared)
        sheets[c.sheet].setCell(c.row, c.column, wanted.value(c.index));
}

// Every sheet, or the active one alone (the others then come with their
// names only), within the rows and columns wanted.
Workbook readXlsx(const QString& path, bool activeOnly, int lastRow, int lastColumn)
{
    if (!QFileInfo(path).isFile())
        vb::Raise(vb::err::FileNotFound);
    int error = 0;
    Zip zip;
    zip.z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip.z)
        notAWorkbook(path, QStringLiteral("no zip container"));

    Reading reading;
    reading.path = path;
    reading.lastRow = lastRow;
    reading.lastColumn = lastColumn;

    Workbook result;
    QList<SheetEntry> entries;
    {
        Part p(zip.z, QStringLiteral("xl/workbook.xml"), path);
        if (!p.present())
            notAWorkbook(path, QStringLiteral("no workbook part"));
        if (p.nextChild() && p.is("workbook")) {
            bool viewSeen = false;
            while (p.nextChild()) {
                if (p.is("workbookPr")) {
                    const QString date1904 = p.attribute("date1904");
                    reading.dateOffset = (date1904 == QLatin1String("1") || date1904 == QLatin1String("true")) ? 1462 : 0;
                    p.skip();
                } else if (p.is("bookViews")) {
                    while (p.nextChild()) {
                        if (p.is("workbookView") && !viewSeen) {
                            viewSeen = true;
                            result.activeSheet = p.attribute("activeTab").toInt();
                        }
                        p.skip();
                    }
                } else if (p.is("sheets")) {
                    while (p.nextChild()) {
                        if (p.is("sheet"))
                            entries.append({p.attribute("name"), p.attribute("id")});
                        p.skip();
                    }
                } else {
                    p.skip();
                }
            }
        }
    }
    if (entries.isEmpty())
        notAWorkbook(path, QStringLiteral("no sheets"));
    if (result.activeSheet < 0 || result.activeSheet >= entries.size())
        result.activeSheet = 0;

    // Relationship id -> part name.
    QHash<QString, QString> targets;
    for (const SheetEntry& e : entries)
        targets.insert(e.relationship, QString());
    {
        Part p(zip.z, QStringLiteral("xl/_rels/workbook.xml.rels"), path);
        if (p.present() && p.nextChild() && p.is("Relationships")) {
            while (p.nextChild()) {
                if (p.is("Relationship") && p.attribute("TargetMode") != QLatin1String("External")) {
                    QString part;
                    if (!resolvePart(p.attribute("Target"), part))
                        notAWorkbook(path, QStringLiteral("a part outside the package"));
                    const auto it = targets.find(p.attribute("Id"));
                    if (it != targets.end())
                        *it = part;
                }
                p.skip();
            }
        }
    }

    reading.dateStyle = dateStyles(zip.z, path);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        Sheet sheet;
        sheet.name = entries[i].name;
        const QString part = targets.value(entries[i].relationship);
        result.sheets.append(sheet);
        if (!part.isEmpty() && (!activeOnly || i == result.activeSheet))
            readSheet(zip.z, part, int(i), result.sheets[i], reading);
    }
    fillSharedStrings(zip.z, result.sheets, reading);
    return result;
}

} // namespace

bool IsCellError(const QVariant& v) { return v.metaType() == QMetaType::fromType<CellError>(); }

int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n;
}

QVariant Sheet::cell(int row, int column) const { return cells_.value(key(row, column)); }

void Sheet::setCell(int row, int column, const QVariant& value)
{
    if (row < 1 || column < 1)
        return;
    if (!value.isValid()) {
        cells_.remove(key(row, column));
        return;
    }
    cells_.insert(key(row, column), value);
    lastRow_ = std::max(lastRow_, row);
    lastColumn_ = std::max(lastColumn_, column);
}

const Sheet& Workbook::ActiveSheet() const
{
    if (activeSheet < 0 || activeSheet >= sheets.size())
        vb::Raise(vb::err::SubscriptOutOfRange);
    return sheets[activeSheet];
}

Workbook ReadXlsx(const QString& path) { return readXlsx(path, false, kLastRow, kLastColumn); }

namespace {

enum class Kind { Xlsx, Xls };

Kind kindOf(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile())
        vb::Raise(vb::err::FileNotFound);
    if (!f.open(QIODevice::ReadOnly))
        vb::Raise(vb::err::PermissionDenied);
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith("PK\x03\x04"))
        return Kind::Xlsx;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return Kind::Xls;
    notAWorkbook(path, QStringLiteral("unknown file kind"));
}

} // namespace

Workbook ReadWorkbook(const QString& path) { return kindOf(path) == Kind::Xlsx ? ReadXlsx(path) : ReadXls(path); }

Sheet ReadActiveSheet(const QString& path, int lastRow, int lastColumn)
{
    lastRow = std::clamp(lastRow, 0, kLastRow);
    lastColumn = std::clamp(lastColumn, 0, kLastColumn);
    if (kindOf(path) == Kind::Xlsx) {
        Workbook book = readXlsx(path, true, lastRow, lastColumn);
        return book.sheets[book.activeSheet];
    }
    return ReadXlsFirstSheet(path, lastRow, lastColumn);
}

} // namespace palvo::office
