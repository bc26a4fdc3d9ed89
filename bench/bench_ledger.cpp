// The ledger and the cash books on the generated organisation of
// GeneratedOrganisation.h at N vouchers: the busiest account's ledger for
// May 2024 and for the year, the busiest cash account's cash and bank book
// and handy cash book (every date) for the year. Each is set against one
// query run directly on SQLite in the same run that gives the same rows (the
// postings with the other side's name, the particulars columns and the
// running sum; for the cash book each posting joined with the other side's
// rows; for the handy cash book the sums grouped by date, side and kind):
// "ratio" is the book's time over the query's (median of three). The last
// measures a typical party's ledger opened by drill-down for its default
// period, window and all ("ms"; the target is under 200), against the same
// query for that party.

#include "GeneratedOrganisation.h"
#include "BenchSupport.h"
#include "LedgerSql.h"

#include "books/BooksForms.h"
#include "books/frmCashBook.h"
#include "books/frmHandyCashBook.h"
#include "books/frmLedger2.h"
#include "common/Connections.h"
#include "common/modOpeners.h"
#include "common/Session.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ModelListView.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>

#include <algorithm>

namespace {

using namespace palvo;
using namespace palvo::bench;

QString file() { return connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"); }

sqlite3* openRaw()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    exec(db, "SELECT count(*) FROM sqlite_master");
    return db;
}

// The account with the most postings, among the groups given ("" any).
double busiest(const char* groups) { return busiestAccount(file(), groups); }

// The party (group 16) with the median number of postings.
double typicalParty()
{
    sqlite3* db = openRaw();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT a.AccountID FROM Account a WHERE a.AccountsGroupID = 16 ORDER BY"
                           " (SELECT COUNT(*) FROM Tran t WHERE t.AccountID = a.AccountID)", -1, &st, nullptr);
    std::vector<double> ids;
    while (sqlite3_step(st) == SQLITE_ROW)
        ids.push_back(sqlite3_column_double(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ids.empty() ? 0 : ids[ids.size() / 2];
}

const char* kCashBookSql = "SELECT " POSTING_COLUMNS " o.AccountName, o.Amount, o.ON2," RUNNING_SUM
                           " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID LEFT JOIN Tran o ON"
                           " o.VoucherID = t.VoucherID AND o.AccountID <> t.AccountID AND o.DC <> t.DC" PERIOD;
const char* kHandyCashBookSql = "SELECT Date, DC, TranType, SUM(Amount) FROM Tran WHERE AccountID = ?3 AND Date BETWEEN ?1 AND ?2"
                                " GROUP BY Date, DC, TranType ORDER BY Date, DC, TranType";

bool open(benchmark::State& state)
{
    resetSession();
    session().CurrentUserPosition = QStringLiteral("SUPER USER");
    return openOrganisation(state, int(state.range(0)));
}

void close(benchmark::State& state)
{
    if (benchDialogs().shown)
        state.SkipWithError("the book showed a box");
    for (forms::Form* f : forms::loadedForms())
        f->Unload();
    resetConnections();
}

template <class Run, class Lines>
void measure(benchmark::State& state, const char* sql, const BookPeriod& p, double account, Run run, Lines lines)
{
    measureAgainstRaw(state, file(), sql, {vb::ToOleDate(p.from), vb::ToOleDate(p.to), account}, run, lines);
}

template <class T>
T* window(double account, const BookPeriod& p)
{
    auto* w = new T;
    w->Load();
    w->dtpFromDate->setValue(p.from);
    w->dtpToDate->setValue(p.to);
    for (int i = 0; i < w->cboAccountName->count(); ++i)
        if (w->cboAccountName->itemData(i).toDouble() == account)
            w->cboAccountName->setCurrentIndex(i);
    return w;
}

void BM_Ledger(benchmark::State& state)
{
    if (!open(state))
        return;
    const BookPeriod p = bookPeriod(int(state.range(1)));
    const double account = busiest("");
    auto* w = window<frmLedger2>(account, p);
    measure(state, kLedgerSql, p, account, [&] { w->cmdOK_Click(); }, [&] { return w->lv1->ListItemsCount(); });
    close(state);
}

void BM_CashBook(benchmark::State& state)
{
    if (!open(state))
        return;
    const BookPeriod p = bookPeriod(1);
    const double account = busiest("11, 12, 28");
    auto* w = window<frmCashBook>(account, p);
    measure(state, kCashBookSql, p, account, [&] { w->cmdOK_Click(); }, [&] { return w->lv1->ListItemsCount(); });
    close(state);
}

void BM_HandyCashBook(benchmark::State& state)
{
    if (!open(state))
        return;
    const BookPeriod p = bookPeriod(1);
    const double account = busiest("11, 12, 28");
    auto* w = window<frmHandyCashBook>(account, p);
    w->chkShow->setValue(forms::vbChecked);
    measure(state, kHandyCashBookSql, p, account, [&] { w->cmdOK_Click(); }, [&] { return w->lv1->ListItemsCount(); });
    close(state);
}

// From the drill-down call to the listed ledger: the window, its default
// period, its account list and the build.
void BM_PartyLedgerByDrillDown(benchmark::State& state)
{
    if (!open(state))
        return;
    const double party = typicalParty();
    long rawRows = 0;
    // The default period: the first voucher's day to the last one's, the year here.
    const double rawMs = rawQueryMs(file(), kLedgerSql, {yearStart(), yearEnd(), party}, &rawRows);
    double total = 0;
    int lines = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        OpenAccountLedger(party);
        total += double(t.nsecsElapsed()) / 1e6;
        const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmLedger2"));
        if (!open.isEmpty())
            lines = dynamic_cast<frmLedger2*>(open.back())->lv1->ListItemsCount();
    }
    state.counters["lines"] = lines;
    state.counters["ms"] = total / double(state.iterations());
    state.counters["raw_rows"] = double(rawRows);
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = total / double(state.iterations()) / rawMs;
    close(state);
}

BENCHMARK(BM_Ledger)->Apply(bookAndYearSizes);
BENCHMARK(BM_CashBook)->Apply(bookSizes);
BENCHMARK(BM_HandyCashBook)->Apply(bookSizes);
BENCHMARK(BM_PartyLedgerByDrillDown)->Apply(bookSizes);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { registerBooksForms(); });
}
