// The text pool of the long books: each distinct text once, whether it comes
// as a QString or as the UTF-8 bytes of a cell.

#include "books/BookText.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace palvo::books
