// The database layer against raw SQLite, side by side in one run:
//  - iterating 1,000,000 rows (MoveNext and two field reads) vs a sqlite3_step loop;
//  - a cached translation; AddNew/Update of 100,000 rows in one transaction;
//  - Select AccountID, Sum(Amount) ... Group By AccountID over 1,000,000 postings.

#include "platform/dao/dao.h"
#include "platform/vb/Date.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace palvo;

namespace {

// The whole table is read by the iterate and group-by pairs, so the "rows" counter of both iterate
// benchmarks should show this number.
constexpr int kPostings = 1000000;

// The folder is made on the first call and lives until the program ends, when QTemporaryDir
// removes it with its files. The postings file and the Add files share it.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// One file with Posting (PostingID, AccountID, Amount) of a million rows.
const QString& postingsFile()
{
    // The lambda runs once, on the first call; later calls only return the path. That is why main
    // can build the file ahead of the benchmarks.
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("Postings.mdb"));
        auto db = dao::CreateDatabase(p);
        db->Execute(QStringLiteral("Create Table Posting (PostingID Long, AccountID Long, Amount Double, Narration Text(50))"));
        // The layer's connection is closed before SQLite opens the same file directly, so the bulk
        // fill has the file to itself.
        db->Close();
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(p).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // One transaction holds all the inserts; without it each row would be committed on its own
        // and the fill would take far longer.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO Posting VALUES (?1, ?2, ?3, 'Being cash paid')", -1, &st, nullptr);
        for (int i = 0; i < kPostings; ++i) {
            sqlite3_bind_int(st, 1, i + 1);
            // The accounts run from 1 to 2000: i = 0 gives 1, i = 1 gives 1920, i = 2 gives 1839.
            // As 7919 and 2000 share no factor, each account gets exactly 500 rows, scattered
            // through the table. The product reaches about 7.9 billion, hence qint64.
            sqlite3_bind_int(st, 2, int((qint64(i) * 7919) % 2000) + 1);
            // Amounts go from 0 to 1248.75 in steps of 1.25, which a double holds exactly, so the
            // sums do not depend on the order of adding.
            sqlite3_bind_double(st, 3, (i % 1000) * 1.25);
            sqlite3_step(st);
            // A statement must be reset before its parameters can be bound again for the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        return p;
    }();
    return path;
}

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's lock on the connection, so the handle must stay with one thread
    // at a time. The caller closes it.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    return db;
}

void BM_Iterate_RawSqlite(benchmark::State& state)
{
    sqlite3* db = openRaw(postingsFile());
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Prepared anew in each pass, to match the recordset that BM_Iterate_Recordset opens in
        // each pass.
        sqlite3_prepare_v2(db, "SELECT AccountID, Amount FROM Posting", -1, &st, nullptr);
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 1));
            ++rows;
        }
        sqlite3_finalize(st);
        state.counters["rows"] = double(rows);
    }
    sqlite3_close(db);
}

void BM_Iterate_Recordset(benchmark::State& state)
{
    auto db = dao::OpenDatabase(postingsFile());
    for (auto _ : state) {
        auto rs = db->OpenRecordset(QStringLiteral("Select AccountID, Amount From Posting"));
        long rows = 0;
        while (!rs->Eof()) {
            // The fields are asked for by name on every row, so that cost is part of the measured
            // time.
            benchmark::DoNotOptimize(rs->Fields("AccountID").Value());
            benchmark::DoNotOptimize(rs->Fields("Amount").Value());
            ++rows;
            rs->MoveNext();
        }
        state.counters["rows"] = double(rows);
    }
}

void BM_GroupBy_RawSqlite(benchmark::State& state)
{
    sqlite3* db = openRaw(postingsFile());
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT AccountID, Sum(Amount) AS a FROM Posting GROUP BY AccountID", -1, &st, nullptr);
        // Adding up the 2000 group sums makes each row's value needed; the total is 624,375,000 in
        // this and the Database variant.
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            sum += sqlite3_column_double(st, 1);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}

void BM_GroupBy_Database(benchmark::State& state)
{
    auto db = dao::OpenDatabase(postingsFile());
    for (auto _ : state) {
        auto rs = db->OpenRecordset(QStringLiteral("Select AccountID, Sum(Amount) as a From Posting Group By AccountID"));
        double sum = 0;
        while (!rs->Eof()) {
            // Fields(1) is the sum, the second column, as in sqlite3_column_double(st, 1) of the
            // raw variant.
            sum += rs->Fields(1).Value().toDouble();
            rs->MoveNext();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_TranslateCached(benchmark::State& state)
{
    auto db = dao::OpenDatabase(postingsFile());
    const QString sql = QStringLiteral("Select Sum(Amount) as a from Posting where AccountID = 12 and Narration Like 'Being*' Group by AccountID");
    dao::Translator& t = db->translator();
    // This first call, outside the loop, does the full translation, so the loop times only repeats
    // of the same text. The statement is never executed.
    t.translate(sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.translate(sql));
}

void BM_AddNewUpdate100k(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        // Creating, closing and deleting the database stay off the clock; each pass fills a new,
        // empty table.
        state.PauseTiming();
        const QString path = folder().filePath(QStringLiteral("Add%1.mdb").arg(run++));
        auto db = dao::CreateDatabase(path);
        db->Execute(QStringLiteral("Create Table Tran (VoucherID Double, Date DateTime, AccountID Double, Amount Double, DC Text(255), Narration Text(255))"));
        const QVariant date = QVariant(vb::MakeDate(2024, 4, 1));
        state.ResumeTiming();
        {
            // The inner block ends the recordset and the transaction while the clock runs, and
            // before the database they use is closed.
            dao::Transaction tx(*db);
            auto rs = db->OpenRecordset(QStringLiteral("Select * From Tran"));
            for (int i = 0; i < 100000; ++i) {
                rs->AddNew();
                // Two rows share a voucher: i = 0 and 1 give 1, i = 2 and 3 give 2, up to 50,000.
                // Even rows are "C" and odd ones "D".
                rs->Fields("VoucherID").SetValue(i / 2 + 1);
                rs->Fields("Date").SetValue(date);
                rs->Fields("AccountID").SetValue(i % 300 + 1);
                rs->Fields("Amount").SetValue(125.5);
                rs->Fields("DC").SetValue(i % 2 ? QStringLiteral("D") : QStringLiteral("C"));
                rs->Fields("Narration").SetValue(QStringLiteral("Being cash paid"));
                rs->Update();
            }
            tx.Commit();
        }
        state.PauseTiming();
        db->Close();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

} // namespace

// The raw and layer variants get the same fixed number of passes, so their means compare like with
// like.
BENCHMARK(BM_Iterate_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Iterate_Recordset)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GroupBy_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GroupBy_Database)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TranslateCached)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_AddNewUpdate100k)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Built here so that the first benchmark to ask for the file does not pay for making it.
    postingsFile();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
