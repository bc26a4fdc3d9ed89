/*
 * Checks date arithmetic, the parts and names of dates, and building dates from numbers. Most
 * tests run a table of cases through one function, with the dates built by D, and then check the
 * errors for bad arguments. The functions treat excess differently: DateAdd cuts a day back to the
 * end of the month, DateSerial and TimeSerial carry it over, and DateValue refuses it.
 */
#include "support/RaisedNumber.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using namespace palvo::vb;

namespace {
// The time defaults to midnight, so date-only cases can leave it out.
QDateTime D(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return MakeDateTime({y, m, d}, {h, n, s}); }
}

// Steps by year, quarter or month keep the day where they can and otherwise take the last day of
// the month: 31 January plus one month is 29 February 2024. Here w adds single days, as d and y
// do, and ww adds seven at a time.
TEST(DateAdd, Intervals)
{
    struct Case { const char* interval; double n; QDateTime from; QDateTime to; };
    const Case cases[] = {
        {"yyyy", 1, D(2024, 2, 29), D(2025, 2, 28)},
        {"yyyy", -1, D(2024, 4, 5), D(2023, 4, 5)},
        {"q", 1, D(2024, 11, 30), D(2025, 2, 28)},
        {"m", 1, D(2024, 1, 31), D(2024, 2, 29)},
        {"m", -2, D(2024, 4, 5), D(2024, 2, 5)},
        {"m", 12, D(2023, 5, 31), D(2024, 5, 31)},
        {"d", 1, D(2024, 2, 28), D(2024, 2, 29)},
        {"d", -35, D(2024, 4, 5), D(2024, 3, 1)},
        {"D", 1.9, D(2024, 4, 5), D(2024, 4, 6)},   // the whole part only
        {"y", 1, D(2024, 12, 31), D(2025, 1, 1)},
        {"w", 2, D(2024, 4, 5), D(2024, 4, 7)},
        {"ww", 2, D(2024, 4, 5), D(2024, 4, 19)},
        {"h", 25, D(2024, 4, 5, 10), D(2024, 4, 6, 11)},
        {"n", -30, D(2024, 4, 5, 0, 10), D(2024, 4, 4, 23, 40)},
        {"s", 61, D(2024, 4, 5), D(2024, 4, 5, 0, 1, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateAdd(QString::fromLatin1(c.interval), c.n, c.from), c.to) << c.interval << " " << c.n;
    EXPECT_EQ(RaisedNumber([] { DateAdd(QStringLiteral("x"), 1, D(2024, 1, 1)); }), err::InvalidProcedureCall);
    // 2024 + 9000 is year 11024, past the last supported year 9999.
    EXPECT_EQ(RaisedNumber([] { DateAdd(QStringLiteral("yyyy"), 9000, D(2024, 1, 1)); }), err::InvalidProcedureCall);
}

// Most intervals count the borders passed, not the time elapsed, so 10:59 to 11:00 is one hour.
// The exception is w, which counts full spans of seven days: 13 days give 1 and 14 give 2. ww
// counts the Sundays reached.
TEST(DateDiff, CountsBoundariesCrossed)
{
    struct Case { const char* interval; QDateTime a; QDateTime b; long long n; };
    // In the last case the start is day count -1.25, which means 29 December 06:00. Subtracting
    // the raw counts would give 30 hours instead of the 18 that lie between.
    const Case cases[] = {
        {"d", D(2024, 4, 5), D(2024, 4, 5), 0},
        {"d", D(2024, 4, 5), D(2024, 4, 10), 5},
        {"d", D(2024, 4, 10), D(2024, 4, 5), -5},
        {"d", D(2024, 4, 5, 23, 59), D(2024, 4, 6, 0, 1), 1},   // midnight crossed
        {"d", D(2024, 4, 5, 0, 1), D(2024, 4, 5, 23, 59), 0},
        {"d", D(2024, 1, 1), D(2025, 1, 1), 366},
        {"m", D(2024, 1, 31), D(2024, 2, 1), 1},
        {"m", D(2024, 1, 1), D(2024, 12, 31), 11},
        {"m", D(2024, 3, 15), D(2023, 12, 15), -3},
        {"yyyy", D(2023, 12, 31), D(2024, 1, 1), 1},
        {"yyyy", D(2024, 1, 1), D(2024, 12, 31), 0},
        {"q", D(2024, 3, 31), D(2024, 4, 1), 1},
        {"w", D(2024, 4, 5), D(2024, 4, 18), 1},
        {"w", D(2024, 4, 5), D(2024, 4, 19), 2},
        {"w", D(2024, 4, 19), D(2024, 4, 5), -2},
        {"ww", D(2024, 4, 6), D(2024, 4, 7), 1},     // Saturday to Sunday crosses a week
        {"ww", D(2024, 4, 7), D(2024, 4, 13), 0},
        {"ww", D(2024, 4, 13), D(2024, 4, 1), -1},
        {"h", D(2024, 4, 5, 10, 59), D(2024, 4, 5, 11, 0), 1},
        {"h", D(2024, 4, 5, 23), D(2024, 4, 6, 1), 2},
        {"n", D(2024, 4, 5, 10, 0, 59), D(2024, 4, 5, 10, 1, 0), 1},
        {"s", D(2024, 4, 5), D(2024, 4, 6), 86400},
        {"h", FromOleDate(-1.25), FromOleDate(0), 18},   // before day 0: 29 December 06:00
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateDiff(QString::fromLatin1(c.interval), c.a, c.b), c.n)
            << c.interval << " " << c.a.toString().toStdString() << " " << c.b.toString().toStdString();
}

TEST(DatePartsAndNames, SundayFirst)
{
    const QDateTime d = D(2024, 4, 5, 14, 7, 9);   // Friday
    EXPECT_EQ(Weekday(d), 6);
    EXPECT_EQ(Weekday(D(2024, 4, 7)), 1);   // Sunday
    EXPECT_EQ(Weekday(D(2024, 4, 6)), 7);   // Saturday
    EXPECT_EQ(Year(d), 2024);
    EXPECT_EQ(Month(d), 4);
    EXPECT_EQ(Day(d), 5);
    EXPECT_EQ(Hour(d), 14);
    EXPECT_EQ(Minute(d), 7);
    EXPECT_EQ(Second(d), 9);
    struct Case { const char* interval; int value; };
    // Day 96 is 31 + 29 + 31 + 5. Weeks start on Sunday and the one holding 1 January is week 1,
    // so week 2 starts on 7 January 2024 and week 14 on 31 March.
    for (const Case& c : {Case{"yyyy", 2024}, Case{"q", 2}, Case{"m", 4}, Case{"y", 96}, Case{"d", 5},
                          Case{"w", 6}, Case{"ww", 14}, Case{"h", 14}, Case{"n", 7}, Case{"s", 9}})
        EXPECT_EQ(DatePart(QString::fromLatin1(c.interval), d), c.value) << c.interval;

    // Names are numbered from 1 with Sunday first, matching Weekday; 0 and 13 raise instead of
    // wrapping round.
    EXPECT_EQ(WeekdayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(WeekdayName(6, true), QStringLiteral("Fri"));
    EXPECT_EQ(MonthName(4), QStringLiteral("April"));
    EXPECT_EQ(MonthName(9, true), QStringLiteral("Sep"));
    EXPECT_EQ(RaisedNumber([] { WeekdayName(0); }), err::InvalidProcedureCall);
    EXPECT_EQ(RaisedNumber([] { MonthName(13); }), err::InvalidProcedureCall);
}

// Months are carried into the year first and days are then counted from there. Month 0 is December
// of the year before, -11 is January of that year, and -12 goes back one more.
TEST(DateSerial, RollsOverAndWindowsTwoDigitYears)
{
    struct Case { int y, m, d; QDate date; };
    const Case cases[] = {
        {2024, 2, 29, {2024, 2, 29}},
        {2023, 2, 29, {2023, 3, 1}},
        {2024, 13, 1, {2025, 1, 1}},
        {2024, 0, 1, {2023, 12, 1}},
        {2024, -11, 1, {2023, 1, 1}},
        {2024, -12, 1, {2022, 12, 1}},
        {2024, 3, 0, {2024, 2, 29}},    // day 0 is the last of the month before
        {2024, 1, 32, {2024, 2, 1}},
        {2024, 1, -1, {2023, 12, 30}},
        {24, 4, 5, {2024, 4, 5}},
        {29, 1, 1, {2029, 1, 1}},
        {30, 1, 1, {1930, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateSerial(c.y, c.m, c.d), MakeDate(c.date)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(RaisedNumber([] { DateSerial(10000, 1, 1); }), err::InvalidProcedureCall);
    // A carry past the largest year overflows; a huge month count is only a
    // year out of range.
    EXPECT_EQ(RaisedNumber([] { DateSerial(2147483647, 13, 1); }), err::Overflow);
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
    EXPECT_EQ(RaisedNumber([] { DateSerial(-2147483647 - 1, -1, 1); }), err::Overflow);
    // That many months are about 179 million years, which still fits an int as a year, so the
    // range check reports it and not the carry.
    EXPECT_EQ(RaisedNumber([] { DateSerial(2024, 2147483647, 1); }), err::InvalidProcedureCall);
    // The huge day count adds only about 5.9 million years, too few to bring the year back into
    // range.
    EXPECT_EQ(RaisedNumber([] { DateSerial(2024, -2147483647 - 1, 2147483647); }), err::InvalidProcedureCall);
}

TEST(DateValueAndTimeSerial, Parts)
{
    EXPECT_EQ(DateValue(QStringLiteral("05/04/2024 14:30")), D(2024, 4, 5));
    // DateSerial would roll 31 February into March; as text it raises.
    EXPECT_EQ(RaisedNumber([] { DateValue(QStringLiteral("31/02/2024")); }), err::TypeMismatch);
    EXPECT_EQ(TimeSerial(14, 30, 0), D(1899, 12, 30, 14, 30));
    // Minutes past 59 carry into hours, and 25 hours in the next line carry into the day after day
    // 0.
    EXPECT_EQ(TimeSerial(0, 90, 0), D(1899, 12, 30, 1, 30));
    EXPECT_EQ(TimeSerial(25, 0, 0), D(1899, 12, 31, 1, 0));
}
