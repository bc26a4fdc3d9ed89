// The household window on a generated membership (2,000 families, 8,000
// persons, links, attachments, a year of weekly attendance): the window
// opening with its tree, a person loaded, and a person stored with ten links
// and two attachments (the person row, the link rewrite and the attachment
// rewrite in one transaction). Targets: 200 ms, 50 ms and 20 ms. The store
// also against the raw write of what it changes in one transaction, first
// and later.

#include "MembershipSupport.h"

#include "common/Session.h"
#include "grid/ZeroDave.h"
#include "members/MembersForms.h"
#include "members/frmHousehold.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TreeView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTemporaryDir>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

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

// Person 4000 loaded with six talents, two needs and two groups ticked, two
// attachments and the mobile number `mobile`, nothing selected in the tree: a
// pick then stores it. A person left as loaded is not stored again, so each
// store is given a number of its own.
void pendingPerson(frmHousehold* w, const QString& mobile = QStringLiteral("98200"))
{
    w->ModifyPerson(4000);
    w->txtMobile->setText(mobile);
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
}

// A pick with nothing selected: the pending person is stored and nothing loads.
void storePerson(frmHousehold* w) { w->hooks(w->tvFamily).Click(); }

// A mobile number no store before gave, this run or an earlier one.
QString nextMobile()
{
    static qint64 n = QDateTime::currentMSecsSinceEpoch() * 1000;
    return QString::number(++n);
}

// Whether person 4000 is stored with the mobile number.
bool storedWith(const QString& mobile)
{
    auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select Mobile From Person Where PersonID = 4000"));
    return !rs->Eof() && rs->Fields(0).Value().toString() == mobile;
}

void BM_PersonStore(benchmark::State& state)
{
    if (!open(state))
        return;
    frmHousehold* w = loadedWindow();
    bool stored = true;
    for (auto _ : state) {
        state.PauseTiming();
        const QString mobile = nextMobile();
        pendingPerson(w, mobile);
        state.ResumeTiming();
        storePerson(w);
        state.PauseTiming();
        stored = stored && storedWith(mobile);
        state.ResumeTiming();
    }
    if (!stored)
        state.SkipWithError("the person was not stored");
    w->Unload();
    close(state);
}

// What a store of the person above changes, straight on SQLite in one
// transaction on a copy of the organisation: the person's new mobile number
// and the attachments removed and written anew (the links keep the name they
// hold: nothing is written for them). Its links are all there from the store before, as
// the window's are. The statements are prepared once (no parse in a turn),
// and only the changed column is set: setting every column again to its own
// value writes no row page but rewrites two unchanged index entries, a page
// more to sync than the change itself.
struct RawPersonWriter {
    sqlite3* h = nullptr;

    explicit RawPersonWriter(const QString& file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        begin_.emplace(h, "BEGIN IMMEDIATE");
        mobile_.emplace(h, "UPDATE Person SET Mobile = ? WHERE PersonID = 4000");
        clear_.emplace(h, "DELETE FROM Attachment WHERE PersonID = 4000");
        attach_.emplace(h, "INSERT INTO Attachment (PersonID, PersonName, FamilyID, AttachmentID, AttachmentName, FilePath)"
                           " VALUES (4000, 'x', 1, 900001, 'Certificate', '/srv/files/a.pdf'),"
                           " (4000, 'x', 1, 900002, 'Letter', '/srv/files/b.pdf')");
        commit_.emplace(h, "COMMIT");
    }
    ~RawPersonWriter()
    {
        for (auto* st : {&begin_, &mobile_, &clear_, &attach_, &commit_})
            st->reset();
        sqlite3_close(h);
    }
    // Each write gives the person a mobile number of its own, as each store does.
    void write()
    {
        begin_->run();
        mobile_->bind(1, std::to_string(++number_)).run();
        clear_->run();
        attach_->run();
        commit_->run();
    }

private:
    using Statement = membership_detail::Statement;
    std::optional<Statement> begin_, mobile_, clear_, attach_, commit_;
    qint64 number_ = QDateTime::currentMSecsSinceEpoch() * 1000;
};

// The store against the raw write, in turns as the voucher saves are:
// `first`, the first store after the organisation and the window open (each
// iteration opens both afresh), else the later ones.
void personStoreAgainstRaw(benchmark::State& state, bool first)
{
    if (!open(state))
        return;
    // The links and attachments the store writes are there before the turns.
    {
        frmHousehold* w = loadedWindow();
        pendingPerson(w);
        storePerson(w);
        w->Unload();
    }
    close(state);
    QTemporaryDir copy;
    const QString rawFile = copy.filePath(QStringLiteral("raw.mdb"));
    if (!copy.isValid() || !QFile::copy(membershipOrganisation() + QStringLiteral("/Dazozorovi12.mdb"), rawFile)) {
        state.SkipWithError("the organisation could not be copied");
        return;
    }
    std::vector<double> windowMs, rawMs;
    bool stored = true;
    const auto turn = [&](frmHousehold* w, RawPersonWriter& raw) {
        const QString mobile = nextMobile();
        pendingPerson(w, mobile);
        timeInTurn(windowMs, rawMs, [&] { storePerson(w); }, [&] { raw.write(); });
        stored = stored && storedWith(mobile);
    };
    if (first) {
        for (auto _ : state) {
            if (!open(state))
                return;
            frmHousehold* w = loadedWindow();
            {
                RawPersonWriter raw(rawFile);
                turn(w, raw);
            }
            w->Unload();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            close(state);
        }
    } else {
        if (!open(state))
            return;
        frmHousehold* w = loadedWindow();
        {
            RawPersonWriter raw(rawFile);
            turn(w, raw);   // the first is the other run's
            windowMs.clear();
            rawMs.clear();
            for (auto _ : state)
                turn(w, raw);
        }
        w->Unload();
        close(state);
    }
    if (!stored)
        state.SkipWithError("the person was not stored");
    turnCounters(state, windowMs, rawMs);
}

void BM_PersonStoreAgainstRaw(benchmark::State& state) { personStoreAgainstRaw(state, false); }
void BM_FirstPersonStoreAgainstRaw(benchmark::State& state) { personStoreAgainstRaw(state, true); }

BENCHMARK(BM_HouseholdOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonStoreAgainstRaw)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_FirstPersonStoreAgainstRaw)->Unit(benchmark::kMillisecond)->Iterations(12);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {
        registerMembersForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    });
}
