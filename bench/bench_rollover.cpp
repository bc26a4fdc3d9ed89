// The financial year roll-over of the generated organisation (300 accounts,
// N vouchers; GeneratedOrganisation.h), N = 10,000, 100,000, 1,000,000.
//
// Measured: the whole roll-over through its window, from the button to the
// closing message (the new organisation made, filled, checked and put in
// place), and its balance stage (every account's closing balance written as
// its opening balance) set against every account's signed balance over all
// its postings (signedBalancesSql, undated) run directly on SQLite in the same
// run ("ratio").

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "organisation/OrganisationForms.h"
#include "organisation/frmChangeFinancialYear.h"
#include "organisation/modOrganisation.h"
#include "organisation/modRollOver.h"
#include "platform/dao/dao.h"
#include "platform/forms/FormRegistry.h"
#include "platform/sys/sys.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

CountingDialogs& boxes() { return benchDialogs(); }

// A program folder of its own with the generated year copied into its data
// root as "Old" (with the organisation row a year needs).
struct Place {
    QTemporaryDir home;
    QString root;
    QString old;

    bool make(int n)
    {
        root = home.filePath(QStringLiteral("Data root"));
        old = root + QStringLiteral("/Old");
        if (!copyIntoProgramFolder(home, n, old))
            return false;
        dao::OpenDatabase(old + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText())
            ->Execute(QStringLiteral("Insert Into Company (CompanyName, City) Values ('Generated', 'Pune')"));
        dao::OpenDatabase(home.filePath(QStringLiteral("Rivaveved12.mdb")), false, false, DatabaseConnectText())
            ->Execute(QStringLiteral("Update Path Set DefaultPath = ?"), {root});
        return true;
    }
};

void BM_YearRollOver(benchmark::State& state)
{
    Place place;
    if (!place.make(int(state.range(0)))) {
        state.SkipWithError("the generated organisation could not be laid out");
        return;
    }
    forms::setDialogs(&boxes());
    registerOrganisationForms();
    int id = 1;
    for (auto _ : state) {
        state.PauseTiming();
        resetConnections();
        resetSession();
        boxes().shown = 0;
        auto* w = dynamic_cast<frmChangeFinancialYear*>(forms::openForm(QStringLiteral("frmChangeFinancialYear")));
        w->txtCompany->setText(place.old);
        w->dtpStartDate->setValue(QDate(2025, 4, 1));
        w->dtpEndDate->setValue(QDate(2026, 3, 31));
        state.ResumeTiming();
        w->cmdCreateCompany->click();
        state.PauseTiming();
        // The one box is the success message.
        const QString made = place.root + QStringLiteral("/Data %1").arg(id++);
        if (boxes().shown != 1 || !QFile::exists(made + QStringLiteral("/Dazozorovi12.mdb"))) {
            state.SkipWithError("the roll-over did not succeed");
            break;
        }
        resetConnections();
        QDir(made).removeRecursively();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["vouchers"] = double(state.range(0));
    forms::setDialogs(nullptr);
}

// The balance stage alone, on a new year holding the old year's accounts.
void BM_BalanceStage(benchmark::State& state)
{
    Place place;
    if (!place.make(int(state.range(0)))) {
        state.SkipWithError("the generated organisation could not be laid out");
        return;
    }
    forms::setDialogs(&boxes());
    boxes().shown = 0;
    const QString oldFile = place.old + QStringLiteral("/Dazozorovi12.mdb");
    const Times raw = rawTimes(oldFile, signedBalancesSql({}, false).constData());
    const QString newFile = place.home.filePath(QStringLiteral("new.mdb"));
    QFile::copy(baseTemplate(), newFile);
    QFile::setPermissions(newFile, QFile::ReadOwner | QFile::WriteOwner);
    auto from = dao::OpenDatabase(oldFile, false, true, DatabaseConnectText());
    auto to = dao::OpenDatabase(newFile, false, false, DatabaseConnectText());
    connections().OrganisationDatabase = from;
    rollover::Steps steps(rollover::Steps::Policy::ShowAndGoOn, nullptr);
    Times total;
    for (auto _ : state) {
        rollover::Carry c{*from, *to, steps, place.old, {}, {}, {}, {}, {}};
        to->BeginTrans();
        rollover::CopyRows(c, QStringLiteral("Account"), rollover::Nulls::Copy);
        const double cpu = threadCpuMs();
        total.ms += timedMs([&] { rollover::ClosingBalances(c); });
        total.cpuMs += threadCpuMs() - cpu;
        to->CommitTrans();
    }
    if (boxes().shown || steps.failures())
        state.SkipWithError("a step failed");
    const Times stage{total.ms / double(state.iterations()), total.cpuMs / double(state.iterations())};
    state.counters["stage_ms"] = stage.ms;
    setRatios(state, stage, raw);
    connections().OrganisationDatabase.reset();
    forms::setDialogs(nullptr);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 100000, 1000000})
        b->Arg(n);
    b->ArgNames({"N"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_YearRollOver)->Apply(sizes)->Iterations(2);
BENCHMARK(BM_BalanceStage)->Apply(sizes)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
