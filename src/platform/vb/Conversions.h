#pragma once

// Conversions with the runtime's semantics: Null gives error 94 where the
// runtime raises it, text that is no number gives 13, out of range gives 6.

#include "platform/vb/Variant.h"

#include <QString>

namespace palvo::vb {

// Number to text: plain decimal, point, no grouping, at most 15 significant
// digits, "1E+15" exponent form for large and very small magnitudes.
QString CStr(double x);
// Any value to text: Null raises 94; Empty gives ""; True/False give
// "True"/"False"; dates give "dd/MM/yyyy" (with " hh:mm:ss AM/PM" when a time is set).
QString CStr(const QVariant& v);
// As CStr with a leading blank for a non-negative number.
QString Str(double x);

double CDbl(const QVariant& v);      // text by the number reading, Null 94, no number 13
qint16 CInt(const QVariant& v);      // halves to even, then range (6)
qint32 CLng(const QVariant& v);
quint8 CByte(const QVariant& v);
bool CBool(const QVariant& v);
Currency CCur(const QVariant& v);
QDateTime CDate(const QVariant& v);  // text day first; no date 13

// The leading number of a text; never fails. Val of a number reads its CStr text.
double Val(const QString& text);
double Val(const QVariant& v);       // Null raises 94

QVariant Nz(const QVariant& v, const QVariant& valueIfNull = QVariant(QString()));
bool IsNumeric(const QVariant& v);
bool IsDate(const QVariant& v);

} // namespace palvo::vb
