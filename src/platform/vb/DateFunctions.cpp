/*
 * Implements the runtime's date functions: adding intervals, counting the boundaries between two
 * dates, taking dates apart and building them from numbers or text. ParseInterval turns the
 * interval text into an enum value that DateAdd, DateDiff and DatePart switch on. Results that
 * might leave the years a date can hold pass through Checked, or through FromOleDate in
 * TimeSerial. Nothing is stored between calls.
 */
#include "platform/vb/DateFunctions.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo::vb {

namespace {

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval ParseInterval(const QString& s)
{
    // Case does not matter. Note that "m" is months and "n" minutes, "y" the day of the year and
    // "yyyy" the year.
    const QString i = s.toLower();
    if (i == u"yyyy") return Interval::Year;
    if (i == u"q") return Interval::Quarter;
    if (i == u"m") return Interval::Month;
    if (i == u"y") return Interval::DayOfYear;
    if (i == u"d") return Interval::Day;
    if (i == u"w") return Interval::Weekday;
    if (i == u"ww") return Interval::Week;
    if (i == u"h") return Interval::Hour;
    if (i == u"n") return Interval::Minute;
    if (i == u"s") return Interval::Second;
    Raise(err::InvalidProcedureCall);
}

QDateTime Checked(const QDateTime& dt)
{
    // Leaving the range raises 5 here, whereas FromOleDate raises 6.
    if (!dt.isValid() || dt.date().year() < 100 || dt.date().year() > 9999)
        Raise(err::InvalidProcedureCall);
    return dt;
}

// Seconds since day 0 counted on the calendar, not on the Double, so that
// boundaries fall exactly.
qint64 SecondsOf(const QDateTime& dt)
{
    return (dt.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay()) * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}

// Qt counts Monday 1 to Sunday 7. The remainder makes Sunday 0, so a Wednesday goes back three
// days and a Sunday stays.
qint64 SundayOnOrBefore(const QDate& d) { return d.toJulianDay() - d.dayOfWeek() % 7; }

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date)
{
    const Interval kind = ParseInterval(interval);
    // Cut toward zero: 1.9 adds 1 and -1.9 takes 1 away.
    const double whole = std::trunc(number);
    // The limit also turns away NaN and infinities, which have no integer value, and keeps the
    // products with 7, 60 and 3600 below within 64 bits.
    if (!(std::fabs(whole) < 1e9 * 86400.0))
        Raise(err::InvalidProcedureCall);
    const qint64 n = qint64(whole);
    // Rebuilt in UTC so that adding hours meets no daylight-saving jump.
    const QDateTime d = MakeDateTime(date.date(), date.time());
    switch (kind) {
    case Interval::Year:
        // Clamping makes the cast to int fit without hiding an error: 20000 years, or 240000
        // months, from a date in range lands outside it, and Checked raises 5.
        return Checked(d.addYears(int(std::clamp<qint64>(n, -20000, 20000))));
    case Interval::Quarter:
        return Checked(d.addMonths(int(std::clamp<qint64>(n * 3, -240000, 240000))));
    case Interval::Month:
        return Checked(d.addMonths(int(std::clamp<qint64>(n, -240000, 240000))));
    case Interval::DayOfYear:
    case Interval::Day:
    // "w" adds plain days, weekends included, the same as "d".
    case Interval::Weekday:
        return Checked(d.addDays(n));
    case Interval::Week:
        return Checked(d.addDays(n * 7));
    case Interval::Hour:
        return Checked(d.addSecs(n * 3600));
    case Interval::Minute:
        return Checked(d.addSecs(n * 60));
    case Interval::Second:
        return Checked(d.addSecs(n));
    }
    Raise(err::InvalidProcedureCall);
}

long long DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2)
{
    const QDate a = d1.date(), b = d2.date();
    switch (ParseInterval(interval)) {
    case Interval::Year:
        // Counts year ends passed, not full years: 31 December to 1 January is 1.
        return b.year() - a.year();
    case Interval::Quarter:
        // Quarters are numbered from year 0, so December 2023 is 8095, January 2024 is 8096 and
        // the difference is 1.
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    case Interval::Month:
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    case Interval::DayOfYear:
    case Interval::Day:
        return a.daysTo(b);
    case Interval::Weekday:
        return a.daysTo(b) / 7;   // whole weeks, toward zero
    case Interval::Week:
        // Counts the Sundays passed: Saturday to the next day is 1, Sunday to the following
        // Saturday is 0.
        return (SundayOnOrBefore(b) - SundayOnOrBefore(a)) / 7;
    case Interval::Hour:
        // Floor, not division toward zero, keeps the hours before day 0 as long as those after it.
        // From 10:59 to 11:00 is 1.
        return std::floor(double(SecondsOf(d2)) / 3600) - std::floor(double(SecondsOf(d1)) / 3600);
    case Interval::Minute:
        return std::floor(double(SecondsOf(d2)) / 60) - std::floor(double(SecondsOf(d1)) / 60);
    case Interval::Second:
        return SecondsOf(d2) - SecondsOf(d1);
    }
    return 0;
}

int DatePart(const QString& interval, const QDateTime& date)
{
    const QDate d = date.date();
    switch (ParseInterval(interval)) {
    case Interval::Year:
        return d.year();
    case Interval::Quarter:
        return (d.month() - 1) / 3 + 1;
    case Interval::Month:
        return d.month();
    case Interval::DayOfYear:
        return d.dayOfYear();
    case Interval::Day:
        return d.day();
    case Interval::Weekday:
        return Weekday(date);
    case Interval::Week: {
        // Week 1 holds 1 January and weeks start on Sunday. In 2024 that day is a Monday, offset
        // 1, so 6 January gives 6 / 7 + 1 = 1 and 7 January gives 7 / 7 + 1 = 2.
        const int offset = QDate(d.year(), 1, 1).dayOfWeek() % 7;
        return (d.dayOfYear() - 1 + offset) / 7 + 1;
    }
    case Interval::Hour:
        return date.time().hour();
    case Interval::Minute:
        return date.time().minute();
    case Interval::Second:
        return date.time().second();
    }
    return 0;
}

QDateTime DateSerial(int year, int month, int day)
{
    // The same window as for two-digit years in text: 24 is 2024, 95 is 1995.
    if (year >= 0 && year < 100)
        year += year < 30 ? 2000 : 1900;
    // Months and days outside their range carry into the year and month;
    // counted wide, so that no carry overflows.
    const qint64 m0 = qint64(month) - 1;
    // Division rounding down, so month 0 goes back a year: m0 is -1, carry -1 and m 12. Month 14
    // gives carry 1 and m 2.
    const qint64 carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    const int m = int(m0 - carry * 12 + 1);
    const qint64 y = qint64(year) + carry;
    if (y < std::numeric_limits<int>::min() || y > std::numeric_limits<int>::max())
        Raise(err::Overflow);
    const QDate first(int(y), m, 1);
    if (!first.isValid())
        Raise(err::InvalidProcedureCall);
    // Counting from the first of the month lets any day roll over: day 0 of March is the last day
    // of February.
    return Checked(MakeDate(first.addDays(qint64(day) - 1)));
}

QDateTime DateValue(const QString& text)
{
    // The time of day is dropped; a text with a time alone gives the zero date.
    return MakeDate(CDate(QVariant(text)).date());
}

QDateTime TimeSerial(int hour, int minute, int second)
{
    // Parts out of range carry through the sum: 1 hour 90 minutes is 9000 seconds, 02:30. From 24
    // hours on, the result moves past day 0.
    const qint64 secs = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    return FromOleDate(double(secs) / 86400.0);
}

int Weekday(const QDateTime& date) { return date.date().dayOfWeek() % 7 + 1; }

QString WeekdayName(int weekday, bool abbreviate)
{
    // Also keeps the table index below within bounds.
    if (weekday < 1 || weekday > 7)
        Raise(err::InvalidProcedureCall);
    const QString name = QString::fromLatin1(kWeekdays[weekday - 1]);
    return abbreviate ? name.left(3) : name;
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        Raise(err::InvalidProcedureCall);
    const QString name = QString::fromLatin1(kMonths[month - 1]);
    return abbreviate ? name.left(3) : name;
}

int Year(const QDateTime& date) { return date.date().year(); }
int Month(const QDateTime& date) { return date.date().month(); }
int Day(const QDateTime& date) { return date.date().day(); }
int Hour(const QDateTime& date) { return date.time().hour(); }
int Minute(const QDateTime& date) { return date.time().minute(); }
int Second(const QDateTime& date) { return date.time().second(); }

} // namespace palvo::vb
