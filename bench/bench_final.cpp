// The final accounts over the generated organisation (300 accounts with its
// three-level debtors tree; GeneratedOrganisation.h), as on the last day of
// the year, N = 1,000,000 vouchers, windows offscreen.
//
// Measured: the profit and loss account, the trading account and each of the
// balance sheet's four builders from OK to the totals shown, set against the
// signed balances of the accounts each reads (signedBalancesSql: those below
// the profit and loss group, those of the trading groups' trees, every
// account for the balance sheet) run directly on SQLite in the same run
// ("ratio"). The stock accounts' postings are moved to the cash account in the
// copy, so that the opening stock equals the stock group's balance; then the
// balance sheet must balance, and the net and gross rows must equal the
// queries' net and gross profit to the paisa.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "books/BooksForms.h"
#include "books/frmBalanceSheet.h"
#include "books/frmProfitLoss.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/modAccounts.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace palvo;
using namespace palvo::bench;

// The stock is its opening balance: no postings on the stock group's accounts.
// False when the copy does not open.
bool stockAtOpening(const QString& folder)
{
    OpenOrganisationDatabase();
    if (!connections().OrganisationDatabase)
        return false;
    connections().OrganisationDatabase->Execute(QStringLiteral(
        "Update Tran Set AccountID = 1 Where AccountID IN (Select AccountID From Account Where AccountsGroupID = 15)"));
    connections().OrganisationDatabase->Execute(QStringLiteral("Update Options Set BillFooter1 = 'Manual', ClosingStockValuation = 'Manual'"));
    resetConnections();
    connections().OrganisationFolder = folder;
    return true;
}

enum Window { ProfitLoss, Trading, Plain, Final, Expanded, ExpandedFinal };

// The row named `name` of either list; its amount column.
QString amountOf(const FinalAccountWindow* w, const QString& name, int column)
{
    for (const FinalList* l : {w->lv1, w->LV2})
        for (int r = 0; r < l->rowCount(); ++r)
            if (l->cell(r, 1) == name)
                return l->cell(r, column);
    return QString();
}

void BM_FinalAccount(benchmark::State& state)
{
    const auto which = Window(state.range(0));
    OrganisationCopy place;
    if (!place.make(state, int(state.range(1))))
        return;
    if (!stockAtOpening(place.folder)) {
        state.SkipWithError("the generated organisation could not be laid out");
        return;
    }
    registerBooksForms();
    const QByteArray trees = which == ProfitLoss ? "SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID = 9"
                             : which == Trading  ? "VALUES (22), (23), (24), (26)"
                                                 : "";
    const Times raw = rawBalances(place.file(), yearEnd(), trees);
    const char* name = which == ProfitLoss ? "frmProfitLoss" : which == Trading ? "frmTradingAccount" : "frmBalanceSheet";
    auto* w = dynamic_cast<FinalAccountWindow*>(forms::FormRegistry::instance().newForm(QLatin1String(name)));
    if (auto* bs = dynamic_cast<frmBalanceSheet*>(w)) {
        bs->Load();
        bs->chkFinalBalanceSheet->setValue(which == Final || which == ExpandedFinal ? 1 : 0);
        bs->chkExpand->setValue(which == Expanded || which == ExpandedFinal ? 1 : 0);
    } else {
        // The load builds at the default date; the measured builds follow.
        w->Load();
    }
    w->dtpToDate->setValue(asOn());
    const Times t = meanTimes(state, [&] { w->cmdOK_Click(); });
    bool agrees = true;
    if (auto* bs = dynamic_cast<frmBalanceSheet*>(w)) {
        agrees = bs->txtAssetsTotal->text() == bs->txtLiabilitiesTotal->text();
    } else if (which == ProfitLoss) {
        const double p = vb::CDbl(GetNetProfit(asOn()));
        agrees = amountOf(w, p > 0 ? QStringLiteral("Net Profit for the Period") : QStringLiteral("Net Loss for the Period"), 2)
                 == groupedAmount(std::fabs(p));
    } else {
        const double g = vb::CDbl(GetGrossProfit(asOn()));
        agrees = amountOf(w, g > 0 ? QStringLiteral("Gross Profit for the Period") : QStringLiteral("Gross Loss for the Period"), 2)
                 == groupedAmount(std::fabs(g));
    }
    if (benchDialogs().shown || !agrees)
        state.SkipWithError("the build failed or its totals disagree");
    state.counters["rows"] = w->lv1->rowCount() + w->LV2->rowCount();
    state.counters["window_ms"] = t.ms;
    setRatios(state, t, raw);
    w->Unload();
    resetConnections();
    forms::setDialogs(nullptr);
}

void windows(benchmark::internal::Benchmark* b)
{
    for (int v = ProfitLoss; v <= ExpandedFinal; ++v)
        b->Args({v, 1000000});
    b->ArgNames({"window", "N"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FinalAccount)->Apply(windows)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
