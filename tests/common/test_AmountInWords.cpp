/*
 * Pins the exact text AmountInWords returns for plain digits, for amounts formatted as labels, and
 * at the upper limit where it raises an error. Comparisons are letter for letter, so spelling and
 * doubled blanks count as part of the result.
 */
#include "common/AmountInWords.h"
#include "platform/vb/Error.h"

#include <gtest/gtest.h>

using namespace palvo;

// An empty group below a larger one leaves its blank behind: 1001 has no hundreds and gets two
// blanks before One, 100005 also lacks thousands and gets three, and 10000001 lacks lakhs too and
// gets four. Blanks at the end are not kept, as 1000 shows. Crores may pass 99: 1234567890 is 123
// crore, 45 lakh, 67 thousand, 890.
TEST(AmountInWords, IndianScaleAndItsBlanks)
{
    const struct {
        const char* amount;
        const char* words;
    } cases[] = {
        {"7", "Rupees Seven Only"},
        {"45", "Rupees Fourty Five Only"},
        {"110", "Rupees One Hundred Ten Only"},
        {"12345", "Rupees Twelve Thousand Three Hundred Fourty Five Only"},
        {"123456", "Rupees One Lakh Twenty Three Thousand Four Hundred Fifty Six Only"},
        {"12345678", "Rupees One Crore Twenty Three Lakh Fourty Five Thousand Six Hundred Seventy Eight Only"},
        {"1500.50", "Rupees One Thousand Five Hundred & Fifty Paise Only"},
        {"1500.5", "Rupees One Thousand Five Hundred & Fifty Paise Only"},
        {"1500.00", "Rupees One Thousand Five Hundred Only"},
        {"12.05", "Rupees Twelve & Five Paise Only"},
        {"99999999.99",
         "Rupees Nine Crore Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine & Ninety Nine Paise Only"},
        {"1234567890",
         "Rupees One Hundred Twenty Three Crore Fourty Five Lakh Sixty Seven Thousand Eight Hundred Ninety Only"},
        {"0", "Rupees  Only"},
        {"", "Rupees  Only"},
        {"abc", "Rupees  Only"},
        {"0.75", "Rupees  & Seventy Five Paise Only"},
        {"0.5", "Rupees  & Fifty Paise Only"},
        {"100", "Rupees One Hundred Only"},
        {"1000", "Rupees One Thousand Only"},
        {"100000", "Rupees One Lakh Only"},
        {"10000000", "Rupees One Crore Only"},
        {"1001", "Rupees One Thousand  One Only"},
        {"100005", "Rupees One Lakh   Five Only"},
        {"10000001", "Rupees One Crore    One Only"},
        {"1000000000", "Rupees One Hundred  Crore Only"},
        {"1010000000", "Rupees One Hundred One Crore Only"},
        {"1 5 0 0", "Rupees One Thousand Five Hundred Only"},
        {"40", "Rupees Fourty Only"},
        {"49", "Rupees Fourty Nine Only"},
        {"4444", "Rupees Four Thousand Four Hundred Fourty Four Only"},
    };
    // The amount is printed on a mismatch, and the remaining rows still run.
    for (const auto& c : cases)
        EXPECT_EQ(AmountInWords(QString::fromLatin1(c.amount)), QString::fromLatin1(c.words)) << c.amount;
}

TEST(AmountInWords, AmountsAsTheProgramShowsThem)
{
    // A total label "1,500.00" is one thousand five hundred, not one.
    EXPECT_EQ(AmountInWords(QStringLiteral("1,500.00")), QStringLiteral("Rupees One Thousand Five Hundred Only"));
    // Lakh grouping and a trailing side mark are both accepted: the commas drop out and the text
    // after the number is ignored.
    EXPECT_EQ(AmountInWords(QStringLiteral("12,34,567.00 Dr.")),
              QStringLiteral("Rupees Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven Only"));
    // Paise are whole paise: a third decimal rounds, halves away from zero.
    EXPECT_EQ(AmountInWords(QStringLiteral("123.456")), QStringLiteral("Rupees One Hundred Twenty Three & Fourty Six Paise Only"));
    // Half a paisa rounds up to one, just as 45.6 paise above becomes 46.
    EXPECT_EQ(AmountInWords(QStringLiteral("0.005")), QStringLiteral("Rupees  & One Paise Only"));
    // The sign leaves no trace in the words.
    EXPECT_EQ(AmountInWords(QStringLiteral("-250.5")), QStringLiteral("Rupees Two Hundred Fifty & Fifty Paise Only"));
}

TEST(AmountInWords, TooLargeAnAmountRaisesTypeMismatch)
{
    // Stays 0 if nothing is thrown, so a missing error fails the check below.
    long number = 0;
    try {
        AmountInWords(QStringLiteral("1000000000000000"));
    } catch (const vb::Error& e) {
        number = e.Number();
    }
    EXPECT_EQ(number, vb::err::TypeMismatch);
    // One less than the rejected amount, so this is the largest whole number accepted. It holds
    // 99999999 crore, and that count is itself put into words, hence the start with Nine Crore.
    // Only the first 28 characters are compared.
    EXPECT_EQ(AmountInWords(QStringLiteral("999999999999999")).left(28), QStringLiteral("Rupees Nine Crore Ninety Nin"));
}
