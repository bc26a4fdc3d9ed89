/*
 * Checks how Format and FormatText write a value under a pattern. The pattern and the kind of
 * value together decide the route: number patterns with up to four sections, date patterns, or a
 * named format. Text is first read as a number or date and stays as it is when that fails. Format
 * can return Null, whereas FormatText gives an empty text in that case.
 */
#include "support/RaisedNumber.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using namespace palvo::vb;

namespace {
// Shared by the number pattern and section tests.
struct NumCase { double x; const char* pattern; const char* text; };
}

TEST(Format, NumberPatterns)
{
    // A 0 forces a digit and a # shows one only if needed, so 0 under ##,###.00 is just .00.
    // Rounding works on the decimal text: 2.675 is stored slightly below that value but still
    // gives 2.68. Each comma right before the point divides by 1000, so 1234567890 under 0,,.0 is
    // 1234.6. E+ writes the sign of either exponent, e- only a minus, and 9.999 rounds up to 10.00
    // and is shifted to 1.00E+01.
    const NumCase cases[] = {
        {1234.5, "0.00", "1234.50"},
        {-0.5, "0.00", "-0.50"},
        {0, "0.00", "0.00"},
        {2.345, "0.00", "2.35"},        // from the 15-digit decimal, not the binary value
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {-2.345, "0.00", "-2.35"},      // halves away from zero
        {0.125, "0.00", "0.13"},
        {1234.5, "##,###.00", "1,234.50"},
        {-0.5, "##,###.00", "-.50"},
        {0, "##,###.00", ".00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {100000, "#,##0.00", "100,000.00"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999.995, "#,##0.00", "1,000.00"},   // the carry reaches a new group
        {5, "0000", "0005"},
        {5, "0,000", "0,005"},
        {12345, "0", "12345"},
        {12345, "00", "12345"},
        {2.5, "0", "3"},
        {1.5, "#.##", "1.5"},
        {1, "#.##", "1."},
        {1, "0.0#", "1.0"},
        {1.25, "0.0#", "1.25"},
        {0.5, "#", "1"},
        {0.4, "#", ""},
        {1234.5, ".00", "1234.50"},
        {1234567, "#,##0,", "1,235"},          // a comma before the point scales by 1000
        {1234567890, "0,,.0", "1234.6"},
        {0.256, "0%", "26%"},
        {0.07, "0.00%", "7.00%"},
        {1234.5, "$#,##0.00", "$1,234.50"},
        {-1234.5, "$#,##0.00", "-$1,234.50"},
        {1234.5, "0.00\" Dr.\"", "1234.50 Dr."},
        {1234.5, "0.00\\!", "1234.50!"},
        {5551234, "000-0000", "555-1234"},
        {1234.5, "0.00E+00", "1.23E+03"},
        {0.000123, "0.00E+00", "1.23E-04"},
        {0.000123, "0.0e-0", "1.2e-4"},
        {123456, "0.00e-00", "1.23e05"},
        {9.999, "0.00E+00", "1.00E+01"},
        {1e20, "0", "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(QVariant(c.x), QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.x << " " << c.pattern;
}

// The sections serve positive, negative and zero values in that order. A negative section of its
// own replaces the minus sign, so -3 under 0 Cr;0 Dr is 3 Dr; when that section is empty, the
// first is used and the minus stays. With only two sections, zero takes the first.
TEST(Format, Sections)
{
    const NumCase cases[] = {
        {5, "0.00;(0.00)", "5.00"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;(0.00)", "0.00"},
        {0, "0.00;(0.00);\\Z\\e\\r\\o", "Zero"},
        {0, "0.00;(0.00);\"nil\"", "nil"},
        {-5, "0.00;;\"nil\"", "-5.00"},     // an empty negative section uses the first
        {0, "0.00;-0.00;", "0.00"},          // an empty zero section uses the first
        {-3, "0 Cr;0 Dr", "3 Dr"},
        {3, "0 Cr;0 Dr", "3 Cr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(QVariant(c.x), QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.x << " " << c.pattern;
}

TEST(Format, NullEmptyAndText)
{
    // Null passes through Format under both number and date patterns, while FormatText turns it
    // into an empty text.
    EXPECT_TRUE(IsNull(Format(Null(), QStringLiteral("0.00"))));
    EXPECT_TRUE(IsNull(Format(Null(), QStringLiteral("dd-MM-yyyy"))));
    EXPECT_EQ(FormatText(Null(), QStringLiteral("0.00")), QString());
    // A fourth section is the one for Null, and with it the result is text instead of Null.
    EXPECT_EQ(Format(Null(), QStringLiteral("0;0;0;\"none\"")), QVariant(QStringLiteral("none")));
    // Empty gives no text here, although CDbl reads it as 0.
    EXPECT_EQ(FormatText(Empty(), QStringLiteral("0.00")), QString());
    // Text that reads as a number or a date is formatted; other text stays.
    EXPECT_EQ(FormatText(QStringLiteral("1,234.5"), QStringLiteral("0.00")), QStringLiteral("1234.50"));
    EXPECT_EQ(FormatText(QStringLiteral("abc"), QStringLiteral("0.00")), QStringLiteral("abc"));
    // The text is read day first, so 5/4 is 5 April.
    EXPECT_EQ(FormatText(QStringLiteral("5/4/2024"), QStringLiteral("dd-mmm-yyyy")), QStringLiteral("05-Apr-2024"));
    EXPECT_EQ(FormatText(QStringLiteral("no date"), QStringLiteral("dd-mm-yyyy")), QStringLiteral("no date"));
    EXPECT_EQ(FormatText(QVariant(true), QStringLiteral("0")), QStringLiteral("-1"));
    // 23450 units are 2.345, and the half goes away from zero to 2.35, unlike the half to even of
    // the Currency arithmetic.
    EXPECT_EQ(FormatText(QVariant::fromValue(Currency{23450}), QStringLiteral("0.00")), QStringLiteral("2.35"));
    // No pattern: the value's text.
    EXPECT_EQ(FormatText(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));
    EXPECT_EQ(FormatText(QVariant(MakeDate(2024, 4, 5))), QStringLiteral("05/04/2024"));
}

// The letter m is the month unless it follows an hour, where it is the minute: hh:mm:ss gives
// 14:07:09 but dd-mm-yyyy gives 05-04-2024. The letter n stands for minutes without that
// dependence. An AM/PM mark switches the hour to twelve-hour form and keeps the case it is written
// in.
TEST(Format, DatePatterns)
{
    const QVariant d(MakeDateTime({2024, 4, 5}, {14, 7, 9}));   // a Friday
    struct Case { const char* pattern; const char* text; };
    const Case cases[] = {
        {"yyyy,mm,dd", "2024,04,05"},
        {"dd-MM-yyyy", "05-04-2024"},
        {"dd-mm-yyyy", "05-04-2024"},
        {"dd-mmm-yyyy", "05-Apr-2024"},
        {"ddd", "Fri"},
        {"dddd", "Friday"},
        {"dd-MM", "05-04"},
        {"dd/mm/yyyy", "05/04/2024"},
        {"DD/MM/YYYY", "05/04/2024"},
        {"dd.mm.yyyy", "05.04.2024"},
        {"yyyy", "2024"},
        {"yy", "24"},
        {"Mmm", "Apr"},
        {"mmmm", "April"},
        {"MMMM yyyy", "April 2024"},
        {"d/m/yy", "5/4/24"},
        {"hh:mm:ss", "14:07:09"},
        {"h:nn AM/PM", "2:07 PM"},
        {"hh:mm am/pm", "02:07 pm"},
        {"h A/P", "2 P"},
        {"dd-mm-yyyy hh:nn", "05-04-2024 14:07"},
        {"w", "6"},
        {"ww", "14"},
        {"q", "2"},
        {"y", "96"},
        {"\"Date: \"dd", "Date: 05"},
        {"\\d\\d dd", "dd 05"},
        {"ddddd", "05/04/2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(d, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text)) << c.pattern;

    // A number under a date pattern is a day count.
    EXPECT_EQ(FormatText(QVariant(45387.0), QStringLiteral("dd-MM-yyyy")), QStringLiteral("05-04-2024"));
    EXPECT_EQ(FormatText(QVariant(MakeDate(2024, 1, 1)), QStringLiteral("ww")), QStringLiteral("1"));
    // 2023 began on a Sunday, so its day 365, also a Sunday, opens week 53.
    EXPECT_EQ(FormatText(QVariant(MakeDate(2023, 12, 31)), QStringLiteral("ww")), QStringLiteral("53"));
    EXPECT_EQ(FormatText(QVariant(MakeDateTime({2024, 1, 1}, {0, 30})), QStringLiteral("hh:nn AM/PM")),
              QStringLiteral("12:30 AM"));
}

TEST(Format, NamedFormats)
{
    const QVariant d(MakeDateTime({2024, 4, 5}, {14, 7, 9}));
    // The value is a QVariant so that numbers, integers used as Booleans and dates can share one
    // table.
    struct Case { QVariant v; const char* pattern; const char* text; };
    // Names are matched without regard to case. Yes/No and its kin only ask whether the value is
    // zero, so both -1 and 1 count as true. Long Time keeps the seconds that General Date and
    // Medium Time drop, and Short Time alone uses the 24-hour clock.
    const Case cases[] = {
        {1234.5, "General Number", "1234.5"},
        {1234.5, "Fixed", "1234.50"},
        {1234567.5, "Standard", "1,234,567.50"},
        {0.125, "Percent", "12.50%"},
        {1234.5, "Scientific", "1.23E+03"},
        {-1, "Yes/No", "Yes"},
        {0, "True/False", "False"},
        {1, "On/Off", "On"},
        {d, "Short Date", "05/04/2024"},
        {d, "short date", "05/04/2024"},
        {d, "Long Date", "05 April 2024"},
        {d, "Medium Date", "05-Apr-24"},
        {d, "Long Time", "02:07:09 PM"},
        {d, "Medium Time", "02:07 PM"},
        {d, "Short Time", "14:07"},
        {d, "General Date", "05/04/2024 02:07 PM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.v, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text)) << c.pattern;
}
