/*
 * Pins down the text that amounts and dates are turned into. FormatValue treats the key #,##0.00
 * as a request for Indian digit grouping and reads the other keys tested here as ordinary format
 * patterns. FormatIndianAmount is also called directly, to vary the number of decimals and its
 * three flags. Failures end in a message box and an empty text, so the fixture scripts the dialogs
 * and those tests queue an answer before each call.
 */
#include "common/FormatValue.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace palvo;

namespace {

struct IndianCase {
    QVariant value;
    const char* expected;
};

class FormatValueTest : public test::ScriptedDialogsTest {};

} // namespace

TEST_F(FormatValueTest, IndianGroupingOfTheAmountKey)
{
    // The last three digits form one group and the digits before them go in pairs, so 1234567.891
    // gives 12,34,567.89. Rounding comes before grouping, which is why 999.995 gains a comma. A
    // negative amount carries a blank before its minus sign, and text that is no number counts as
    // zero.
    const IndianCase cases[] = {
        {0, "0.00"},
        {0.5, "0.50"},
        {-0.5, " -0.50"},
        {1, "1.00"},
        {999, "999.00"},
        {999.995, "1,000.00"},
        {1000, "1,000.00"},
        {-1000, " -1,000.00"},
        {12345, "12,345.00"},
        {99999, "99,999.00"},
        {100000, "1,00,000.00"},
        {123456, "1,23,456.00"},
        {1234567.891, "12,34,567.89"},
        {-1234567.891, " -12,34,567.89"},
        {10000000, "1,00,00,000.00"},
        {123456789.12, "12,34,56,789.12"},
        {2.345, "2.35"},          // rounded to four places first, then away from zero
        {-0.004, " -0.00"},       // negative at four places keeps its sign
        {-0.00004, "0.00"},       // zero at four places
        {QStringLiteral("abc"), "0.00"},
        {QVariant(), "0.00"},
        // Amounts as the program writes them read as the amount shown.
        {QStringLiteral("1,234.50"), "1,234.50"},
        {QStringLiteral("12,34,567.89 Dr."), "12,34,567.89"},
        {QStringLiteral("500.00 Cr."), "500.00"},
        {QStringLiteral(" 1 000"), "1,000.00"},
    };
    for (const IndianCase& c : cases)
        EXPECT_EQ(FormatValue(c.value, QStringLiteral("#,##0.00")).toString(), QString::fromLatin1(c.expected))
            << c.value.toString().toStdString();
}

TEST_F(FormatValueTest, FlagsOfTheIndianForm)
{
    // After the decimals the flags stand for the zero before the point, brackets around negatives,
    // and grouping. Brackets replace both the minus sign and the blank before it.
    EXPECT_EQ(FormatIndianAmount(-1000, 2, vb::vbTrue, vb::vbTrue, vb::vbTrue), QStringLiteral("(1,000.00)"));
    EXPECT_EQ(FormatIndianAmount(1234567, 2, vb::vbTrue, vb::vbFalse, vb::vbFalse), QStringLiteral("1234567.00"));
    // With no decimals the point goes too, and the half is rounded away from zero.
    EXPECT_EQ(FormatIndianAmount(1234.5, 0, vb::vbTrue, vb::vbFalse, vb::vbTrue), QStringLiteral("1,235"));
    EXPECT_EQ(FormatIndianAmount(0.5, 2, vb::vbFalse, vb::vbFalse, vb::vbTrue), QStringLiteral(".50"));
    // A first flag of -2 gives the leading zero just as vbTrue does.
    EXPECT_EQ(FormatIndianAmount(0.5, 2, -2, vb::vbFalse, vb::vbTrue), QStringLiteral("0.50"));
    EXPECT_EQ(FormatIndianAmount(-0.5, 2, vb::vbTrue, vb::vbFalse, vb::vbTrue), QStringLiteral(" -0.50"));
    // The amount is cut to four places before the six decimals are written: 1.23456 becomes 1.2346
    // and is then padded with zeros.
    EXPECT_EQ(FormatIndianAmount(1.23456, 6, vb::vbTrue, vb::vbFalse, vb::vbTrue), QStringLiteral("1.234600"));
}

TEST_F(FormatValueTest, FailuresShowTheDescriptionAndGiveEmptyText)
{
    boxes.answer(QStringLiteral("Invalid use of Null"), vb::vbOK);
    // Under the amount key a Null does not travel through: the caller gets an empty text after the
    // message.
    EXPECT_EQ(FormatValue(vb::Null(), QStringLiteral("#,##0.00")), QVariant(QString()));
    boxes.answer(vb::vbOK);
    EXPECT_EQ(FormatIndianAmount(1e16, 2, vb::vbTrue, vb::vbFalse, vb::vbTrue), QString());
    // The count must be right before the last box is examined; it also shows that each failure
    // raised exactly one box.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.last().text, vb::ErrorText(vb::err::Overflow));
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_EQ(boxes.last().icon(), 0);
}

TEST_F(FormatValueTest, OtherKeysArePatterns)
{
    // Day and month differ, so a pattern that swapped them would be noticed. The date is a Friday.
    const QDateTime fifthApril = vb::MakeDate(2024, 4, 5);
    const struct {
        QVariant value;
        const char* key;
        const char* expected;
    } cases[] = {
        {1234.5, "0.00", "1234.50"},
        {-0.5, "0.00", "-0.50"},
        {1234.5, "##,###.00", "1,234.50"},
        {-0.5, "##,###.00", "-.50"},
        {1234567.5, "#,##0.000", "1,234,567.500"},   // not the amount key: thousands grouping
        {fifthApril, "yyyy,mm,dd", "2024,04,05"},
        {fifthApril, "dd-MM-yyyy", "05-04-2024"},
        {fifthApril, "dd-mm-yyyy", "05-04-2024"},
        {fifthApril, "dd-mmm-yyyy", "05-Apr-2024"},
        {fifthApril, "ddd", "Fri"},
        {fifthApril, "dd-MM", "05-04"},
        {fifthApril, "dd/mm/yyyy", "05/04/2024"},
        {fifthApril, "DD/MM/YYYY", "05/04/2024"},
    };
    // Unlike the Indian form, a plain pattern puts no blank before the minus sign, and # leaves
    // out a zero before the point, giving -.50. In these date patterns mm means the month in
    // either case.
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.value, QString::fromLatin1(c.key)).toString(), QString::fromLatin1(c.expected))
            << c.key;
    // With an ordinary pattern Null stays Null and no box is scripted, in contrast to the amount
    // key.
    EXPECT_TRUE(vb::IsNull(FormatValue(vb::Null(), QStringLiteral("0.00"))));
}
