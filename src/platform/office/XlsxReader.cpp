#include "platform/office/Workbook.h"

#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace palvo::office {

namespace {

[[noreturn]] void notAWorkbook(const QString& path, const QString& why)
{
    vb::Raise(NotAWorkbook,
              QStringLiteral("'%1' is not a workbook that can be read (%2).").arg(QFileInfo(path).fileName(), why));
}

quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

// Element names may carry a namespace prefix ("x:sheet"); match the local part.
bool isNamed(const pugi::xml_node& node, const char* local)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

pugi::xml_node child(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && isNamed(c, local))
            return c;
    return {};
}

template <class F>
void eachChild(const pugi::xml_node& node, const char* local, F&& f)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && isNamed(c, local))
            f(c);
}

// The attribute of that local name, whatever its prefix.
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, local) == 0)
            return a;
    }
    return {};
}

QString text(const pugi::xml_node& node) { return QString::fromUtf8(node.child_value()); }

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

// The text of a shared or inline string: its own <t> and the <t> of its runs,
// without the phonetic guide.
QString stringItem(const pugi::xml_node& si)
{
    QString out;
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (isNamed(c, "t"))
            out += text(c);
        else if (isNamed(c, "r"))
            eachChild(c, "t", [&](const pugi::xml_node& t) { out += text(t); });
    }
    return decodeEscapes(out);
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

bool readEntry(zip_t* z, const QString& name, QByteArray& out)
{
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, n.constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    if (st.size > quint64(512) * 1024 * 1024)
        return false;
    zip_file_t* f = zip_fopen(z, n.constData(), ZIP_FL_NOCASE);
    if (!f)
        return false;
    out.resize(qsizetype(st.size));
    qint64 done = 0;
    while (done < out.size()) {
        const zip_int64_t got = zip_fread(f, out.data() + done, zip_uint64_t(out.size() - done));
        if (got <= 0)
            break;
        done += got;
    }
    zip_fclose(f);
    return done == out.size();
}

bool parse(pugi::xml_document& doc, const QByteArray& data)
{
    return doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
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

Workbook ReadXlsx(const QString& path)
{
    if (!QFileInfo(path).isFile())
        vb::Raise(vb::err::FileNotFound);
    int error = 0;
    Zip zip;
    zip.z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip.z)
        notAWorkbook(path, QStringLiteral("no zip container"));

    QByteArray data;
    pugi::xml_document workbookXml;
    if (!readEntry(zip.z, QStringLiteral("xl/workbook.xml"), data) || !parse(workbookXml, data))
        notAWorkbook(path, QStringLiteral("no workbook part"));
    const pugi::xml_node book = child(workbookXml, "workbook");

    // Relationship id -> part name.
    QHash<QString, QString> targets;
    pugi::xml_document relsXml;
    if (readEntry(zip.z, QStringLiteral("xl/_rels/workbook.xml.rels"), data) && parse(relsXml, data))
        eachChild(child(relsXml, "Relationships"), "Relationship", [&](const pugi::xml_node& r) {
            if (QString::fromUtf8(r.attribute("TargetMode").value()) == QLatin1String("External"))
                return;
            QString part;
            if (!resolvePart(QString::fromUtf8(r.attribute("Target").value()), part))
                notAWorkbook(path, QStringLiteral("a part outside the package"));
            targets.insert(QString::fromUtf8(r.attribute("Id").value()), part);
        });

    QStringList shared;
    pugi::xml_document sharedXml;
    if (readEntry(zip.z, QStringLiteral("xl/sharedStrings.xml"), data) && parse(sharedXml, data))
        eachChild(child(sharedXml, "sst"), "si", [&](const pugi::xml_node& si) { shared.append(stringItem(si)); });

    // Which cell styles show dates.
    QList<bool> dateStyle;
    pugi::xml_document stylesXml;
    if (readEntry(zip.z, QStringLiteral("xl/styles.xml"), data) && parse(stylesXml, data)) {
        const pugi::xml_node styles = child(stylesXml, "styleSheet");
        QHash<int, QString> custom;
        eachChild(child(styles, "numFmts"), "numFmt", [&](const pugi::xml_node& f) {
            custom.insert(f.attribute("numFmtId").as_int(), QString::fromUtf8(f.attribute("formatCode").value()));
        });
        eachChild(child(styles, "cellXfs"), "xf", [&](const pugi::xml_node& xf) {
            const int id = xf.attribute("numFmtId").as_int();
            dateStyle.append(custom.contains(id) ? isDateFormatCode(custom.value(id)) : isBuiltInDateFormat(id));
        });
    }

    const pugi::xml_node properties = child(book, "workbookPr");
    const QString date1904 = QString::fromUtf8(properties.attribute("date1904").value());
    const double dateOffset = (date1904 == QLatin1String("1") || date1904 == QLatin1String("true")) ? 1462 : 0;

    Workbook result;
    result.activeSheet = child(child(book, "bookViews"), "workbookView").attribute("activeTab").as_int(0);

    eachChild(child(book, "sheets"), "sheet", [&](const pugi::xml_node& s) {
        Sheet sheet;
        sheet.name = QString::fromUtf8(s.attribute("name").value());
        const QString part = targets.value(QString::fromUtf8(attribute(s, "id").value()));
        pugi::xml_document sheetXml;
        QByteArray sheetData;
        if (!part.isEmpty() && readEntry(zip.z, part, sheetData) && parse(sheetXml, sheetData)) {
            const pugi::xml_node rows = child(child(sheetXml, "worksheet"), "sheetData");
            int rowNumber = 0;
            eachChild(rows, "row", [&](const pugi::xml_node& r) {
                if (!r.attribute("r"))
                    ++rowNumber;
                else if (!rowReference(QString::fromUtf8(r.attribute("r").value()), rowNumber))
                    notAWorkbook(path, QStringLiteral("a row number out of range"));
                if (rowNumber > kLastRow)
                    notAWorkbook(path, QStringLiteral("a row number out of range"));
                int columnNumber = 0;
                eachChild(r, "c", [&](const pugi::xml_node& c) {
                    int row = rowNumber;
                    int column = columnNumber + 1;
                    if (c.attribute("r") && !cellReference(QString::fromUtf8(c.attribute("r").value()), row, column))
                        return;
                    columnNumber = column;
                    const QString type = QString::fromUtf8(c.attribute("t").value());
                    const pugi::xml_node v = child(c, "v");
                    QVariant value;
                    if (type == QLatin1String("inlineStr")) {
                        value = stringItem(child(c, "is"));
                    } else if (!v) {
                        return;   // a styled empty cell
                    } else if (type == QLatin1String("s")) {
                        const int i = v.text().as_int(-1);
                        value = i >= 0 && i < shared.size() ? shared[i] : QString();
                    } else if (type == QLatin1String("str")) {
                        value = decodeEscapes(text(v));
                    } else if (type == QLatin1String("b")) {
                        value = text(v).trimmed() == QLatin1String("1");
                    } else if (type == QLatin1String("e")) {
                        value = QVariant::fromValue(CellError{text(v)});
                    } else if (type == QLatin1String("d")) {
                        const QDateTime dt = QDateTime::fromString(text(v), Qt::ISODate);
                        value = dt.isValid() ? QVariant(vb::MakeDateTime(dt.date(), dt.time())) : QVariant(text(v));
                    } else {
                        bool ok = false;
                        const double x = text(v).trimmed().toDouble(&ok);
                        if (!ok)
                            value = text(v);
                        else {
                            const int style = c.attribute("s").as_int(0);
                            if (style >= 0 && style < dateStyle.size() && dateStyle[style] && std::isfinite(x)
                                && x + dateOffset >= -657434 && x + dateOffset < 2958466)
                                value = vb::FromOleDate(x + dateOffset);
                            else
                                value = x;
                        }
                    }
                    sheet.setCell(row, column, value);
                });
            });
        }
        result.sheets.append(sheet);
    });
    if (result.sheets.isEmpty())
        notAWorkbook(path, QStringLiteral("no sheets"));
    if (result.activeSheet < 0 || result.activeSheet >= result.sheets.size())
        result.activeSheet = 0;
    return result;
}

Workbook ReadWorkbook(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile())
        vb::Raise(vb::err::FileNotFound);
    if (!f.open(QIODevice::ReadOnly))
        vb::Raise(vb::err::PermissionDenied);
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith("PK\x03\x04"))
        return ReadXlsx(path);
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return ReadXls(path);
    notAWorkbook(path, QStringLiteral("unknown file kind"));
}

} // namespace palvo::office
