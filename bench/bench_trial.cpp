// The trial balance over the generated organisation (300 accounts, N
// vouchers; GeneratedOrganisation.h), N = 1,000,000, the window offscreen.
//
// Measured: each view from OK to its totals shown, set against the fastest
// plain statement giving its figures, run directly on SQLite in the same run
// ("ratio"): the closing views against every account's signed balance as on
// the day (signedBalancesSql), the opening views against the accounts' signed
// openings, the summary and consolidated views, which show both sides over a
// period, against the one-pass debit and credit sums (kOnePassSums); and the
// window's opening in milliseconds. Each build's totals are checked against
// the accounting queries.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "books/frmTrial.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using namespace palvo;
using namespace palvo::bench;

constexpr int kVouchers = 1000000;

qint64 paiseOf(const QString& shown)
{
    QString t = shown;
    t.remove(u',');
    return qRound64(vb::Val(t) * 100);
}

// The debit side of the closing balances as the queries give them.
qint64 closingDebits(const QDateTime& to)
{
    qint64 debit = 0;
    auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select AccountID From Account"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const double b = vb::CDbl(GetBalanceAsOn(vb::CDbl(rs->Fields(0).Value()), to));
        if (b > 0)
            debit += qRound64(b * 100);
    }
    const double d = vb::CDbl(GetOpeningDifference());
    if (d < 0)
        debit += qRound64(-d * 100);
    return debit;
}

// The opening views read no postings.
const char* const kSignedOpenings = "SELECT AccountID, CASE WHEN DC = 'D' THEN OpBal ELSE -OpBal END FROM Account";

frmTrial* openTrial()
{
    return dynamic_cast<frmTrial*>(forms::openForm(QStringLiteral("frmTrial")));
}

void BM_TrialView(benchmark::State& state)
{
    const auto view = frmTrial::View(state.range(0));
    OrganisationCopy place;
    if (!place.make(state, kVouchers))
        return;
    registerTrialForms();
    const bool closing = view == frmTrial::ClosingGrouped || view == frmTrial::ClosingAlphabetical;
    const bool opening = view == frmTrial::OpeningGrouped || view == frmTrial::OpeningAlphabetical;
    const Times raw = closing ? rawBalances(place.file(), yearEnd())
                              : rawTimes(place.file(), opening ? kSignedOpenings : kOnePassSums);
    frmTrial* w = openTrial();
    w->dtpFromDate->setValue(vb::MakeDate(2024, 10, 1));
    w->dtpToDate->setValue(asOn());
    controls::DrawnButton* const buttons[] = {w->cmdClosingTrial, w->cmdClosingTrial, w->cmdOpeningTrial,
                                              w->cmdOpeningTrial, w->cmdSummary, w->cmdConsolidated,
                                              w->cmdConsolidated};
    buttons[view]->setValue(true);
    const bool grouped = view == frmTrial::ClosingGrouped || view == frmTrial::OpeningGrouped
                         || view == frmTrial::ConsolidatedGrouped;
    w->chkGroups->setValue(grouped ? 1 : 0);
    const Times t = meanTimes(state, [&] { w->cmdOK_Click(); });
    QLineEdit* const debitBox[] = {w->txtTotalDr, w->txtTotalDr1, w->txtTotalDr2, w->txtTotalDr3, w->txtClDebit,
                                   w->txtClDebit1, w->txtClDebit2};
    if (benchDialogs().shown || (!opening && paiseOf(debitBox[view]->text()) != closingDebits(asOn())))
        state.SkipWithError("the build failed or its totals differ from the queries");
    state.counters["view_ms"] = t.ms;
    setRatios(state, t, raw);
    w->Unload();
    resetConnections();
    forms::setDialogs(nullptr);
}

void BM_TrialWindowOpening(benchmark::State& state)
{
    OrganisationCopy place;
    if (!place.make(state, kVouchers))
        return;
    registerTrialForms();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frmTrial* w = openTrial();
        total += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        w->Unload();
        state.ResumeTiming();
    }
    if (benchDialogs().shown)
        state.SkipWithError("the window showed a box");
    state.counters["open_ms"] = total / double(state.iterations());
    resetConnections();
    forms::setDialogs(nullptr);
}

void views(benchmark::internal::Benchmark* b)
{
    for (int v = 0; v < frmTrial::ViewCount; ++v)
        b->Args({v});
    b->ArgNames({"view"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TrialView)->Apply(views)->Iterations(3);
BENCHMARK(BM_TrialWindowOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
