// The day books on the generated organisation of GeneratedOrganisation.h at N
// vouchers: the day book of a month (about 300,000 lines at N = 1,000,000)
// and of the year, unsearched and searched on the transaction type; a
// month's payment register and day book cum cash book; that book's plain
// builder for a month and the year, its filtered builder in each mode for a
// month, and the cash account's day book for the year. Each is set against
// one query run directly on SQLite in the same run that gives the same lines
// (the postings in the book's order with the voucher's narration; for the cum
// cash book with each posting's cash test, and the filter's condition; for
// the cash account's book its rows joined to their counter-postings):
// "ratio" is the book's time over the query's, each a median of builds and
// runs that start on a newly opened file (see measure). "rss_mib" is the
// largest resident size after a build, the book listed.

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
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

const char* kDayBookSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.Date BETWEEN ?1 AND ?2"
    " ORDER BY t.Date, t.VoucherID, t.DC";
// The searched day book's two forms, the faster taken in the run: the set of
// every voucher with a posting of the kind, built once (the year: twice as
// fast), or a lookup per posting through the voucher's index (a month: the set
// would cost more than the period's own postings).
const char* kDayBookSearchedSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.Date BETWEEN ?1 AND ?2"
    " AND t.VoucherID IN (SELECT VoucherID FROM Tran WHERE TranType LIKE 'Rec%')"
    " ORDER BY t.Date, t.VoucherID, t.DC";
const char* kDayBookSearchedExistsSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.Date BETWEEN ?1 AND ?2"
    " AND EXISTS (SELECT 1 FROM Tran s WHERE s.VoucherID = t.VoucherID AND s.TranType LIKE 'Rec%')"
    " ORDER BY t.Date, t.VoucherID, t.DC";
const char* kRegisterSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.TranType = 'Payment'"
    " AND t.Date BETWEEN ?1 AND ?2 ORDER BY t.Date, t.VoucherID, t.DC";
// The cum cash book's: each posting's cash test as a lookup through the
// voucher's index (the fastest tried: the set of every cash voucher of a side
// built once, kCashBookSetsSql, is taken in the run where it is faster; a
// join to the distinct cash postings is slower than either).
const char* kCashBookSql =
    "SELECT t.VoucherID, t.TranType, t.AccountName, t.Amount, t.DC,"
    " EXISTS (SELECT 1 FROM Tran c WHERE c.VoucherID = t.VoucherID AND c.AccountID = 1"
    " AND c.DC = CASE t.DC WHEN 'C' THEN 'D' ELSE 'C' END)"
    " FROM Tran t WHERE t.Date BETWEEN ?1 AND ?2 AND t.AccountID <> 1 ORDER BY t.Date, t.DC, t.VoucherID";
const char* kCashBookSetsSql =
    "SELECT t.VoucherID, t.TranType, t.AccountName, t.Amount, t.DC,"
    " (t.DC = 'C' AND t.VoucherID IN (SELECT VoucherID FROM Tran WHERE AccountID = 1 AND DC = 'D'))"
    " OR (t.DC <> 'C' AND t.VoucherID IN (SELECT VoucherID FROM Tran WHERE AccountID = 1 AND DC = 'C'))"
    " FROM Tran t WHERE t.Date BETWEEN ?1 AND ?2 AND t.AccountID <> 1 ORDER BY t.Date, t.DC, t.VoucherID";

// The cum cash book's postings of vouchers that post to cash (1) or do not
// (2), each in the forms tried, the faster taken in the run: against the set
// of every cash voucher, or of the cash vouchers among the period's (the
// fastest at 1,000,000 vouchers: about three times as fast for cash only,
// where SQLite then reaches the postings through those few vouchers, and a
// third faster for credit only); a lookup per posting (Exists) lies between.
#define PALVO_CASH_BOOK_FILTERED(test)                                                                                      \
    "SELECT t.VoucherID, t.TranType, t.AccountName, t.Amount, t.DC,"                                                      \
    " EXISTS (SELECT 1 FROM Tran c WHERE c.VoucherID = t.VoucherID AND c.AccountID = 1"                                   \
    " AND c.DC = CASE t.DC WHEN 'C' THEN 'D' ELSE 'C' END)"                                                               \
    " FROM Tran t WHERE t.Date BETWEEN ?1 AND ?2 AND t.AccountID <> 1 AND " test " ORDER BY t.Date, t.DC, t.VoucherID"
const char* const kCashOnlySql = PALVO_CASH_BOOK_FILTERED("t.VoucherID IN (SELECT VoucherID FROM Tran WHERE AccountID = 1)");
const char* const kCashOnlyOfPeriodSql = PALVO_CASH_BOOK_FILTERED(
    "t.VoucherID IN (SELECT VoucherID FROM Tran WHERE AccountID = 1"
    " AND VoucherID IN (SELECT VoucherID FROM Tran WHERE Date BETWEEN ?1 AND ?2))");
const char* const kCreditOnlySql = PALVO_CASH_BOOK_FILTERED("t.VoucherID NOT IN (SELECT VoucherID FROM Tran WHERE AccountID = 1)");
const char* const kCreditOnlyOfPeriodSql = PALVO_CASH_BOOK_FILTERED(
    "t.VoucherID NOT IN (SELECT VoucherID FROM Tran WHERE AccountID = 1"
    " AND VoucherID IN (SELECT VoucherID FROM Tran WHERE Date BETWEEN ?1 AND ?2))");
const char* const kCreditOnlyExistsSql =
    PALVO_CASH_BOOK_FILTERED("NOT EXISTS (SELECT 1 FROM Tran k WHERE k.VoucherID = t.VoucherID AND k.AccountID = 1)");
#undef PALVO_CASH_BOOK_FILTERED
// The cash account's rows joined to their counter-postings; the fastest of
// the forms tried: the counter-postings' account tested against 1 instead of
// the cash row's, or the period's cash rows sorted first and then joined,
// take 8 to 25% longer.
const char* kCashAccountSql =
    "SELECT c.VoucherID, c.Date, c.DC, c.Amount, c.TranType, c.ShortNarration, o.AccountName, o.Amount, o.ShortNarration"
    " FROM Tran c LEFT JOIN Tran o ON o.VoucherID = c.VoucherID AND o.AccountID <> c.AccountID AND o.DC <> c.DC"
    " WHERE c.AccountID = 1 AND c.Date BETWEEN ?1 AND ?2 ORDER BY c.Date, c.DC, c.VoucherID";

bool open(benchmark::State& state)
{
    return openOrganisation(state, int(state.range(0)));
}

// The least of some series of times.
double leastOf(const std::vector<std::vector<double>>& series)
{
    double least = 0;
    bool any = false;
    for (const std::vector<double>& times : series)
        for (double t : times)
            if (!any || t < least) {
                least = t;
                any = true;
            }
    return least;
}

// Times the book against the fastest of the raw query's forms. The book is
// built several times (eleven at 10,000 vouchers, where one build takes a few
// ms and a busy machine's noise is of that order; five where the first
// round's yardstick takes under a second, else three), each on the
// organisation opened afresh and in a window made for it, so that each pays
// what a user's first build pays (the connection's catalogue, translations
// and prepared statements); the opening and the window's set-up are not
// timed. Each round first times every form (rawQueryMs: median of three on
// fresh connections), so that a change of load falls on both sides alike.
// "ratio" is the book's median over the fastest form's median, "cpu_ratio"
// the same of the processor times, "min_ratio" the least over the least (on
// a machine whose load comes and goes, the time that others' work took
// least from), "first_ratio" the first build's (the program's first, when
// the benchmark runs alone) over the same yardstick.
// `setUp(window)` readies the window, `run(window)` builds, `lines(window)`
// counts the book's lines.
template <class Window, class SetUp, class Run, class Lines>
void measure(benchmark::State& state, std::initializer_list<const char*> forms, const BookPeriod& p, SetUp setUp, Run run,
             Lines lines)
{
    int rounds = state.range(0) <= 10000 ? 11 : 3;
    const std::initializer_list<double> params{vb::ToOleDate(p.from), vb::ToOleDate(p.to)};
    std::vector<std::vector<double>> raw(forms.size()), rawCpu(forms.size());
    std::vector<double> book, bookCpu;
    long rawRows = 0;
    double bookLines = 0, rss = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            if (!open(state)) {
                forms::setDialogs(nullptr);
                return;
            }
            const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
            size_t form = 0;
            for (const char* sql : forms) {
                long n = 0;
                double cpu = 0;
                raw[form].push_back(rawQueryMs(file, sql, params, &n, &cpu));
                rawCpu[form].push_back(cpu);
                if (form > 0 && n != rawRows) {
                    fprintf(stderr, "%s: %ld rows where the first form gives %ld\n", sql, n, rawRows);
                    std::abort();
                }
                rawRows = n;
                ++form;
            }
            if (round == 0 && rounds == 3 && leastOf(raw) < 1000)
                rounds = 5;
            auto* w = new Window;
            w->Load();
            setUp(*w);
            const double cpu = threadCpuMs();
            book.push_back(timedMs([&] { run(*w); }));
            bookCpu.push_back(threadCpuMs() - cpu);
            bookLines = double(lines(*w));
            rss = std::max(rss, rssMib());
            w->Unload();
            delete w;
            if (benchDialogs().shown)
                state.SkipWithError("the book showed a box");
            resetConnections();
        }
    }
    forms::setDialogs(nullptr);
    size_t fastest = 0;
    for (size_t f = 1; f < raw.size(); ++f)
        if (medianOf(raw[f]) < medianOf(raw[fastest]))
            fastest = f;
    const double rawMs = medianOf(raw[fastest]);
    state.counters["lines"] = bookLines;
    state.counters["raw_rows"] = double(rawRows);
    state.counters["raw_ms"] = rawMs;
    if (forms.size() > 1)
        state.counters["raw_form"] = double(fastest);
    state.counters["book_ms"] = medianOf(book);
    state.counters["ratio"] = medianOf(book) / rawMs;
    state.counters["cpu_ratio"] = medianOf(bookCpu) / medianOf(rawCpu[fastest]);
    state.counters["min_ratio"] = leastOf({book}) / leastOf(raw);
    state.counters["first_ratio"] = book.front() / rawMs;
    state.counters["rss_mib"] = rss;
}

void BM_DayBook(benchmark::State& state)
{
    const BookPeriod p = bookPeriod(int(state.range(1)));
    const bool searched = state.range(2) != 0;
    const auto setUp = [&](frmDayBookTotal& w) {
        w.dtpFromDate->setValue(p.from);
        w.dtpToDate->setValue(p.to);
        if (searched) {
            w.cboSearch->setCurrentIndex(1);
            w.txtSearch->setText(QStringLiteral("Rec"));
        }
    };
    // Every line read: a large book's go on being read after OK returns.
    const auto run = [](frmDayBookTotal& w) {
        w.cmdOK_Click();
        w.finishFill();
    };
    const auto lines = [](frmDayBookTotal& w) { return w.lv1->ListItemsCount(); };
    if (searched)
        measure<frmDayBookTotal>(state, {kDayBookSearchedSql, kDayBookSearchedExistsSql}, p, setUp, run, lines);
    else
        measure<frmDayBookTotal>(state, {kDayBookSql}, p, setUp, run, lines);
}

void BM_PaymentRegister(benchmark::State& state)
{
    const BookPeriod p = bookPeriod(0);
    measure<frmPaymentRegister>(
        state, {kRegisterSql}, p,
        [&](frmPaymentRegister& w) {
            w.lblHeader->setText(QStringLiteral("PAYMENT REGISTER"));
            w.dtpFromDate->setValue(p.from);
            w.dtpToDate->setValue(p.to);
        },
        [](frmPaymentRegister& w) {
            w.cmdOK_Click();
            w.finishFill();
        },
        [](frmPaymentRegister& w) { return w.lv1->ListItemsCount(); });
}

// The cum cash book's window over the period, its daily summary off; under
// `mode` all entries (0), cash only (1) or credit only (2).
auto cashBookSetUp(const BookPeriod& p, int mode = 0)
{
    return [p, mode](frmDayBookDetailed& w) {
        w.dtpFromDate->setValue(p.from);
        w.dtpToDate->setValue(p.to);
        w.chkDailySummary->setValue(0);
        w.chkCash->setValue(mode == 2 ? 0 : 1);
        w.chkCredit->setValue(mode == 1 ? 0 : 1);
    };
}

int bookLines(frmDayBookDetailed& w) { return w.lv1->ListItemsCount(); }

void BM_DayBookCumCashBook(benchmark::State& state)
{
    measure<frmDayBookDetailed>(state, {kCashBookSql, kCashBookSetsSql}, bookPeriod(0), cashBookSetUp(bookPeriod(0)),
                                [](frmDayBookDetailed& w) { w.cmdOK_Click(); }, bookLines);
}

// The plain builder over May (year 0) or the year (1).
void BM_DayBookCumCashBookPlain(benchmark::State& state)
{
    const BookPeriod p = bookPeriod(int(state.range(1)));
    measure<frmDayBookDetailed>(state, {kCashBookSql, kCashBookSetsSql}, p, cashBookSetUp(p),
                                [](frmDayBookDetailed& w) { w.BuildDayBookCumCashBookPlain(); }, bookLines);
}

// The filtered builder over May: all entries (0), cash only (1), credit only (2).
void BM_DayBookCumCashBookFiltered(benchmark::State& state)
{
    const BookPeriod p = bookPeriod(0);
    const int mode = int(state.range(1));
    const auto run = [](frmDayBookDetailed& w) { w.BuildDayBookCumCashBookFiltered(); };
    if (mode == 0)
        measure<frmDayBookDetailed>(state, {kCashBookSql, kCashBookSetsSql}, p, cashBookSetUp(p, mode), run, bookLines);
    else if (mode == 1)
        measure<frmDayBookDetailed>(state, {kCashOnlySql, kCashOnlyOfPeriodSql}, p, cashBookSetUp(p, mode), run, bookLines);
    else
        measure<frmDayBookDetailed>(state, {kCreditOnlySql, kCreditOnlyOfPeriodSql, kCreditOnlyExistsSql}, p,
                                    cashBookSetUp(p, mode), run, bookLines);
}

void BM_CashAccountDayBook(benchmark::State& state)
{
    const BookPeriod p = bookPeriod(1);
    measure<frmDayBookDetailed>(
        state, {kCashAccountSql}, p,
        [&](frmDayBookDetailed& w) {
            w.dtpFromDate->setValue(p.from);
            w.dtpToDate->setValue(p.to);
        },
        [](frmDayBookDetailed& w) { w.BuildCashAccountDayBook(); }, [](frmDayBookDetailed& w) { return w.LV2->ListItemsCount(); });
}

void filterSizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 1000000})
        for (int mode : {0, 1, 2})
            b->Args({n, mode});
    b->ArgNames({"N", "mode"});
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
BENCHMARK(BM_PaymentRegister)->Apply(bookSizes);
BENCHMARK(BM_DayBookCumCashBook)->Apply(bookSizes);
BENCHMARK(BM_DayBookCumCashBookPlain)->Apply(bookAndYearSizes);
BENCHMARK(BM_DayBookCumCashBookFiltered)->Apply(filterSizes);
BENCHMARK(BM_CashAccountDayBook)->Apply(bookSizes);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
