/*
 * Checks how values of each Variant kind become text, numbers, Booleans, Currency and dates. Most
 * tests walk a table of inputs and compare each result with a literal; for failing input they hand
 * RaisedNumber a lambda and expect the matching err value. The conversions lean on one another:
 * Val and CDbl read text, one leniently and the other as a whole, and the random sweep uses Val to
 * read back what CStr wrote. No state is shared between the tests, so their order is free.
 */
#include "support/RaisedNumber.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace palvo::vb;

// Magnitude picks the form. 999999999999999 has 15 digits and stays plain, while 1e15 turns into
// 1E+15; at the small end 0.0001 stays plain and 0.00001 turns into 1E-05. An exponent carries its
// sign and at least two digits.
TEST(CStr, NumbersAsPlainDecimalWith15Digits)
{
    struct Case { double x; const char* text; };
    // The 15 digits are significant ones, not decimal places: 100.0 / 3.0 shows two before the
    // point and 13 after it, while the zero in front of 0.333333333333333 does not count. Trailing
    // zeros are dropped, so 0.1 + 0.2 comes out as 0.3.
    const Case cases[] = {
        {0, "0"},
        {5, "5"},
        {-5, "-5"},
        {0.75, "0.75"},
        {-0.5, "-0.5"},
        {1234.5, "1234.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {100.0 / 3.0, "33.3333333333333"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {-2.5e20, "-2.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e100, "1E+100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.x), QString::fromLatin1(c.text)) << c.text;
    // Unlike CStr, Str keeps a column for the sign, which is a space for a positive number.
    EXPECT_EQ(Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(Str(-5), QStringLiteral("-5"));
}

// The digits of a number are those printf's %.14e (and %.6e for a Single)
// writes, halves at the last digit and the edges of the range included.
TEST(CStr, DigitsAsPrintfWritesThem)
{
    // 123456789012345.5 and -999999999999998.5 lie exactly halfway between two 15-digit numbers,
    // and 1.5e-300 and 9.99e299 sit just inside the range tested below.
    std::vector<double> values = {1e15 + 0.5, 123456789012345.5, -999999999999998.5, 1.5e-300, 9.99e299,
                                  2.5e-5, 0.125, 1.0 / 3};
    // The fixed seed gives the same sequence on each run, so a failing value comes up again.
    std::mt19937_64 random(49);
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 11 leaves 53 bits, which a double holds exactly, and the exponent then
        // spreads them from 2^-1000 to 2^999. The largest products become infinity, which the
        // range test below drops.
        values.push_back(std::ldexp(double(random() >> 11), int(random() % 2000) - 1000));
        // A 15-digit integer plus 0.5 is exact in a double, since neighbours there are at most
        // 0.125 apart. That makes each of these a true half at the last digit kept.
        values.push_back(double(100000000000000 + std::int64_t(random() % 900000000000000)) + 0.5);
        // Amounts with two decimals, from 0 to 999999.99.
        values.push_back(double(std::int64_t(random() % 100000000)) / 100);
    }
    // Val reads back a text of 15 (7) digits as the double nearest to it, so
    // equal doubles are equal digits.
    const auto printed = [](double x, int significant) {
        char buf[64];
        // The precision of %e counts the digits after the point, so 15 significant digits need 14.
        std::snprintf(buf, sizeof buf, "%.*e", significant - 1, x);
        return std::strtod(buf, nullptr);
    };
    for (double x : values) {
        // Leaves out zero, infinity and values close to the limits of a double, where rounding to
        // 15 digits or reading back could leave the normal range.
        if (std::fabs(x) >= 1e-300 && std::fabs(x) < 1e300) {
            EXPECT_EQ(Val(CStr(x)), printed(x, 15)) << std::hexfloat << x;
        }
        // The range is tested again on the narrowed value, because a double that passed above may
        // be far too large or too small for a Single.
        const float f = float(x);
        if (std::fabs(f) >= 1e-30f && std::fabs(f) < 1e30f) {
            // QVariant(f) keeps the float kind, which is what makes CStr write 7 digits instead of
            // 15. Widening f to double for printf is exact, so both sides start from the same
            // value.
            EXPECT_EQ(Val(CStr(QVariant(f))), printed(double(f), 7)) << std::hexfloat << x;
        }
    }
}

// The kind held by the Variant decides the text, not just its numeric value.
TEST(CStr, VariantKinds)
{
    // Null raises, while Empty on the next line is an empty text; the two must not be merged.
    EXPECT_EQ(RaisedNumber([] { CStr(Null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(CStr(Empty()), QString());
    EXPECT_EQ(CStr(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(CStr(QVariant(false)), QStringLiteral("False"));
    EXPECT_EQ(CStr(QVariant(qint16(-7))), QStringLiteral("-7"));
    EXPECT_EQ(CStr(QVariant(1.5f)), QStringLiteral("1.5"));
    EXPECT_EQ(CStr(QVariant(0.1f)), QStringLiteral("0.1"));   // Single: 7 digits, no binary noise
    // 12345678 fits a Single exactly but has 8 digits, one more than are shown, so it is rounded
    // to 1.234568 and takes the exponent form.
    EXPECT_EQ(CStr(QVariant(12345678.0f)), QStringLiteral("1.234568E+07"));
    // Currency counts ten-thousandths: 123450 units are 12.345.
    EXPECT_EQ(CStr(QVariant::fromValue(Currency{123450})), QStringLiteral("12.345"));
    EXPECT_EQ(CStr(QVariant::fromValue(Currency{-10000})), QStringLiteral("-1"));
    EXPECT_EQ(CStr(QVariant::fromValue(Currency{100000000000000LL * 10000})),
              QStringLiteral("100000000000000"));   // no exponent form for Currency
    // The lowest Currency needs all 19 digits, more than a double can carry, and its magnitude
    // does not fit a positive int64. The text therefore has to come from the integer, without
    // negating it in 64 bits.
    EXPECT_EQ(CStr(QVariant::fromValue(Currency{INT64_MIN})), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(CStr(QVariant(QStringLiteral("abc"))), QStringLiteral("abc"));
}

// A date at midnight shows no time, and a QDate reads the same as a QDateTime at midnight.
TEST(CStr, DatesDayFirstWithTwelveHourTimes)
{
    EXPECT_EQ(CStr(QVariant(MakeDate(2024, 4, 5))), QStringLiteral("05/04/2024"));
    EXPECT_EQ(CStr(QVariant(QDate(2024, 4, 5))), QStringLiteral("05/04/2024"));
    // Seconds are not shown: 14:30:15 becomes 02:30 PM.
    EXPECT_EQ(CStr(QVariant(MakeDateTime({2024, 4, 5}, {14, 30, 15}))), QStringLiteral("05/04/2024 02:30 PM"));
    EXPECT_EQ(CStr(QVariant(MakeDateTime({2024, 4, 5}, {0, 5}))), QStringLiteral("05/04/2024 12:05 AM"));
    // Day 0 shows the time alone.
    EXPECT_EQ(CStr(QVariant(FromOleDate(0.5))), QStringLiteral("12:00 PM"));
    // Day 0 at midnight has neither a date nor a time to show, and the time wins.
    EXPECT_EQ(CStr(QVariant(ZeroDate())), QStringLiteral("12:00 AM"));
}

// Val reads as far as the text makes a number and ignores the rest; with no number at the start
// the result is 0, not an error. Spaces, tabs and line breaks are skipped even between digits, but
// a comma ends the number.
TEST(Val, LeadingNumberOfText)
{
    struct Case { const char* text; double value; };
    // Hexadecimal is signed by width: &HFFFF fits 16 bits and is -1, &H10000 needs more and is
    // 65536, and &HFFFFFFFF fills 32 bits and is -1 again. D works as an exponent letter like E,
    // and an exponent without digits is left out, so 12E+ is 12.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"12A", 12},
        {"1,500", 1},
        {"1 000", 1000},
        {" 1\t2\n3 ", 123},
        {"12.5.3", 12.5},
        {"05-04-2023", 5},
        {"007", 7},
        {"7 ", 7},
        {"-3.5x", -3.5},
        {"+4", 4},
        {"--4", 0},
        {".5", 0.5},
        {"-.25", -0.25},
        {"-", 0},
        {"1e3", 1000},
        {"1.5D2", 150},
        {"2E-1", 0.2},
        {"12E", 12},
        {"12E+", 12},
        {"&H10", 16},
        {"&HFF", 255},
        {"&HFFFF", -1},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&O8", 0},
        {"&Hx", 0},
        {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(Val(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1")), 0.0);   // too small is 0
    EXPECT_EQ(RaisedNumber([] { Val(QStringLiteral("1e400")); }), err::Overflow);
    // Nine hexadecimal digits exceed 32 bits, so this raises instead of wrapping.
    EXPECT_EQ(RaisedNumber([] { Val(QStringLiteral("&H123456789")); }), err::Overflow);
}

TEST(Val, ExponentsBeyondALongReadAsTheirSmallerCousins)
{
    // Too large raises 6, too small is 0, however many digits the exponent has.
    for (const char* huge : {"1e422", "10e99999999999999999999", "0.5e+99999999999999999999"}) {
        // The long exponents do not fit a 64-bit integer. A reader that let them wrap could turn a
        // huge number into a small one, so Val and CDbl are both held to the same answer.
        EXPECT_EQ(RaisedNumber([&] { Val(QString::fromLatin1(huge)); }), err::Overflow) << huge;
        EXPECT_EQ(RaisedNumber([&] { CDbl(QVariant(QString::fromLatin1(huge))); }), err::Overflow) << huge;
    }
    for (const char* tiny : {"1e-400", "0.23e-99999999999999999999", "10e-99999999999999999999"}) {
        EXPECT_EQ(Val(QString::fromLatin1(tiny)), 0.0) << tiny;
        EXPECT_EQ(CDbl(QVariant(QString::fromLatin1(tiny))), 0.0) << tiny;
    }
}

TEST(Val, NumbersReadThroughTheirText)
{
    // A number is first written with 15 significant digits.
    EXPECT_DOUBLE_EQ(Val(QVariant(0.1 + 0.2)), 0.3);
    // Guards the premise of the line above: the sum and 0.3 are different doubles, and writing 15
    // digits is what brings them together.
    EXPECT_NE(0.1 + 0.2, 0.3);
    // The text in between is 1E+15, so Val has to read the exponent form that CStr writes.
    EXPECT_DOUBLE_EQ(Val(QVariant(1e15)), 1e15);
    EXPECT_DOUBLE_EQ(Val(QVariant(QStringLiteral("12A"))), 12);
    EXPECT_DOUBLE_EQ(Val(Empty()), 0);
    EXPECT_EQ(RaisedNumber([] { Val(Null()); }), err::InvalidUseOfNull);
}

// CDbl needs the whole text to be a number, apart from spaces around it. Commas between digits are
// skipped without checking for groups of three, so 12,34,567.89 is 1234567.89.
TEST(CDbl, NumberReadingWithGrouping)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"1,500.50", 1500.5},
        {"1,500", 1500},
        {"12,34,567.89", 1234567.89},
        {"  -2.5  ", -2.5},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"1E3", 1000},
        {"&H10", 16},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CDbl(QVariant(QString::fromLatin1(c.text))), c.value) << c.text;

    // Several of these are fine for Val: it reads 12A as 12 and 1 000 as 1000. Here an inner
    // space, a leading or doubled comma and an unfinished exponent all raise.
    for (const char* bad : {"", " ", "12A", "abc", ",5", "1,,5", "1.5.3", "1E", "- 5", "1 000"})
        EXPECT_EQ(RaisedNumber([&] { CDbl(QVariant(QString::fromLatin1(bad))); }), err::TypeMismatch) << bad;
    EXPECT_EQ(RaisedNumber([] { CDbl(QVariant(QStringLiteral("1e400"))); }), err::Overflow);
    // Overflow depends on the value, not on an exponent being written: 1 followed by 400 zeros
    // raises as 1e400 does.
    EXPECT_EQ(RaisedNumber([] { CDbl(QVariant(QStringLiteral("1") + QString(400, u'0'))); }), err::Overflow);
    EXPECT_EQ(CDbl(QVariant(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1"))), 0.0);
}

TEST(CDbl, VariantKinds)
{
    EXPECT_EQ(CDbl(Empty()), 0.0);
    // True is -1, not 1.
    EXPECT_EQ(CDbl(QVariant(true)), -1.0);
    EXPECT_EQ(CDbl(QVariant::fromValue(Currency{25000})), 2.5);
    // A date converts to its day count from 30 December 1899.
    EXPECT_EQ(CDbl(QVariant(MakeDate(2024, 4, 5))), 45387.0);
    EXPECT_EQ(RaisedNumber([] { CDbl(Null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(RaisedNumber([] { CDbl(QVariant(QByteArray("x"))); }), err::TypeMismatch);
}

// Rounding comes before the range check. 32767.4 rounds to 32767 and passes, while 32767.5 goes to
// the even 32768 and overflows an Integer.
TEST(IntegerConversions, HalvesToEvenThenRange)
{
    struct Case { double x; qint32 value; };
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {12.5, 12}, {13.5, 14}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(QVariant(c.x)), c.value) << c.x;
        EXPECT_EQ(CLng(QVariant(c.x)), c.value) << c.x;
    }
    // Text goes through the grouped reading first: 1,234.5 is 1234.5, and the half then goes to
    // the even 1234.
    EXPECT_EQ(CInt(QVariant(QStringLiteral("1,234.5"))), 1234);
    EXPECT_EQ(CInt(QVariant(32767.4)), 32767);
    EXPECT_EQ(CInt(QVariant(-32768.0)), -32768);
    EXPECT_EQ(CLng(QVariant(2147483647.0)), 2147483647);
    EXPECT_EQ(CByte(QVariant(255.4)), 255);

    EXPECT_EQ(RaisedNumber([] { CInt(QVariant(32767.5)); }), err::Overflow);
    EXPECT_EQ(RaisedNumber([] { CInt(QVariant(-32769.0)); }), err::Overflow);
    EXPECT_EQ(RaisedNumber([] { CLng(QVariant(2147483648.0)); }), err::Overflow);
    EXPECT_EQ(RaisedNumber([] { CByte(QVariant(-1.0)); }), err::Overflow);
    EXPECT_EQ(RaisedNumber([] { CByte(QVariant(256.0)); }), err::Overflow);
    EXPECT_EQ(RaisedNumber([] { CInt(Null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(RaisedNumber([] { CLng(QVariant(QStringLiteral("x"))); }), err::TypeMismatch);
}

// The words True and False are accepted in either case shown; other text must read as a number.
TEST(CBool, TextNumbersAndErrors)
{
    EXPECT_TRUE(CBool(QVariant(QStringLiteral("True"))));
    EXPECT_TRUE(CBool(QVariant(QStringLiteral("true"))));
    EXPECT_FALSE(CBool(QVariant(QStringLiteral("False"))));
    EXPECT_TRUE(CBool(QVariant(QStringLiteral("-1"))));
    EXPECT_FALSE(CBool(QVariant(QStringLiteral("0"))));
    // The test is for not being zero, with no rounding first; half to even would turn 0.5 into 0
    // and so into False.
    EXPECT_TRUE(CBool(QVariant(0.5)));
    EXPECT_FALSE(CBool(QVariant(0)));
    EXPECT_FALSE(CBool(Empty()));
    EXPECT_EQ(RaisedNumber([] { CBool(Null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(RaisedNumber([] { CBool(QVariant(QStringLiteral("Yes"))); }), err::TypeMismatch);
}

// The result is a count of ten-thousandths: -2.34567 is -23456.7 units and rounds to -23457.
TEST(CCur, RoundsToFourPlacesAndChecksRange)
{
    EXPECT_EQ(CCur(QVariant(2.345)).units, 23450);
    EXPECT_EQ(CCur(QVariant(-2.34567)).units, -23457);
    EXPECT_EQ(CCur(QVariant(QStringLiteral("1,000.25"))).units, 10002500);
    // 1e15 would need 1e19 units, more than the roughly 9.22e18 an int64 holds.
    EXPECT_EQ(RaisedNumber([] { CCur(QVariant(1e15)); }), err::Overflow);
    EXPECT_EQ(RaisedNumber([] { CCur(Null()); }), err::InvalidUseOfNull);
}

TEST(Currency, CheckedArithmetic)
{
    const Currency a{15000}, b{2500};   // 1.5 and 0.25
    EXPECT_EQ((a + b).units, 17500);
    EXPECT_EQ((a - b).units, 12500);
    EXPECT_EQ((-a).units, -15000);
    EXPECT_EQ((a * 3).units, 45000);
    // Both factors carry the scale of 10000, so the product is divided by it once: 15000 * 2500 /
    // 10000 = 3750. The integer factor above needs no such step.
    EXPECT_EQ((a * b).units, 3750);               // 0.375
    // 1 * 5000 / 10000 is 0.5 units and goes to 0; the next line gives 1.5 units and goes to 2.
    EXPECT_EQ((Currency{1} * Currency{5000}).units, 0);   // 0.00005 to even
    EXPECT_EQ((Currency{3} * Currency{5000}).units, 2);   // 0.00015 to even
    const Currency max{INT64_MAX};
    // The cast to void drops the unused result, since only the raised error matters.
    EXPECT_EQ(RaisedNumber([&] { (void)(max + Currency{1}); }), err::Overflow);
    EXPECT_EQ(RaisedNumber([&] { (void)(Currency{INT64_MIN} - Currency{1}); }), err::Overflow);
    EXPECT_EQ(RaisedNumber([&] { (void)(max * 2); }), err::Overflow);
    // 20000 units are 2.0, so the result would be twice the maximum; the raw product before
    // scaling is already far beyond 64 bits.
    EXPECT_EQ(RaisedNumber([&] { (void)(max * Currency{20000}); }), err::Overflow);
}

// The day comes first unless the text opens with a four-digit year. Two-digit years up to 29 fall
// in the 2000s and those from 30 in the 1900s. A time alone lands on day 0, 30 December 1899.
TEST(CDate, AcceptedTextForms)
{
    struct Case { const char* text; QDate date; QTime time; };
    const Case cases[] = {
        {"5/4/2024", {2024, 4, 5}, {0, 0}},
        {"05/04/2024", {2024, 4, 5}, {0, 0}},
        {"5-4-2024", {2024, 4, 5}, {0, 0}},
        {"5.4.2024", {2024, 4, 5}, {0, 0}},
        {"5 4 2024", {2024, 4, 5}, {0, 0}},
        {"31/12/99", {1999, 12, 31}, {0, 0}},
        {"1/1/29", {2029, 1, 1}, {0, 0}},
        {"1/1/30", {1930, 1, 1}, {0, 0}},
        {"1/1/00", {2000, 1, 1}, {0, 0}},
        {"2024-04-05", {2024, 4, 5}, {0, 0}},
        {"2024/4/5", {2024, 4, 5}, {0, 0}},
        {"05-Apr-2024", {2024, 4, 5}, {0, 0}},
        {"5 april 2024", {2024, 4, 5}, {0, 0}},
        {"5-SEP-24", {2024, 9, 5}, {0, 0}},
        {"29/2/2024", {2024, 2, 29}, {0, 0}},
        {" 05/04/2024 ", {2024, 4, 5}, {0, 0}},
        {"05/04/2024 14:30", {2024, 4, 5}, {14, 30}},
        {"05/04/2024 02:30:15 PM", {2024, 4, 5}, {14, 30, 15}},
        {"05/04/2024 12:00 AM", {2024, 4, 5}, {0, 0}},
        {"05/04/2024 12 PM", {2024, 4, 5}, {12, 0}},
        {"10:30", {1899, 12, 30}, {10, 30}},
        {"10 am", {1899, 12, 30}, {10, 0}},
    };
    for (const auto& c : cases) {
        const QVariant v(QString::fromLatin1(c.text));
        // ASSERT ends the test here, so CDate is not called on a text that IsDate has refused.
        ASSERT_TRUE(IsDate(v)) << c.text;
        const QDateTime dt = CDate(v);
        EXPECT_EQ(dt.date(), c.date) << c.text;
        EXPECT_EQ(dt.time(), c.time) << c.text;
        // date() and time() would look the same for a local time, so the UTC setting needs its own
        // check.
        EXPECT_EQ(dt.timeSpec(), Qt::UTC) << c.text;
    }
}

// IsDate and CDate must agree on text. Days that do not exist are refused, not rolled over as
// DateSerial does, and 13:00 PM fails because the hour does not fit the twelve-hour clock.
TEST(CDate, RejectedTextAndOtherKinds)
{
    for (const char* bad : {"", "abc", "31/2/2024", "29/2/2023", "13/13/2024", "0/1/2024", "5/4", "5/4/202",
                            "45387", "5-Foo-2024", "05/04/2024 25:00", "05/04/2024 13:00 PM", "12A", "5//4/2024"}) {
        EXPECT_FALSE(IsDate(QVariant(QString::fromLatin1(bad)))) << bad;
        EXPECT_EQ(RaisedNumber([&] { CDate(QVariant(QString::fromLatin1(bad))); }), err::TypeMismatch) << bad;
    }
    EXPECT_FALSE(IsDate(Null()));
    // IsDate is false for a number although CDate converts one, as two lines below, so it cannot
    // serve as a general check before CDate.
    EXPECT_FALSE(IsDate(QVariant(45387.0)));
    EXPECT_TRUE(IsDate(QVariant(MakeDate(2024, 4, 5))));
    EXPECT_EQ(CDate(QVariant(45387.5)), MakeDateTime({2024, 4, 5}, {12, 0}));
    EXPECT_EQ(CDate(Empty()), ZeroDate());
    EXPECT_EQ(RaisedNumber([] { CDate(Null()); }), err::InvalidUseOfNull);
    EXPECT_EQ(RaisedNumber([] { CDate(QVariant(1e9)); }), err::Overflow);
}

// Text is numeric when CDbl would take it. 1e400 therefore gives False, where CDbl itself raises
// Overflow.
TEST(IsNumeric, ByTheNumberReading)
{
    for (const char* yes : {"12", " -1.5 ", "1,500.50", "1E3", "&HFF", ".5"})
        EXPECT_TRUE(IsNumeric(QVariant(QString::fromLatin1(yes)))) << yes;
    for (const char* no : {"", "12A", "abc", "1 000", "--1", "1e400"})
        EXPECT_FALSE(IsNumeric(QVariant(QString::fromLatin1(no)))) << no;
    EXPECT_TRUE(IsNumeric(QVariant(3.5)));
    EXPECT_TRUE(IsNumeric(QVariant(true)));
    // Empty counts as a number although an empty text does not, and a date below does not count
    // although CDbl converts it.
    EXPECT_TRUE(IsNumeric(Empty()));
    EXPECT_FALSE(IsNumeric(Null()));
    EXPECT_FALSE(IsNumeric(QVariant(MakeDate(2024, 4, 5))));
}

// Without a second argument Null becomes an empty text. Empty text is not Null and stays, even
// when a replacement is given.
TEST(Nz, ReplacesNullOnly)
{
    EXPECT_EQ(Nz(Null()), QVariant(QString()));
    EXPECT_EQ(Nz(Null(), 0), QVariant(0));
    EXPECT_EQ(Nz(QVariant(5), 0), QVariant(5));
    EXPECT_EQ(Nz(QVariant(QString()), 0), QVariant(QString()));
}
