// Groups and attendance on the generated membership (2,000 families, 8,000
// persons, a year of weekly attendance sheets): group details of the group
// of every person with three shown fields, the absentee tree of the group of
// every family, and 500 members attended and saved as a new sheet, with the
// save's writes on their own (and those of replacing a stored sheet).
// Targets: 200 ms, 200 ms, 200 ms and 20 ms.

#include "MembershipSupport.h"

#include "common/Session.h"
#include "grid/ZeroDave.h"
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
#include <QElapsedTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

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

// The Sunday of the generated year's last sheet, and the Sunday after it,
// when no sheet is stored yet.
const QDate storedSunday(2025, 3, 30);
const QDate newSunday(2025, 4, 6);

// A sheet started for the group: New, the key (OK is the caller's).
void startSheet(frmAttendance* w, const QString& group, const QDate& date = storedSunday)
{
    if (w->cmdNew->Caption() == QStringLiteral("&New"))
        w->cmdNew->click();
    w->dtpDate->setValue(date);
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

// The bench's own sheets go again, so that the generated year stays as made.
void dropNewSunday()
{
    require(connections().OrganisationDatabase).Execute(QStringLiteral("Delete From Attendance Where Date = #2025,04,06#"));
}

// The yardstick of the writes: a new sheet of 500 persons (every 16th)
// written straight on SQLite, the same twelve columns in one transaction
// with its commit, on the same file with the same page cache as the
// program's connections (median of five; the rows go again). The time in
// ms, and the processor time in *cpuMs.
double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double rawSheetWritesMs(const QString& file, double* cpuMs)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA cache_spill = -32768", nullptr, nullptr, nullptr);
    std::vector<std::pair<double, std::string>> persons;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT PersonID, PersonName FROM Person ORDER BY PersonID", -1, &st, nullptr);
    for (int i = 0; sqlite3_step(st) == SQLITE_ROW && persons.size() < 500; ++i)
        if (i % 16 == 0)
            persons.emplace_back(sqlite3_column_double(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    const double date = vb::ToOleDate(newSunday);
    std::vector<double> times, cpu;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        const double cpuStart = threadCpuMs();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO Attendance (AttendanceID, [Date], EventName, ServiceID, ServiceName, ClusterID, ClusterName,"
                           " PersonID, PersonName, FamilyID, FamilyName, ON1) VALUES (999999, ?1, 'Worship Services', 1,"
                           " 'Morning Service', 1, 'Every Person', ?2, ?3, ?4, ?5, ?6)",
                           -1, &st, nullptr);
        for (size_t i = 0; i < persons.size(); ++i) {
            sqlite3_bind_double(st, 1, date);
            sqlite3_bind_double(st, 2, persons[i].first);
            sqlite3_bind_text(st, 3, persons[i].second.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 4, persons[i].first);
            sqlite3_bind_text(st, 5, persons[i].second.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 6, double(i + 1));
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
        sqlite3_exec(db, "DELETE FROM Attendance WHERE AttendanceID = 999999", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    *cpuMs = cpu[2];
    return times[2];
}

// 500 members ticked on a new sheet of the Sunday after the year, attended
// and saved (a new sheet each time); writesOnly times only the save, and
// replacing times the save of the same 500 over the stored sheet, loaded by
// OK (the update of a sheet).
enum class Timed { AttendAndSave, Writes, ReplacingWrites };

void attendAndSave(benchmark::State& state, Timed timed)
{
    double rawCpuMs = 0;
    const double rawMs = timed == Timed::AttendAndSave || membershipOrganisation().isEmpty()
                             ? 0
                             : rawSheetWritesMs(membershipOrganisation() + QStringLiteral("/Dazozorovi12.mdb"), &rawCpuMs);
    if (!open(state))
        return;
    auto* w = loaded<frmAttendance>("frmAttendance");
    int attendees = 0, saves = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dropNewSunday();
        startSheet(w, QStringLiteral("Every Person"), newSunday);
        w->cmdOK->click();
        tick500(w);
        if (timed == Timed::ReplacingWrites) {
            w->cmdShift->click();
            w->cmdNew->click();
            ++saves;
            startSheet(w, QStringLiteral("Every Person"), newSunday);
            w->cmdOK->click();
        }
        if (timed == Timed::Writes)
            w->cmdShift->click();
        if (timed != Timed::AttendAndSave) {
            // What the save then clears besides its writes: the tree of 8,000 nodes.
            w->tvFamily->ClearNodes();
        }
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (timed == Timed::AttendAndSave)
            w->cmdShift->click();
        attendees = w->Grid2->Rows();
        w->cmdNew->click();
        total += double(t.nsecsElapsed()) / 1e6;
        ++saves;
    }
    dropNewSunday();
    // One box a save: its success message.
    benchDialogs().shown -= saves;
    state.counters["attendees"] = attendees;
    if (rawMs > 0) {
        state.counters["raw_ms"] = rawMs;
        state.counters["raw_cpu_ms"] = rawCpuMs;
        state.counters["ratio"] = state.iterations() ? total / double(state.iterations()) / rawMs : 0;
    }
    unload(w);
    closeOrganisation(state);
}

void BM_AttendAndSave(benchmark::State& state) { attendAndSave(state, Timed::AttendAndSave); }
void BM_SaveWrites(benchmark::State& state) { attendAndSave(state, Timed::Writes); }
void BM_SaveWritesReplacing(benchmark::State& state) { attendAndSave(state, Timed::ReplacingWrites); }

BENCHMARK(BM_GroupDetailsEveryPerson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbsenteeTreeEveryFamily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttendAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWritesReplacing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {
        registerMembersForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    });
}
