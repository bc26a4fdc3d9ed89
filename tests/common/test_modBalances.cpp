// The balance reads: none sorts the postings, and the figures a window takes
// several at a time from one read are those of the single reads.

#include "AccountsFixture.h"
#include "StatementTrace.h"

#include "common/modAccounts.h"
#include "common/modBalances.h"
#include "common/QuerySupport.h"
#include "platform/dao/Functions.h"
#include "platform/dao/ReadParts.h"

#include <QEventLoop>
#include <QTimer>

#include <sqlite3.h>

#include <cmath>
#include <functional>

namespace palvo {
namespace {

using test::amount;
using test::day;
using test::postingReads;
using test::statementsOf;

class BalanceReads : public test::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        books().addKnownBooks();
        // A lower-case side, and an account with a posting without an amount.
        books().voucher(30, day(2024, 11, 5), QStringLiteral("Journal"), {{101, "c", 25}, {104, "d", 25}});
        books().account(121, QStringLiteral("Null Amounts"), 100, 0.0, QStringLiteral("D"));
        books().voucher(31, day(2024, 6, 1), QStringLiteral("Journal"), {{121, "D", 40}});
        db().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, AccountID, DC, Amount) Values (31, ?, 121, 'C', Null)"),
                     {day(2024, 6, 1)});
        // The organisation opened again, now traced.
        test::openTraced([&] {
            resetConnections();
            connections().OrganisationFolder = folder;
            OpenOrganisationDatabase();
        });
        ASSERT_TRUE(connections().OrganisationDatabase);
    }

    void TearDown() override
    {
        test::tracedStatements() = nullptr;
        OrganisationTest::TearDown();
    }

    // The query plan's lines of a statement, from a connection of our own.
    QStringList planOf(const QByteArray& sql)
    {
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        dao::FunctionErrors errors;
        dao::registerFunctions(h, &errors);   // the statements call the layer's own functions
        QStringList lines;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, ("EXPLAIN QUERY PLAN " + sql).constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        } else {
            ADD_FAILURE() << sqlite3_errmsg(h) << ": " << sql.constData();
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
        return lines;
    }

};

TEST_F(BalanceReads, NoneSortsThePostings)
{
    const QDateTime from = day(2024, 5, 15), to = day(2025, 3, 31);
    // Account 121's credits, all Null, fail the eight figures that sum them.
    for (int i = 0; i < 8; ++i)
        expectBox();
    const QList<QByteArray> statements = statementsOf([&] {
        for (double account : {1.0, 101.0, 104.0, 121.0}) {
            GetOpeningBalance(account);
            GetAccountBalance(account);
            GetAccountBalance2(account, db());
            GetBalanceAsOn(account, to);
            GetBalanceBefore(account, from);
            balanceAsOnIn(db(), account, to);
            balanceBeforeIn(db(), account, from);
            GetDebitBetween(account, from, to);
            GetCreditBetween(account, from, to);
            GetAccountPeriod(account, from, to);
            GetBalancesAsOn(account, {from, to});
            AccountDays(db(), account, from, to).debitBetween(from, from);
        }
        GetOpeningDifference();
        for (double account : {1.0, 101.0, 104.0})
            BalanceFallsBelow(account, 0);   // the cash check's read of the sums it keeps
    });
    int checked = 0;
    for (const QByteArray& sql : statements) {
        if (!sql.contains("FROM \"Tran\"") && !sql.contains("FROM \"Account\""))
            continue;   // the layer's own look-ups of the catalogue
        ++checked;
        for (const QString& line : planOf(sql))
            EXPECT_FALSE(line.contains(QStringLiteral("TEMP B-TREE"))) << sql.constData() << "\n" << line.toStdString();
    }
    EXPECT_GE(checked, 40);
}

TEST_F(BalanceReads, SeveralFiguresAsTheSingleReads)
{
    // The year's edges, one day, a time of day, a period that ends before it starts.
    const QList<std::pair<QDateTime, QDateTime>> periods = {
        {day(2024, 4, 1), day(2025, 3, 31)},
        {day(2024, 5, 15), day(2024, 5, 15)},
        {vb::MakeDateTime(QDate(2024, 5, 15), QTime(18, 30)), vb::MakeDateTime(QDate(2024, 12, 1), QTime(9, 0))},
        {day(2024, 12, 1), day(2024, 6, 1)},
        {day(2023, 1, 1), day(2026, 1, 1)},
    };
    for (double account : {1.0, 101.0, 102.0, 104.0, 115.0}) {
        for (const auto& [from, to] : periods) {
            SCOPED_TRACE(QStringLiteral("account %1 from %2 to %3")
                             .arg(account)
                             .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                             .toStdString());
            AccountPeriod p;
            const QList<QByteArray> statements = statementsOf([&] { p = GetAccountPeriod(account, from, to); });
            EXPECT_EQ(postingReads(statements), 1);
            EXPECT_EQ(amount(p.before), amount(GetBalanceBefore(account, from)));
            EXPECT_EQ(amount(p.asOn), amount(GetBalanceAsOn(account, to)));
            EXPECT_EQ(amount(p.debits), amount(GetDebitBetween(account, from, to)));
            EXPECT_EQ(amount(p.credits), amount(GetCreditBetween(account, from, to)));

            QList<QVariant> b;
            EXPECT_EQ(postingReads(statementsOf([&] { b = GetBalancesAsOn(account, {to, from, to}); })), 1);
            ASSERT_EQ(b.size(), 3);
            EXPECT_EQ(amount(b[0]), amount(GetBalanceAsOn(account, to)));
            EXPECT_EQ(amount(b[1]), amount(GetBalanceAsOn(account, from)));
            EXPECT_EQ(amount(b[2]), amount(b[0]));
        }
    }
    EXPECT_TRUE(GetBalancesAsOn(1, {}).isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(BalanceReads, TwoStretchesAnswerEveryFigureAsTheSingleReads)
{
    const QDateTime first = day(2024, 5, 15), upTo = day(2025, 3, 31), other = day(2024, 11, 5);
    for (double account : {1.0, 101.0, 104.0}) {
        for (bool included : {false, true}) {
            SCOPED_TRACE(QStringLiteral("account %1, first day %2").arg(account).arg(included ? "in" : "out").toStdString());
            AccountDays days(nullptr, account, first, included, upTo);
            // The edges from the one read, then figures elsewhere read on their own.
            EXPECT_EQ(amount(days.balanceAsOn(upTo)), amount(GetBalanceAsOn(account, upTo)));
            EXPECT_EQ(amount(included ? days.balanceAsOn(first) : days.balanceBefore(first)),
                      amount(included ? GetBalanceAsOn(account, first) : GetBalanceBefore(account, first)));
            EXPECT_EQ(amount(days.debitBetween(first, upTo)), amount(GetDebitBetween(account, first, upTo)));
            EXPECT_EQ(amount(days.creditBetween(first, upTo)), amount(GetCreditBetween(account, first, upTo)));
            EXPECT_EQ(amount(included ? days.balanceBefore(first) : days.balanceAsOn(first)),
                      amount(included ? GetBalanceBefore(account, first) : GetBalanceAsOn(account, first)));
            EXPECT_EQ(amount(days.balanceAsOn(other)), amount(GetBalanceAsOn(account, other)));
            EXPECT_EQ(amount(days.balanceBefore(upTo)), amount(GetBalanceBefore(account, upTo)));
            EXPECT_EQ(amount(days.debitBetween(other, upTo)), amount(GetDebitBetween(account, other, upTo)));
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(BalanceReads, DaysFromADayAnswerEveryFigureAsTheSingleReads)
{
    const QDateTime from = day(2024, 5, 15), upTo = day(2025, 1, 15);
    const QDateTime june = day(2024, 6, 1), september = day(2024, 9, 1);
    struct Figure {
        std::function<QVariant(AccountDays&)> fromDays;
        std::function<QVariant(double)> single;
    };
    const auto asOn = [](const QDateTime& d) {
        return Figure{[d](AccountDays& a) { return a.balanceAsOn(d); }, [d](double id) { return GetBalanceAsOn(id, d); }};
    };
    const auto before = [](const QDateTime& d) {
        return Figure{[d](AccountDays& a) { return a.balanceBefore(d); }, [d](double id) { return GetBalanceBefore(id, d); }};
    };
    const auto debits = [](const QDateTime& f, const QDateTime& t) {
        return Figure{[f, t](AccountDays& a) { return a.debitBetween(f, t); },
                      [f, t](double id) { return GetDebitBetween(id, f, t); }};
    };
    const auto credits = [](const QDateTime& f, const QDateTime& t) {
        return Figure{[f, t](AccountDays& a) { return a.creditBetween(f, t); },
                      [f, t](double id) { return GetCreditBetween(id, f, t); }};
    };
    // Every figure within the days read, what lies before them counted in
    // the balances; the first day and the last are edges.
    std::vector<Figure> inside = {asOn(upTo), before(from), asOn(from), before(june), asOn(september),
                                  debits(from, upTo), credits(june, upTo)};
    for (const QDateTime& d : {from, june, september, upTo}) {
        inside.push_back(debits(d, d));
        inside.push_back(credits(d, d));
    }
    // Figures reaching before the first day or past the last: read on their own.
    const std::vector<Figure> outside = {asOn(from.addDays(-1)), before(from.addDays(-20)), debits(from.addDays(-1), from),
                                         credits(day(2024, 4, 1), september), asOn(upTo.addDays(100)),
                                         credits(june, upTo.addDays(1))};
    for (double account : {1.0, 101.0, 104.0}) {
        SCOPED_TRACE(account);
        AccountDays days(db(), account, from, upTo);
        QList<QVariant> read;
        EXPECT_EQ(postingReads(statementsOf([&] {
                      for (const Figure& f : inside)
                          read << f.fromDays(days);
                  })),
                  2);
        for (size_t i = 0; i < inside.size(); ++i)
            EXPECT_EQ(amount(read[qsizetype(i)]), amount(inside[i].single(account))) << "figure " << i;
        for (size_t i = 0; i < outside.size(); ++i)
            EXPECT_EQ(amount(outside[i].fromDays(days)), amount(outside[i].single(account))) << "figure " << i;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A posting without an amount among the days read: each figure from its
    // own read, with the box where the single read shows one.
    for (int i = 0; i < 40; ++i)
        expectBox();
    AccountDays days(db(), 121, from, upTo);
    std::vector<Figure> all = inside;
    all.insert(all.end(), outside.begin(), outside.end());
    QList<QVariant> fromDays, single;
    for (const Figure& f : all)
        fromDays << f.fromDays(days);
    const qsizetype shown = boxes.boxes().size();
    for (const Figure& f : all)
        single << f.single(121);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(boxes.boxes().size(), 2 * shown);
    for (qsizetype i = 0; i < fromDays.size(); ++i) {
        EXPECT_EQ(test::isEmptyResult(fromDays[i]), test::isEmptyResult(single[i])) << "figure " << i;
        EXPECT_EQ(amount(fromDays[i]), amount(single[i])) << "figure " << i;
    }
    boxes.clear();
}

TEST_F(BalanceReads, FailuresAsTheSingleReads)
{
    const QDateTime from = day(2024, 4, 1), to = day(2025, 3, 31);
    // A side whose amounts are all Null raises 94 in each figure that sums it;
    // the debits between stand.
    expectBox();
    expectBox();
    const AccountPeriod nullSide = GetAccountPeriod(121, from, to);
    EXPECT_TRUE(test::isEmptyResult(nullSide.asOn));
    EXPECT_TRUE(test::isEmptyResult(nullSide.credits));
    EXPECT_EQ(amount(nullSide.debits), 40);
    // Before the posting neither side has one.
    EXPECT_EQ(amount(nullSide.before), 0);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 94")));
    expectBox();
    const QList<QVariant> days = GetBalancesAsOn(121, {from, to});
    EXPECT_EQ(amount(days[0]), 0);
    EXPECT_TRUE(test::isEmptyResult(days[1]));
    EXPECT_EQ(boxes.boxes().size(), 3);

    // An unknown account: 3021 for each balance; the sums between are 0.
    expectBox();
    expectBox();
    const AccountPeriod unknown = GetAccountPeriod(999, from, to);
    EXPECT_TRUE(test::isEmptyResult(unknown.before));
    EXPECT_TRUE(test::isEmptyResult(unknown.asOn));
    EXPECT_EQ(amount(unknown.debits), 0);
    EXPECT_EQ(boxes.boxes().size(), 5);

    // A Null opening balance: Null balances, no box.
    db().Execute(QStringLiteral("Update Account Set OpBal = Null Where AccountID = 101"));
    const AccountPeriod nullOpening = GetAccountPeriod(101, from, to);
    EXPECT_TRUE(vb::IsNull(nullOpening.before));
    EXPECT_TRUE(vb::IsNull(nullOpening.asOn));
    EXPECT_EQ(amount(nullOpening.debits), amount(GetDebitBetween(101, from, to)));
    EXPECT_TRUE(vb::IsNull(GetBalancesAsOn(101, {to})[0]));
    EXPECT_EQ(boxes.boxes().size(), 5);

    // No database: 91 for each figure.
    resetConnections();
    for (int i = 0; i < 4; ++i)
        expectBox();
    const AccountPeriod closed = GetAccountPeriod(1, from, to);
    EXPECT_TRUE(test::isEmptyResult(closed.credits));
    EXPECT_EQ(boxes.boxes().size(), 9);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 91")));
}

// A build that raises takes the failure itself, a box from nothing: within
// its event loop only (a box's own loop shows what fails in it, as ever), and
// for figures read ahead on the parts too.
TEST_F(BalanceReads, ABuildThatRaisesTakesTheFailureInsteadOfABox)
{
    const QDateTime to = day(2025, 3, 31);
    {
        const queries::RaisedErrors raised;
        EXPECT_THROW(GetBalanceAsOn(999, to), vb::Error);
        EXPECT_THROW(GetAccountPeriod(121, day(2024, 4, 1), to), vb::Error);
        dao::Database& db = *connections().OrganisationDatabase;
        dao::SetReadPartsForTests(2);
        const AccountsRead read = AccountsRead::balancesAsOn(db, {1, 999}, to);
        dao::SetReadPartsForTests(0);
        EXPECT_EQ(read.parts(), 2);
        EXPECT_THROW(balanceAsOnIn(db, 999, to), vb::Error);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        // In a loop run inside it, the box and the Empty result.
        expectBox();
        QVariant inLoop = 0;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            inLoop = GetBalanceAsOn(999, to);
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(test::isEmptyResult(inLoop));
        EXPECT_EQ(boxes.boxes().size(), 1);
    }
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetBalanceAsOn(999, to)));
    EXPECT_EQ(boxes.boxes().size(), 2);
}

// Each side is summed as Sum sums it and rounded on its own before the sides
// are netted: sides that agree net to an exact 0 (one signed sum of 0.1, 0.2
// and -0.3 would not), and a side letter the NOCASE column takes as neither
// counts nowhere.
TEST_F(BalanceReads, EachSideAsSumGivesIt)
{
    books().account(122, QStringLiteral("Awkward"), 100, 0.0, QStringLiteral("D"));
    books().voucher(40, day(2024, 7, 1), QStringLiteral("Journal"),
                    {{122, "D", 0.1}, {122, "d", 0.2}, {122, "C", 0.3}, {122, "X", 5}, {122, "DD", 7}, {122, "D ", 9}, {122, "", 11}});
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, AccountID, DC, Amount) Values (40, ?, 122, Null, 13)"),
                 {day(2024, 7, 1)});
    // A Null amount beside others on a side counts nothing, as in Sum.
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, AccountID, DC, Amount) Values (40, ?, 122, 'c', Null)"),
                 {day(2024, 7, 1)});
    const QDateTime end = day(2025, 3, 31);
    const QVariant zero = GetBalanceAsOn(122, end);
    EXPECT_EQ(zero.typeId(), QMetaType::Double);
    EXPECT_EQ(zero.toDouble(), 0.0);

    // Many awkward amounts on both sides: to the last bit what the two CASE
    // sums give, each rounded to 15 digits.
    books().account(123, QStringLiteral("Many"), 100, 1234.56, QStringLiteral("C"));
    books().voucher(41, day(2024, 8, 1), QStringLiteral("Journal"));
    double x = 0.01;
    for (int i = 0; i < 300; ++i, x = x * 1.37 + 0.07)
        books().post(41, day(2024, 8, 1).addDays(i % 90), QStringLiteral("Journal"), 123, i % 3 ? QStringLiteral("D") : QStringLiteral("c"),
                     std::fmod(x, 100000.0) / 3);
    auto rs = db().OpenRecordset(QStringLiteral("Select Sum(IIf(DC = 'D', Amount, Null)) as d, Sum(IIf(DC = 'C', Amount, Null)) as c"
                                                " From Tran Where AccountID = 123 And Date <= ?"),
                                 {day(2024, 10, 1)});
    const double expected = queries::significant15(rs->Fields(0).Value().toDouble())
                            - queries::significant15(rs->Fields(1).Value().toDouble()) - 1234.56;
    EXPECT_EQ(GetBalanceAsOn(123, day(2024, 10, 1)).toDouble(), expected);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace palvo
