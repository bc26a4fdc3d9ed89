#pragma once

// The rows a report is laid out over: column names and rows of values, read
// once from the staging table. The engine knows nothing of the database.
// The first rows stay in memory and the rest go, a block at a time, to a
// temporary file of the set's own that is read back through a few blocks as
// the rows are walked: a set of a ledger's every line costs no more memory
// than one of a few thousand rows. The file goes with the set.

#include "platform/sys/SpillFile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include <vector>

class QIODevice;

namespace palvo::report {

class DataSet;

// One row of a DataSet. A default Row is "no row": every column reads Null
// (the headers of a report over an empty table).
class Row {
public:
    Row() = default;
    Row(const DataSet* data, int index) : data_(data), index_(index) {}

    bool isValid() const { return data_ != nullptr; }
    int index() const { return index_; }
    const DataSet* dataSet() const { return data_; }

    // By name, without regard to case; a column the set does not have raises
    // error 3265 naming it.
    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    QVariant operator[](const QString& column) const { return value(column); }

private:
    const DataSet* data_ = nullptr;
    int index_ = -1;
};

struct CellCodec {
    static void write(QDataStream& out, const QVariant& v);
    static void read(QDataStream& in, QVariant& v);
};

// How many rows stay in memory from the first, how many a block of the file
// takes after them, and how many blocks read back are kept. 0: what suits
// the columns (a few megabytes in all).
struct RowsInMemory {
    int first = 0;
    int block = 0;
    int blocksKept = 0;
};

class DataSet {
public:
    DataSet() : DataSet(QStringList()) {}
    explicit DataSet(const QStringList& columns, RowsInMemory inMemory = {});
    DataSet(const DataSet& other);
    DataSet& operator=(const DataSet& other);
    DataSet(DataSet&&) = default;
    DataSet& operator=(DataSet&&) = default;

    const QStringList& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return rows_; }
    bool isEmpty() const { return rowCount() == 0; }

    // -1 when the set has no such column; names compare without regard to case.
    int columnIndex(const QString& name) const;
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }

    // Values in column order; a short row is filled with Null, a long one cut.
    // A row that the temporary file has no room for raises 61 with the
    // disk's words.
    void addRow(const QVariantList& values);
    // A row of Nulls; fill it with setValue.
    int addEmptyRow();
    // Only a row still in memory (the last row always is) can be changed:
    // one written out raises error 5.
    void setValue(int row, int column, const QVariant& v);
    void setValue(int row, const QString& column, const QVariant& v);
    void reserve(int rows);

    // Raises 57 when the row's block cannot be read back.
    QVariant value(int row, int column) const { return values_.at(size_t(row) * columns_.size() + size_t(column)); }
    QVariant value(int row, const QString& column) const { return Row(this, row).value(column); }
    Row row(int index) const { return Row(this, index); }

    // The temporary file holding the rows past the first, empty while none is.
    QString spillFile() const { return values_.fileName(); }

private:
    using Cells = sys::Spilled<QVariant, CellCodec>;
    static Cells::Sizes sizesFor(int columns, RowsInMemory inMemory);

    QStringList columns_;
    QHash<QString, int> index_;   // lower-cased name -> position
    Cells values_;
    int rows_ = 0;
};

// The rows as CSV: a header line of the column names, then one line per row.
// Values are quoted where they hold a comma, quote or line break; lines end in
// CR LF; dates are written dd-MM-yyyy (with the time when it is set), numbers
// plainly with a point. A text that a spreadsheet would take for a formula
// (starting with = + - @) gets a leading apostrophe.
struct CsvOptions {
    bool skipEmptyColumns = true;   // leave out columns with no value in any row
};
void writeCsv(const DataSet& data, QIODevice& out, const CsvOptions& options = {});
// Returns false and sets `error` when the file cannot be written.
bool writeCsvFile(const DataSet& data, const QString& path, QString* error = nullptr,
                  const CsvOptions& options = {});

// A value as a CSV cell writes it (dates dd-MM-yyyy, numbers plainly with a
// point in their own digits, a text that would run as a formula defused).
QString csvText(const QVariant& v);
// A value as a CSV line holds it: quoted where it has a comma, quote or line break.
QString csvQuoted(const QString& s);
// The lines `write` gives, UTF-8 marked, written beside `path` and put in its
// place; false with `error` set when that fails.
bool writeCsvFileWith(const QString& path, const std::function<void(QIODevice&)>& write, QString* error = nullptr);

// True when the value shows as nothing: Null, Empty or a text of blanks.
bool isBlank(const QVariant& v);

} // namespace palvo::report
