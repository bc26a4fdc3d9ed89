// The day books on the generated organisation of GeneratedOrganisation.h at N
// vouchers: the day book of a month (about 300,000 lines at N = 1,000,000)
// and of the year, unsearched and searched on the transaction type; a
// month's payment register and day book cum cash book. Each is set against
// one query run directly on SQLite in the same run that gives the same lines
// (the postings in the book's order with the voucher's narration; for the cum
// cash book with each posting's cash test): "ratio" is the book's time over
// the query's (median of three). "rss_mib" is the resident size after the
// book is listed.

#include "GeneratedOrganisation.h"
#include "BenchSupport.h"

#include "books/frmDayBookDetailed.h"
#include "books/frmDayBookTotal.h"
#include "books/frmPaymentRegister.h"
#include "common/Connections.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

using namespace palvo;
using namespace palvo::bench;

CountingDialogs& boxes()
{
    static CountingDialogs d;
    return d;
}

double rssMib()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// The periods: May 2024, and the whole year.
struct Period {
    QDate from, to;
};
Period periodOf(int kind) { return kind == 0 ? Period{QDate(2024, 5, 1), QDate(2024, 5, 31)} : Period{QDate(2024, 4, 1), QDate(2025, 3, 31)}; }

// One query straight on SQLite, every row stepped and its columns read; the
// time in ms and the rows.
double raw(const QString& file, const char* sql, const Period& p, long* rows)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    exec(db, "SELECT count(*) FROM sqlite_master");
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::abort();
    }
    sqlite3_bind_double(st, 1, vb::ToOleDate(p.from));
    sqlite3_bind_double(st, 2, vb::ToOleDate(p.to));
    long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Each value in its stored type, as a reader of the rows takes it.
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(st, c));
        }
        ++n;
    }
    sqlite3_finalize(st);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    *rows = n;
    return ms;
}

double medianRaw(const QString& file, const char* sql, const Period& p, long* rows)
{
    std::vector<double> times;
    for (int i = 0; i < 3; ++i)
        times.push_back(raw(file, sql, p, rows));
    std::sort(times.begin(), times.end());
    return times[1];
}

const char* kDayBookSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.Date BETWEEN ?1 AND ?2"
    " ORDER BY t.Date, t.VoucherID, t.DC";
const char* kDayBookSearchedSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.Date BETWEEN ?1 AND ?2"
    " AND EXISTS (SELECT 1 FROM Tran s WHERE s.VoucherID = t.VoucherID AND s.TranType LIKE 'Rec%')"
    " ORDER BY t.Date, t.VoucherID, t.DC";
const char* kRegisterSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.TranType = 'Payment'"
    " AND t.Date BETWEEN ?1 AND ?2 ORDER BY t.Date, t.VoucherID, t.DC";
const char* kCashBookSql =
    "SELECT t.VoucherID, t.TranType, t.AccountName, t.Amount, t.DC,"
    " EXISTS (SELECT 1 FROM Tran c WHERE c.VoucherID = t.VoucherID AND c.AccountID = 1"
    " AND c.DC = CASE t.DC WHEN 'C' THEN 'D' ELSE 'C' END)"
    " FROM Tran t WHERE t.Date BETWEEN ?1 AND ?2 AND t.AccountID <> 1 ORDER BY t.Date, t.DC, t.VoucherID";

bool open(benchmark::State& state)
{
    if (baseTemplate().isEmpty()) {
        state.SkipWithError("the base template is not built (target palvo_template)");
        return false;
    }
    forms::setDialogs(&boxes());
    boxes().shown = 0;
    resetConnections();
    connections().OrganisationFolder = organisation(int(state.range(0)), false);
    OpenOrganisationDatabase();
    if (!connections().OrganisationDatabase) {
        state.SkipWithError("the organisation did not open");
        return false;
    }
    return true;
}

void close(benchmark::State& state)
{
    if (boxes().shown)
        state.SkipWithError("the book showed a box");
    resetConnections();
    forms::setDialogs(nullptr);
}

// Times `run` against the raw query; `lines` gives the book's lines.
template <class Run, class Lines>
void measure(benchmark::State& state, const char* sql, const Period& p, Run run, Lines lines)
{
    const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    long rawRows = 0;
    const double rawMs = medianRaw(file, sql, p, &rawRows);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        run();
        total += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["lines"] = double(lines());
    state.counters["raw_rows"] = double(rawRows);
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = total / double(state.iterations()) / rawMs;
    state.counters["rss_mib"] = rssMib();
}

void BM_DayBook(benchmark::State& state)
{
    if (!open(state))
        return;
    const Period p = periodOf(int(state.range(1)));
    const bool searched = state.range(2) != 0;
    auto* w = new frmDayBookTotal;
    w->Load();
    w->dtpFromDate->setValue(p.from);
    w->dtpToDate->setValue(p.to);
    if (searched) {
        w->cboSearch->setCurrentIndex(1);
        w->txtSearch->setText(QStringLiteral("Rec"));
    }
    measure(state, searched ? kDayBookSearchedSql : kDayBookSql, p, [&] { w->cmdOK_Click(); },
            [&] { return w->lv1->ListItemsCount(); });
    w->Unload();
    delete w;
    close(state);
}

void BM_PaymentRegister(benchmark::State& state)
{
    if (!open(state))
        return;
    const Period p = periodOf(0);
    auto* w = new frmPaymentRegister;
    w->Load();
    w->lblHeader->setText(QStringLiteral("PAYMENT REGISTER"));
    w->dtpFromDate->setValue(p.from);
    w->dtpToDate->setValue(p.to);
    measure(state, kRegisterSql, p, [&] { w->cmdOK_Click(); }, [&] { return w->lv1->ListItemsCount(); });
    w->Unload();
    delete w;
    close(state);
}

void BM_DayBookCumCashBook(benchmark::State& state)
{
    if (!open(state))
        return;
    const Period p = periodOf(0);
    auto* w = new frmDayBookDetailed;
    w->Load();
    w->dtpFromDate->setValue(p.from);
    w->dtpToDate->setValue(p.to);
    w->chkDailySummary->setValue(0);
    measure(state, kCashBookSql, p, [&] { w->cmdOK_Click(); }, [&] { return w->lv1->ListItemsCount(); });
    w->Unload();
    delete w;
    close(state);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 1000000})
        b->Args({n});
    b->ArgNames({"N"});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(1);
}

void dayBookSizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 1000000})
        for (int year : {0, 1})
            for (int searched : {0, 1})
                b->Args({n, year, searched});
    b->ArgNames({"N", "year", "searched"});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(1);
}

BENCHMARK(BM_DayBook)->Apply(dayBookSizes);
BENCHMARK(BM_PaymentRegister)->Apply(sizes);
BENCHMARK(BM_DayBookCumCashBook)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
