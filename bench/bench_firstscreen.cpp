// What a user waits for on the generated organisation of
// GeneratedOrganisation.h at N = 1,000,000 vouchers (and 10,000), the
// windows offscreen, each set against the fastest plain statement straight
// on SQLite giving the same rows in the same run:
//
// BM_DayBookFirstScreen: the day book of the year, from OK to its first
// screen of lines in the list ("first_ms"; the window's events run, as they
// do for a user), and on to every line read and the totals shown
// ("all_ms"). Yardsticks: the first screen's rows (the postings in the
// book's order with their voucher's narration, the first 40; "raw_first_ms")
// and the whole book's ("raw_all_ms"), each the fastest of its forms. The
// resident size grown over the run ("rss_growth_mib").
//
// BM_RegisterSearchKey: the payment register of the year searched on "No.",
// 500002 typed a key at a time into its search box (each key runs the
// register again): the longest and the mean time a key takes until the
// register has answered it ("key_most_ms", "key_mean_ms": its lines shown,
// or its first screen of them while the rest are read). Yardstick: the
// voucher numbered so with its payment postings ("raw_ms"), the fastest of
// its forms.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "books/frmDayBookTotal.h"
#include "books/frmPaymentRegister.h"
#include "common/Connections.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

constexpr int kScreen = 40;

double rssMib()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Runs the window's events until `done` or `ms` have passed.
template <class Done>
void pumpUntil(Done done, int ms = 120000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The day book's rows in its order with the voucher's narration. Forms: the
// postings in date order joined to their voucher (fastest), and the
// voucher's narration read by a sub-select.
#define PALVO_DAY_BOOK(tail)                                                                                         \
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"          \
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.Date BETWEEN ?1 AND ?2"                    \
    " ORDER BY t.Date, t.VoucherID, t.DC" tail
#define PALVO_DAY_BOOK_SUB(tail)                                                                                     \
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration,"                         \
    " (SELECT v.LongNarration FROM Voucher v WHERE v.VoucherID = t.VoucherID) FROM Tran t"                            \
    " WHERE t.Date BETWEEN ?1 AND ?2 ORDER BY t.Date, t.VoucherID, t.DC" tail

void BM_DayBookFirstScreen(benchmark::State& state)
{
    if (!openOrganisation(state, int(state.range(0))))
        return;
    const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    const BookPeriod p = bookPeriod(1);
    const std::initializer_list<double> params{vb::ToOleDate(p.from), vb::ToOleDate(p.to)};
    long rows = 0;
    int form = 0;
    const double rawFirst = fastestRawQueryMs(file, {PALVO_DAY_BOOK(" LIMIT 40"), PALVO_DAY_BOOK_SUB(" LIMIT 40")}, params,
                                              &rows, &form);
    const double rawAll = fastestRawQueryMs(file, {PALVO_DAY_BOOK(""), PALVO_DAY_BOOK_SUB("")}, params, &rows, &form);
    auto* w = new frmDayBookTotal;
    w->Load();
    w->dtpFromDate->setValue(p.from);
    w->dtpToDate->setValue(p.to);
    w->show();
    const double rss0 = rssMib();
    double first = 0, all = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->cmdOK_Click();
        pumpUntil([&] { return w->lv1->ListItemsCount() >= kScreen || !w->filling(); });
        first = double(t.nsecsElapsed()) / 1e6;
        pumpUntil([&] { return !w->filling(); });
        all = double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["first_ms"] = first;
    state.counters["all_ms"] = all;
    state.counters["raw_first_ms"] = rawFirst;
    state.counters["raw_all_ms"] = rawAll;
    state.counters["first_ratio"] = first / rawFirst;
    state.counters["all_ratio"] = all / rawAll;
    state.counters["lines"] = w->lv1->ListItemsCount();
    state.counters["raw_rows"] = double(rows);
    state.counters["rss_growth_mib"] = rssMib() - rss0;
    w->Unload();
    delete w;
    closeOrganisation(state);
}

// The voucher numbered so with its payment postings in the register's order.
// Forms: through the index on the voucher's kind and number (fastest), and
// the postings of the year tested for their voucher's number.
const char* const kNumberedSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Voucher v JOIN Tran t ON t.VoucherID = v.VoucherID WHERE v.TransactionType = 'Payment' AND v.VchNo = ?3"
    " AND t.TranType = 'Payment' AND t.Date BETWEEN ?1 AND ?2 ORDER BY t.Date, t.VoucherID, t.DC";
const char* const kNumberedScanSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.AccountName, t.DC, t.Amount, t.ShortNarration, v.LongNarration"
    " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID WHERE t.TranType = 'Payment'"
    " AND t.Date BETWEEN ?1 AND ?2 AND v.VchNo = ?3 ORDER BY t.Date, t.VoucherID, t.DC";

void BM_RegisterSearchKey(benchmark::State& state)
{
    if (!openOrganisation(state, int(state.range(0))))
        return;
    const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    const BookPeriod p = bookPeriod(1);
    const QString typed = QStringLiteral("500002");
    long rows = 0;
    int form = 0;
    const double raw = fastestRawQueryMs(file, {kNumberedSql, kNumberedScanSql},
                                         {vb::ToOleDate(p.from), vb::ToOleDate(p.to), typed.toDouble()}, &rows, &form);
    auto* w = new frmPaymentRegister;
    w->Load();
    w->lblHeader->setText(QStringLiteral("PAYMENT REGISTER"));
    w->dtpFromDate->setValue(p.from);
    w->dtpToDate->setValue(p.to);
    w->cboSearch->setCurrentIndex(2);
    w->show();
    std::vector<double> keys;
    for (auto _ : state) {
        w->txtSearch->clear();
        pumpUntil([&] { return !w->filling(); });
        w->txtSearch->setFocus();
        for (const QChar c : typed) {
            QElapsedTimer t;
            t.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
            QApplication::sendEvent(w->txtSearch, &press);
            QApplication::sendEvent(w->txtSearch, &release);
            pumpUntil([&] { return w->lv1->ListItemsCount() >= kScreen || !w->filling(); });
            keys.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        pumpUntil([&] { return !w->filling(); });
    }
    for (size_t i = 0; i < keys.size() && i < 6; ++i)
        state.counters["key" + std::to_string(i + 1) + "_ms"] = keys[i];
    state.counters["key_most_ms"] = *std::max_element(keys.begin(), keys.end());
    state.counters["key_mean_ms"] = std::accumulate(keys.begin(), keys.end(), 0.0) / double(keys.size());
    state.counters["raw_ms"] = raw;
    state.counters["raw_form"] = form;
    state.counters["most_ratio"] = state.counters["key_most_ms"] / raw;
    state.counters["lines"] = w->lv1->ListItemsCount();
    state.counters["raw_rows"] = double(rows);
    if (w->txtSearch->text() != typed || w->lv1->ListItemsCount() != rows)
        state.SkipWithError("the register did not list the voucher typed");
    w->Unload();
    delete w;
    closeOrganisation(state);
}

BENCHMARK(BM_DayBookFirstScreen)->Apply(bookSizes);
BENCHMARK(BM_RegisterSearchKey)->Apply(bookSizes);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
