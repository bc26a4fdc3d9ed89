// Bill references and their interest, and the small lookups.

#include "AccountsFixture.h"

#include "common/modBillRefs.h"
#include "common/modLookups.h"

namespace palvo {
namespace {

using test::amount;
using test::day;

class BillRefs : public test::OrganisationTest {
protected:
    void ref(double refId, double account, const QDateTime& date, const char* dc, const QVariant& amount,
             const QVariant& due, const char* method = "Adjustment")
    {
        db().Execute(QStringLiteral("Insert Into Ref (RefID, AccountID, Date, DC, RefAmount, DueDate, Method)"
                                    " Values (?, ?, ?, ?, ?, ?, ?)"),
                     {refId, account, date, QString::fromLatin1(dc), amount, due, QString::fromLatin1(method)});
    }
};

TEST_F(BillRefs, TotalsAndBalances)
{
    // A bill of 1200 for party 101, settled by 300; a row of the reference
    // under another party still counts in the totals.
    ref(1, 101, day(2024, 4, 10), "D", 1200.0, day(2024, 5, 10), "New Ref");
    ref(1, 101, day(2024, 5, 20), "C", 300.0, day(2024, 5, 10));
    ref(1, 102, day(2024, 6, 1), "D", 100.0, day(2024, 6, 30));
    ref(2, 103, day(2024, 6, 1), "C", 5000.0, day(2024, 7, 1), "New Ref");
    EXPECT_DOUBLE_EQ(amount(GetRefDebit(1)), 1300);
    EXPECT_DOUBLE_EQ(amount(GetRefCredit(1)), 300);
    EXPECT_DOUBLE_EQ(amount(GetRefBalance(1)), 1000);
    EXPECT_DOUBLE_EQ(amount(GetRefBalanceAsOn(1, day(2024, 5, 20))), 900);
    EXPECT_DOUBLE_EQ(amount(GetRefBalanceAsOn(1, day(2024, 5, 19))), 1200);
    EXPECT_DOUBLE_EQ(amount(GetRefBalance(2)), -5000);
    // No rows: everything 0.
    EXPECT_DOUBLE_EQ(amount(GetRefBalance(9)), 0);
    EXPECT_DOUBLE_EQ(amount(GetRefDebit(9)), 0);
    EXPECT_DOUBLE_EQ(GetRefInterest(101, 9, day(2025, 3, 31), 12), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Every amount of a side Null: 94, box, empty.
    ref(3, 101, day(2024, 6, 1), "C", vb::Null(), day(2024, 6, 1));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetRefBalance(3)));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 94")));
}

TEST_F(BillRefs, Interest)
{
    ref(1, 101, day(2024, 4, 10), "D", 1200.0, day(2024, 5, 10), "New Ref");
    ref(1, 101, day(2024, 5, 20), "C", 300.0, day(2024, 5, 10));
    ref(1, 102, day(2024, 5, 12), "C", 100.0, day(2024, 4, 1));
    // Due 10 May on 1200; the settlement ten days later ends the period even
    // with the day forty days after it; 12% over 365 days: 3.945... = 3.95.
    // The other party's row gives neither a due date nor an end date.
    EXPECT_DOUBLE_EQ(GetRefInterest(101, 1, day(2024, 6, 19), 12), 3.95);
    // Before the due date: nothing; rate 0: nothing.
    EXPECT_DOUBLE_EQ(GetRefInterest(101, 1, day(2024, 5, 1), 12), 0);
    EXPECT_DOUBLE_EQ(GetRefInterest(101, 1, day(2024, 6, 19), 0), 0);

    // A credit bill: a negative interest, 30 days to the day given.
    ref(2, 103, day(2024, 6, 1), "C", 5000.0, day(2024, 7, 1), "New Ref");
    EXPECT_DOUBLE_EQ(GetRefInterest(103, 2, day(2024, 7, 31), 10), -41.1);

    // Two due dates: each balance for its own days. 1000 due 1 Aug for 10 days
    // to the next movement (a further bill of 500 due 11 Aug), then 1500 for
    // 20 days: 36.5% makes each day's interest a thousandth of the balance.
    ref(4, 104, day(2024, 7, 1), "D", 1000.0, day(2024, 8, 1), "New Ref");
    ref(4, 104, day(2024, 8, 11), "D", 500.0, day(2024, 8, 11), "New Ref");
    EXPECT_DOUBLE_EQ(GetRefInterest(104, 4, day(2024, 8, 31), 36.5), 10 + 30);

    // Halves go to the even cent: 125 and 375 for one day at 36.5%.
    ref(5, 105, day(2024, 7, 1), "D", 125.0, day(2024, 7, 1), "New Ref");
    ref(6, 105, day(2024, 7, 1), "D", 375.0, day(2024, 7, 1), "New Ref");
    EXPECT_DOUBLE_EQ(GetRefInterest(105, 5, day(2024, 7, 2), 36.5), 0.12);
    EXPECT_DOUBLE_EQ(GetRefInterest(105, 6, day(2024, 7, 2), 36.5), 0.38);

    // A row without a due date falls due on its own date: 1000 from 1 July,
    // 10 days to the next movement, then 1500 (due 11 August) for 20 days.
    ref(7, 106, day(2024, 7, 1), "D", 1000.0, vb::Null(), "New Ref");
    EXPECT_DOUBLE_EQ(GetRefInterest(106, 7, day(2024, 7, 11), 36.5), 10);
    ref(7, 106, day(2024, 7, 11), "D", 500.0, day(2024, 8, 11));
    EXPECT_DOUBLE_EQ(GetRefInterest(106, 7, day(2024, 8, 31), 36.5), 10 + 30);
}

TEST_F(BillRefs, Lookups)
{
    const std::pair<const char*, const char*> codes[] = {
        {"Payment", "Pmnt"},          {"Receipt", "Rcpt"},          {"Quick Receipt", "Rect"},
        {"Combined Receipt", "Rect"}, {"Quick Payment", "Pmnt"},    {"Purchase Return", "Pr Rt"},
        {"Milling Prod", "Prod"},     {"Consumption", "Cons"},      {"Chq Issd", "Chq Issd"},
        {"payment", "payment"},       {"Fees Receipt", "Fees Receipt"},
    };
    for (const auto& [kind, code] : codes)
        EXPECT_EQ(GetVoucherTypeCode(QString::fromLatin1(kind)), QString::fromLatin1(code)) << kind;

    EXPECT_EQ(GetMonthName(1).toString(), QStringLiteral("January"));
    EXPECT_EQ(GetMonthName(12).toString(), QStringLiteral("December"));
    for (qint16 m : {qint16(0), qint16(13), qint16(-1)})
        EXPECT_TRUE(test::isEmptyResult(GetMonthName(m))) << m;

    EXPECT_EQ(GetAccountName(1).toString(), QStringLiteral("Cash"));
    EXPECT_TRUE(test::isEmptyResult(GetAccountName(999)));
    db().Execute(QStringLiteral("Update Account Set AccountName = Null Where AccountID = 7"));
    EXPECT_TRUE(vb::IsNull(GetAccountName(7)));

    const auto charge = [&](double voucher, const char* type, const QVariant& amount) {
        db().Execute(QStringLiteral("Insert Into BillSundryTransaction (VoucherID, BillSundryType, Amount) Values (?, ?, ?)"),
                     {voucher, QString::fromLatin1(type), amount});
    };
    charge(1, "+", 100.0);
    charge(1, "+", 20.0);
    charge(1, "-", 30.0);
    charge(2, "-", 50.0);
    charge(3, "+", vb::Null());
    EXPECT_DOUBLE_EQ(amount(GetBillSundryNet(1)), 90);
    EXPECT_DOUBLE_EQ(amount(GetBillSundryNet(2)), -50);
    EXPECT_DOUBLE_EQ(amount(GetBillSundryNet(4)), 0);
    EXPECT_TRUE(vb::IsNull(GetBillSundryNet(3)));
    charge(5, "-", vb::Null());
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetBillSundryNet(5)));
}

} // namespace
} // namespace palvo
