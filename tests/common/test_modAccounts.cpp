// Account and group balances, gross and net profit and the trading titles,
// checked against figures worked out by hand from the known books.

#include "AccountsFixture.h"

#include "common/QuerySupport.h"
#include "common/modAccounts.h"
#include "platform/vb/vb.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace palvo {
namespace {

using test::day;
using test::amount;

class AccountBalances : public test::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        books().addKnownBooks();
    }
};

TEST_F(AccountBalances, OpeningsAndAllPostings)
{
    // Ram Traders: 500 C opening, debits 1200 + 50, credits 300.
    EXPECT_DOUBLE_EQ(amount(GetOpeningBalance(101)), -500);
    EXPECT_DOUBLE_EQ(amount(GetAccountBalance(101)), 450);
    // Cash: 1000 D + (300 + 6800 + 300) - (4300 + 1500 + 200 + 100 + 999).
    EXPECT_DOUBLE_EQ(amount(GetAccountBalance(1)), 1301);
    // No postings: the signed opening balance; an empty and a lower-case side subtract it.
    EXPECT_DOUBLE_EQ(amount(GetAccountBalance(102)), 250);
    EXPECT_DOUBLE_EQ(amount(GetBalanceAsOn(102, day(2024, 4, 1))), 250);
    EXPECT_DOUBLE_EQ(amount(GetAccountBalance(112)), -50);
    EXPECT_DOUBLE_EQ(amount(GetOpeningBalance(113)), -70);
    EXPECT_DOUBLE_EQ(amount(GetDebitBetween(102, day(2024, 4, 1), day(2025, 3, 31))), 0);
    EXPECT_DOUBLE_EQ(amount(GetCreditBetween(102, day(2024, 4, 1), day(2025, 3, 31))), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(AccountBalances, DatedForms)
{
    // Ram Traders as on the year end: 400 in debit; the posting after it is left out.
    EXPECT_DOUBLE_EQ(amount(GetBalanceAsOn(101, day(2025, 3, 31))), 400);
    // A posting on the day counts as on it, not before it.
    EXPECT_DOUBLE_EQ(amount(GetBalanceAsOn(1, day(2024, 5, 15))), 1300);
    EXPECT_DOUBLE_EQ(amount(GetBalanceBefore(1, day(2024, 5, 15))), 1000);
    EXPECT_DOUBLE_EQ(amount(GetDebitBetween(1, day(2024, 5, 15), day(2024, 5, 25))), 300);
    EXPECT_DOUBLE_EQ(amount(GetCreditBetween(1, day(2024, 5, 15), day(2024, 5, 25))), 1099);
    EXPECT_DOUBLE_EQ(amount(GetCreditBetween(1, day(2024, 5, 20), day(2024, 5, 20))), 100);
    // A time of day in the argument plays no part.
    EXPECT_DOUBLE_EQ(amount(GetBalanceAsOn(1, vb::MakeDateTime(QDate(2024, 5, 15), QTime(18, 30)))), 1300);

    // Brought forward plus the period's debits less its credits is the balance at its end.
    const QList<std::pair<QDateTime, QDateTime>> periods = {{day(2024, 4, 1), day(2024, 6, 30)},
                                                            {day(2024, 5, 15), day(2024, 5, 15)},
                                                            {day(2024, 7, 1), day(2025, 4, 30)}};
    for (double account : {1.0, 101.0, 103.0, 104.0}) {
        for (const auto& [d, e] : periods) {
            const double left = amount(GetBalanceBefore(account, d)) + amount(GetDebitBetween(account, d, e))
                                - amount(GetCreditBetween(account, d, e));
            EXPECT_NEAR(left, amount(GetBalanceAsOn(account, e)), 1e-9) << account;
        }
    }
}

TEST_F(AccountBalances, OpeningDifference)
{
    // "D": 1000 + 1000 + 250 + 100, and 70 of the lower-case "d", which the
    // database compares as "D"; "C": 500 + 1000 + 80; the empty side not at all.
    EXPECT_DOUBLE_EQ(amount(GetOpeningDifference()), 840);
    db().Execute(QStringLiteral("Update Account Set DC = 'D' Where DC = 'C'"));
    EXPECT_DOUBLE_EQ(amount(GetOpeningDifference()), 2420 + 1580);
}

TEST_F(AccountBalances, AnotherDatabase)
{
    // The other year holds account 101 with different postings.
    const QString other = programFolder.path() + QStringLiteral("/Data 2");
    test::copyTemplate(other);
    auto otherDb = dao::OpenDatabase(other + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
    test::Books last(*otherDb);
    last.account(101, QStringLiteral("Ram Traders"), 16, 10.0, QStringLiteral("D"));
    last.voucher(1, day(2023, 6, 1), QStringLiteral("Journal"), {{101, "C", 3}});
    EXPECT_DOUBLE_EQ(amount(GetAccountBalance2(101, *otherDb)), 7);
    EXPECT_DOUBLE_EQ(amount(GetAccountBalance(101)), 450);
}

TEST_F(AccountBalances, SumsReadAsFifteenDigits)
{
    books().account(120, QStringLiteral("Tenths"), 100, 0.0, QStringLiteral("D"));
    books().voucher(20, day(2024, 6, 1), QStringLiteral("Journal"), {{120, "D", 0.1}, {120, "D", 0.2}});
    EXPECT_EQ(amount(GetAccountBalance(120)), 0.3);
}

// The sums are read as their text reads back; the reading without the text
// must give the same double for every value, sums of paise and the edges.
TEST(FifteenDigits, AsTheTextReadsBack)
{
    std::vector<double> values = {0.0, -0.0, 0.1 + 0.2, 1e15, 1e15 + 0.5, 999999999999999.0, 123456789012345.67,
                                  -1234.565, 1e-5, 1.5e-300, 5e-324, 1e300, 1.7e308, -2.5, 1e16 + 2, 4503599627370497.5,
                                  // halves at the sixteenth digit
                                  100000000000000.5, 123456789012345.5, -999999999999998.5, 0.125, 1.0000000000000625};
    std::mt19937_64 random(49);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        sum += double(std::int64_t(random() % 2000001) - 1000000) / 100;
        values.push_back(sum);
        values.push_back(sum / 3);
        values.push_back(std::ldexp(double(random() >> 11), int(random() % 200) - 100));
        values.push_back(double(100000000000000 + std::int64_t(random() % 900000000000000)) + 0.5);   // a half at the sixteenth digit
    }
    for (double x : values) {
        const double byText = vb::Val(vb::CStr(x));
        const double got = queries::significant15(x);
        EXPECT_TRUE(got == byText && std::signbit(got) == std::signbit(byText)) << std::hexfloat << x;
    }
}

TEST_F(AccountBalances, FailuresAndNull)
{
    // An unknown account: one box, the empty result, which adds as 0.
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetBalanceAsOn(999, day(2025, 3, 31))));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021")));

    // A Null side: 94 with its hint.
    db().Execute(QStringLiteral("Update Account Set DC = Null Where AccountID = 102"));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetAccountBalance(102)));
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Try Help-->Remove Null-->Remove Null")));

    // Every amount of a side Null: 94.
    books().account(121, QStringLiteral("Null Amounts"), 100, 0.0, QStringLiteral("D"));
    books().voucher(21, day(2024, 6, 1), QStringLiteral("Journal"));
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, AccountID, DC, Amount) Values (21, ?, 121, 'C', Null)"),
                 {day(2024, 6, 1)});
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetBalanceBefore(121, day(2024, 12, 1))));
    EXPECT_EQ(boxes.boxes().size(), 3);

    // A Null opening balance: Null, no box.
    db().Execute(QStringLiteral("Update Account Set OpBal = Null Where AccountID = 101"));
    EXPECT_TRUE(vb::IsNull(GetAccountBalance(101)));
    EXPECT_TRUE(vb::IsNull(GetOpeningBalance(101)));
    EXPECT_EQ(boxes.boxes().size(), 3);

    // No database opened: 91.
    resetConnections();
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetAccountBalance(1)));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 91")));
}

// --- Groups ---------------------------------------------------------------------

TEST_F(AccountBalances, GroupTotals)
{
    const QDateTime end = day(2025, 3, 31);
    // Group 100: the empty side (-50) and the lower-case one (-70).
    EXPECT_DOUBLE_EQ(amount(GetGroupBalance(100, end)), -120);
    EXPECT_DOUBLE_EQ(amount(GetGroupBalanceAsOn(100, end)), -120);
    EXPECT_DOUBLE_EQ(amount(GetGroupOpeningBalance(100)), -120);
    EXPECT_DOUBLE_EQ(amount(GetGroupBalance(200, end)), 400);
    EXPECT_DOUBLE_EQ(amount(GetGroupOpeningBalance(200)), -500);
    // Own accounts only: group 16 holds none of its own.
    EXPECT_DOUBLE_EQ(amount(GetGroupBalance(16, end)), 0);
    // Without accounts every total is 0.
    EXPECT_DOUBLE_EQ(amount(GetGroupTreeBalance(14, end, QStringLiteral("A"))), 0);
    EXPECT_DOUBLE_EQ(amount(GetGroupTreeCreditTotal(14, end, QStringLiteral("A"))), 0);
    EXPECT_TRUE(AreGroupBalancesZero(14, end));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(AccountBalances, GroupTrees)
{
    const QDateTime end = day(2025, 3, 31);
    // Group 2 at every depth: Cash 1301, Closing Stock 1000, Ram Traders 400,
    // Town Party 250 (three levels down), Bank 100 in debit; 50 and 70 of
    // group 100 in credit.
    struct Case {
        double group;
        const char* side;
        double tree, debit, credit, noStockDebtors, noCreditors;
    };
    const Case cases[] = {
        {2, "A", 2931, 3051, 120, 1281, 2931},
        {2, "L", -2931, 3051, 120, -1281, -2931},
        {2, "l", 2931, 3051, 120, 1281, 2931},
        // Group 16: 200 and 201 are its levels; the tree less debtors leaves
        // out the whole of 16's tree.
        {16, "A", 650, 650, 0, 0, 650},
        // Group 3: Creditor A 700 in credit, Tax Payable 80.
        {3, "L", 780, 0, 780, 780, 80},
    };
    for (const Case& c : cases) {
        const QString side = QString::fromLatin1(c.side);
        SCOPED_TRACE(QStringLiteral("group %1 side %2").arg(c.group).arg(side).toStdString());
        EXPECT_DOUBLE_EQ(amount(GetGroupTreeBalance(c.group, end, side)), c.tree);
        EXPECT_DOUBLE_EQ(amount(GetGroupTreeDebitTotal(c.group, end, side)), c.debit);
        EXPECT_DOUBLE_EQ(amount(GetGroupTreeCreditTotal(c.group, end, side)), c.credit);
        EXPECT_DOUBLE_EQ(amount(GetGroupTreeBalanceNoStockDebtors(c.group, end, side)), c.noStockDebtors);
        EXPECT_DOUBLE_EQ(amount(GetGroupTreeBalanceNoCreditors(c.group, end, side)), c.noCreditors);
    }
    // Postings after the day count in none: as on 30 April 2024 only the
    // Ram Traders journal (1200) has moved group 200.
    EXPECT_DOUBLE_EQ(amount(GetGroupTreeBalance(16, day(2024, 4, 30), QStringLiteral("A"))), 700 + 250);
}

TEST_F(AccountBalances, GroupAllZero)
{
    const QDateTime end = day(2025, 3, 31);
    // Bank Two: 100 D opening and a credit of 100.
    EXPECT_TRUE(AreGroupBalancesZero(28, end));
    EXPECT_FALSE(AreGroupBalancesZero(28, day(2024, 11, 30)));
    EXPECT_FALSE(AreGroupBalancesZero(12, end));
}

TEST_F(AccountBalances, GroupWithFailingAccount)
{
    // A Null side fails that account's balance (its own box) and counts 0;
    // a Null opening balance fails the running total (94).
    db().Execute(QStringLiteral("Update Account Set DC = Null Where AccountID = 112"));
    expectBox();
    EXPECT_DOUBLE_EQ(amount(GetGroupBalance(100, day(2025, 3, 31))), -70);
    EXPECT_EQ(boxes.boxes().size(), 1);
    db().Execute(QStringLiteral("Update Account Set DC = 'C', OpBal = Null Where AccountID = 112"));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetGroupBalance(100, day(2025, 3, 31))));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 94")));
    // The split totals pass a Null balance over.
    EXPECT_DOUBLE_EQ(amount(GetGroupBalanceAsOn(100, day(2025, 3, 31))), -70);
}

// --- Profit -------------------------------------------------------------------------

TEST_F(AccountBalances, GrossAndNetProfitWithManualStock)
{
    // (Sales 8000 + closing stock 2000) - (opening stock 1000 + Purchases 5000 + Freight In 200).
    EXPECT_DOUBLE_EQ(amount(GetGrossProfit(day(2025, 3, 31))), 3800);
    // Less Bank Charges 1500 and Stationery 100 (a group under group 25),
    // less Deep Expense 999 (three levels under group 9), plus Donations 300.
    EXPECT_DOUBLE_EQ(amount(GetNetProfit(day(2025, 3, 31))), 1501);
    // As on 30 June: Sales 1200 against 1000 + 5000, June's closing stock 0: a loss.
    EXPECT_DOUBLE_EQ(amount(GetGrossProfit(day(2024, 6, 30))), -4800);
    EXPECT_DOUBLE_EQ(amount(GetNetProfit(day(2024, 6, 30))), -5899);
    // A trading account on the other side counts on the side its sign gives.
    books().voucher(30, day(2024, 9, 1), QStringLiteral("Journal"), {{104, "D", 9000}, {5, "C", 6000}, {1, "C", 3000}});
    EXPECT_DOUBLE_EQ(amount(GetGrossProfit(day(2025, 3, 31))), (1000 + 2000) - (1000 + 200 + 1000));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(AccountBalances, ProfitSettingsAndFailures)
{
    // "GP Ratio Wise" in other letter case is not the ratio method.
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("gp ratio wise"));
    // Closing stock empty (any other setting): counted 0.
    EXPECT_DOUBLE_EQ(amount(GetGrossProfit(day(2025, 3, 31))), 1800);

    // No Options row: box and empty gross profit; the net profit goes on with 0.
    db().Execute(QStringLiteral("Delete From Options"));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetGrossProfit(day(2025, 3, 31))));
    expectBox();
    EXPECT_DOUBLE_EQ(amount(GetNetProfit(day(2025, 3, 31))), 300 - 1500 - 100 - 999);   // Deep Expense counts at its depth
    EXPECT_EQ(boxes.boxes().size(), 2);
}

TEST_F(AccountBalances, ProfitByTradingTitles)
{
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("GP Ratio Wise"));
    EXPECT_DOUBLE_EQ(amount(GetGrossProfitByRatio(day(2025, 3, 31))), 0);
    EXPECT_TRUE(test::isEmptyResult(GetClosingStockByRatio(day(2025, 3, 31))));
    EXPECT_DOUBLE_EQ(amount(GetGrossProfit(day(2025, 3, 31))), 0);

    // One title of ratio 25: right Sales 8000 (in credit, counted by size),
    // left Purchases 5000 and Freight In 200.
    db().Execute(QStringLiteral("Insert Into Title (TitleID, TitleName, GPRatio) Values (1, 'Goods', 25)"));
    db().Execute(QStringLiteral("Insert Into TradingSettings (TitleID, Side, AccountID) Values (1, 'Right', 104)"));
    db().Execute(QStringLiteral("Insert Into TradingSettings (TitleID, Side, AccountID) Values (1, 'Left', 5)"));
    db().Execute(QStringLiteral("Insert Into TradingSettings (TitleID, Side, AccountID) Values (1, 'Left', 105)"));
    EXPECT_DOUBLE_EQ(amount(GetGrossProfitByRatio(day(2025, 3, 31))), 1600);
    EXPECT_DOUBLE_EQ(amount(GetClosingStockByRatio(day(2025, 3, 31))), 5200 + 1600 - 8000);
    // The gross profit is the ratio's, whatever the trading accounts and stock hold.
    EXPECT_DOUBLE_EQ(amount(GetGrossProfit(day(2025, 3, 31))), 1600);
    EXPECT_DOUBLE_EQ(amount(GetNetProfit(day(2025, 3, 31))), 1600 - 1500 - 100 - 999 + 300);

    // A second title of ratio 25 whose right accounts stand at 12,500 and left at 11,000.
    books().account(130, QStringLiteral("Sales Two"), 23, 12500.0, QStringLiteral("C"));
    books().account(131, QStringLiteral("Purchases Two"), 22, 11000.0, QStringLiteral("D"));
    db().Execute(QStringLiteral("Insert Into Title (TitleID, TitleName, GPRatio) Values (2, 'Other', 25)"));
    db().Execute(QStringLiteral("Insert Into TradingSettings (TitleID, Side, AccountID) Values (2, 'Right', 130)"));
    db().Execute(QStringLiteral("Insert Into TradingSettings (TitleID, Side, AccountID) Values (2, 'Left', 131)"));
    EXPECT_DOUBLE_EQ(amount(GetGrossProfitByRatio(day(2025, 3, 31))), 1600 + 2500);
    EXPECT_DOUBLE_EQ(amount(GetClosingStockByRatio(day(2025, 3, 31))), -1200 + 1000);

    // A ratio of -100 divides by zero; a Null ratio is 94: box, empty.
    db().Execute(QStringLiteral("Update Title Set GPRatio = -100 Where TitleID = 2"));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetGrossProfitByRatio(day(2025, 3, 31))));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 11")));
    db().Execute(QStringLiteral("Update Title Set GPRatio = Null Where TitleID = 2"));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetClosingStockByRatio(day(2025, 3, 31))));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 94")));
}

} // namespace
} // namespace palvo
