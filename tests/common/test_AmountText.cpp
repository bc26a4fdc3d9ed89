// Amounts as typed, pasted and sent in workbooks: a comma is a grouping
// comma only where thousands or lakhs grouping puts one.

#include "common/modAmountText.h"

#include <gtest/gtest.h>

using namespace palvo;

TEST(AmountText, ACommaGroupsOnlyWhereThousandsOrLakhsPutIt)
{
    const struct {
        const char* text;
        std::optional<double> typed;    // TypedAmount
        std::optional<double> leading;  // LeadingAmount
    } cases[] = {
        {"1,250", 1250, 1250},
        {"1,250.00", 1250, 1250},
        {"12,500", 12500, 12500},
        {"123,456", 123456, 123456},
        {"1,234,567.89", 1234567.89, 1234567.89},
        {"12,34,567.89", 1234567.89, 1234567.89},
        {"1,00,00,000", 10000000, 10000000},
        {"-1,250", -1250, -1250},
        {"1,250 kg", std::nullopt, 1250},
        {"12,50", std::nullopt, std::nullopt},
        {"1,0,0", std::nullopt, std::nullopt},
        {"1234,567", std::nullopt, std::nullopt},
        {"1,234,56,789", std::nullopt, std::nullopt},
        {"12,3,456", std::nullopt, std::nullopt},
        {",500", std::nullopt, std::nullopt},
        {"500,", std::nullopt, std::nullopt},
        {"1,,250", std::nullopt, std::nullopt},
        {"1.250,5", std::nullopt, std::nullopt},
        {"0.1,234", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(TypedAmount(text), c.typed) << c.text;
        EXPECT_EQ(LeadingAmount(text), c.leading) << c.text;
        EXPECT_EQ(CommasGroup(text), c.leading.has_value()) << c.text;
    }
}

// What an amount box's text reads as: digits of every script as the digits
// they are; a free text as an amount box would take it, with no sign, no
// exponent and no word; and the text as a paste of it would go in.
TEST(AmountText, ABoxsTextIsReadWholeInEveryScript)
{
    const struct {
        const char* text;
        std::optional<double> typed;   // TypedAmount
        std::optional<double> box;     // BoxAmount
        const char* plain;             // PlainAmountText
    } cases[] = {
        {"७५०.२५", 750.25, 750.25, "750.25"},
        {"१,२५०", 1250, 1250, "1250"},
        {"１２", 12, 12, "12"},
        {" 1,250.00 ", 1250, 1250, "1250.00"},
        {"", 0, 0, ""},
        {"1e5", 100000, std::nullopt, "1e5"},
        {"-5", -5, std::nullopt, "-5"},
        {"12,50", std::nullopt, std::nullopt, "12,50"},
        {"1.500.00", std::nullopt, std::nullopt, "1.500.00"},
        {"5 rupees", std::nullopt, std::nullopt, "5 rupees"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TypedAmount(text), c.typed) << c.text;
        EXPECT_EQ(BoxAmount(text), c.box) << c.text;
        EXPECT_EQ(PlainAmountText(text), QString::fromUtf8(c.plain)) << c.text;
    }
}
