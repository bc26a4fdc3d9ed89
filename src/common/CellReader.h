#pragma once

// The current row's cells read as SQLite keeps them where it can be: a long
// list would otherwise build a value per cell. Where the recordset cannot
// hand its cell over, the field's value is read.

#include "common/FormatValue.h"
#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

#include <QDate>
#include <QString>

#include <cmath>

namespace palvo {

class CellReader {
public:
    explicit CellReader(dao::Recordset& rs) : rs_(rs) {}
    // The cell's text; a null text for Null.
    QString text(int c)
    {
        if (rs_.peek(c, cell_)) {
            switch (cell_.kind) {
            case dao::Recordset::Cell::Null: return {};
            case dao::Recordset::Cell::Text: return QString::fromUtf8(cell_.text);
            case dao::Recordset::Cell::Integer: return QString::number(cell_.integer);
            default: break;
            }
        }
        const QVariant v = rs_.Fields(c).Value();
        return vb::IsNull(v) ? QString() : vb::CStr(v);
    }
    // The cell's number; 0 for Null.
    double number(int c)
    {
        if (rs_.peek(c, cell_)) {
            if (cell_.kind == dao::Recordset::Cell::Real)
                return cell_.real;
            if (cell_.kind == dao::Recordset::Cell::Integer)
                return double(cell_.integer);
            if (cell_.kind == dao::Recordset::Cell::Null)
                return 0;
        }
        return vb::CDbl(vb::Nz(rs_.Fields(c).Value(), 0));
    }
    // A date cell as "dd-MM-yyyy"; "" for Null.
    QString day(int c)
    {
        if (double d = 0; rs_.peekNumber(c, d))
            return QDate(1899, 12, 30).addDays(qint64(std::floor(d))).toString(QStringLiteral("dd-MM-yyyy"));
        const QVariant v = rs_.Fields(c).Value();
        return vb::IsNull(v) ? QString() : FormatValue(v, QStringLiteral("dd-MM-yyyy")).toString();
    }

private:
    dao::Recordset& rs_;
    dao::Recordset::Cell cell_;
};

} // namespace palvo
