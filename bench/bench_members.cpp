// The household window on a generated membership (2,000 families, 8,000
// persons, links, attachments, a year of weekly attendance): the window
// opening with its tree, a person loaded, and a person stored with ten links
// and two attachments (the person row, the link rewrite and the attachment
// rewrite in one transaction). Targets: 200 ms, 50 ms and 20 ms.

#include "MembershipSupport.h"

#include "common/Session.h"
#include "grid/ZeroDave.h"
#include "members/MembersForms.h"
#include "members/frmHousehold.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TreeView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

namespace {

using namespace palvo;
using namespace palvo::bench;

bool open(benchmark::State& state) { return openOrganisation(state, membershipOrganisation()); }

void close(benchmark::State& state) { closeOrganisation(state); }

frmHousehold* loadedWindow()
{
    auto* w = static_cast<frmHousehold*>(forms::newForm(QStringLiteral("frmHousehold")));
    w->Load();
    return w;
}

void BM_HouseholdOpen(benchmark::State& state)
{
    if (!open(state))
        return;
    int nodes = 0;
    // The program's first window pays for the widgets' styles and fonts once; not counted.
    loadedWindow()->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto _ : state) {
        frmHousehold* w = loadedWindow();
        nodes = w->tvFamily->NodeCount();
        state.PauseTiming();
        w->Unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    close(state);
}

void BM_PersonLoad(benchmark::State& state)
{
    if (!open(state))
        return;
    frmHousehold* w = loadedWindow();
    double id = 1;
    for (auto _ : state) {
        w->ModifyPerson(id);
        id = id >= 8000 ? 1 : id + 97;
    }
    w->Unload();
    close(state);
}

void BM_PersonStore(benchmark::State& state)
{
    if (!open(state))
        return;
    frmHousehold* w = loadedWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w->ModifyPerson(4000);
        for (int r = 0; r < 6; ++r)
            w->grdTalent->setRowChecked(r, true);
        for (int r = 0; r < 2; ++r) {
            w->grdNeed->setRowChecked(r, true);
            w->grdPersonGroupJoined->setRowChecked(r, true);
        }
        w->grdAttachment->Clear();
        w->grdAttachment->AddItem(QStringLiteral("Certificate\t/srv/files/a.pdf"));
        w->grdAttachment->AddItem(QStringLiteral("Letter\t/srv/files/b.pdf"));
        w->tvFamily->clearSelection();
        state.ResumeTiming();
        // A pick with nothing selected: the pending person is stored and nothing loads.
        w->hooks(w->tvFamily).Click();
    }
    if (!w->txtTask->text().isEmpty())
        state.SkipWithError("the person was not stored");
    w->Unload();
    close(state);
}

BENCHMARK(BM_HouseholdOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonStore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {
        registerMembersForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    });
}
