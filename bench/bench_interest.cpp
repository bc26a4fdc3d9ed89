// The interest windows on the generated organisation of 1,000,000 vouchers,
// each for the busiest party account over the whole year: simple interest
// (the window's OK, list and totals), its print (staging and the report
// window), interest on balance, cumulative interest and bill-wise interest
// on that account's most settled bill (the organisation with bills). A
// plain SQLite sum of the account's postings in the same run is the
// yardstick; the simple interest lines put into a list of widget items show
// what the model-backed list saves.

#include "GeneratedOrganisation.h"
#include "BenchSupport.h"

#include "books/InterestForms.h"
#include "books/frmIntrestCalculation.h"
#include "books/frmIntrestCalculationOnBalance.h"
#include "books/frmSimpleInterest.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"
#include "platform/report/Layout.h"
#include "platform/report/RecordsetSource.h"
#include "reports/ReportDesigns.h"
#include "reports/ReportsForms.h"
#include "reports/frmCRViewer.h"
#include "platform/report/ReportViewer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace palvo;
using namespace palvo::bench;

constexpr int kVouchers = 1000000;

CountingDialogs& boxes()
{
    static CountingDialogs d;
    return d;
}

dao::Database& db() { return *connections().OrganisationDatabase; }

double busiestParty()
{
    static double id = 0;
    if (id == 0) {
        auto rs = db().OpenRecordset(QStringLiteral(
            "Select Tran.AccountID, Count(*) As n From Tran Inner Join Account On Account.AccountID = Tran.AccountID"
            " Where Account.AccountsGroupID In (16, 99, 300, 301) Group By Tran.AccountID Order By 2 Desc"));
        id = vb::CDbl(rs->Fields(0).Value());
    }
    return id;
}

bool open(benchmark::State& state, bool bills = false)
{
    if (baseTemplate().isEmpty()) {
        state.SkipWithError("the base template is not built (target palvo_template)");
        return false;
    }
    // A program folder of this build's share folder, so that the prints
    // find their drawn designs in Reports.
    static QTemporaryDir home;
    static const bool laidOut = [] {
        qputenv("PALVO_HOME", QFile::encodeName(home.path()));
        sys::EnsureProgramFolder(binDir().filePath(QStringLiteral("../share/palvo")));
        return true;
    }();
    (void)laidOut;
    forms::setDialogs(&boxes());
    resetConnections();
    connections().OrganisationFolder = bills ? organisationWithBills(kVouchers) : organisation(kVouchers, false);
    OpenOrganisationDatabase();
    if (!connections().OrganisationDatabase) {
        state.SkipWithError("the organisation did not open");
        return false;
    }
    registerInterestForms();
    registerReportsForms();
    return true;
}

template <class W>
W* window(const char* name)
{
    auto* w = static_cast<W*>(forms::newForm(QString::fromLatin1(name)));
    w->Load();
    forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, busiestParty()));
    w->txtInterestRate->setText(QStringLiteral("12"));
    w->txtInterestRate1->setText(QStringLiteral("6"));
    w->dtpFromDate->setValue(vb::MakeDate(2024, 4, 1));
    w->dtpToDate->setValue(asOn());
    return w;
}

void unloadAll()
{
    for (forms::Form* f : forms::loadedForms())
        f->Unload();
    QApplication::processEvents();
}

// The rows the window lists, whichever list it has.
int listed(PeriodFrame* w) { return w->lvLines ? w->lvLines->ListItemsCount() : w->lv1->ListItemsCount(); }

// The yardsticks of the windows on daily balances: the party's balance as on
// the first day and on every day of the year with postings, straight on
// SQLite. ?1 and ?2 are the year's days, ?3 the account. Two forms give the
// same balances: a window function's running sum over the day sums (the
// opening, the postings before the year, and the year's postings grouped by
// date through the (AccountID, Date, DC, Amount) index), and the day sums
// alone with the running total kept in C++ (the opening a constant column,
// computed once). The day sums with the total in C++ are the faster at
// 1,000,000 vouchers; both are timed in every run and the faster taken.
const char* const kDailyBalancesSql =
    "SELECT t.Date, (SELECT CASE WHEN DC = 'D' THEN OpBal ELSE -OpBal END FROM Account WHERE AccountID = ?3)"
    " + (SELECT Total(CASE WHEN DC = 'D' THEN Amount ELSE -Amount END) FROM Tran WHERE AccountID = ?3 AND Date < ?1)"
    " + Sum(Sum(CASE WHEN t.DC = 'D' THEN t.Amount ELSE -t.Amount END)) OVER (ORDER BY t.Date)"
    " FROM Tran t WHERE t.AccountID = ?3 AND t.Date >= ?1 AND t.Date <= ?2 GROUP BY t.Date";
const char* const kDailySumsSql =
    "SELECT t.Date, Sum(CASE WHEN t.DC = 'D' THEN t.Amount ELSE -t.Amount END),"
    " (SELECT CASE WHEN DC = 'D' THEN OpBal ELSE -OpBal END FROM Account WHERE AccountID = ?3)"
    " + (SELECT Total(CASE WHEN DC = 'D' THEN Amount ELSE -Amount END) FROM Tran WHERE AccountID = ?3 AND Date < ?1)"
    " FROM Tran t WHERE t.AccountID = ?3 AND t.Date >= ?1 AND t.Date <= ?2 GROUP BY t.Date";

// The two yardstick forms prepared on their own connection; each run gives
// the days and balances (the form of the day sums keeps the running total).
class DailyYardstick {
public:
    DailyYardstick(const QString& file, double account) : account_(account)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &h_, SQLITE_OPEN_READONLY, nullptr);
        for (int form = 0; form < 2; ++form)
            sqlite3_prepare_v2(h_, form == 0 ? kDailyBalancesSql : kDailySumsSql, -1, &st_[form], nullptr);
        // Both forms give the same days and balances, to the paisa.
        const std::vector<double> a = balances(0), b = balances(1);
        bool same = a.size() == b.size();
        for (size_t i = 0; same && i < a.size(); ++i)
            same = std::fabs(a[i] - b[i]) < 0.005;
        if (!same) {
            fprintf(stderr, "the two daily balance yardsticks differ\n");
            std::abort();
        }
        rows_ = long(a.size() / 2);
    }
    ~DailyYardstick()
    {
        for (sqlite3_stmt* st : st_)
            sqlite3_finalize(st);
        sqlite3_close(h_);
    }
    // Each day and its balance, in order.
    std::vector<double> balances(int form)
    {
        sqlite3_stmt* st = st_[form];
        sqlite3_bind_double(st, 1, yearStart());
        sqlite3_bind_double(st, 2, yearEnd());
        sqlite3_bind_double(st, 3, account_);
        std::vector<double> out;
        double running = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            out.push_back(sqlite3_column_double(st, 0));
            if (form == 0) {
                out.push_back(sqlite3_column_double(st, 1));
            } else {
                running += sqlite3_column_double(st, 1);
                out.push_back(sqlite3_column_double(st, 2) + running);
            }
        }
        sqlite3_reset(st);
        return out;
    }
    long rows() const { return rows_; }

private:
    double account_;
    sqlite3* h_ = nullptr;
    sqlite3_stmt* st_[2] = {nullptr, nullptr};
    long rows_ = 0;
};

// The window's OK over its iterations, after one run to warm it; with
// `daily`, each iteration also runs both yardstick forms (untimed by the
// benchmark), so that load on the machine falls on both alike: "ratio" is
// the window's median over the faster form's median ("raw_form" 0 the
// window sum, 1 the day sums).
template <class W>
void runWindow(benchmark::State& state, const char* name, bool daily = false)
{
    if (!open(state))
        return;
    W* w = window<W>(name);
    int rows = 0;
    const auto run = [&] {
        w->cmdOK_Click();
        rows = listed(w);
    };
    run();
    if (!daily) {
        meanMs(state, run);
    } else {
        DailyYardstick raw(connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"), busiestParty());
        std::vector<double> windowMs, formMs[2];
        for (auto _ : state) {
            windowMs.push_back(timedMs(run));
            state.PauseTiming();
            for (int form = 0; form < 2; ++form)
                formMs[form].push_back(timedMs([&] { benchmark::DoNotOptimize(raw.balances(form)); }));
            state.ResumeTiming();
        }
        const double ms = medianOf(windowMs), form0 = medianOf(formMs[0]), form1 = medianOf(formMs[1]);
        state.counters["ms"] = ms;
        state.counters["raw_ms"] = std::min(form0, form1);
        state.counters["raw_form"] = form1 < form0 ? 1 : 0;
        state.counters["raw_rows"] = double(raw.rows());
        state.counters["ratio"] = ms / std::min(form0, form1);
    }
    state.counters["rows"] = rows;
    unloadAll();
    resetConnections();
}

void BM_SimpleInterest(benchmark::State& state) { runWindow<frmSimpleInterest>(state, "frmSimpleInterest"); }
void BM_OnBalance(benchmark::State& state)
{
    runWindow<frmIntrestCalculationOnBalance>(state, "frmIntrestCalculationOnBalance", true);
}
void BM_Cumulative(benchmark::State& state) { runWindow<frmIntrestCalculation>(state, "frmIntrestCalculation", true); }

// The same lines put into a list of one widget item per row, as the window
// listed them before: what the model-backed list saves.
void BM_SimpleInterestRows_WidgetItems(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = window<frmSimpleInterest>("frmSimpleInterest");
    w->cmdOK_Click();
    forms::ListView list;
    list.setCheckboxes(true);
    for (int c = 0; c < 9; ++c)
        list.addColumnHeader(QString::number(c), c == 2 ? 0 : 1500);
    for (auto _ : state) {
        list.clearItems();
        for (const interest::SimpleRow& r : w->Lines) {
            forms::ListItem item = list.addItem(r.date);
            int i = 1;
            for (const QString* t : {&r.type, &r.voucherId, &r.name, &r.debit, &r.credit, &r.days, &r.drInterest,
                                     &r.crInterest})
                item.setSubItems(i++, *t);
            item.setChecked(true);
        }
    }
    state.counters["rows"] = list.ListItemsCount();
    unloadAll();
    resetConnections();
}

void BM_BillWise(benchmark::State& state)
{
    if (!open(state, true))
        return;
    auto* w = window<frmIntrestCalculationRef>("frmIntrestCalculationRef");
    w->FillBillList();
    // The party's bill with the most settlements.
    auto rs = db().OpenRecordset(QStringLiteral("Select RefID, Count(*) From Ref Where AccountID = ? Group By RefID"
                                                " Order By 2 Desc, 1"),
                                 {busiestParty()});
    const double bill = rs->Eof() ? 0 : vb::CDbl(rs->Fields(0).Value());
    state.counters["bill_refs"] = rs->Eof() ? 0 : vb::CDbl(rs->Fields(1).Value());
    forms::setListIndex(w->cboRefNo, FindComboIndexById(w->cboRefNo, bill));
    int rows = 0;
    for (auto _ : state) {
        w->cmdOK_Click();
        rows = listed(w);
    }
    state.counters["bills"] = w->cboRefNo->count();
    state.counters["rows"] = rows;
    unloadAll();
    resetConnections();
}

void BM_SimpleInterestPrint(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = window<frmSimpleInterest>("frmSimpleInterest");
    w->cmdOK_Click();
    for (auto _ : state) {
        w->cmdPrint_Click();
        QApplication::processEvents();
        state.PauseTiming();
        for (forms::Form* f : forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer"))) {
            if (auto* v = dynamic_cast<frmCRViewer*>(f))
                state.counters["pages"] = v->CRViewer1->pageCount();
            f->Unload();
        }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = listed(w);
    unloadAll();
    resetConnections();
}

// The print's two halves over report 48's staged rows: reading them back
// (the design's columns, or every column of the wide table) and the layout.
void BM_Report48Parts(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = window<frmSimpleInterest>("frmSimpleInterest");
    w->cmdOK_Click();
    w->cmdPrint_Click();
    QApplication::processEvents();
    const std::optional<report::Design> design = findReportDesign(QStringLiteral("crtSimpleInterest"));
    if (!design) {
        state.SkipWithError("no design crtSimpleInterest");
        return;
    }
    const int part = int(state.range(0));
    const QStringList columns = report::columnsRead(*design).value_or(QStringList());
    const report::DataSet rows = report::readStagingTable(db(), QStringLiteral("Printing"), columns);
    int pages = 0;
    for (auto _ : state) {
        if (part == 0)
            benchmark::DoNotOptimize(report::readStagingTable(db(), QStringLiteral("Printing"), columns).rowCount());
        else if (part == 1)
            benchmark::DoNotOptimize(report::readStagingTable(db(), QStringLiteral("Printing")).rowCount());
        else
            pages = report::layout(*design, rows).pageCount();
    }
    state.SetLabel(part == 0 ? "read, design's columns" : part == 1 ? "read, every column" : "layout");
    if (part == 2)
        state.counters["pages"] = pages;
    state.counters["rows"] = rows.rowCount();
    unloadAll();
    resetConnections();
}

void BM_PostingSum_RawSqlite(benchmark::State& state)
{
    if (!open(state))
        return;
    const double account = busiestParty();
    const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    resetConnections();
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // One pass over the account's stretch of the index: grouping by DC would sort it.
    sqlite3_prepare_v2(h, "SELECT Sum(CASE WHEN DC = 'D' THEN Amount END), Sum(CASE WHEN DC = 'C' THEN Amount END), Count(*)"
                          " FROM Tran WHERE AccountID = ?", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_double(st, 1, account);
        double s = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            s += sqlite3_column_double(st, 0) - sqlite3_column_double(st, 1);
        benchmark::DoNotOptimize(s);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
}

BENCHMARK(BM_SimpleInterest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleInterestRows_WidgetItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleInterestPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report48Parts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// Enough runs that the mean is steady (each is a few ms).
BENCHMARK(BM_OnBalance)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Cumulative)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_BillWise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostingSum_RawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return palvo::bench::runBenchmarks(argc, argv);
}
