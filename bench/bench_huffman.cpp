// Packing and unpacking a 50 MB database file with the backup codec, beside
// gzip -1 and gzip -d on the same file. Figures are MB/s of database bytes
// (1 MB = 10^6 bytes), wall-clock time.

#include "organisation/clsHuffman.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 kTargetSize = 50'000'000;

// The temporary folder in dir holds both files and is deleted with this object, so the object has
// to outlive the benchmarks. bytes is the database as read back, container the same bytes after
// EncodeByte.
struct Files {
    QTemporaryDir dir;
    QString database;
    QString gzipped;
    QByteArray bytes;
    QByteArray container;
};
// Points at a local of main, set before the benchmarks run; they only read through it.
Files* files = nullptr;

// Aborts on an SQL error, so no figures are taken on a half-built database.
void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", message);
        std::abort();
    }
}

// Postings and vouchers with the texts a church's books hold, until the file
// reaches the target size.
void makeDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        std::abort();
    // With a rollback journal, committed pages go into the main file itself, which is the file the
    // loop below measures.
    exec(db, "PRAGMA journal_mode = DELETE");
    exec(db, "CREATE TABLE \"Tran\" (\"VoucherID\" DOUBLE, \"Date\" DATETIME, \"TranType\" TEXT(255) COLLATE NOCASE,"
             " \"AccountID\" DOUBLE, \"AccountName\" TEXT(255) COLLATE NOCASE, \"DC\" TEXT(255) COLLATE NOCASE,"
             " \"Amount\" DOUBLE, \"ShortNarration\" TEXT(255) COLLATE NOCASE, \"OT1\" TEXT(255) COLLATE NOCASE, \"ON1\" DOUBLE)");
    exec(db, "CREATE INDEX \"Tran_AccountID_Date\" ON \"Tran\" (\"AccountID\", \"Date\")");
    const char* accounts[] = {"Cash", "State Bank", "Tithes", "Offerings", "Building Fund", "Electricity",
                              "Salaries", "Sunday School", "Mission Fund", "Printing & Stationery"};
    const char* kinds[] = {"Payment", "Receipt", "Journal", "Contra", "Giving", "Quick Payment"};
    const char* words[] = {"received", "from", "paid", "to", "being", "the", "amount", "for", "month",
                           "of", "towards", "cheque", "no", "dated", "by", "cash", "bank", "transfer"};
    // The fixed seed gives the same sequence of values on each run.
    QRandomGenerator rng(42);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"Tran\" VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    qint64 row = 0;
    // The size is checked once per batch of 20,000 rows, so the file ends somewhat over the target
    // rather than exactly on it.
    while (QFile(path).size() < kTargetSize) {
        exec(db, "BEGIN");
        for (int i = 0; i < 20000; ++i, ++row) {
            QByteArray narration;
            // bounded(8) gives 0 to 7, so a narration has 2 to 9 words. The count is drawn once,
            // when the loop starts.
            for (int w = 2 + rng.bounded(8); w > 0; --w)
                narration += QByteArray(words[rng.bounded(18)]) + ' ';
            // About seven rows in ten get an empty text here; the others get a six-digit number
            // from 100000 to 999999.
            const QByteArray cheque = rng.bounded(10) < 7 ? QByteArray() : QByteArray::number(100000 + rng.bounded(900000));
            const int account = rng.bounded(10);
            // Integer division pairs the rows: 0 and 1 share voucher 0, 2 and 3 share voucher 1.
            sqlite3_bind_double(insert, 1, double(row / 2));
            // The day moves on every 300 rows: row 299 is still 45000, row 300 is 45001.
            sqlite3_bind_double(insert, 2, 45000.0 + double(row / 300));
            sqlite3_bind_text(insert, 3, kinds[rng.bounded(6)], -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 4, account + 1);
            sqlite3_bind_text(insert, 5, accounts[account], -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, rng.bounded(2) ? "D" : "C", -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 7, rng.bounded(1000000) / 100.0);
            // SQLite must copy the text: narration dies at the end of this pass, while the binding
            // stays on the statement after the reset.
            sqlite3_bind_text(insert, 8, narration.constData(), int(narration.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 9, cheque.constData(), int(cheque.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 10, 0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        exec(db, "COMMIT");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void setRate(benchmark::State& state)
{
    // The counter is multiplied by the iterations and divided by the elapsed time: 10 passes over
    // 50 MB in 5 s show as 100 MB/s. Unpacking also counts database bytes, not packed ones, so the
    // figures compare directly.
    state.counters["MB/s"] = benchmark::Counter(double(files->bytes.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Pack(benchmark::State& state)
{
    palvo::clsHuffman codec;
    for (auto _ : state) {
        // EncodeByte changes the array it is given, so each pass starts again from the unpacked
        // bytes. Any copying this causes falls inside the timing.
        QByteArray b = files->bytes;
        codec.EncodeByte(b, static_cast<qint32>(b.size()));
        benchmark::DoNotOptimize(b.data());
    }
    setRate(state);
    // Packed size over original size, so smaller is better. It comes from the container main made,
    // not from the loop.
    state.counters["ratio"] = double(files->container.size()) / double(files->bytes.size());
}

void BM_Unpack(benchmark::State& state)
{
    palvo::clsHuffman codec;
    for (auto _ : state) {
        QByteArray b = files->container;
        codec.DecodeByte(b, static_cast<qint32>(b.size()));
        benchmark::DoNotOptimize(b.data());
    }
    setRate(state);
}

void runGzip(benchmark::State& state, const QStringList& args)
{
    // Looked up once, outside the timed loop.
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    if (gzip.isEmpty()) {
        state.SkipWithError("gzip not found");
        return;
    }
    // Each pass times a whole gzip process, its start and its reading of the file included; the
    // output is discarded.
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(gzip, args);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("gzip failed");
            return;
        }
    }
    setRate(state);
}

void BM_Gzip1(benchmark::State& state)
{
    runGzip(state, {QStringLiteral("-1"), QStringLiteral("-c"), files->database});
    state.counters["ratio"] = double(QFile(files->gzipped).size()) / double(files->bytes.size());
}

void BM_GzipD(benchmark::State& state)
{
    runGzip(state, {QStringLiteral("-d"), QStringLiteral("-c"), files->gzipped});
}

// Wall-clock time matters for the gzip runs: their work happens in a child process, which this
// process's own CPU time would miss.
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Gzip1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GzipD)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Files f;
    files = &f;
    f.database = f.dir.filePath(QStringLiteral("Dazozorovi12.mdb"));
    f.gzipped = f.database + QStringLiteral(".gz");
    makeDatabase(f.database);
    QFile db(f.database);
    if (!db.open(QIODevice::ReadOnly))
        return 1;
    f.bytes = db.readAll();
    f.container = f.bytes;
    // Packed once, untimed: BM_Unpack takes this as its input and BM_Pack its ratio.
    palvo::clsHuffman().EncodeByte(f.container, static_cast<qint32>(f.container.size()));
    // The file gzip -d unpacks, made once outside the timing.
    QProcess gz;
    gz.setStandardOutputFile(f.gzipped);
    gz.start(QStringLiteral("gzip"), {QStringLiteral("-1"), QStringLiteral("-c"), f.database});
    // Waits without a time limit, since BM_GzipD reads this file and BM_Gzip1 takes its size.
    gz.waitForFinished(-1);
    std::printf("database file: %.1f MB\n", double(f.bytes.size()) / 1e6);

    // Initialize removes the flags it knows from argv, so whatever remains is reported as
    // unrecognised.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
