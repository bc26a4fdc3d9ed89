#include "platform/report/DataSet.h"

#include "platform/office/SpreadsheetText.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>

namespace palvo::report {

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
    if (column < 0 || column >= data_->columnCount())
        vb::Raise(vb::err::ItemNotFound, QStringLiteral("Item not found in this collection: column %1").arg(column));
    return data_->value(index_, column);
}

DataSet::DataSet(const QStringList& columns) : columns_(columns)
{
    for (int i = 0; i < columns_.size(); ++i) {
        const QString key = columns_[i].toLower();
        if (!index_.contains(key))   // the first of two equal names wins
            index_.insert(key, i);
    }
}

int DataSet::columnIndex(const QString& name) const
{
    auto it = index_.constFind(name.toLower());
    return it == index_.constEnd() ? -1 : it.value();
}

void DataSet::addRow(const QVariantList& values)
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        values_.push_back(i < values.size() ? values[i] : QVariant::fromValue(nullptr));
    ++rows_;
}

int DataSet::addEmptyRow()
{
    values_.resize(values_.size() + columns_.size(), QVariant::fromValue(nullptr));
    return rows_++;
}

void DataSet::setValue(int row, int column, const QVariant& v)
{
    values_[size_t(row) * columns_.size() + size_t(column)] = v;
}

void DataSet::setValue(int row, const QString& column, const QVariant& v)
{
    const int c = columnIndex(column);
    if (c < 0)
        vb::Raise(vb::err::ItemNotFound, QStringLiteral("Item not found in this collection: the column '%1'").arg(column));
    setValue(row, c, v);
}

void DataSet::reserve(int rows) { values_.reserve(size_t(rows) * columns_.size()); }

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
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd-MM-yyyy"))
                                        : dt.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    }
    if (type == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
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
    const QString s = v.toString();
    return type == QMetaType::QString ? office::SpreadsheetText(s) : s;
}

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
    std::vector<int> cols;
    for (int c = 0; c < data.columnCount(); ++c) {
        bool keep = !options.skipEmptyColumns;
        for (int r = 0; !keep && r < data.rowCount(); ++r)
            keep = !isBlank(data.value(r, c));
        if (keep)
            cols.push_back(c);
    }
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
            line += csvQuoted(csvText(data.value(r, cols[i])));
        }
        flush();
    }
}

bool writeCsvFile(const DataSet& data, const QString& path, QString* error, const CsvOptions& options)
{
    return writeCsvFileWith(path, [&](QIODevice& out) { writeCsv(data, out, options); }, error);
}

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
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace palvo::report
