#pragma once

// The log book's small text forms, shared by its views and prints.

#include "common/FormatValue.h"
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cmath>

namespace palvo::logbook {

inline QString side(double v) { return v >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."); }
// |v| rounded in `format` ("0.00", "#,##0.00") and its side.
inline QString sided(double v, const char* format = "0.00")
{
    return FormatValue(vb::Round(std::fabs(v), 2), QLatin1String(format)).toString() + side(v);
}
// |v| in plain number form and its side.
inline QString plainSided(double v) { return vb::CStr(std::fabs(v)) + side(v); }
inline QString fixed(double v) { return FormatValue(vb::Round(v, 2), QStringLiteral("0.00")).toString(); }
inline QString indian(double v) { return FormatValue(vb::Round(v, 2), QStringLiteral("#,##0.00")).toString(); }
inline QString dmy(const QVariant& d) { return FormatValue(d, QStringLiteral("dd-MM-yyyy")).toString(); }
// A balance routine's value: empty (its failure, already shown) is 0; Null raises 94.
inline double amountOf(const QVariant& v) { return vb::IsEmpty(v) ? 0.0 : vb::CDbl(v); }
inline QString text(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

} // namespace palvo::logbook
