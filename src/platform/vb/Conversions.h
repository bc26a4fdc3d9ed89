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
// "True"/"False"; dates give "dd/MM/yyyy", with " hh:mm AM/PM" when a time is
// set; a date on day 0 gives its time alone ("12:00 AM" for the zero date).
QString CStr(const QVariant& v);
// As CStr with a leading blank for a non-negative number.
QString Str(double x);

// Text by the number reading, fixed to a point decimal and comma grouping whatever
// the machine's locale ("1,500.50" is 1500.5); Null 94, no number 13.
double CDbl(const QVariant& v);
qint16 CInt(const QVariant& v);      // halves to even, then range (6)
qint32 CLng(const QVariant& v);
quint8 CByte(const QVariant& v);
bool CBool(const QVariant& v);
Currency CCur(const QVariant& v);
// Text day first: d/m/yyyy, d-m-yyyy, d.m.yyyy, d m yyyy, yyyy-mm-dd, d-mmm-yyyy
// (English month names), two-digit years 00-29 in the 2000s and 30-99 in the 1900s,
// each with an optional time "h:mm[:ss] [AM|PM]" or "h AM|PM"; a time alone lies
// on day 0. No date raises 13; a number is a day count (6 outside the years 100-9999).
QDateTime CDate(const QVariant& v);

// The leading number of a text; fails only with 6 for a number beyond a Double
// or an &H/&O number beyond 32 bits. Val of a number reads its CStr text.
double Val(const QString& text);
double Val(const QVariant& v);       // Null raises 94

QVariant Nz(const QVariant& v, const QVariant& valueIfNull = QVariant(QString()));
bool IsNumeric(const QVariant& v);
bool IsDate(const QVariant& v);

} // namespace palvo::vb
