// The log book on the generated organisation with bills at N vouchers, for
// the busiest party and the busiest cash account over the year. Each list
// view is set against one query run directly on SQLite in the same run that
// gives the same rows ("ratio", the view's time over the query's): the
// ledger and the interest view against the ledger's yardstick, the
// statement against the same postings in its order (it also writes
// Printing3), the handy ledger against the sums by date, kind and side, the
// daily balance (every day) against the sums by date, the monthly summary
// against the sums by month and side. The bill-wise views and the nutshell
// are timed alone ("ms", under 1000), and so are opening the window and a
// switch to a view already built ("ms", under 200).

#include "GeneratedOrganisation.h"
#include "BenchSupport.h"
#include "LedgerSql.h"

#include "books/BooksForms.h"
#include "books/frmLogBook.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ModelListView.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLineEdit>

namespace {

using namespace palvo;
using namespace palvo::bench;

QString file() { return connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"); }

double pick(const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const double id = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return id;
}

// The party with the most bills, and the cash or bank account with the most postings.
double busiestParty()
{
    return pick("SELECT AccountID FROM Ref WHERE Method = 'New Ref' GROUP BY AccountID ORDER BY COUNT(*) DESC LIMIT 1");
}
double busiestCash()
{
    return pick("SELECT t.AccountID FROM Tran t JOIN Account a ON a.AccountID = t.AccountID WHERE a.AccountsGroupID IN"
                " (11, 12, 28) GROUP BY t.AccountID ORDER BY COUNT(*) DESC LIMIT 1");
}

// The yardsticks: each the fastest plain statement for the view's rows.
// The statement's: the postings in the view's order with their vouchers and
// the first other-side name by a LIMIT 1 lookup beside each posting (a
// second read of the period's vouchers' other postings costs more, as it
// fetches every posting again; the name as the least of the other side's, by
// Min, reads all of them and is tried beside it). Its cash bills find no rows
// in this data and are left out.
const char* kStatementSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.DC, t.Amount, t.ShortNarration, t.ON1, t.ON2, t.ON3, t.OT4,"
    " v.TransactionType, v.SubType, v.FarmerName, v.PurchaseBillNo, v.PurchaseBillDate, v.LongNarration, v.ChequeNo,"
    " v.ChequeDate, v.BankName, v.ON1, v.VchNo, v.MarginDiscountAmount, v.VatAmount,"
    " (SELECT o.AccountName FROM Tran o WHERE o.VoucherID = t.VoucherID AND o.AccountID <> t.AccountID AND o.DC <> t.DC"
    " LIMIT 1) FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID"
    " WHERE t.AccountID = ?3 AND t.Date BETWEEN ?1 AND ?2 ORDER BY t.Date, t.VoucherID, t.DC";
const char* kStatementMinSql =
    "SELECT t.VoucherID, t.Date, t.TranType, t.DC, t.Amount, t.ShortNarration, t.ON1, t.ON2, t.ON3, t.OT4,"
    " v.TransactionType, v.SubType, v.FarmerName, v.PurchaseBillNo, v.PurchaseBillDate, v.LongNarration, v.ChequeNo,"
    " v.ChequeDate, v.BankName, v.ON1, v.VchNo, v.MarginDiscountAmount, v.VatAmount,"
    " (SELECT Min(o.AccountName) FROM Tran o WHERE o.VoucherID = t.VoucherID AND o.AccountID <> t.AccountID"
    " AND o.DC <> t.DC) FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID"
    " WHERE t.AccountID = ?3 AND t.Date BETWEEN ?1 AND ?2 ORDER BY t.Date, t.VoucherID, t.DC";
// The handy ledger's: the sums by date, kind and side (the kind is not in the
// account's index, so each posting is read).
const char* kHandySql = "SELECT Date, TranType, SUM(Amount), DC FROM Tran WHERE AccountID = ?3 AND Date BETWEEN ?1 AND ?2"
                        " GROUP BY Date, TranType, DC ORDER BY Date, TranType, DC";
// The daily balance's: each day's movement, from the account's index alone.
const char* kDailySql = "SELECT Date, SUM(CASE DC WHEN 'D' THEN Amount ELSE -Amount END) FROM Tran WHERE AccountID = ?3"
                        " AND Date BETWEEN ?1 AND ?2 GROUP BY Date ORDER BY Date";
// The monthly summary's: the sums by month and side, from the account's index alone.
const char* kMonthlySql = "SELECT CAST((Date - ?1) / 30.44 AS INTEGER) AS m, DC, SUM(Amount) FROM Tran WHERE AccountID = ?3"
                          " AND ?1 <= ?2 GROUP BY m, DC ORDER BY m";

bool open(benchmark::State& state)
{
    resetSession();
    session().CurrentUserPosition = QStringLiteral("SUPER USER");
    if (!openOrganisation(state, baseTemplate().isEmpty() ? QString() : organisationWithBills(int(state.range(0)))))
        return false;
    // Open from the start of a session, as the organisation list reads it.
    // The staging table holds no statement of another size's organisation:
    // the first build empties only what this organisation's last one wrote.
    OpenCompanyListDatabase();
    connections().CompanyListDatabase->Execute(QStringLiteral("Delete From Printing3"));
    return true;
}

void close(benchmark::State& state)
{
    if (benchDialogs().shown)
        state.SkipWithError("the log book showed a box");
    for (forms::Form* f : forms::loadedForms())
        f->Unload();
    resetConnections();
}

frmLogBook* window(double account, const BookPeriod& p)
{
    auto* w = dynamic_cast<frmLogBook*>(forms::newForm(QStringLiteral("frmLogBook")));
    w->Load();
    w->dtpFromDate->setValue(vb::MakeDate(p.from));
    w->dtpToDate->setValue(vb::MakeDate(p.to));
    for (int i = 0; i < w->cboAccountName->count(); ++i)
        if (w->cboAccountName->itemData(i).toDouble() == account)
            w->cboAccountName->setCurrentIndex(i);
    return w;
}

void select(frmLogBook* w, frmLogBook::View v)
{
    w->toggles[size_t(v)]->setValue(true);
}

forms::ModelListView* listOf(frmLogBook* w, frmLogBook::View v)
{
    switch (v) {
    case frmLogBook::Ledger: return w->lv1;
    case frmLogBook::Statement: return w->lv2;
    case frmLogBook::HandyLedger: return w->lv3;
    case frmLogBook::DailyBalance: return w->lv5;
    case frmLogBook::MonthlySummary: return w->lv6;
    case frmLogBook::Interest: return w->lv7;
    case frmLogBook::BillWise: return w->chkInterest->Value() == forms::vbChecked ? w->lv4 : w->lv15;
    default: return w->lv14;
    }
}

// The statement's builds in turns with its fastest plain form, each going
// first in every other turn. The machine's speed drifts over seconds (one
// build of the same statement takes from one to two times as long from run
// to run, all of it on the processor, with no page faults nor waits), so
// times taken a minute apart measure the drift more than the window. The
// first build is set against the forms timed right after it ("first_ratio",
// "first_raw_ms"); "ratio" and "median_ratio" are those of the turns. The
// plain statement's connection goes without SQLite's own locking, as the
// window's does: that is its fastest form, some 8% faster at 1,000,000
// vouchers than with the locking a default open takes at every call.
template <typename Run>
void measureStatementInTurns(benchmark::State& state, double firstMs, std::initializer_list<double> params, Run run)
{
    long rows = 0;
    int fastest = 0;
    const double firstRawMs =
        fastestRawQueryMs(file(), {kStatementSql, kStatementMinSql}, params, &rows, &fastest, SQLITE_OPEN_NOMUTEX);
    const char* sql = fastest == 0 ? kStatementSql : kStatementMinSql;
    std::vector<double> windowMs, rawMs;
    for (auto _ : state) {
        const auto raw = [&] { rawMs.push_back(rawQueryMs(file(), sql, params, &rows, nullptr, SQLITE_OPEN_NOMUTEX)); };
        const auto window = [&] { windowMs.push_back(timedMs(run)); };
        if (windowMs.size() % 2) {
            raw();
            window();
        } else {
            window();
            raw();
        }
    }
    turnCounters(state, windowMs, rawMs);
    state.counters["raw_rows"] = double(rows);
    state.counters["raw_form"] = fastest;
    state.counters["first_raw_ms"] = firstRawMs;
    state.counters["first_ratio"] = firstMs / firstRawMs;
}

// range(1): the view; range(2): 0 the busiest party, 1 the busiest cash account.
void BM_LogBookView(benchmark::State& state)
{
    if (!open(state))
        return;
    const BookPeriod p = bookPeriod(1);
    const double account = state.range(2) == 0 ? busiestParty() : busiestCash();
    const auto v = frmLogBook::View(state.range(1));
    const char* sql = kLedgerSql;
    switch (v) {
    case frmLogBook::Statement: sql = kStatementSql; break;
    case frmLogBook::HandyLedger: sql = kHandySql; break;
    case frmLogBook::DailyBalance: sql = kDailySql; break;
    case frmLogBook::MonthlySummary: sql = kMonthlySql; break;
    default: break;
    }
    // The first build after the organisation opens: "first_ratio", its own
    // one-off work (statements translated, the process's fresh memory) set
    // against the yardstick. The yardstick runs once before the window
    // opens, untimed, so that both meet the file's pages equally warm in the
    // system's cache and the window's opening, not its first build, meets
    // what the yardstick's connection left to the allocator.
    // "ratio" is the builds after it, once the session runs.
    const std::initializer_list<double> params{vb::ToOleDate(p.from), vb::ToOleDate(p.to), account};
    {
        long rows = 0;
        rawQueryMs(file(), sql, params, &rows);
    }
    frmLogBook* w = window(account, p);
    select(w, v);
    if (v == frmLogBook::DailyBalance)
        w->chkShowDate->setValue(forms::vbUnchecked);
    const double firstMs = timedMs([&] { w->cmdOK_Click(); });
    state.counters["first_ms"] = firstMs;
    const auto run = [&] { w->cmdOK_Click(); };
    const auto lines = [&] { return listOf(w, v)->ListItemsCount(); };
    if (v == frmLogBook::Statement) {
        measureStatementInTurns(state, firstMs, params, run);
        state.counters["lines"] = double(lines());
        close(state);
        return;
    }
    measureAgainstRaw(state, file(), sql, params, run, lines);
    state.counters["first_ratio"] = firstMs / state.counters["raw_ms"].value;
    close(state);
}

// The bill-wise views (range(1): 0 without, 1 with interest at 18%) and the nutshell (2), for the busiest party.
void BM_LogBookTimed(benchmark::State& state)
{
    if (!open(state))
        return;
    const BookPeriod p = bookPeriod(1);
    frmLogBook* w = window(busiestParty(), p);
    const int which = int(state.range(1));
    select(w, which == 2 ? frmLogBook::Nutshell : frmLogBook::BillWise);
    if (which == 1) {
        w->chkInterest->setValue(forms::vbChecked);
        w->txtInterestRate2->setText(QStringLiteral("18"));
    }
    const double ms = meanMs(state, [&] { w->cmdOK_Click(); });
    state.counters["ms"] = ms;
    state.counters["lines"] = double(listOf(w, which == 2 ? frmLogBook::Nutshell : frmLogBook::BillWise)->ListItemsCount());
    close(state);
}

// Opening the window, and a switch back to a view built for the account.
void BM_LogBookOpenAndSwitch(benchmark::State& state)
{
    if (!open(state))
        return;
    const BookPeriod p = bookPeriod(1);
    const double account = busiestParty();
    const bool switching = state.range(1) == 1;
    frmLogBook* w = switching ? window(account, p) : nullptr;
    if (w) {
        w->cmdOK_Click();   // the ledger
        select(w, frmLogBook::HandyLedger);
        w->cmdOK_Click();
    }
    int step = 0;
    const double ms = meanMs(state, [&] {
        if (!switching) {
            frmLogBook* opened = window(account, p);
            opened->Unload();
            return;
        }
        // Toggles between two views built for the account: no query runs.
        w->toggles[size_t(step++ % 2 ? frmLogBook::HandyLedger : frmLogBook::Ledger)]->click();
    });
    state.counters["ms"] = ms;
    close(state);
}

void viewSizes(benchmark::internal::Benchmark* b)
{
    for (int v : {frmLogBook::Ledger, frmLogBook::Statement, frmLogBook::HandyLedger, frmLogBook::DailyBalance,
                  frmLogBook::MonthlySummary, frmLogBook::Interest})
        for (int a : {0, 1})
            b->Args({1000000, v, a});
    // The statement also where the window's own fixed work weighs most.
    for (int n : {10000, 100000})
        for (int a : {0, 1})
            b->Args({n, frmLogBook::Statement, a});
    b->ArgNames({"N", "view", "cash"});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(3);
}

void timedSizes(benchmark::internal::Benchmark* b)
{
    for (int which : {0, 1, 2})
        b->Args({1000000, which});
    b->ArgNames({"N", "which"});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(1);
}

void switchSizes(benchmark::internal::Benchmark* b)
{
    for (int which : {0, 1})
        b->Args({1000000, which});
    b->ArgNames({"N", "switch"});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(5);
}

BENCHMARK(BM_LogBookView)->Apply(viewSizes);
BENCHMARK(BM_LogBookTimed)->Apply(timedSizes);
BENCHMARK(BM_LogBookOpenAndSwitch)->Apply(switchSizes);

} // namespace

int main(int argc, char** argv)
{
    // A program folder of this build's share folder: the statement stages
    // Printing3 of its company-list database.
    static QTemporaryDir home;
    return runBenchmarks(argc, argv, [] {
        qputenv("PALVO_HOME", QFile::encodeName(home.path()));
        sys::EnsureProgramFolder(binDir().filePath(QStringLiteral("../share/palvo")));
        registerBooksForms();
    });
}
