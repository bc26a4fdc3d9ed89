// The text pool of the long books: each distinct text once, whether it comes
// as a QString or as the UTF-8 bytes of a cell.

#include "books/BookText.h"
#include "books/LogBookText.h"

#include "common/FormatValue.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <random>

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

// The log book's quick forms give the runtime's Format text, in range and out.
TEST(BookAmounts, LogBookFormsAreTheRuntimesFormat)
{
    std::vector<double> amounts{0,     -0.0,  0.004, -0.004, 0.005, -0.005, 0.006, -0.006, 0.015,  -0.125, 2.675,
                                50.125, -50.135, 1234567.891, -1234567.891, 99999999999.99, 9999999999999.99,
                                1e13,  -1e13, 1e14 + 0.5, 1e-9, -1e-9,
                                // a hair off half a paisa, where the runtime's 15 digits and the product differ
                                16222552.425000004, 1934037.9949999966, 7162.7749999999969, -1167.7650000000042,
                                105.96500000000005, 141.21499999999989, 112.3250000000002, 5.1850000000000041};
    std::mt19937 rng(41);
    std::uniform_int_distribution<qint64> paise(-1000000000000, 1000000000000);
    std::uniform_int_distribution<int> thousandths(-999, 999);
    for (int i = 0; i < 3000; ++i)
        amounts.push_back(double(paise(rng) >> (i % 40)) / 100.0 + thousandths(rng) / 100000.0 * (i % 3));
    // Running balances, a hair off whole paise; some near half a paisa.
    double running = 0;
    for (int i = 0; i < 3000; ++i) {
        running += double(paise(rng) >> (20 + i % 20)) / 100.0 - double(paise(rng) >> (20 + i % 21)) / 100.0;
        amounts.push_back(running);
        amounts.push_back(running + (i % 2 ? 0.005 : -0.005) + thousandths(rng) * 1e-9);
    }
    for (double v : amounts) {
        const QString a = FormatValue(vb::Round(std::fabs(v), 2), QStringLiteral("0.00")).toString();
        const QString b = FormatValue(vb::Round(std::fabs(v), 2), QStringLiteral("#,##0.00")).toString();
        const QString side = v >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.");
        EXPECT_EQ(toPaise(v), std::llround(vb::Round(v, 2) * 100.0)) << v;
        EXPECT_EQ(logbook::fixed(v), FormatValue(vb::Round(v, 2), QStringLiteral("0.00")).toString()) << v;
        EXPECT_EQ(logbook::indian(v), FormatValue(vb::Round(v, 2), QStringLiteral("#,##0.00")).toString()) << v;
        EXPECT_EQ(logbook::sided(v), a + side) << v;
        EXPECT_EQ(logbook::sided(v, "#,##0.00"), b + side) << v;
    }
    const QDateTime dates[] = {vb::MakeDate(2024, 4, 1), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59, 999)),
                               QDateTime(QDate(1899, 12, 30), QTime(12, 0)), QDateTime(QDate(999, 1, 9), QTime(0, 0)),
                               QDateTime(QDate(100, 1, 1), QTime(0, 0)), QDateTime(QDate(9999, 12, 31), QTime(23, 0))};
    for (const QDateTime& d : dates)
        EXPECT_EQ(logbook::dmy(d), FormatValue(d, QStringLiteral("dd-MM-yyyy")).toString()) << d.toString().toStdString();
    for (const QVariant& other : {QVariant(), vb::Null(), QVariant(QStringLiteral("01-02-2024")), QVariant(45383.5)})
        EXPECT_EQ(logbook::dmy(other), FormatValue(other, QStringLiteral("dd-MM-yyyy")).toString());
    for (qint32 day : {-36522, -1, 0, 1, 45383, 2958465})
        EXPECT_EQ(dayText(day), FormatValue(vb::FromOleDate(day), QStringLiteral("dd-MM-yyyy")).toString()) << day;
}

// The chart's local midnights, worked out a week at a time, are each day's
// own, across changes of offset (at 1 am, at midnight, by half an hour).
TEST(BookDays, LocalMidnightsAreEachDaysOwn)
{
    const QByteArray was = qgetenv("TZ");
    const bool had = qEnvironmentVariableIsSet("TZ");
    for (const char* zone : {"Europe/London", "America/Santiago", "Australia/Lord_Howe", "Asia/Kolkata", "UTC"}) {
        qputenv("TZ", zone);
        tzset();
        const qint64 first = QDate(2022, 1, 1).toJulianDay(), last = QDate(2025, 12, 31).toJulianDay();
        if (QByteArray(zone) == "Europe/London") {   // the zone is in effect
            ASSERT_NE(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).offsetFromUtc(),
                      QDateTime(QDate(2024, 7, 1), QTime(0, 0)).offsetFromUtc());
        }
        for (int step : {1, 3, 9}) {
            std::vector<qint64> days;
            for (qint64 d = first; d <= last; d += step)
                days.push_back(d);
            const std::vector<qint64> got = localMidnights(days);
            ASSERT_EQ(got.size(), days.size());
            for (size_t i = 0; i < days.size(); ++i)
                ASSERT_EQ(got[i], QDateTime(QDate::fromJulianDay(days[i]), QTime(0, 0)).toMSecsSinceEpoch())
                    << zone << " " << QDate::fromJulianDay(days[i]).toString(Qt::ISODate).toStdString();
        }
    }
    EXPECT_TRUE(localMidnights({}).empty());
    if (had)
        qputenv("TZ", was);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace
} // namespace palvo::books
