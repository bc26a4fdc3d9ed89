/*
 * Holds a report's table as one flat sequence of cells, row after row, and turns it into CSV. A
 * cell's place is its row times the column count plus its column, so an added row pushes exactly
 * one cell per column. When cells move to the temporary file, the codec here writes each as a tag
 * byte and a payload and reads it back by that tag. The CSV writer walks the rows in order, up to
 * twice: once to find the columns worth printing, then to turn each cell to text and quote it.
 */
#include "platform/report/DataSet.h"

#include "platform/office/SpreadsheetText.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>

namespace palvo::report {

// A row without a set answers Null before the name is looked up, so even an unknown column does
// not raise there.
QVariant Row::value(const QString& column) const
{
    if (!data_)
        return QVariant::fromValue(nullptr);
    const int c = data_->columnIndex(column);
    if (c < 0)
        vb::Raise(vb::err::ItemNotFound, QStringLiteral("Item not found in this collection: the column '%1'").arg(column));
    return data_->value(index_, c);
}

QVariant Row::value(int column) const
{
    if (!data_)
        return QVariant::fromValue(nullptr);
    // The check matters because cells lie in one flat run: in a set of three columns, column 3 of
    // row 0 would read column 0 of row 1.
    if (column < 0 || column >= data_->columnCount())
        vb::Raise(vb::err::ItemNotFound, QStringLiteral("Item not found in this collection: column %1").arg(column));
    return data_->value(index_, column);
}

namespace {

// The values are the tag bytes that write puts before a cell and read switches on, so both must
// use the same list.
enum CellTag : quint8 { Empty, Null, String, Double, Long, Currency, Date, Boolean, Other };

} // namespace

// Empty and Null get tags of their own and no payload, so the two stay distinct after a trip
// through the file. The casts on constData rely on the type id having been matched first.
void CellCodec::write(QDataStream& out, const QVariant& v)
{
    // The kinds the database gives, each as it is; any other in Qt's own form.
    const QMetaType type = v.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
        out << quint8(Empty);
        return;
    case QMetaType::Nullptr:
        out << quint8(Null);
        return;
    case QMetaType::QString:
        out << quint8(String) << *static_cast<const QString*>(v.constData());
        return;
    case QMetaType::Double:
        out << quint8(Double) << *static_cast<const double*>(v.constData());
        return;
    case QMetaType::Int:
        // Written as a qint32 because read takes back exactly that width.
        out << quint8(Long) << qint32(*static_cast<const int*>(v.constData()));
        return;
    case QMetaType::QDateTime:
        out << quint8(Date) << *static_cast<const QDateTime*>(v.constData());
        return;
    case QMetaType::Bool:
        out << quint8(Boolean) << *static_cast<const bool*>(v.constData());
        return;
    default:
        break;
    }
    // Currency is no built-in Qt type and so has no constant to use as a case label; it is
    // compared here instead. Its whole-number units are stored, which avoids any rounding through
    // a Double.
    if (type == QMetaType::fromType<vb::Currency>()) {
        out << quint8(Currency) << static_cast<const vb::Currency*>(v.constData())->units;
        return;
    }
    // Tested before the tag goes out, so a refused value leaves no half-written cell in the
    // stream.
    if (!type.hasRegisteredDataStreamOperators())
        vb::Raise(vb::err::TypeMismatch,
                  QStringLiteral("A value of the kind %1 cannot be kept with the report's rows.").arg(QLatin1String(type.name())));
    out << quint8(Other) << v;
}

// Must take exactly the bytes that write produced for the tag, since the next cell starts right
// after them.
void CellCodec::read(QDataStream& in, QVariant& v)
{
    quint8 tag = 0;
    in >> tag;
    switch (tag) {
    case Empty:
        v = QVariant();
        return;
    case Null:
        v = QVariant::fromValue(nullptr);
        return;
    case String: {
        QString s;
        in >> s;
        v = std::move(s);
        return;
    }
    case Double: {
        double d = 0;
        in >> d;
        v = d;
        return;
    }
    case Long: {
        qint32 n = 0;
        in >> n;
        v = n;
        return;
    }
    case Currency: {
        vb::Currency c;
        in >> c.units;
        v = QVariant::fromValue(c);
        return;
    }
    case Date: {
        QDateTime d;
        in >> d;
        v = d;
        return;
    }
    case Boolean: {
        bool b = false;
        in >> b;
        v = b;
        return;
    }
    case Other:
        in >> v;
        return;
    default:
        // An unknown tag leaves v as it was and marks the stream, so the failure shows in the
        // stream's status and not in the value.
        in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
}

// Counts are worked out in rows and then multiplied by the width, so the memory part and each
// block end on a row boundary. Ten columns give 6553 rows at first and 1638 a block; 300 columns
// would give 218 and 54, so the floors of 256 and 64 rows apply. A set without columns counts as
// one wide, which avoids dividing by zero.
DataSet::Cells::Sizes DataSet::sizesFor(int columns, RowsInMemory inMemory)
{
    // About 64K values in memory from the first and 16K a block: a few
    // megabytes whatever the width.
    const size_t width = size_t(std::max(1, columns));
    const size_t first = inMemory.first > 0 ? size_t(inMemory.first) : std::max<size_t>(256, 65536 / width);
    const size_t block = inMemory.block > 0 ? size_t(inMemory.block) : std::max<size_t>(64, 16384 / width);
    const size_t kept = inMemory.blocksKept > 0 ? size_t(inMemory.blocksKept) : 4;
    return {first * width, block * width, kept};
}

// Names are indexed in lower case, which is what lets columnIndex ignore case. A repeated name can
// still be read by its position.
DataSet::DataSet(const QStringList& columns, RowsInMemory inMemory)
    : columns_(columns),
      values_(QStringLiteral("palvo-rows"), QStringLiteral("the report's rows"), sizesFor(int(columns.size()), inMemory))
{
    for (int i = 0; i < columns_.size(); ++i) {
        const QString key = columns_[i].toLower();
        if (!index_.contains(key))   // the first of two equal names wins
            index_.insert(key, i);
    }
}

// The cells are pushed again one by one in order, with the same sizes, so the copy spills at the
// same points as the source.
DataSet::DataSet(const DataSet& other)
    : columns_(other.columns_), index_(other.index_),
      values_(QStringLiteral("palvo-rows"), QStringLiteral("the report's rows"), other.values_.sizes()),
      rows_(other.rows_)
{
    // A file of its own: the copy's rows are its own to change.
    for (size_t i = 0; i < other.values_.size(); ++i)
        values_.push_back(other.values_.at(i));
}

DataSet& DataSet::operator=(const DataSet& other)
{
    // The copy is built in full and then moved in, so a copy that raises leaves this set as it
    // was. The temporary picks the move assignment, not this operator again.
    if (this != &other)
        *this = DataSet(other);
    return *this;
}

int DataSet::columnIndex(const QString& name) const
{
    auto it = index_.constFind(name.toLower());
    return it == index_.constEnd() ? -1 : it.value();
}

// Pushes one cell per column whatever the list's length, which keeps the place of later rows
// right. With three columns, the values a and b are stored as a, b, Null.
void DataSet::addRow(const QVariantList& values)
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        values_.push_back(i < values.size() ? values[i] : QVariant::fromValue(nullptr));
    ++rows_;
}

int DataSet::addEmptyRow()
{
    for (qsizetype i = 0; i < columns_.size(); ++i)
        values_.push_back(QVariant::fromValue(nullptr));
    // Gives the new row's index, the count before it was raised, ready to be passed to setValue.
    return rows_++;
}

void DataSet::setValue(int row, int column, const QVariant& v)
{
    // With four columns, row 2 column 1 is cell 2 * 4 + 1 = 9. A null pointer means that the cell
    // is no longer held where it can be changed.
    QVariant* cell = values_.inMemory(size_t(row) * columns_.size() + size_t(column));
    if (!cell)
        vb::Raise(vb::err::InvalidProcedureCall,
                  QStringLiteral("Row %1 of the report's rows is kept in its temporary file and cannot be changed.").arg(row));
    *cell = v;
}

void DataSet::setValue(int row, const QString& column, const QVariant& v)
{
    const int c = columnIndex(column);
    if (c < 0)
        vb::Raise(vb::err::ItemNotFound, QStringLiteral("Item not found in this collection: the column '%1'").arg(column));
    setValue(row, c, v);
}

void DataSet::reserve(int rows) { values_.reserve(size_t(std::max(0, rows)) * columns_.size()); }

// Zero and False are values, not blanks, so writeCsv keeps a column that holds nothing but zeros.
bool isBlank(const QVariant& v)
{
    if (vb::IsNullOrEmpty(v))
        return true;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().isEmpty();
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty();
    return false;
}

QString csvText(const QVariant& v)
{
    if (vb::IsNullOrEmpty(v))
        return {};
    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        const QDateTime dt = v.toDateTime();
        // Midnight stands for a date without a time, so a plain QDate, which converts to midnight,
        // prints its day alone.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd-MM-yyyy"))
                                        : dt.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    }
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3 and not 0.30000000000000004.
    if (type == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    // A Single 0.1 widens to about 0.10000000149, which seven digits bring back to 0.1. 16777216
    // first becomes 1.677722e+07 and is then written as 16777220.
    if (type == QMetaType::Float)
        // A Single's own seven digits, then written as a Double is (no
        // widening noise, no exponent where a Double has none).
        return QString::number(QString::number(double(v.toFloat()), 'g', 7).toDouble(), 'g', 15);
    if (v.metaType() == QMetaType::fromType<vb::Currency>())
        return vb::CStr(v);   // exactly, from the ten-thousandths
    if (type == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (type == QMetaType::QByteArray)
        return {};   // picture bytes mean nothing in a sheet
    // Only real text goes through SpreadsheetText, so a negative number keeps its minus sign and
    // stays a number.
    const QString s = v.toString();
    return type == QMetaType::QString ? office::SpreadsheetText(s) : s;
}

// Inner quotes are doubled before the outer pair is added; the other way round would double the
// outer ones too. The text a"b becomes "a""b".
QString csvQuoted(const QString& s)
{
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString q = s;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

void writeCsv(const DataSet& data, QIODevice& out, const CsvOptions& options)
{
    // Row by row, as the rows are kept, until every column has shown a value.
    std::vector<char> keep(size_t(data.columnCount()), options.skipEmptyColumns ? 0 : 1);
    // Counts the columns that have not shown a value yet; at 0 the search stops early, and without
    // skipping it never starts. A set with no rows keeps no column when skipping is on, and its
    // output is a single bare line end.
    int blank = options.skipEmptyColumns ? data.columnCount() : 0;
    for (int r = 0; blank > 0 && r < data.rowCount(); ++r)
        for (int c = 0; c < data.columnCount(); ++c)
            if (!keep[size_t(c)] && !isBlank(data.value(r, c))) {
                keep[size_t(c)] = 1;
                --blank;
            }
    // Both the header and the rows go through this list, so captions and values stay in step when
    // columns are left out.
    std::vector<int> cols;
    for (int c = 0; c < data.columnCount(); ++c)
        if (keep[size_t(c)])
            cols.push_back(c);
    QString line;
    auto flush = [&] {
        line += QStringLiteral("\r\n");
        out.write(line.toUtf8());
        line.clear();
    };
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i)
            line += u',';
        line += csvQuoted(data.columns()[cols[i]]);
    }
    flush();
    for (int r = 0; r < data.rowCount(); ++r) {
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i)
                line += u',';
            // Quoting comes last, so that it also covers whatever csvText added to the value.
            line += csvQuoted(csvText(data.value(r, cols[i])));
        }
        flush();
    }
}

bool writeCsvFile(const DataSet& data, const QString& path, QString* error, const CsvOptions& options)
{
    return writeCsvFileWith(path, [&](QIODevice& out) { writeCsv(data, out, options); }, error);
}

// QSaveFile writes to a temporary file and replaces the target only on commit. Leaving early, also
// by an error raised in write, discards the temporary and keeps the old file.
bool writeCsvFileWith(const QString& path, const std::function<void(QIODevice&)>& write, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write("\xEF\xBB\xBF");   // so that a spreadsheet reads the text as UTF-8
    write(f);
    // Failed writes need no check of their own above: QSaveFile remembers them and commit then
    // returns false.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace palvo::report
