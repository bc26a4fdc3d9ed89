#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using namespace palvo::vb;

TEST(OleDate, RoundTripsDaysAndTimes)
{
    struct Case { double serial; QDate date; QTime time; };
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

TEST(Variant, EmptyAndNullAreDistinct)
{
    EXPECT_TRUE(IsEmpty(Empty()));
    EXPECT_FALSE(IsNull(Empty()));
    EXPECT_TRUE(IsNull(Null()));
    EXPECT_FALSE(IsEmpty(Null()));
    EXPECT_FALSE(IsNull(QVariant(QString())));
}
