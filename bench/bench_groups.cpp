// Groups and attendance on the generated membership (2,000 families, 8,000
// persons, a year of weekly attendance sheets): group details of the group
// of every person with three shown fields, the absentee tree of the group of
// every family, and 500 members attended and saved as a sheet, with the
// save's writes on their own. Targets: 200 ms, 200 ms, 200 ms and 20 ms.

#include "MembershipSupport.h"

#include "common/Session.h"
#include "controls/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "members/MembersForms.h"
#include "members/frmAttendance.h"
#include "members/frmGroupDetails.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TreeView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTreeWidgetItemIterator>

namespace {

using namespace palvo;
using namespace palvo::bench;

bool open(benchmark::State& state) { return openOrganisation(state, membershipOrganisation()); }

template <class T>
T* loaded(const char* name)
{
    auto* w = static_cast<T*>(forms::newForm(QString::fromLatin1(name)));
    w->Load();
    return w;
}

void unload(forms::Form* w)
{
    w->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void choose(QComboBox* combo, const QString& text)
{
    forms::setListIndex(combo, combo->findText(text));
}

void BM_GroupDetailsEveryPerson(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = loaded<frmGroupDetails>("frmGroupDetails");
    choose(w->cboClusterName, QStringLiteral("Every Person"));
    int rows = 0;
    for (auto _ : state) {
        w->cmdOK->click();
        rows = w->Grid->Rows();
    }
    state.counters["rows"] = rows;
    unload(w);
    closeOrganisation(state);
}

// A sheet started for the group: New, the key, OK.
void startSheet(frmAttendance* w, const QString& group)
{
    if (w->cmdNew->Caption() == QStringLiteral("&New"))
        w->cmdNew->click();
    w->dtpDate->setValue(QDate(2025, 3, 30));
    choose(w->cboEventName, QStringLiteral("Worship Services"));
    forms::Clear(w->cboService);
    forms::AddItem(w->cboService, QStringLiteral("Morning Service"), 1);
    forms::setListIndex(w->cboService, 0);
    choose(w->cboClusterName, group);
}

void BM_AbsenteeTreeEveryFamily(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = loaded<frmAttendance>("frmAttendance");
    startSheet(w, QStringLiteral("Every Family"));
    int nodes = 0;
    for (auto _ : state) {
        w->cmdOK->click();
        nodes = w->tvFamily->NodeCount();
    }
    state.counters["nodes"] = nodes;
    unload(w);
    closeOrganisation(state);
}

// Every 16th person of the group of every person ticked: 500 members.
void tick500(frmAttendance* w)
{
    int i = 0;
    for (QTreeWidgetItemIterator it(w->tvFamily); *it; ++it)
        (*it)->setCheckState(0, i++ % 16 == 0 ? Qt::Checked : Qt::Unchecked);
}

void attendAndSave(benchmark::State& state, bool writesOnly)
{
    if (!open(state))
        return;
    auto* w = loaded<frmAttendance>("frmAttendance");
    int attendees = 0, saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startSheet(w, QStringLiteral("Every Person"));
        w->cmdOK->click();
        w->cmdUnShiftAll->click();
        tick500(w);
        if (writesOnly) {
            w->cmdShift->click();
            // What the save then clears besides its writes: the tree of 8,000 nodes.
            w->tvFamily->ClearNodes();
        }
        state.ResumeTiming();
        if (!writesOnly)
            w->cmdShift->click();
        attendees = w->Grid2->Rows();
        w->cmdNew->click();
        ++saves;
    }
    // One box a save: its success message.
    benchDialogs().shown -= saves;
    state.counters["attendees"] = attendees;
    unload(w);
    closeOrganisation(state);
}

void BM_AttendAndSave(benchmark::State& state) { attendAndSave(state, false); }
void BM_SaveWrites(benchmark::State& state) { attendAndSave(state, true); }

BENCHMARK(BM_GroupDetailsEveryPerson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbsenteeTreeEveryFamily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttendAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWrites)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {
        registerMembersForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    });
}
