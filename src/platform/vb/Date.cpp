/*
 * Converts between QDateTime and OLE day numbers and supplies the current time. Dates built here
 * carry the UTC spec with the local clock reading, so both directions are plain calendar
 * arithmetic. Now and Today share one fixed time that SetClockForTests can set.
 */
#include "platform/vb/Date.h"

#include "platform/vb/Error.h"

#include <cmath>

namespace palvo::vb {

namespace {
const qint64 kJulianDayZero = QDate(1899, 12, 30).toJulianDay();
constexpr qint64 kMsPerDay = 86400000;
// While this is invalid, Now reads the real clock.
QDateTime g_fixedNow;
} // namespace

double ToOleDate(const QDate& d)
{
    return double(d.toJulianDay() - kJulianDayZero);
}

double ToOleDate(const QDateTime& dt)
{
    const double days = double(dt.date().toJulianDay() - kJulianDayZero);
    const double frac = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Negative serials keep the fraction positive in magnitude: -1.25 is day -1 at 06:00.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime FromOleDate(double serial)
{
    // 1 January 100 to 31 December 9999; anything else is no date, and its
    // day number would not even fit the integer it is counted in.
    if (!(serial >= kFirstOleDay && serial < kLastOleDay + 1))
        Raise(err::Overflow);
    // Whole part and fraction are split by magnitude, the reverse of ToOleDate: -1.25 gives day -1
    // and 0.25, which is 06:00.
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    // Rounded to the nearest millisecond, since most times have no exact binary fraction and
    // cutting would lose one.
    qint64 ms = qint64(std::llround(frac * double(kMsPerDay)));
    if (ms >= kMsPerDay) {   // rounding reached the next day
        ms -= kMsPerDay;
        whole += serial >= 0 ? 1 : -1;
    }
    const QDate d = QDate::fromJulianDay(kJulianDayZero + qint64(whole));
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

QDateTime MakeDate(const QDate& d) { return QDateTime(d, QTime(0, 0), Qt::UTC); }
QDateTime MakeDate(int year, int month, int day) { return MakeDate(QDate(year, month, day)); }
QDateTime MakeDateTime(const QDate& d, const QTime& t) { return QDateTime(d, t, Qt::UTC); }
QVariant DateValueOf(const QDate& d) { return QVariant(MakeDate(d)); }

QDateTime ZeroDate() { return MakeDate(1899, 12, 30); }
bool IsZeroDate(const QDateTime& dt) { return dt.date() == QDate(1899, 12, 30) && dt.time().msecsSinceStartOfDay() == 0; }

QDateTime Now()
{
    if (g_fixedNow.isValid())
        return g_fixedNow;
    const QDateTime local = QDateTime::currentDateTime();
    // The local reading is relabelled as UTC, not converted, so the hour stays the one on the
    // user's clock.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QDate Today() { return Now().date(); }

void SetClockForTests(const QDateTime& fixedNow)
{
    // An invalid argument clears the fixed time and brings the real clock back.
    g_fixedNow = fixedNow.isValid() ? QDateTime(fixedNow.date(), fixedNow.time(), Qt::UTC) : QDateTime();
}

} // namespace palvo::vb
