// The interest figures against hand-computed values: simple interest on each
// amount, compounding over rests (the account and one bill) and interest on
// the running balance.

#include "accounts/VoucherFixture.h"

#include "books/modInterest.h"
#include "common/FormatValue.h"
#include "common/modAccounts.h"
#include "common/modBalances.h"
#include "common/modBillRefs.h"

#include <cmath>
#include <random>

namespace palvo::test {
namespace {

using namespace palvo::interest;

// Drives the interest calculations, from plain amounts up to ledgers held in a test database, and
// compares them with figures worked by hand. The first tests call the arithmetic and text helpers
// alone. The fixture behind the later ones writes openings, vouchers and bill references, then
// collects the rows a calculation hands to its callback as strings joined by bars, so one
// comparison covers values, formats and order. Compounding takes its cut dates from accountCuts or
// billCuts and asks a balance function for the books' figure, so the postings must be in place
// before the cuts are taken.
TEST(InterestFigures, InterestAndDays)
{
    struct Case {
        double amount, rate, days, year, expected;
    };
    // Interest is amount * rate * days / (100 * year), rounded to two decimals: 1000 * 12 * 30 /
    // 36500 = 9.863, kept as 9.86. The 12.5 and 37.5 cases come to 0.125 and 0.375, both exact in
    // binary, and pin the rounding of halves to the even digit, 0.12 and 0.38; rounding halves up
    // would give 0.13.
    for (const Case& c : {Case{1000, 12, 30, 365, 9.86}, Case{1000, 12, 30, 360, 10}, Case{12.5, 100, 1, 100, 0.12},
                          Case{37.5, 100, 1, 100, 0.38}, Case{1000, 0, 30, 365, 0}})
        EXPECT_DOUBLE_EQ(interestOn(c.amount, c.rate, c.days, c.year), c.expected) << c.amount << " " << c.year;
    EXPECT_EQ(vb::CStr(interestOn(1000, 12, 30, 360)), QStringLiteral("10"));
    // A year of no days must raise an error, not yield an infinite amount.
    EXPECT_THROW(interestOn(1000, 12, 30, 0), vb::Error);

    const QDateTime t = day(2024, 5, 31);
    EXPECT_EQ(daysAfterGrace(day(2024, 5, 21), t, 10), 0);   // T - 10 with 10 grace days
    EXPECT_EQ(daysAfterGrace(day(2024, 5, 21), t, 12), 0);   // floored, not -2
    // 24 to 31 May is 7 days, less 3 of grace.
    EXPECT_EQ(daysAfterGrace(day(2024, 5, 24), t, 3), 4);
    EXPECT_EQ(daysAfterGrace(day(2024, 2, 1), day(2024, 3, 1), 0), 29);   // across 29 February
    // Zero counts as a debit, and the amount is printed without its sign, which the suffix
    // carries.
    EXPECT_EQ(balanceText(0), QStringLiteral("0.00 Dr."));
    EXPECT_EQ(balanceText(-12.5), QStringLiteral("12.50 Cr."));
}

// The balance texts, made from whole paise where they can be, read as
// FormatValue writes them: running sums a hair off whole paise, halves,
// large and small amounts, both signs.
TEST(InterestFigures, BalanceTextsAreFormatValuesOwn)
{
    // The seed is fixed, so a failing value turns up again on the next run with the same library.
    std::mt19937 rng(56);
    std::uniform_int_distribution<qint64> paise(-10000000000LL, 10000000000LL);
    // With -0.004 the amount rounds to 0.00 but the suffix is still Cr., because it follows the
    // unrounded value.
    std::vector<double> values{0, 0.004, 0.005, 0.015, 0.125, 2.675, 1234.5, -1234.5, 99999.995, 1e11, 123456789.12,
                               -0.004, 1e13, 0.1 + 0.2, 1234.4999999998, 10.0049999};
    double sum = 0;
    for (int i = 0; i < 2000; ++i) {
        // The sum is not rounded back to whole paise, so binary error builds up in it from step to
        // step.
        sum += double(paise(rng)) / 100;
        values.push_back(sum);
        // Dividing by 1000 leaves a third decimal, so about one value in ten ends in a half paisa.
        values.push_back(double(paise(rng)) / 1000);
    }
    for (double v : values)
        for (const char* format : {"0.00", "#,##0.00"}) {
            const QString key = QString::fromLatin1(format);
            EXPECT_EQ(balanceText(v, key),
                      FormatValue(std::fabs(v), key).toString() + (v >= 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")))
                << v << " " << format;
        }
}

class InterestBooks : public VoucherTest {
protected:
    // Run after the vouchers are written: the name column is expected to show the other side of
    // the voucher, as Sales where 101 is debited and 104 credited.
    void names() { books().nameTranAccounts(); }
    QStringList simple(const SimpleInput& in)
    {
        QStringList rows;
        // An empty field keeps its place between the bars, so a figure in the wrong one of the
        // debit and credit columns fails the comparison.
        buildSimpleInterest(in, [&](const SimpleRow& r) {
            rows << QStringList{r.date, r.type, r.voucherId, r.name, r.debit, r.credit, r.days, r.drInterest,
                                r.crInterest}
                        .join(u'|');
        });
        return rows;
    }
    // Runs compound with rests of 30 days and one rate for debit and credit balances alike; a test
    // that needs two rates calls compound directly. The totals come back through t, the rows as
    // the result.
    QStringList compounded(const QList<QDateTime>& cuts, const QDateTime& to, double rate,
                           const std::function<double(const QDateTime&)>& balance, bool bill, CompoundTotals& t)
    {
        QStringList rows;
        t = compound(cuts, to, 30, rate, rate, balance, bill, [&](const CompoundRow& r) {
            rows << QStringList{r.balance, r.from, r.to, r.days, r.interest, r.net}.join(u'|');
        });
        return rows;
    }
};

TEST_F(InterestBooks, SimpleInterestRowsBothSides)
{
    Books b = books();
    b.opening(101, 1000.0, QStringLiteral("D"));
    b.voucher(1, day(2024, 4, 10), QStringLiteral("Journal"), {{101, "D", 500}, {104, "C", 500}});
    b.voucher(2, day(2024, 4, 20), QStringLiteral("Receipt"), {{1, "D", 200}, {101, "C", 200}});
    b.voucher(3, day(2024, 4, 28), QStringLiteral("Receipt"), {{1, "D", 50}, {101, "C", 50}});
    b.voucher(4, day(2024, 5, 2), QStringLiteral("Journal"), {{101, "D", 70}, {104, "C", 70}});   // after To
    names();
    // No debit grace is set, so the opening runs the full 30 days from 1 April to 1 May: 1000 * 12
    // * 30 / 36500 = 9.86. The receipt of 20 April earns at the credit rate for 6 days: 200 * 6 *
    // 6 / 36500 = 0.197, shown as 0.2 because interest is written without trailing zeros.
    SimpleInput in;
    in.account = 101;
    in.from = day(2024, 4, 1);
    in.to = day(2024, 5, 1);
    in.drRate = 12;
    in.crRate = 6;
    in.crGrace = 5;
    EXPECT_EQ(simple(in), (QStringList{
                              "01-04-2024||0|Opening Balance|1000.00||30|9.86|",
                              "10-04-2024|Jrnl|1|Sales|500.00||21|3.45|",
                              "20-04-2024|Rcpt|2|Cash||200.00|6||0.2",   // 11 days less 5 grace
                              "28-04-2024|Rcpt|3|Cash||50.00|0||0",      // floored
                          }));
    // A credit opening balance earns at the credit rate; no opening row at 0.
    b.opening(101, 300.0, QStringLiteral("C"));
    // The credit grace applies to the opening too: 30 days less 5 leaves 25, and 300 * 6 * 25 /
    // 36500 = 1.23.
    EXPECT_EQ(simple(in).front(), QStringLiteral("01-04-2024||0|Opening Balance||300.00|25||1.23"));
    b.opening(101, 0.0, QStringLiteral("D"));
    EXPECT_TRUE(simple(in).front().startsWith(QStringLiteral("10-04-2024")));
}

// On generated postings the amounts listed and the opening row make the
// balance as on the To date that the books give.
TEST_F(InterestBooks, SimpleInterestAgreesWithTheBooks)
{
    Books b = books();
    std::mt19937 rng(7);
    // Days 0 to 364 spread the postings from 1 April 2024 to 31 March 2025. Those before From must
    // be carried inside the opening row, and those after To must be left out.
    std::uniform_int_distribution<int> paise(1, 500000), days(0, 364), side(0, 1);
    dao::Transaction tx(db());
    for (int v = 1; v <= 300; ++v) {
        const double a = paise(rng) / 100.0;
        const bool debit = side(rng) == 1;
        b.voucher(v, day(2024, 4, 1).addDays(days(rng)), QStringLiteral("Journal"),
                  {{101, debit ? "D" : "C", a}, {104, debit ? "C" : "D", a}});
    }
    b.opening(101, 1234.56, QStringLiteral("D"));
    tx.Commit();
    SimpleInput in;
    in.account = 101;
    in.from = day(2024, 6, 1);
    in.to = day(2025, 1, 31);
    in.drRate = 12;
    double net = 0;
    buildSimpleInterest(in, [&](const SimpleRow& r) { net += vb::Val(r.debit) - vb::Val(r.credit); });
    // Half a paisa of tolerance takes up the binary error of summing decimals.
    EXPECT_NEAR(net, vb::CDbl(GetBalanceAsOn(101, in.to)), 0.005);
}

TEST_F(InterestBooks, CumulativeWorkedExample)
{
    Books b = books();
    b.opening(101, 10000.0, QStringLiteral("D"));
    b.voucher(1, day(2024, 4, 20), QStringLiteral("Journal"), {{101, "D", 2000}, {104, "C", 2000}});
    // compound adds the interest accrued so far to what this returns, so it must give the books'
    // balance without interest: 12000 on 20 April becomes 12063.33 in the second row.
    const auto balance = [](const QDateTime& d) { return vb::CDbl(GetBalanceAsOn(101, d)); };
    CompoundTotals t;
    // Compounding divides by 360: 10000 * 12 * 19 / 36000 = 63.33, then 12063.33 * 12 * 25 / 36000
    // = 100.53. The posting of 20 April starts a new rest, so no cut falls on 1 May, 30 days after
    // From.
    EXPECT_EQ(compounded(accountCuts(db(), 101, day(2024, 4, 1), day(2024, 5, 15)), day(2024, 5, 15), 12, balance,
                         false, t),
              (QStringList{"10000.00 Dr.|01-04-2024|20-04-2024|19|63.33 Dr.|10,063.33 Dr.",
                           "12063.33 Dr.|20-04-2024|15-05-2024|25|100.53 Dr.|12,163.86 Dr."}));
    EXPECT_NEAR(t.receivable, 163.86, 1e-9);
    EXPECT_EQ(t.payable, 0);

    // The opening balance survives this, as the rows below still start from 10000. With no posting
    // left the 30-day rest alone makes the cut, and 14 days remain: 10100 * 12 * 14 / 36000 =
    // 47.13.
    db().Execute(QStringLiteral("Delete From Tran"));
    QStringList rows = compounded(accountCuts(db(), 101, day(2024, 4, 1), day(2024, 5, 15)), day(2024, 5, 15), 12,
                                  balance, false, t);
    EXPECT_EQ(rows, (QStringList{"10000.00 Dr.|01-04-2024|01-05-2024|30|100.00 Dr.|10,100.00 Dr.",
                                 "10100.00 Dr.|01-05-2024|15-05-2024|14|47.13 Dr.|10,147.13 Dr."}));
    EXPECT_NEAR(t.receivable, 147.13, 1e-9);

    // Stretches of L and L + 1 days; a posting on the To date adds no row.
    struct Case {
        QDateTime to;
        QStringList days;
    };
    b.voucher(2, day(2024, 5, 1), QStringLiteral("Journal"), {{101, "C", 20000}, {104, "D", 20000}});
    for (const Case& c : {Case{day(2024, 5, 1), {"30"}}, Case{day(2024, 5, 2), {"30", "1"}}}) {
        QStringList days;
        compound(accountCuts(db(), 101, day(2024, 4, 1), c.to), c.to, 30, 12, 6, balance, false,
                 [&](const CompoundRow& r) { days << r.days; });
        EXPECT_EQ(days, c.days);
    }
    // The credit balance after the posting earns at the credit rate, a credit.
    rows.clear();
    // On 1 May the books stand at 10000 - 20000 = -10000. The 100 earned in the first stretch
    // brings that to -9900, and 9900 * 6 * 30 / 36000 = 49.50.
    t = compound(accountCuts(db(), 101, day(2024, 4, 1), day(2024, 5, 31)), day(2024, 5, 31), 30, 12, 6, balance,
                 false, [&](const CompoundRow& r) { rows << r.balance + QStringLiteral("|") + r.interest; });
    EXPECT_EQ(rows.last(), QStringLiteral("9900.00 Cr.|49.50 Cr."));
    EXPECT_NEAR(t.payable, 49.5, 1e-9);
}

TEST_F(InterestBooks, BillWiseWorkedExample)
{
    // Writes one movement of bill 7 of account 101 straight into Ref: New Ref raises the bill,
    // Agst Ref settles part of it.
    const auto ref = [&](double voucher, const QDateTime& d, const char* method, const char* dc, double amount) {
        db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefNo, RefAmount, DC,"
                                    " TransactionType) Values (7, ?, ?, 101, ?, 1, ?, ?, 'Sale')"),
                     {voucher, d, QString::fromLatin1(method), amount, QString::fromLatin1(dc)});
    };
    ref(1, day(2024, 4, 10), "New Ref", "D", 50000);
    ref(2, day(2024, 6, 10), "Agst Ref", "C", 20000);
    ref(3, day(2024, 8, 10), "Agst Ref", "C", 5000);   // after To
    CompoundTotals t;
    // From is 1 April, but the rows start with the bill on 10 April. The settlement of 10 June
    // cuts the third rest after one day, 51511.25 * 18 / 36000 = 25.76, and the next 30 days count
    // from there. The 20000 comes off the compounded figure, 51537.01 - 20000 = 31537.01. With the
    // bill flag set the net is written without Dr. or Cr.
    const QStringList rows =
        compounded(billCuts(db(), 101, 7, day(2024, 4, 1), day(2024, 7, 31)), day(2024, 7, 31), 18,
                   [](const QDateTime& d) { return vb::CDbl(GetRefBalanceAsOn(7, d)); }, true, t);
    EXPECT_EQ(rows, (QStringList{"50000.00 Dr.|10-04-2024|10-05-2024|30|750.00 Dr.|50,750.00",
                                 "50750.00 Dr.|10-05-2024|09-06-2024|30|761.25 Dr.|51,511.25",
                                 "51511.25 Dr.|09-06-2024|10-06-2024|1|25.76 Dr.|51,537.01",
                                 "31537.01 Dr.|10-06-2024|10-07-2024|30|473.06 Dr.|32,010.07",
                                 "32010.07 Dr.|10-07-2024|31-07-2024|21|336.11 Dr.|32,346.18"}));
    EXPECT_NEAR(t.receivable, 2346.18, 1e-9);
    // A bill id of 0 gives no cuts at all, not one stretch from From to To.
    EXPECT_TRUE(billCuts(db(), 101, 0, day(2024, 4, 1), day(2024, 7, 31)).isEmpty());
}

TEST_F(InterestBooks, InterestOnBalance)
{
    Books b = books();
    b.opening(101, 1000.0, QStringLiteral("D"));
    b.voucher(1, day(2024, 2, 1), QStringLiteral("Journal"), {{101, "D", 500}, {104, "C", 500}});   // on From
    b.voucher(2, day(2024, 2, 11), QStringLiteral("Receipt"), {{1, "D", 3000}, {101, "C", 3000}});
    b.voucher(3, day(2024, 3, 1), QStringLiteral("Journal"), {{101, "D", 10}, {104, "C", 10}});      // on To
    b.voucher(4, day(2024, 3, 5), QStringLiteral("Journal"), {{101, "D", 10}, {104, "C", 10}});      // after To
    QStringList rows;
    double days = 0;
    // The first row states the balance on From with that day's posting included; it has no days
    // here because the posting's own row carries them. Up to 11 February 1500 * 12 * 10 / 36500 =
    // 4.93 is receivable; then 1500 - 3000 leaves 1500 Cr., and 1500 * 6 * 19 / 36500 = 4.68 is
    // payable. The row on To has no days and puts its 0.00 under receivable although the balance
    // is a credit.
    const CompoundTotals t = onBalance(db(), 101, day(2024, 2, 1), day(2024, 3, 1), 12, 6, [&](const BalanceRow& r) {
        rows << QStringList{r.date, r.balance, r.days, r.receivable, r.payable}.join(u'|');
        days += r.days.toDouble();
    });
    // Every balance in one form, the opening's and the days' alike.
    EXPECT_EQ(rows, (QStringList{"01-02-2024|1,500.00 Dr.|0|0.00|", "01-02-2024|1,500.00 Dr.|10|4.93|",
                                 "11-02-2024|1,500.00 Cr.|19||4.68", "01-03-2024|1,490.00 Cr.|0|0.00|"}));
    EXPECT_EQ(days, 29);   // T - F, the divisor 365 in a leap year
    EXPECT_NEAR(t.receivable, 4.93, 1e-9);
    EXPECT_NEAR(t.payable, 4.68, 1e-9);

    rows.clear();
    // With no posting in the period the opening row carries the whole 29 days itself.
    onBalance(db(), 106, day(2024, 2, 1), day(2024, 3, 1), 12, 6, [&](const BalanceRow& r) {
        rows << QStringList{r.date, r.balance, r.days, r.receivable, r.payable}.join(u'|');
    });
    EXPECT_EQ(rows, QStringList{"01-02-2024|0.00 Dr.|29|0.00|"});
}

// A posting without an amount: the days are still every posting day, and
// each day's balance is GetBalanceAsOn's, with its box where the Null counts.
TEST_F(InterestBooks, ANullAmountGivesTheBalancesOfTheBooks)
{
    Books b = books();
    b.opening(101, 1000.0, QStringLiteral("D"));
    b.voucher(1, day(2024, 2, 3), QStringLiteral("Journal"), {{101, "D", 500}, {104, "C", 500}});
    b.voucher(2, day(2024, 2, 9), QStringLiteral("Journal"), {{101, "C", 70}, {104, "D", 70}});
    b.voucher(3, day(2024, 2, 20), QStringLiteral("Journal"), {{101, "D", 10}, {104, "C", 10}});
    // Only the 101 side loses its amount. 9 February is the first day whose balance takes it in,
    // so 1 and 3 February keep their figures, while 9 and 20 February each bring a box and come
    // out as zero.
    db().Execute(QStringLiteral("Update Tran Set Amount = Null Where VoucherID = 2 And AccountID = 101"));
    const QDateTime from = day(2024, 2, 1), to = day(2024, 2, 29);
    const QList<QDateTime> days{from, day(2024, 2, 3), day(2024, 2, 9), day(2024, 2, 20)};

    // What the books give, with a box for each balance the Null reaches.
    for (int i = 0; i < 2; ++i)
        expectBox();
    QStringList expected;
    for (const QDateTime& d : days)
        expected << balanceText(balanceOrZero(GetBalanceAsOn(101, d)), QStringLiteral("#,##0.00"));
    // Boxes are counted over the whole test, hence 2, 4 and 6: each of the three readings must
    // raise exactly two.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(expected, (QStringList{"1,000.00 Dr.", "1,500.00 Dr.", "0.00 Dr.", "0.00 Dr."}));

    for (int i = 0; i < 2; ++i)
        expectBox();
    QStringList listed, dates;
    onBalance(db(), 101, from, to, 12, 6, [&](const BalanceRow& r) {
        dates << r.date;
        listed << r.balance;
    });
    EXPECT_EQ(dates, (QStringList{"01-02-2024", "03-02-2024", "09-02-2024", "20-02-2024"}));
    EXPECT_EQ(listed, expected);   // the opening row in the form of the others
    EXPECT_EQ(boxes.boxes().size(), 4);

    for (int i = 0; i < 2; ++i)
        expectBox();
    QList<QVariant> cut;
    // The optional last argument receives the balance at each cut, in step with the returned
    // dates, so cut[1] belongs to 3 February.
    EXPECT_EQ(accountCuts(db(), 101, from, to, &cut), days);
    ASSERT_EQ(cut.size(), 4);
    EXPECT_EQ(balanceText(balanceOrZero(cut[1]), QStringLiteral("#,##0.00")), expected[1]);
    EXPECT_EQ(boxes.boxes().size(), 6);
}

} // namespace
} // namespace palvo::test
