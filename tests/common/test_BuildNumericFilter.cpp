/*
 * Pins down the SQL condition that BuildNumericFilter makes from a column name and a filter typed
 * as text. One table pairs typed forms with the condition expected for them, and a second test
 * makes the calls that must raise vb::Error instead of returning a text. A condition starts with
 * AND, so it can be appended to a statement that already has a Where part.
 */
#include "common/BuildNumericFilter.h"
#include "platform/vb/Error.h"

#include <gtest/gtest.h>

using namespace palvo;

TEST(BuildNumericFilter, TheTypedFormsAndTheirConditions)
{
    // An operator at the front is taken first, so >-5 compares with minus five, while -5 alone is
    // a range whose empty lower end reads as 0. A number is read up to the first character that
    // does not fit: 1,000-2,000 is split at the dash and both ends stop at their comma, giving 1
    // and 2.
    const struct {
        const char* filter;
        const char* condition;   // without the leading blank and the two trailing blanks
    } cases[] = {
        {"500", "AND TotalAmount = 500"},
        {"=500", "AND TotalAmount =500"},
        {">500", "AND TotalAmount >500"},
        {"<500", "AND TotalAmount <500"},
        {">=500", "AND TotalAmount >=500"},
        {"<=500", "AND TotalAmount <=500"},
        {"<>500", "AND TotalAmount <> 500"},
        {"><500", "AND TotalAmount <> 500"},
        {"> 500", "AND TotalAmount >500"},
        {">-5", "AND TotalAmount >-5"},
        {"=1500.50", "AND TotalAmount =1500.5"},
        {"100-200", "AND (TotalAmount >= 100 AND TotalAmount <= 200)"},
        {"100 - 200", "AND (TotalAmount >= 100 AND TotalAmount <= 200)"},
        {"-5", "AND (TotalAmount >= 0 AND TotalAmount <= 5)"},
        {"500,1000,1500", "AND TotalAmount IN (500,1000,1500)"},
        {"1 000", "AND TotalAmount = 1000"},
        {"abc", "AND TotalAmount = 0"},
        {" >500", "AND TotalAmount = 0"},
        {"=>5", "AND TotalAmount =0"},
        {"=<5", "AND TotalAmount =0"},
        {">", "AND TotalAmount >0"},
        {"=", "AND TotalAmount =0"},
        {"<>", "AND TotalAmount <> 0"},
        {"5-", "AND (TotalAmount >= 5 AND TotalAmount <= 0)"},
        {"1,000-2,000", "AND (TotalAmount >= 1 AND TotalAmount <= 2)"},
        {"5,,7", "AND TotalAmount IN (5,0,7)"},
        {"=-5", "AND TotalAmount =-5"},
        {"0.25", "AND TotalAmount = 0.25"},
        {"1e3", "AND TotalAmount = 1000"},
        {"=5' OR 1=1 --", "AND TotalAmount =5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildNumericFilter(QStringLiteral("TotalAmount"), QString::fromLatin1(c.filter)),
                  QLatin1Char(' ') + QString::fromLatin1(c.condition) + QStringLiteral("  "))
            << c.filter;
    EXPECT_EQ(BuildNumericFilter(QStringLiteral("BasicAmount"), QString()), QString());
}

TEST(BuildNumericFilter, RefusesWhatCouldBreakTheStatement)
{
    // Returns 0 when nothing is thrown, so a missing refusal shows up as a failed comparison.
    auto raised = [](const QString& column, const QString& filter) {
        try {
            BuildNumericFilter(column, filter);
        } catch (const vb::Error& e) {
            return e.Number();
        }
        return 0L;
    };
    EXPECT_EQ(raised(QStringLiteral("TotalAmount; Drop Table Voucher"), QStringLiteral("5")),
              vb::err::InvalidProcedureCall);
    EXPECT_EQ(raised(QString(), QStringLiteral("5")), vb::err::InvalidProcedureCall);
    // A number beyond a double would be written as no number at all.
    EXPECT_EQ(raised(QStringLiteral("TotalAmount"), QStringLiteral(">1e999")), vb::err::Overflow);
}
