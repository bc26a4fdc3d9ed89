#include "platform/office/Workbook.h"

#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace palvo::office {

namespace {

struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

[[noreturn]] void notAWorkbook(const QString& path, int code)
{
    vb::Raise(NotAWorkbook, QStringLiteral("'%1' is not a workbook that can be read (code %2).")
                                .arg(QFileInfo(path).fileName())
                                .arg(code));
}

// The library gives dates and times as text: "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "HH:MM:SS".
QVariant dateValue(const char* text)
{
    const QString s = QString::fromUtf8(text);
    if (s.size() == 8 && s[2] == QLatin1Char(':')) {
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (t.isValid())
            return vb::MakeDateTime(QDate(1899, 12, 30), t);
    }
    const QDateTime dt = QDateTime::fromString(s, s.size() > 10 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    if (dt.isValid())
        return vb::MakeDateTime(dt.date(), dt.time());
    return s;
}

} // namespace

Workbook ReadXls(const QString& path)
{
    if (!QFileInfo(path).isFile())
        vb::Raise(vb::err::FileNotFound);
    Handle book;
    int rc = freexl_open(QFile::encodeName(path).constData(), &book.h);
    if (rc != FREEXL_OK)
        notAWorkbook(path, rc);
    unsigned int count = 0;
    rc = freexl_get_info(book.h, FREEXL_BIFF_SHEET_COUNT, &count);
    if (rc != FREEXL_OK || count == 0)
        notAWorkbook(path, rc);

    Workbook result;
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
        Sheet sheet;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            sheet.name = QString::fromUtf8(name);
        rc = freexl_select_active_worksheet(book.h, static_cast<unsigned short>(i));
        if (rc != FREEXL_OK)
            notAWorkbook(path, rc);
        unsigned int rows = 0;
        unsigned short columns = 0;
        rc = freexl_worksheet_dimensions(book.h, &rows, &columns);
        if (rc != FREEXL_OK)
            notAWorkbook(path, rc);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(book.h, r, c, &v) != FREEXL_OK)
                    continue;
                QVariant value;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    value = double(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    value = v.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    value = QString::fromUtf8(v.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    value = dateValue(v.value.text_value);
                    break;
                default:
                    break;
                }
                sheet.setCell(int(r) + 1, int(c) + 1, value);
            }
        }
        result.sheets.append(sheet);
    }
    return result;
}

} // namespace palvo::office
