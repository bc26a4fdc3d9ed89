// One run of the structure upgrade on an organisation database that is
// already up to date, as every login makes it: the probes find everything,
// the numbering step reads every item line and rewrites none.

#include "BenchSupport.h"

#include "platform/dao/dao.h"
#include "schema/InterimConnections.h"
#include "schema/UpdateDatabaseStructure.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace palvo;
using namespace palvo::bench;

void BM_UpdateDatabaseStructure_UpToDate(benchmark::State& state)
{
    const QString base = baseTemplate();
    if (base.isEmpty()) {
        state.SkipWithError("the base template is not built (target palvo_template)");
        return;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Dazozorovi12.mdb"));
    QFile::copy(base, file);
    CountingDialogs boxes;
    forms::setDialogs(&boxes);
    resetConnections();
    connections().OrganisationFolder = folder.path();
    connections().DatabasePassword = QStringLiteral("quietorbit");

    OpenOrganisationDatabase();
    {
        // Item lines of a working organisation, Serials empty.
        dao::Database& db = *connections().OrganisationDatabase;
        dao::Transaction tx(db);
        for (int i = 0; i < state.range(0); ++i)
            db.Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, [Date], ItemID, Qty) Values (?, ?, 1, 1)"),
                       {i / 4 + 1, 45383 + i / 40});
        tx.Commit();
    }
    UpdateDatabaseStructure(connections().OrganisationDatabase);   // brings it up to date
    boxes.shown = 0;

    for (auto _ : state)
        UpdateDatabaseStructure(connections().OrganisationDatabase);

    if (boxes.shown)
        state.SkipWithError("the run on an up-to-date database showed a box");
    state.counters["item_lines"] = double(state.range(0));
    UpgradeProbeRecordset().reset();
    resetConnections();
    forms::setDialogs(nullptr);
}
BENCHMARK(BM_UpdateDatabaseStructure_UpToDate)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
