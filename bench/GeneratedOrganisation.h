#pragma once

// The generated organisation the benchmarks on the books share: 300 accounts
// in the predefined groups (and a three-level debtors tree), N vouchers of
// mixed kinds with two to six postings each, in the financial year 1 April
// 2024 to 31 March 2025. Kept under the build tree
// (<build>/bench/accounts-data/) and reused until the template changes.

#include "BenchSupport.h"

#include "common/Connections.h"
#include "platform/sys/sys.h"
#include "platform/vb/Date.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <vector>

namespace palvo::bench {

// Day numbers of the financial year (functions: the runtime's date constants
// are not set up before main).
inline double yearStart() { return vb::ToOleDate(QDate(2024, 4, 1)); }
inline double yearEnd() { return vb::ToOleDate(QDate(2025, 3, 31)); }
inline QDateTime asOn() { return vb::MakeDate(2025, 3, 31); }

// Account ids by role.
struct Chart {
    std::vector<double> cash;          // groups 11, 12, 28
    std::vector<double> expenses;      // payments go to these
    std::vector<double> incomes;       // receipts come from these
    std::vector<double> parties;       // debtors, for sales journals
    std::vector<double> sales;         // sales and taxes
    std::vector<double> all;
};

inline void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", sql, error);
        sqlite3_free(error);
        std::abort();
    }
}

inline Chart makeChart(sqlite3* db, std::mt19937& rng)
{
    exec(db, "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, Tag, DC)"
             " VALUES (300, 'Local Debtors', 'N', 16, 'Y', 'D'), (301, 'Town Debtors', 'N', 300, 'Y', 'D'),"
             " (302, 'Office Expenses', 'N', 25, 'Y', 'D')");
    struct Block {
        double group;
        int count;
        const char* dc;
        std::vector<double> Chart::*role;
    };
    const Block blocks[] = {
        {11, 2, "D", &Chart::cash},       {12, 4, "D", &Chart::cash},       {28, 2, "D", &Chart::cash},
        {16, 40, "D", &Chart::parties},   {99, 30, "D", &Chart::parties},   {300, 20, "D", &Chart::parties},
        {301, 10, "D", &Chart::parties},  {17, 50, "C", &Chart::expenses},  {22, 8, "D", &Chart::expenses},
        {23, 8, "C", &Chart::sales},      {24, 6, "D", &Chart::expenses},   {25, 30, "D", &Chart::expenses},
        {302, 10, "D", &Chart::expenses}, {26, 4, "C", &Chart::incomes},    {27, 15, "C", &Chart::incomes},
        {1, 3, "C", &Chart::incomes},     {4, 15, "D", &Chart::expenses},   {14, 10, "D", &Chart::expenses},
        {6, 5, "C", &Chart::incomes},     {21, 5, "C", &Chart::sales},      {100, 14, "D", &Chart::expenses},
    };
    Chart chart;
    chart.cash.push_back(1);
    // The template's own accounts count towards the 300; the last block
    // makes up the rest.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT AccountID FROM Account", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        chart.all.push_back(sqlite3_column_double(st, 0));
    sqlite3_finalize(st);
    int planned = 0;
    for (const Block& b : blocks)
        planned += b.count;
    const int lastBlock = blocks[std::size(blocks) - 1].count - (planned + int(chart.all.size()) - 300);
    sqlite3_prepare_v2(db, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OM1) VALUES (?, ?, ?, ?, ?, '')",
                       -1, &st, nullptr);
    double id = 1000;
    std::uniform_int_distribution<int> opening(0, 1000000);
    for (const Block& b : blocks) {
        const int count = &b == &blocks[std::size(blocks) - 1] ? lastBlock : b.count;
        for (int i = 0; i < count; ++i, ++id) {
            const QByteArray name = QStringLiteral("Account %1").arg(id).toUtf8();
            sqlite3_bind_double(st, 1, id);
            sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, b.group);
            sqlite3_bind_double(st, 4, opening(rng) / 100.0);
            sqlite3_bind_text(st, 5, b.dc, -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
            (chart.*(b.role)).push_back(id);
            chart.all.push_back(id);
        }
    }
    sqlite3_finalize(st);
    // The template's purchases, expenses and income accounts take part too.
    for (double t : {5.0, 7.0, 42.0, 91.0})
        chart.expenses.push_back(t);
    for (double t : {86.0, 90.0})
        chart.incomes.push_back(t);
    return chart;
}

inline void makeVouchers(sqlite3* db, const Chart& chart, int n, std::mt19937& rng)
{
    sqlite3_stmt* voucher = nullptr;
    sqlite3_stmt* tran = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, LongNarration) VALUES (?, ?, ?, ?, 'Being the entry')",
                       -1, &voucher, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount, ShortNarration)"
                           " VALUES (?, ?, ?, ?, '', ?, ?, '')",
                       -1, &tran, nullptr);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> lines(1, 5);
    std::uniform_int_distribution<int> paise(100, 5000000);
    const auto pick = [&](const std::vector<double>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    };
    const auto post = [&](double v, double date, const char* type, double account, const char* dc, double amount) {
        sqlite3_bind_double(tran, 1, v);
        sqlite3_bind_double(tran, 2, date);
        sqlite3_bind_text(tran, 3, type, -1, SQLITE_STATIC);
        sqlite3_bind_double(tran, 4, account);
        sqlite3_bind_text(tran, 5, dc, -1, SQLITE_STATIC);
        sqlite3_bind_double(tran, 6, amount);
        sqlite3_step(tran);
        sqlite3_reset(tran);
    };
    const double start = yearStart(), end = yearEnd();
    for (int i = 0; i < n; ++i) {
        const double v = i + 1;
        const double date = start + std::floor(double(i) * (end - start + 1) / n);
        const int kind = percent(rng);
        const char* type = kind < 30 ? "Payment" : kind < 60 ? "Receipt" : kind < 85 ? "Journal" : kind < 90 ? "Contra" : "Sales";
        sqlite3_bind_double(voucher, 1, v);
        sqlite3_bind_text(voucher, 2, type, -1, SQLITE_STATIC);
        sqlite3_bind_double(voucher, 3, v);
        sqlite3_bind_double(voucher, 4, date);
        sqlite3_step(voucher);
        sqlite3_reset(voucher);
        // One side of one posting against one to five postings of the other.
        const int others = lines(rng);
        double total = 0;
        std::vector<double> amounts;
        for (int k = 0; k < others; ++k) {
            amounts.push_back(paise(rng) / 100.0);
            total += amounts.back();
        }
        if (kind < 30) {   // payment: expenses debited, cash credited
            for (double a : amounts)
                post(v, date, type, pick(chart.expenses), "D", a);
            post(v, date, type, pick(chart.cash), "C", total);
        } else if (kind < 60) {   // receipt
            post(v, date, type, pick(chart.cash), "D", total);
            for (double a : amounts)
                post(v, date, type, pick(kind < 45 ? chart.parties : chart.incomes), "C", a);
        } else if (kind < 85) {   // journal among all accounts
            post(v, date, type, pick(chart.all), "D", total);
            for (double a : amounts)
                post(v, date, type, pick(chart.all), "C", a);
        } else if (kind < 90) {   // contra
            post(v, date, type, pick(chart.cash), "D", amounts[0]);
            post(v, date, type, pick(chart.cash), "C", amounts[0]);
        } else {   // a sale to a party
            post(v, date, type, pick(chart.parties), "D", total);
            for (double a : amounts)
                post(v, date, type, pick(chart.sales), "C", a);
        }
    }
    sqlite3_finalize(voucher);
    sqlite3_finalize(tran);
}

// The folder of the generated organisation; made on first use.
inline QString organisation(int n, bool narrowIndex)
{
    const GeneratedFolder made(QStringLiteral("accounts-data/N%1%2").arg(n).arg(narrowIndex ? QStringLiteral("-narrow") : QString()));
    if (made.current())
        return made.folder();
    made.start(narrowIndex ? organisation(n, false) + QStringLiteral("/Dazozorovi12.mdb") : baseTemplate());
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(made.file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (narrowIndex) {
        exec(db, "DROP INDEX \"Tran_AccountID_Date\"");
        exec(db, "CREATE INDEX \"Tran_AccountID_Date\" ON \"Tran\" (\"AccountID\", \"Date\")");
        exec(db, "ANALYZE");
    } else {
        std::mt19937 rng(20240401);
        exec(db, "BEGIN");
        sqlite3_stmt* fy = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)", -1, &fy, nullptr);
        sqlite3_bind_double(fy, 1, yearStart());
        sqlite3_bind_double(fy, 2, yearEnd());
        sqlite3_step(fy);
        sqlite3_finalize(fy);
        const Chart chart = makeChart(db, rng);
        makeVouchers(db, chart, n, rng);
        exec(db, "COMMIT");
        exec(db, "ANALYZE");
    }
    sqlite3_close(db);
    return made.finish();
}

// The generated organisation with bill references: every sale opens a bill
// ("New Ref") of the party for the posting's amount, due 30 days on, and
// each party's receipt settles that party's latest bill dated on or before
// it. A folder of its own, so the plain organisation stays as it is.
inline QString organisationWithBills(int n)
{
    const GeneratedFolder made(QStringLiteral("accounts-data/N%1-bills").arg(n));
    if (made.current())
        return made.folder();
    made.start(organisation(n, false) + QStringLiteral("/Dazozorovi12.mdb"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(made.file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    exec(db, "BEGIN");
    exec(db, "INSERT INTO Ref (RefID, VoucherID, Date, VchNo, AccountID, AccountName, Method, RefNo, RefAmount,"
             " DueDate, DC, TransactionType)"
             " SELECT t.VoucherID, t.VoucherID, t.Date, t.VoucherID, t.AccountID, '', 'New Ref', t.VoucherID, t.Amount,"
             " t.Date + 30, 'D', 'Sales' FROM Tran t WHERE t.TranType = 'Sales' AND t.DC = 'D'");
    // Bills are numbered by their voucher, so the latest bill before a
    // receipt is the largest number below the receipt's voucher.
    exec(db, "CREATE INDEX BillsOfAccount ON Ref (AccountID, RefID)");
    exec(db, "CREATE TEMP TABLE Settled AS SELECT t.VoucherID AS VoucherID, t.Date AS Date, t.AccountID AS AccountID,"
             " t.Amount AS Amount, (SELECT r.RefID FROM Ref r WHERE r.AccountID = t.AccountID"
             " AND r.RefID < t.VoucherID ORDER BY r.RefID DESC LIMIT 1) AS RefID"
             " FROM Tran t WHERE t.TranType = 'Receipt' AND t.DC = 'C'"
             " AND t.AccountID IN (SELECT AccountID FROM Ref WHERE Method = 'New Ref')");
    exec(db, "INSERT INTO Ref (RefID, VoucherID, Date, VchNo, AccountID, AccountName, Method, RefNo, RefAmount,"
             " DueDate, DC, TransactionType)"
             " SELECT RefID, VoucherID, Date, VoucherID, AccountID, '', 'Adjustment', RefID, Amount, Date, 'C', 'Receipt'"
             " FROM Settled WHERE RefID IS NOT NULL");
    exec(db, "DROP INDEX BillsOfAccount");
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
    return made.finish();
}

// One query straight on SQLite over a database file, every row stepped and
// each column read in its stored type, as a reader of the rows takes it: the
// yardstick of the books. params are bound as ?1, ?2, ... The time in ms
// (median of three; opening the file is not counted), the rows in *rows and,
// where asked, the processor time (median of three) in *cpuMs. `openFlags`
// are added to the read-only open (SQLITE_OPEN_NOMUTEX for a yardstick of a
// window whose connection goes without SQLite's own locking).
inline double rawQueryMs(const QString& file, const char* sql, std::initializer_list<double> params, long* rows,
                         double* cpuMs = nullptr, int openFlags = 0)
{
    std::vector<double> times, cpu;
    for (int i = 0; i < 3; ++i) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY | openFlags, nullptr);
        exec(db, "SELECT count(*) FROM sqlite_master");
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::abort();
        }
        int index = 0;
        for (double p : params)
            sqlite3_bind_double(st, ++index, p);
        long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
            }
            ++n;
        }
        sqlite3_finalize(st);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpu0);
        sqlite3_close(db);
        *rows = n;
    }
    if (cpuMs)
        *cpuMs = medianOf(cpu);
    return medianOf(times);
}

// The fastest of several statements giving the same rows, each timed as
// rawQueryMs times it: the least time, its rows in *rows and its place among
// `forms` in *fastest. A form giving other rows aborts: it is no yardstick.
inline double fastestRawQueryMs(const QString& file, std::initializer_list<const char*> forms,
                                std::initializer_list<double> params, long* rows, int* fastest, int openFlags = 0)
{
    double best = 0;
    int at = 0;
    for (const char* sql : forms) {
        long n = 0;
        const double ms = rawQueryMs(file, sql, params, &n, nullptr, openFlags);
        if (at > 0 && n != *rows) {
            fprintf(stderr, "%s: %ld rows where the first form gives %ld\n", sql, n, *rows);
            std::abort();
        }
        if (at == 0 || ms < best) {
            best = ms;
            *fastest = at;
        }
        *rows = n;
        ++at;
    }
    return best;
}

// Every account's debit and credit totals in one pass over the postings: the
// yardstick only of the views that show both sides over a period (the trial
// summary, the consolidated trial balance); the views of net balances take
// signedBalancesSql. The fastest plain statement that gives the two totals:
// grouped by AccountID alone it walks the (AccountID, Date, DC, Amount) index
// in its own order, where "GROUP BY AccountID, DC" sorts every posting in a
// temporary B-tree first (four to five times slower).
inline const char* const kOnePassSums =
    "SELECT AccountID, Sum(CASE WHEN DC = 'D' THEN Amount END), Sum(CASE WHEN DC = 'C' THEN Amount END)"
    " FROM Tran GROUP BY AccountID";

// The yardstick of every view of net balances: each account's signed balance
// (debit positive, its opening included) as on ?1, or over all its postings
// when not `dated`, one signed sum per account through the (AccountID, Date,
// DC, Amount) index. The fastest of the forms tried at 1,000,000 vouchers
// (processor time): the same signed sum grouped by AccountID and joined to the
// accounts, and kOnePassSums, take 1.3 to 1.4 times as long; for only some
// accounts, the postings of those accounts ("AccountID IN") grouped by
// AccountID take 1.2 times as long.
//
// `trees` (a statement of group ids, "" for every account) reads only the
// accounts of those groups and the groups below them, as the views that
// need only their own accounts do; the group tree is a recursive CTE over
// the hundred-odd groups, and its "IN" and an "EXISTS" on it cost the same.
inline QByteArray signedBalancesSql(const QByteArray& trees = {}, bool dated = true)
{
    QByteArray sql;
    if (!trees.isEmpty())
        sql = "WITH RECURSIVE g(id) AS (" + trees
              + " UNION SELECT AccountsGroupID FROM AccountsGroup, g WHERE UnderGroupID = g.id) ";
    sql += "SELECT a.AccountID, (CASE WHEN a.DC = 'D' THEN a.OpBal ELSE -a.OpBal END) + Coalesce((SELECT"
           " Sum(CASE WHEN t.DC = 'D' THEN t.Amount ELSE -t.Amount END) FROM Tran t WHERE t.AccountID = a.AccountID";
    sql += dated ? " AND t.Date <= ?1), 0) FROM Account a" : "), 0) FROM Account a";
    if (!trees.isEmpty())
        sql += " WHERE a.AccountsGroupID IN (SELECT id FROM g)";
    return sql;
}

// A yardstick's wall and processor times straight on SQLite (median of three each).
inline Times rawTimes(const QString& file, const char* sql, std::initializer_list<double> params = {})
{
    long rows = 0;
    Times t;
    t.ms = rawQueryMs(file, sql, params, &rows, &t.cpuMs);
    return t;
}

// The signed balances straight on SQLite as on `day`.
inline Times rawBalances(const QString& file, double day, const QByteArray& trees = {})
{
    return rawTimes(file, signedBalancesSql(trees).constData(), {day});
}

// The account of the database `file` with the most postings, among the
// groups given ("" any).
inline double busiestAccount(const QString& file, const char* groups)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = QByteArray("SELECT t.AccountID FROM Tran t JOIN Account a ON a.AccountID = t.AccountID") +
                           (*groups ? QByteArray(" WHERE a.AccountsGroupID IN (") + groups + ")" : QByteArray()) +
                           " GROUP BY t.AccountID ORDER BY COUNT(*) DESC LIMIT 1";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const double id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return id;
}

// The periods the books are measured over: May 2024 (kind 0) and the whole
// financial year.
struct BookPeriod {
    QDate from, to;
};
inline BookPeriod bookPeriod(int kind)
{
    return kind == 0 ? BookPeriod{QDate(2024, 5, 1), QDate(2024, 5, 31)} : BookPeriod{QDate(2024, 4, 1), QDate(2025, 3, 31)};
}

// Times `run` over the benchmark's iterations against the fastest of the
// raw queries `forms` (fastestRawQueryMs) with `params` on `file`: "lines"
// (what `lines` gives after), "raw_rows", "raw_ms", "ratio", the book's time
// over the query's, and with several forms "raw_form", the fastest's place.
template <class Run, class Lines>
void measureAgainstFastest(benchmark::State& state, const QString& file, std::initializer_list<const char*> forms,
                           std::initializer_list<double> params, Run run, Lines lines)
{
    long rawRows = 0;
    int fastest = 0;
    const double rawMs = fastestRawQueryMs(file, forms, params, &rawRows, &fastest);
    const double ms = meanMs(state, run);
    state.counters["lines"] = double(lines());
    state.counters["raw_rows"] = double(rawRows);
    state.counters["raw_ms"] = rawMs;
    if (forms.size() > 1)
        state.counters["raw_form"] = fastest;
    state.counters["ratio"] = ms / rawMs;
}

// The same against one raw query `sql`.
template <class Run, class Lines>
void measureAgainstRaw(benchmark::State& state, const QString& file, const char* sql,
                       std::initializer_list<double> params, Run run, Lines lines)
{
    measureAgainstFastest(state, file, {sql}, params, run, lines);
}

// N = 10,000 and 1,000,000, one iteration each, in ms.
inline void bookSizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 1000000})
        b->Args({n});
    b->ArgNames({"N"});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(1);
}

// The same, each for a month (year 0) and for the year (year 1).
inline void bookAndYearSizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 1000000})
        for (int year : {0, 1})
            b->Args({n, year});
    b->ArgNames({"N", "year"});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(1);
}

// Opens the organisation database of a folder as the shared connection, with
// boxes counted; false (and the benchmark skipped) when it does not open.
inline bool openOrganisation(benchmark::State& state, const QString& folder)
{
    if (folder.isEmpty() || baseTemplate().isEmpty()) {
        state.SkipWithError("the base template is not built (target palvo_template)");
        return false;
    }
    forms::setDialogs(&benchDialogs());
    benchDialogs().shown = 0;
    resetConnections();
    connections().OrganisationFolder = folder;
    OpenOrganisationDatabase();
    if (!connections().OrganisationDatabase) {
        state.SkipWithError("the organisation did not open");
        return false;
    }
    return true;
}

// The generated organisation of n vouchers, opened so.
inline bool openOrganisation(benchmark::State& state, int n, bool narrowIndex = false)
{
    return openOrganisation(state, baseTemplate().isEmpty() ? QString() : organisation(n, narrowIndex));
}

// Closes it again; a box shown meanwhile means a step failed.
inline void closeOrganisation(benchmark::State& state)
{
    if (benchDialogs().shown)
        state.SkipWithError("a query showed an error box");
    resetConnections();
}

// A program folder of its own (PALVO_HOME in home) laid out from this build's
// share folder, with a copy of the generated organisation of n vouchers in
// folder, ready to open; false when that cannot be made.
inline bool copyIntoProgramFolder(const QTemporaryDir& home, int n, const QString& folder)
{
    if (!home.isValid() || baseTemplate().isEmpty())
        return false;
    qputenv("PALVO_HOME", QFile::encodeName(home.path()));
    sys::EnsureProgramFolder(binDir().filePath(QStringLiteral("../share/palvo")));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/Dazozorovi12.mdb");
    if (!QFile::copy(organisation(n, false) + QStringLiteral("/Dazozorovi12.mdb"), file))
        return false;
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    resetConnections();
    return true;
}

// The generated organisation of n vouchers copied as "Data 1" into a program
// folder of its own, made the organisation folder (not opened), with boxes
// counted; false and the benchmark skipped when it cannot be laid out.
struct OrganisationCopy {
    QTemporaryDir home;
    QString folder;

    bool make(benchmark::State& state, int n)
    {
        folder = home.filePath(QStringLiteral("Data 1"));
        if (!copyIntoProgramFolder(home, n, folder)) {
            state.SkipWithError("the generated organisation could not be laid out");
            return false;
        }
        connections().OrganisationFolder = folder;
        forms::setDialogs(&benchDialogs());
        benchDialogs().shown = 0;
        return true;
    }
    QString file() const { return folder + QStringLiteral("/Dazozorovi12.mdb"); }
};

} // namespace palvo::bench
