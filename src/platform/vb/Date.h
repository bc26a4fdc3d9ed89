#pragma once

// Dates are OLE day numbers: whole days since 30 December 1899, the time of
// day as the fraction. Before day 0 the whole part counts back and the
// fraction still counts forward (-1.25 is 29 December 1899, 06:00).
// In memory a date is a QDateTime with Qt::UTC as its spec, so that no
// daylight-saving rule can move a midnight.

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace palvo::vb {

// The day numbers of 1 January 100 and 31 December 9999, the first and the
// last day a date can hold.
constexpr double kFirstOleDay = -657434;
constexpr double kLastOleDay = 2958465;
// A day number with no time of day, in that range.
constexpr bool IsWholeOleDay(double x) { return x >= kFirstOleDay && x <= kLastOleDay && x == double(qint64(x)); }

double ToOleDate(const QDateTime& dt);
double ToOleDate(const QDate& d);
// Raises 6 (Overflow) outside the range of a date.
QDateTime FromOleDate(double serial);

// A date value for a day (midnight) or a day and time.
QDateTime MakeDate(const QDate& d);
QDateTime MakeDate(int year, int month, int day);
QDateTime MakeDateTime(const QDate& d, const QTime& t);
QVariant DateValueOf(const QDate& d);   // a Variant holding the date

// The zero date, 30 December 1899 at midnight ("not set").
QDateTime ZeroDate();
bool IsZeroDate(const QDateTime& dt);

// Today and now; tests can fix them.
QDateTime Now();
QDate Today();
void SetClockForTests(const QDateTime& fixedNow);   // invalid QDateTime = real clock

} // namespace palvo::vb
