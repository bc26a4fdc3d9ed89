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
// BM_LedgerPdf: the busiest account's ledger of the year (81,828 lines, 3,148
// pages at 1,000,000) printed: from Print to the report window showing its
// first page ("preview_ms"; the ledger's lines staged and laid out), then
// exported to PDF from it ("pdf_ms", the file box answered at once). What the
// user sees meanwhile: the busy cursor ("busy" 1 when it was on over both),
// and the progress bar's pages ("progress_shows", how often it was drawn,
// and "progress_pages" the page count it named). The resident size grown
// from before Print to the PDF written ("rss_growth_mib"). Yardstick: the
// staged rows the report reads, straight from the table ("raw_ms").
// Memory: the peak resident size above the size before the step, of the
// preview (from Print to its first page shown, "peak_preview_mib": the
// ledger's staging and the report window), of the PDF (from the click to
// the file written, "peak_pdf_mib") and of the report window alone (the
// staged rows read again, laid out and the first page drawn,
// "peak_view_mib"), against the plain read of the same rows (the columns
// the report window read, from the staged table) streamed on SQLite, each
// row's values touched and none kept ("peak_raw_mib"; the ratios are
// against at least 1 MiB; the peaks reset through /proc/self/clear_refs,
// "peaks_reset" 0 where the system would not). Run it alone:
//   build/bench/bench_firstscreen --benchmark_filter='BM_LedgerPdf/N:1000000' --benchmark_counters_tabular=true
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
#include "LedgerOfTheYear.h"

#include "books/BooksForms.h"
#include "books/frmDayBookTotal.h"
#include "books/frmLedger2.h"
#include "books/frmPaymentRegister.h"
#include "common/Connections.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/FormRegistry.h"
#include "platform/report/ReportViewer.h"
#include "reports/ReportSections.h"
#include "reports/ReportsForms.h"
#include "reports/frmCRViewer.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

constexpr int kScreen = 40;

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

// Counts boxes, and answers the PDF's file box with a file of its own.
class PdfDialogs final : public CountingDialogs {
public:
    QString file;
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return file; }
};

void BM_LedgerPdf(benchmark::State& state)
{
    // A copy of its own in a program folder: the print stages its lines in
    // the organisation's Printing, and its letterhead needs a Company row.
    OrganisationCopy copy;
    if (!copy.make(state, int(state.range(0))))
        return;
    dao::OpenDatabase(copy.file(), false, false, DatabaseConnectText())
        ->Execute(QStringLiteral("Insert Into Company (CompanyName, City) Values ('Generated', 'Pune')"));
    OpenOrganisationDatabase();
    PdfDialogs dialogs;
    QTemporaryDir out;
    dialogs.file = out.filePath(QStringLiteral("ledger.pdf"));
    forms::setDialogs(&dialogs);
    registerBooksForms();
    registerReportsForms();
    registerReportHandlers();
    const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    const double account = busiestAccount(file, "");
    frmLedger2* w = ledgerOfTheYear(account);
    bool peaksReset = resetPeakRss();
    const double rss0 = rssMib();
    double preview = 0, pdf = 0;
    QStringList read;   // the columns the report window read
    int shows = 0, pages = 0;
    bool busy = true;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->cmdPrint->click();
        auto* viewer = dynamic_cast<frmCRViewer*>(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer")).value(0));
        if (!viewer) {
            state.SkipWithError("no report window");
            break;
        }
        preview = double(t.nsecsElapsed()) / 1e6;
        state.counters["rss_preview_mib"] = rssMib() - rss0;
        state.counters["peak_preview_mib"] = peakRssMib() - rss0;
        pages = viewer->CRViewer1->pageCount();
        auto* bar = viewer->CRViewer1->findChild<QProgressBar*>(QStringLiteral("progress"));
        auto* text = viewer->CRViewer1->findChild<QLabel*>(QStringLiteral("progressText"));
        int named = 0;
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&] {
            ++shows;
        state.counters["rss_pdf_mib"] = std::max(double(state.counters["rss_pdf_mib"]), rssMib() - rss0);
            busy = busy && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            named = std::max(named, text->text().section(u' ', -1).toInt());
        });
        peaksReset = resetPeakRss() && peaksReset;
        const double rss1 = rssMib();
        t.restart();
        viewer->CRViewer1->exportPdf();
        pdf = double(t.nsecsElapsed()) / 1e6;
        state.counters["peak_pdf_mib"] = peakRssMib() - rss1;
        // The report window alone: the staged rows read again and laid out,
        // the first page drawn.
        peaksReset = resetPeakRss() && peaksReset;
        const double rss3 = rssMib();
        viewer->ShowReportByNumber();
        viewer->CRViewer1->findChild<QWidget*>(QStringLiteral("pages"))->repaint();
        QCoreApplication::processEvents();
        state.counters["peak_view_mib"] = peakRssMib() - rss3;
        if (viewer->CRViewer1->pageCount() != pages)
            state.SkipWithError("the report window shown again has other pages");
        read = viewer->CRViewer1->rows() ? viewer->CRViewer1->rows()->columns() : QStringList();
        state.counters["progress_pages"] = named;
    }
    long rows = 0;
    const double raw = rawQueryMs(file, "SELECT * FROM Printing", {}, &rows);
    {
        // The same columns streamed, none kept.
        const QByteArray sql = (QStringLiteral("SELECT [") + read.join(QStringLiteral("], [")) + QStringLiteral("] FROM Printing")).toUtf8();
        peaksReset = resetPeakRss() && peaksReset;
        const double rss2 = rssMib();
        long streamed = 0;
        rawQueryMs(file, read.isEmpty() ? "SELECT * FROM Printing" : sql.constData(), {}, &streamed);
        state.counters["peak_raw_mib"] = peakRssMib() - rss2;
        if (streamed != rows)
            state.SkipWithError("the yardstick read other rows");
    }
    state.counters["peaks_reset"] = peaksReset ? 1 : 0;
    // Against at least 1 MiB: a stream that grows the process by less is noise.
    state.counters["peak_view_ratio"] = state.counters["peak_view_mib"] / std::max(1.0, double(state.counters["peak_raw_mib"]));
    state.counters["peak_preview_ratio"] = state.counters["peak_preview_mib"] / std::max(1.0, double(state.counters["peak_raw_mib"]));
    state.counters["peak_pdf_ratio"] = state.counters["peak_pdf_mib"] / std::max(1.0, double(state.counters["peak_raw_mib"]));
    state.counters["preview_ms"] = preview;
    state.counters["pdf_ms"] = pdf;
    state.counters["pages"] = pages;
    state.counters["progress_shows"] = shows;
    state.counters["busy"] = busy ? 1 : 0;
    state.counters["raw_ms"] = raw;
    state.counters["raw_rows"] = double(rows);
    state.counters["preview_ratio"] = preview / raw;
    state.counters["rss_growth_mib"] = rssMib() - rss0;
    state.counters["pdf_mib"] = double(QFileInfo(dialogs.file).size()) / 1048576.0;
    if (dialogs.shown)
        state.SkipWithError("a box was shown");
    forms::setDialogs(&benchDialogs());
    for (forms::Form* f : forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer")))
        f->Unload();
    w->Unload();
    delete w;
    resetConnections();
}

BENCHMARK(BM_DayBookFirstScreen)->Apply(bookSizes);
BENCHMARK(BM_LedgerPdf)->Apply(bookSizes);
BENCHMARK(BM_RegisterSearchKey)->Apply(bookSizes);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
