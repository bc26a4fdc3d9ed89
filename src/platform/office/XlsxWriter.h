#pragma once

// Writes a new .xlsx workbook. Cells are collected in memory and the file is
// written in one go by save(). Rows and columns count from 1, as the
// spreadsheet numbers them (A1 is row 1, column 1).

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace palvo::office {

// A text as it is written into a workbook, so that it reads back the same:
// NUL, U+FFFE, U+FFFF and a lone surrogate, which a workbook cannot hold,
// become U+FFFD; a literal "_xHHHH" before "_" or a control character (which
// is itself written as "_xHHHH_") has its "_" escaped as "_x005F_", else it
// would read back as the character HHHH.
QString workbookText(const QString& text);

struct CellStyle {
    bool bold = false;
    // A spreadsheet number format ("0.00", "#,##0.00", "dd/mm/yyyy"); empty
    // for General.
    QString numberFormat;

    friend bool operator==(const CellStyle& a, const CellStyle& b)
    {
        return a.bold == b.bold && a.numberFormat == b.numberFormat;
    }
};

class XlsxWriter {
public:
    XlsxWriter();
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Adds a sheet and returns its index, 0 for the first. An empty name
    // gives "Sheet1", "Sheet2" ...; a name the format refuses (too long,
    // holding []:*?/\) is cut and cleaned.
    int addSheet(const QString& name = {});
    int sheetCount() const;

    void setText(int sheet, int row, int column, const QString& text, const CellStyle& style = {});
    void setNumber(int sheet, int row, int column, double value, const CellStyle& style = {});
    // A date cell; without a number format it shows "dd/mm/yyyy".
    void setDate(int sheet, int row, int column, const QDateTime& value, const CellStyle& style = {});
    // By the value's kind: text, number (booleans as numbers), date; an
    // empty or null value leaves the cell empty but keeps its style.
    void setValue(int sheet, int row, int column, const QVariant& value, const CellStyle& style = {});

    // Width of a column in characters of the default font.
    void setColumnWidth(int sheet, int column, double characters);
    // Every column of the sheet as wide as its longest entry.
    void fitColumns(int sheet);
    // The sheet shown when the workbook opens.
    void setActiveSheet(int sheet);

    // Writes the workbook, replacing a file of that name. Error 76 when the
    // folder is missing, 75 when the file cannot be written.
    void save(const QString& path) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace palvo::office
