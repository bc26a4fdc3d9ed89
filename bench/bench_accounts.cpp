// The accounting queries on an organisation of realistic size: 300 accounts
// in the predefined groups (and a three-level debtors tree), N vouchers of
// mixed kinds with two to six postings each, N = 10,000, 100,000, 1,000,000.
//
// Measured: the balance of one account (a typical party and the busiest cash
// account), every account's balance as the trial balance takes them, set
// against every account's signed balance (signedBalancesSql) run directly on
// SQLite in the same run, the balance of a three-level group tree, and the net profit.
//
// The generated organisations are kept under the build tree
// (<build>/bench/accounts-data/) and reused until the template changes. The
// second argument 1 runs on a copy whose postings index is the narrower
// (AccountID, Date) in place of the template's covering (AccountID, Date, DC,
// Amount), to show what the covering index is for.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "common/Connections.h"
#include "common/modAccounts.h"
#include "platform/dao/dao.h"
#include "platform/vb/Date.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

bool open(benchmark::State& state) { return openOrganisation(state, int(state.range(0)), state.range(1) != 0); }

void close(benchmark::State& state) { closeOrganisation(state); }

double firstAccountOf(double group)
{
    auto rs = connections().OrganisationDatabase->OpenRecordset(
        QStringLiteral("Select AccountID From Account Where AccountsGroupID = ? And AccountID >= 1000 Order By AccountID"),
        {group});
    return rs->Fields(0).Value().toDouble();
}

long postingsOf(double account)
{
    auto rs = connections().OrganisationDatabase->OpenRecordset(
        QStringLiteral("Select Count(*) as a From Tran Where AccountID = ?"), {account});
    return long(rs->Fields(0).Value().toDouble());
}

void accountBalance(benchmark::State& state, double group)
{
    if (!open(state))
        return;
    const double account = firstAccountOf(group);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetBalanceAsOn(account, asOn()));
    state.counters["postings"] = double(postingsOf(account));
    close(state);
}

// A debtor of group 16, a typical party (the generated accounts start at 1000).
void BM_AccountBalance(benchmark::State& state) { accountBalance(state, 16); }
// The busiest account: a cash account.
void BM_AccountBalance_Cash(benchmark::State& state) { accountBalance(state, 11); }

// The one-pass sums of every account as on the year end, straight on SQLite
// (kOnePassSums with the day), to show what the covering index is for: the
// planner's own choice, or a plain scan of the table (NOT INDEXED), which is
// faster where the planner walks an index that does not cover the query.
double rawGroupBy(const QString& file, bool fullScan, long* groups = nullptr)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    exec(db, "SELECT count(*) FROM sqlite_master");   // the schema is read before the clock starts
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       fullScan ? "SELECT AccountID, Sum(CASE WHEN DC = 'D' THEN Amount END), Sum(CASE WHEN DC = 'C' THEN Amount END)"
                                  " FROM Tran NOT INDEXED WHERE Date <= ?1 GROUP BY AccountID"
                                : "SELECT AccountID, Sum(CASE WHEN DC = 'D' THEN Amount END), Sum(CASE WHEN DC = 'C' THEN Amount END)"
                                  " FROM Tran WHERE Date <= ?1 GROUP BY AccountID",
                       -1, &st, nullptr);
    sqlite3_bind_double(st, 1, yearEnd());
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_double(st, 1) - sqlite3_column_double(st, 2));
        ++rows;
    }
    sqlite3_finalize(st);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    if (groups)
        *groups = rows;
    return ms;
}

void rawBenchmark(benchmark::State& state, bool fullScan)
{
    const QString file = organisation(int(state.range(0)), state.range(1) != 0) + QStringLiteral("/Dazozorovi12.mdb");
    long groups = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rawGroupBy(file, fullScan, &groups));
    state.counters["groups"] = double(groups);
}

void BM_GroupBy_RawSqlite(benchmark::State& state) { rawBenchmark(state, false); }
void BM_GroupBy_RawSqliteFullScan(benchmark::State& state) { rawBenchmark(state, true); }

// Every account's balance checked once against the raw postings and openings.
bool sameAsRaw(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, signedBalancesSql().constData(), -1, &st, nullptr);
    sqlite3_bind_double(st, 1, yearEnd());
    bool same = true;
    long checked = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const double expected = sqlite3_column_double(st, 1);
        const double got = GetBalanceAsOn(sqlite3_column_double(st, 0), asOn()).toDouble();
        same = same && std::fabs(expected - got) < 0.005;
        ++checked;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return same && checked == 300;
}

// Every account's balance as on the year end, one GetBalanceAsOn each, as the
// trial balance computes them; "ratio" sets it against the signed balances
// straight on SQLite, measured in the same run (median of three).
void BM_EveryAccountBalance(benchmark::State& state)
{
    if (!open(state))
        return;
    const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    const Times raw = rawBalances(file, yearEnd());
    if (!sameAsRaw(file)) {
        state.SkipWithError("a balance differs from the one the raw query gives");
        return;
    }
    long accounts = 0;
    const Times t = meanTimes(state, [&] {
        auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select AccountID From Account"));
        accounts = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++accounts)
            benchmark::DoNotOptimize(GetBalanceAsOn(rs->Fields(0).Value().toDouble(), asOn()));
    });
    state.counters["accounts"] = double(accounts);
    setRatios(state, t, raw);
    close(state);
}

// Group 2 to three levels (2, its groups, their groups).
void BM_GroupTreeBalance(benchmark::State& state)
{
    if (!open(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetGroupTreeBalance(2, asOn(), QStringLiteral("A")));
    close(state);
}

void BM_NetProfit(benchmark::State& state)
{
    if (!open(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetNetProfit(asOn()));
    close(state);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int narrow : {0, 1})
        for (int n : {10000, 100000, 1000000})
            b->Args({n, narrow});
    b->ArgNames({"N", "narrow"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_AccountBalance)->Apply(sizes);
BENCHMARK(BM_AccountBalance_Cash)->Apply(sizes);
BENCHMARK(BM_GroupBy_RawSqlite)->Apply(sizes);
BENCHMARK(BM_GroupBy_RawSqliteFullScan)->Apply(sizes);
BENCHMARK(BM_EveryAccountBalance)->Apply(sizes);
BENCHMARK(BM_GroupTreeBalance)->Apply(sizes);
BENCHMARK(BM_NetProfit)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
