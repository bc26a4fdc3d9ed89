#pragma once

// Reading a workbook: .xlsx (the zip of XML parts) and the old binary .xls.
// The cells read are held in memory; rows and columns count from 1.
// A cell's value is one of: empty (an invalid QVariant), text (QString), a
// number (double), a date (QDateTime, Qt::UTC, as the runtime holds dates;
// a time alone lies on day 0), a yes/no (bool) or an error value (CellError).

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace palvo::office {

struct CellError {
    QString code;   // "#DIV/0!", "#N/A" ...
    friend bool operator==(const CellError& a, const CellError& b) { return a.code == b.code; }
};

bool IsCellError(const QVariant& v);

class Sheet {
public:
    QString name;

    // The value of a cell; empty outside the cells that hold something.
    QVariant cell(int row, int column) const;
    void setCell(int row, int column, const QVariant& value);
    // The last row and column that hold a value (0 for an empty sheet).
    int lastRow() const { return lastRow_; }
    int lastColumn() const { return lastColumn_; }

private:
    QHash<quint64, QVariant> cells_;
    int lastRow_ = 0;
    int lastColumn_ = 0;
};

struct Workbook {
    QList<Sheet> sheets;
    int activeSheet = 0;   // index into sheets: the sheet shown when the file was saved

    const Sheet& ActiveSheet() const;
};

// Each raises error 53 for a missing file and 1004 for a file that is not a
// workbook of that kind (or is damaged).
Workbook ReadXlsx(const QString& path);
// An .xls file cannot say which sheet was shown: the first counts as active.
// One whose sheets declare more cells than the reader takes (a few kilobytes
// can declare gigabytes) is refused as not a workbook that can be read.
Workbook ReadXls(const QString& path);
// The first sheet of an .xls file alone, read no further than row lastRow
// and column lastColumn.
Sheet ReadXlsFirstSheet(const QString& path, int lastRow, int lastColumn);
// Either kind, told apart by the file's first bytes.
Workbook ReadWorkbook(const QString& path);

// The shown sheet alone, its cells within rows 1..lastRow and columns
// 1..lastColumn. An .xlsx sheet is read as a stream and no further than
// lastRow, so that memory and time follow the rows asked for, not the rows
// the file holds.
Sheet ReadActiveSheet(const QString& path, int lastRow, int lastColumn);

// The error a damaged or foreign file gives.
constexpr long NotAWorkbook = 1004;

// "A" is 1, "Z" 26, "AA" 27; 0 for text that is no column name.
int ColumnNumber(const QString& letters);

} // namespace palvo::office

Q_DECLARE_METATYPE(palvo::office::CellError)
