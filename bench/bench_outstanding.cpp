// The outstanding analysis over the generated organisation (300 accounts with
// its three-level debtors tree, N vouchers; GeneratedOrganisation.h), as on
// the last day of the year, N = 100,000 and 1,000,000.
//
// Measured: each of the eight views from OK to the total shown, set against
// the signed balances of the debtors' and creditors' trees (signedBalancesSql)
// run directly on SQLite in the same run ("ratio"). The total is checked
// against the group trees of the queries.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "books/frmOutstanding.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using namespace palvo;
using namespace palvo::bench;

CountingDialogs& boxes() { return benchDialogs(); }

void BM_OutstandingView(benchmark::State& state)
{
    const auto view = frmOutstanding::View(state.range(0));
    OrganisationCopy place;
    if (!place.make(state, int(state.range(1))))
        return;
    registerOutstandingForms();
    const Times raw = rawBalances(place.file(), yearEnd(), "VALUES (16), (17)");
    auto* w = dynamic_cast<frmOutstanding*>(forms::openForm(QStringLiteral("frmOutstanding")));
    w->dtpToDate->setValue(asOn());
    controls::DrawnButton* kinds[] = {w->cmdReceivable, w->cmdPayable, w->cmdStandard, w->cmdClassical};
    kinds[view / 2]->setValue(true);
    w->chkGroups->setValue(view % 2 == 0 ? 1 : 0);
    const Times t = meanTimes(state, [&] { w->cmdOK_Click(); });
    const bool payable = view == frmOutstanding::PayableGrouped || view == frmOutstanding::PayableAlphabetical;
    const auto tree = payable ? GetGroupTreeCreditTotal : GetGroupTreeDebitTotal;
    const double expected = vb::CDbl(tree(16, asOn(), QString())) + vb::CDbl(tree(17, asOn(), QString()));
    if (boxes().shown || w->txtBalance->text() != FormatValue(expected, QStringLiteral("0.00")).toString())
        state.SkipWithError("the build failed or its total differs from the group trees");
    state.counters["rows"] = w->grids[view]->Rows();
    state.counters["view_ms"] = t.ms;
    setRatios(state, t, raw);
    w->Unload();
    resetConnections();
    forms::setDialogs(nullptr);
}

void views(benchmark::internal::Benchmark* b)
{
    for (int n : {100000, 1000000})
        for (int v = 0; v < frmOutstanding::ViewCount; ++v)
            b->Args({v, n});
    b->ArgNames({"view", "N"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OutstandingView)->Apply(views)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
