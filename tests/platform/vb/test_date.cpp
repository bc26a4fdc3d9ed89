/*
 * Checks that day counts and dates convert both ways and that Empty and Null stay distinct.
 * FromOleDate reads a double as days from 30 December 1899 with the time in the fraction, and
 * ToOleDate must give the same number back. Counts outside the supported years raise Overflow.
 */
#include "support/RaisedNumber.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace palvo::vb;

TEST(OleDate, RoundTripsDaysAndTimes)
{
    struct Case { double serial; QDate date; QTime time; };
    // Before day 0 the fraction still runs forward in the day: -1.25 is 29 December at 06:00, not
    // 28 December at 18:00.
    const Case cases[] = {
        {0.0, {1899, 12, 30}, {0, 0}},
        {45383.0, {2024, 4, 1}, {0, 0}},
        {45382.0, {2024, 3, 31}, {0, 0}},
        {2.5, {1900, 1, 1}, {12, 0}},
        {-1.25, {1899, 12, 29}, {6, 0}},
    };
    for (const auto& c : cases) {
        const QDateTime dt = FromOleDate(c.serial);
        EXPECT_EQ(dt.date(), c.date) << c.serial;
        EXPECT_EQ(dt.time(), c.time) << c.serial;
        EXPECT_DOUBLE_EQ(ToOleDate(dt), c.serial);
    }
}

TEST(OleDate, OnlyTheDaysOfTheYears100To9999AreDates)
{
    EXPECT_EQ(FromOleDate(kFirstOleDay), MakeDate(100, 1, 1));
    // The last day is valid up to its end, so half a day more is noon, while a whole day more
    // raises.
    EXPECT_EQ(FromOleDate(kLastOleDay + 0.5), MakeDateTime(QDate(9999, 12, 31), QTime(12, 0)));
    const double inf = std::numeric_limits<double>::infinity();
    for (double serial : {1e300, -1e300, inf, -inf, std::nan(""), kLastOleDay + 1, kFirstOleDay - 0.5, 3e9})
        EXPECT_EQ(RaisedNumber([&] { FromOleDate(serial); }), err::Overflow) << serial;
    // As CDate and Year over it.
    EXPECT_EQ(RaisedNumber([] { Year(CDate(QVariant(1e300))); }), err::Overflow);
}

TEST(Variant, EmptyAndNullAreDistinct)
{
    EXPECT_TRUE(IsEmpty(Empty()));
    EXPECT_FALSE(IsNull(Empty()));
    EXPECT_TRUE(IsNull(Null()));
    EXPECT_FALSE(IsEmpty(Null()));
    EXPECT_FALSE(IsNull(QVariant(QString())));
}
