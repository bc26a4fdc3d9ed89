#pragma once

#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QString>

namespace palvo::vb {

// interval: "yyyy" "q" "m" "y" "d" "w" "ww" "h" "n" "s" (another raises 5).
// DateAdd takes the whole part of `number`; a month end stays in its month
// (31 January + 1 month is 28 or 29 February); leaving the years 100-9999 raises 5.
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);
long long DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2);  // boundaries crossed, Sunday first
int DatePart(const QString& interval, const QDateTime& date);
QDateTime DateSerial(int year, int month, int day);   // months and days out of range roll over
QDateTime DateValue(const QString& text);             // as CDate of text; no date 13
QDateTime TimeSerial(int hour, int minute, int second);
int Weekday(const QDateTime& date);                   // Sunday 1 ... Saturday 7
QString WeekdayName(int weekday, bool abbreviate = false);   // 1 = Sunday
QString MonthName(int month, bool abbreviate = false);
int Year(const QDateTime& date);
int Month(const QDateTime& date);
int Day(const QDateTime& date);
int Hour(const QDateTime& date);
int Minute(const QDateTime& date);
int Second(const QDateTime& date);

} // namespace palvo::vb
