/*
 * Checks rounding, cutting to whole numbers and whole-number division against fixed values. A call
 * that must fail runs in a lambda under RaisedNumber, whose result is compared with an err code.
 */
#include "support/RaisedNumber.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using namespace palvo::vb;

TEST(Round, HalvesToEvenOnTheDecimalForm)
{
    struct Case { double x; int decimals; double value; };
    // A tie goes to the even last digit: 0.125 gives 0.12 and 0.375 gives 0.38. The double nearest
    // 2.675 lies just below it, so rounding the binary value would give 2.67.
    const Case cases[] = {
        {2.5, 0, 2},      {3.5, 0, 4},      {13.5, 0, 14},    {12.5, 0, 12},
        {-2.5, 0, -2},    {-3.5, 0, -4},    {0.5, 0, 0},      {2.4, 0, 2},
        {0.125, 2, 0.12}, {0.375, 2, 0.38}, {10.125, 2, 10.12}, {0.625, 2, 0.62}, {0.875, 2, 0.88},
        {2.675, 2, 2.68},                   // the decimal form is exactly the half
        {1.2345, 3, 1.234},
        {1.23451, 3, 1.235},
        {-0.125, 2, -0.12},
        {99.995, 2, 100},
        {1234.5678, 2, 1234.57},
        {1e20, 2, 1e20},
        {0.004, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Round(c.x, c.decimals), c.value) << c.x << " " << c.decimals;
    EXPECT_EQ(RaisedNumber([] { Round(1.5, -1); }), err::InvalidProcedureCall);
    // More places than any number has: nothing to round, whatever the count.
    EXPECT_EQ(Round(1, 2147483647), 1);
    // Scaling by a power of ten this large would overflow a double, yet the value must come back
    // unchanged.
    EXPECT_EQ(Round(-2.675, 2147483647), -2.675);
    EXPECT_EQ(Round(1e-300, 2147483600), 1e-300);
}

TEST(IntFixIntDiv, RoundingDirections)
{
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Int(2.5), 2);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Fix(2.5), 2);
    EXPECT_EQ(IntDiv(10, 3), 3);
    EXPECT_EQ(IntDiv(-10, 3), -3);      // the quotient is truncated
    EXPECT_EQ(IntDiv(7.5, 2), 4);       // 7.5 becomes 8 first
    EXPECT_EQ(IntDiv(6.5, 2), 3);       // 6.5 becomes 6
    EXPECT_EQ(IntDiv(10, 2.5), 5);      // 2.5 becomes 2
    // The divisor is rounded before dividing, so 0.4 becomes 0.
    EXPECT_EQ(RaisedNumber([] { IntDiv(1, 0.4); }), err::DivisionByZero);
    // 3e9 is above 2147483647, the largest signed 32-bit value.
    EXPECT_EQ(RaisedNumber([] { IntDiv(3e9, 1); }), err::Overflow);
}
