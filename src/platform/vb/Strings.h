#pragma once

// String functions, 1-based as in the runtime. The QVariant forms give Null
// for Null; the QString forms are for values known to be text.

#include "platform/vb/Variant.h"

#include <QString>

namespace palvo::vb {

QString Mid(const QString& s, qint64 start);              // start < 1 raises 5
QString Mid(const QString& s, qint64 start, qint64 length);
QString Left(const QString& s, qint64 n);                 // n < 0 raises 5
QString Right(const QString& s, qint64 n);
qint64 Len(const QString& s);
qint64 InStr(const QString& s, const QString& find);       // 0 when absent
qint64 InStr(qint64 start, const QString& s, const QString& find, bool ignoreCase = false);
qint64 InStrRev(const QString& s, const QString& find, qint64 start = -1);
QString Replace(const QString& s, const QString& find, const QString& with);
QString Trim(const QString& s);                           // blanks (32) only
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(qint64 n);
QString String(qint64 n, QChar c);
int StrComp(const QString& a, const QString& b, bool textCompare = false);   // -1, 0, 1
QString Chr(int code);                                    // code page 1252
int Asc(const QString& s);                                // "" raises 5
// Each decimal digit of another script (Devanagari, Arabic-Indic, full-width
// ...) as the digit 0 to 9 it is: "७५०.२५" gives "750.25".
QString PlainDigits(const QString& s);

QVariant Mid(const QVariant& s, qint64 start, qint64 length = -1);
QVariant Left(const QVariant& s, qint64 n);
QVariant Right(const QVariant& s, qint64 n);
QVariant Trim(const QVariant& s);
QVariant UCase(const QVariant& s);
QVariant LCase(const QVariant& s);
QVariant Len(const QVariant& s);
QVariant InStr(const QVariant& s, const QVariant& find);   // Null when either is Null

} // namespace palvo::vb
