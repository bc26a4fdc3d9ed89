// The text pool of the long books: each distinct text once, whether it comes
// as a QString or as the UTF-8 bytes of a cell.

#include "books/BookText.h"

#include "common/FormatValue.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

#include <cmath>

namespace palvo::books {
namespace {

TEST(TextPool, KeepsEachTextOnceByItsTextOrItsBytes)
{
    TextPool pool;
    EXPECT_EQ(pool.add(QString()), 0u);
    EXPECT_EQ(pool.addUtf8(QByteArrayView()), 0u);
    EXPECT_EQ(pool.at(0), QString());

    const QString malayalam = QStringLiteral("\u0D05\u0D1A\u0D4D\u0D1A\u0D7B");
    const QByteArray bytes = malayalam.toUtf8();
    const quint32 cash = pool.addUtf8("Cash");
    const quint32 name = pool.addUtf8(bytes);
    EXPECT_NE(cash, 0u);
    EXPECT_NE(name, cash);
    EXPECT_EQ(pool.addUtf8(QByteArray("Cash")), cash);
    EXPECT_EQ(pool.addUtf8(bytes), name);
    EXPECT_EQ(pool.at(cash), QStringLiteral("Cash"));
    EXPECT_EQ(pool.at(name), malayalam);
    // Case counts, as the list shows the text as stored.
    EXPECT_NE(pool.addUtf8("cash"), cash);

    // Malformed bytes come out as the runtime reads them.
    const quint32 bad = pool.addUtf8(QByteArrayView("A\xff", 2));
    EXPECT_EQ(pool.at(bad), QString::fromUtf8(QByteArrayView("A\xff", 2)));

    // Both ways of adding give the same texts; clearing forgets both.
    const quint32 bank = pool.add(QStringLiteral("Bank"));
    EXPECT_EQ(pool.at(pool.addUtf8("Bank")), pool.at(bank));
    pool.clear();
    const quint32 again = pool.addUtf8("Tax");
    EXPECT_EQ(pool.at(again), QStringLiteral("Tax"));
    EXPECT_EQ(pool.at(pool.addUtf8("Cash")), QStringLiteral("Cash"));
    EXPECT_EQ(pool.at(pool.add(QStringLiteral("Cash"))), QStringLiteral("Cash"));
}

TEST(BookAmounts, PaiseAreTheAmountRoundedHalvesToEven)
{
    const struct {
        double amount;
        qint64 paise;
    } cases[] = {
        {0, 0},           {200, 20000},        {50.12, 5012},        {0.1, 10},          {-5, -500},
        {50.125, 5012},   {50.135, 5014},      {2.675, 268},         {0.005, 0},         {0.015, 2},
        {-0.125, -12},    {1.005, 100},        {1234567.891, 123456789},  {99999999999.99, 9999999999999},
        {1e12 + 0.25, 100000000000025}, {1e13 + 0.25, 1000000000000020},  {0.3 - 0.1, 20},     {1e-9, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toPaise(c.amount), c.paise) << c.amount;
        // The same as the runtime's Round gives, whichever way it is reached.
        EXPECT_EQ(toPaise(c.amount), std::llround(vb::Round(c.amount, 2) * 100.0)) << c.amount;
    }
}

TEST(BookAmounts, ShownAsFormatValueShowsThemWithIndianGrouping)
{
    EXPECT_EQ(indianAmount(123456750), QStringLiteral("12,34,567.50"));
    EXPECT_EQ(indianAmount(-5012), QStringLiteral(" -50.12"));
    for (qint64 paise : {qint64(0), qint64(5), qint64(-5), qint64(150000), qint64(9999999), qint64(10000000),
                         qint64(12345678), qint64(-12345678), qint64(123456789012), qint64(-1000000000000)})
        EXPECT_EQ(indianAmount(paise), FormatValue(double(paise) / 100.0, QStringLiteral("#,##0.00")).toString()) << paise;
}

} // namespace
} // namespace palvo::books
