// The multi-account ledgers on the generated organisation of 1,000,000
// vouchers: the group ledger of a group of 30 party accounts over the year
// and the continuous ledger of 10 ticked accounts, each built into its
// window's list. The yardstick, in the same run, is one direct query on
// SQLite that returns the same rows: those accounts' postings in the period
// joined with their vouchers and the first other-side name.

#include "GeneratedOrganisation.h"
#include "BenchSupport.h"

#include "books/BooksForms.h"
#include "books/frmGroupLedger.h"
#include "books/frmLedgerContinous.h"
#include "common/Connections.h"
#include "common/modVoucherModify.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>

namespace {

using namespace palvo;
using namespace palvo::bench;

// Selects the generated organisation; both the windows and the direct queries read the one made
// for this count.
constexpr int kVouchers = 1000000;
constexpr double kGroup = 99;   // 30 party accounts

// A function-local static is built at the first call and lives until the program ends, so the
// pointer given to forms::setDialogs stays valid across all benchmarks.
CountingDialogs& boxes()
{
    static CountingDialogs d;
    return d;
}

// The folder is set after the reset and before OpenOrganisationDatabase, which takes no argument
// and so depends on the shared connections. Google Benchmark may call a benchmark function several
// times while it settles the iteration count, so this runs again for each call. On false the error
// is already set and the caller just returns.
bool open(benchmark::State& state)
{
    if (baseTemplate().isEmpty()) {
        state.SkipWithError("the base template is not built (target palvo_template)");
        return false;
    }
    forms::setDialogs(&boxes());
    resetConnections();
    connections().OrganisationFolder = organisation(kVouchers, false);
    OpenOrganisationDatabase();
    if (!connections().OrganisationDatabase) {
        state.SkipWithError("the organisation did not open");
        return false;
    }
    registerBooksForms();
    return true;
}

void unloadAll()
{
    // The windows go first and pending events are handled next; only then are the connections
    // reset, so no window outlives the database it reads.
    for (forms::Form* f : forms::loadedForms())
        f->Unload();
    QApplication::processEvents();
    resetConnections();
}

// The ten accounts the continuous ledger ticks: the first of group 16.
QList<double> tenAccounts()
{
    // Needs the organisation open. The order by AccountID makes the choice repeatable, so the
    // window and the direct query get the same accounts. A group with fewer than ten gives a
    // shorter list.
    QList<double> out;
    auto rs = connections().OrganisationDatabase->OpenRecordset(
        QStringLiteral("Select AccountID From Account Where AccountsGroupID = 16 Order By AccountID"));
    for (; !rs->Eof() && out.size() < 10; rs->MoveNext())
        out << vb::CDbl(rs->Fields(0).Value());
    return out;
}

void BM_GroupLedger(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = static_cast<frmGroupLedger*>(forms::newForm(QStringLiteral("frmGroupLedger")));
    w->Load();
    // Account group and dates are set before the loop, so the timing covers only what cmdOK_Click
    // does.
    forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, kGroup));
    w->dtpFromDate->setValue(vb::MakeDate(2024, 4, 1));
    w->dtpToDate->setValue(asOn());
    for (auto _ : state)
        w->cmdOK_Click();
    state.counters["rows"] = w->lineCount();
    unloadAll();
}

void BM_ContinuousLedger(benchmark::State& state)
{
    if (!open(state))
        return;
    // Read while the database is open and before the loop, so the lookup is not timed.
    const QList<double> ten = tenAccounts();
    auto* w = static_cast<frmLedgerContinous*>(forms::newForm(QStringLiteral("frmLedgerContinous")));
    w->Load();
    w->optSelectAccounts->setChecked(true);
    w->cmdOK1_Click();
    // Items count from 1, hence the inclusive bound. Each item's SubItems(1) text is turned into a
    // number and looked up among the ten; whole numbers compare exactly as doubles. Items outside
    // the ten are explicitly unticked.
    for (int i = 1; i <= w->lvwTemp->ListItemsCount(); ++i)
        w->lvwTemp->ListItems(i).setChecked(ten.contains(vb::Val(w->lvwTemp->ListItems(i).SubItems(1))));
    w->dtpFromDate->setValue(vb::MakeDate(2024, 4, 1));
    w->dtpToDate->setValue(asOn());
    for (auto _ : state)
        w->cmdOK_Click();
    state.counters["rows"] = w->lineCount();
    unloadAll();
}

// The accounts' postings with voucher and first other side, straight on SQLite.
void rawQuery(benchmark::State& state, const QString& accounts)
{
    // Opened only to learn the organisation's folder. The path is built before resetConnections,
    // and the query then runs on a read-only connection of its own.
    if (!open(state))
        return;
    const QString file = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
    resetConnections();
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    // The accounts are spliced in as text because one parameter cannot hold a list; they may be
    // ids such as 12,15 or a subselect. The left join keeps postings without a voucher. The inner
    // select gives one value per posting: SQLite takes its first row, or null when there is none.
    const QByteArray sql =
        QStringLiteral(
            "SELECT T.VoucherID, T.Date, T.TranType, T.AccountID, T.AccountName, T.DC, T.Amount, T.ShortNarration,"
            " T.OT1, T.OT2, T.OT3, T.OT4, T.ON1, T.ON2, T.ON3, V.VoucherID, V.TransactionType, V.SubType,"
            " V.FarmerName, V.PurchaseBillNo, V.PurchaseBillDate, V.LongNarration, V.ChequeNo, V.ChequeDate,"
            " V.BankName, V.ON1, V.Date, V.VchNo,"
            " (SELECT O.AccountName FROM Tran O WHERE O.VoucherID = T.VoucherID AND O.AccountID <> T.AccountID"
            " AND O.DC <> T.DC)"
            " FROM Tran T LEFT JOIN Voucher V ON V.VoucherID = T.VoucherID"
            " WHERE T.AccountID IN (%1) AND T.Date >= ? AND T.Date <= ?"
            " ORDER BY T.AccountID, T.Date, T.DC DESC, T.VoucherID")
            .arg(accounts)
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    // Prepared once, so parsing is not timed. The error text belongs to the connection and is read
    // before it closes.
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        sqlite3_close(h);
        return;
    }
    long rows = 0;
    for (auto _ : state) {
        sqlite3_bind_double(st, 1, yearStart());
        sqlite3_bind_double(st, 2, yearEnd());
        // Counted afresh in each pass, so the counter shows the rows of one pass and not the sum
        // over all iterations.
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The 29 is the number of selected columns: 15 from Tran, 13 from Voucher and the
            // other side's name. It must follow any change to the select list.
            for (int c = 0; c < 29; ++c)
                benchmark::DoNotOptimize(sqlite3_column_value(st, c));
            ++rows;
        }
        // Without the reset the next pass could not bind its dates, since SQLite refuses to bind a
        // statement that has been stepped and not reset.
        sqlite3_reset(st);
    }
    state.counters["rows"] = double(rows);
    // The statement goes before its connection: sqlite3_close refuses while one is still
    // unfinalized.
    sqlite3_finalize(st);
    sqlite3_close(h);
}

void BM_GroupLedger_RawSqlite(benchmark::State& state)
{
    // The group's accounts are found inside the timed query itself. The double kGroup is written
    // into the text as 99.
    rawQuery(state, QStringLiteral("SELECT AccountID FROM Account WHERE AccountsGroupID = %1").arg(kGroup));
}

void BM_ContinuousLedger_RawSqlite(benchmark::State& state)
{
    if (!open(state))
        return;
    QStringList ids;
    for (double id : tenAccounts())
        ids << vb::CStr(id);
    // The connection served only to read the ids; rawQuery opens the organisation again for
    // itself.
    resetConnections();
    rawQuery(state, ids.join(u','));
}

// Each window's benchmark is followed by its direct query, so the two times stand together in the
// results.
BENCHMARK(BM_GroupLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupLedger_RawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContinuousLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContinuousLedger_RawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // No callback is passed, as open registers the books' forms itself.
    return palvo::bench::runBenchmarks(argc, argv);
}
