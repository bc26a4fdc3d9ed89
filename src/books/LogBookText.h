#pragma once

// The log book's small text forms, shared by its views and prints.

#include "books/BookText.h"
#include "common/FormatValue.h"
#include "common/PlainAmount.h"
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cmath>
#include <cstring>

namespace palvo::logbook {

// The amounts and dates of a long list are formatted in whole paise and
// days, giving the runtime's Format text; amounts out of that range and
// other values go through Format itself.
inline bool inPaiseRange(double v) { return std::fabs(v) < 1e13; }   // false for NaN

inline QString side(double v) { return v >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."); }
// |v| rounded in `format` ("0.00", "#,##0.00") and its side.
inline QString sided(double v, const char* format = "0.00")
{
    const double a = std::fabs(v);
    if (inPaiseRange(v) && std::strcmp(format, "0.00") == 0)
        return books::plainAmount(books::toPaise(a)) + side(v);
    if (inPaiseRange(v) && std::strcmp(format, "#,##0.00") == 0)
        return books::indianAmount(books::toPaise(a)) + side(v);
    return FormatValue(vb::Round(a, 2), QLatin1String(format)).toString() + side(v);
}
// |v| rounded to the paisa in plain number form ("88.05", "100") and its side.
inline QString plainSided(double v) { return PlainAmount(std::fabs(v)) + side(v); }
inline QString fixed(double v)
{
    if (inPaiseRange(v))
        return books::plainAmount(books::toPaise(v));
    return FormatValue(vb::Round(v, 2), QStringLiteral("0.00")).toString();
}
inline QString indian(double v)
{
    if (inPaiseRange(v))
        return books::indianAmount(books::toPaise(v));
    return FormatValue(vb::Round(v, 2), QStringLiteral("#,##0.00")).toString();
}
inline QString dmy(const QVariant& d)
{
    if (d.typeId() == QMetaType::QDateTime) {
        const QDate day = d.toDateTime().date();
        if (day.year() >= 1000 && day.year() <= 9999)
            return books::dateText(day);
    }
    return FormatValue(d, QStringLiteral("dd-MM-yyyy")).toString();
}
// A balance routine's value: empty (its failure, already shown) is 0; Null raises 94.
inline double amountOf(const QVariant& v) { return vb::IsEmpty(v) ? 0.0 : vb::CDbl(v); }
inline QString text(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

} // namespace palvo::logbook
