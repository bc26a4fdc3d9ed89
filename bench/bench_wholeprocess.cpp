// Every balance and the busiest account's ledger as whole processes, set
// against ledger (the plain-text accounting program, `apt-get install
// ledger`) on the same postings: the generated organisation of
// GeneratedOrganisation.h at N = 10,000, 100,000 and 1,000,000 vouchers.
//
// The organisation's openings and postings are written as a ledger journal
// kept beside it (one transaction a voucher, every amount written, so that
// ledger checks that each balances). Each side then runs as a process of its
// own, from the start to its last line written to /dev/null: ledger reading
// the journal ("bal" of every account; "reg" of the busiest), and this
// program started again with --balances or --ledger, which opens the
// organisation and computes every account's balance as on the year end
// (GetBalanceAsOn) or builds the busiest account's ledger window for the year,
// through the program's own code. Wall time (median of three; ledger's one
// run at 1,000,000, where it takes minutes), processor time (user and system)
// and peak resident size (the child's getrusage) of each; "speed" is
// ledger's wall time over ours, "cpu_speed" its processor time over ours
// (steadier on a busy machine), "memory" ledger's peak over ours. Skipped
// when ledger is not installed.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "books/BooksForms.h"
#include "books/frmLedger2.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

QString journalName(double account) { return QStringLiteral("A:%1").arg(account, 0, 'f', 0); }

// Writes the openings and the postings of the organisation in `file` as a
// ledger journal; false when it cannot be written.
bool writeJournal(const QString& file, const QString& journal)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    FILE* out = std::fopen(QFile::encodeName(journal + QStringLiteral(".part")).constData(), "w");
    if (!out) {
        sqlite3_close(db);
        return false;
    }
    const auto text = [](double day) { return vb::FromOleDate(day).toString(QStringLiteral("yyyy/MM/dd")).toUtf8(); };
    // The openings a day before the year, the difference to an account of its own.
    std::fprintf(out, "%s Openings\n", text(yearStart() - 1).constData());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT AccountID, CASE WHEN DC = 'D' THEN OpBal ELSE -OpBal END FROM Account WHERE OpBal <> 0",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        std::fprintf(out, "    %s  %.2f\n", journalName(sqlite3_column_double(st, 0)).toUtf8().constData(),
                     sqlite3_column_double(st, 1));
    sqlite3_finalize(st);
    std::fprintf(out, "    Openings:Difference\n");
    sqlite3_prepare_v2(db, "SELECT VoucherID, Date, AccountID, DC, Amount FROM Tran ORDER BY VoucherID", -1, &st, nullptr);
    double voucher = -1;
    QByteArray dayText;
    double day = -1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const double v = sqlite3_column_double(st, 0);
        if (v != voucher) {
            voucher = v;
            if (sqlite3_column_double(st, 1) != day) {
                day = sqlite3_column_double(st, 1);
                dayText = text(day);
            }
            std::fprintf(out, "\n%s Voucher %.0f\n", dayText.constData(), v);
        }
        const bool debit = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), "D") == 0;
        std::fprintf(out, "    %s  %.2f\n", journalName(sqlite3_column_double(st, 2)).toUtf8().constData(),
                     debit ? sqlite3_column_double(st, 4) : -sqlite3_column_double(st, 4));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    const bool written = std::fclose(out) == 0;
    QFile::remove(journal);
    return written && QFile::rename(journal + QStringLiteral(".part"), journal);
}

// The journal of the generated organisation of n vouchers, written once.
QString journalOf(int n)
{
    const QString file = organisation(n, false) + QStringLiteral("/Dazozorovi12.mdb");
    const QString journal = organisation(n, false) + QStringLiteral("/postings.ledger");
    if (QFileInfo(journal).exists() && QFileInfo(journal).lastModified() >= QFileInfo(file).lastModified())
        return journal;
    return writeJournal(file, journal) ? journal : QString();
}

struct Run {
    double ms = 0;
    double cpuMs = 0;
    long peakKiB = 0;
    bool ok = false;
};

double msOf(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

// Runs the program with its arguments, its output to /dev/null: wall time
// and peak resident size.
Run runProcess(const std::vector<QByteArray>& args)
{
    std::vector<char*> argv;
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return {};
    return {double(t.nsecsElapsed()) / 1e6, msOf(usage.ru_utime) + msOf(usage.ru_stime), usage.ru_maxrss,
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// The median times of `runs` runs and the largest peak.
Run measured(const std::vector<QByteArray>& args, int runs)
{
    std::vector<double> times, cpu;
    Run out;
    out.ok = true;
    for (int i = 0; i < runs; ++i) {
        const Run r = runProcess(args);
        out.ok = out.ok && r.ok;
        times.push_back(r.ms);
        cpu.push_back(r.cpuMs);
        out.peakKiB = std::max(out.peakKiB, r.peakKiB);
    }
    out.ms = medianOf(times);
    out.cpuMs = medianOf(cpu);
    return out;
}

void wholeProcess(benchmark::State& state, bool balances)
{
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (ledger.isEmpty()) {
        state.SkipWithError("ledger is not installed (apt-get install ledger)");
        return;
    }
    if (baseTemplate().isEmpty()) {
        state.SkipWithError("the base template is not built (target palvo_template)");
        return;
    }
    const int n = int(state.range(0));
    const QString journal = journalOf(n);
    if (journal.isEmpty()) {
        state.SkipWithError("the journal could not be written");
        return;
    }
    const QString folder = organisation(n, false);
    const double account = busiestAccount(folder + QStringLiteral("/Dazozorovi12.mdb"), "");
    const QByteArray self = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    const QByteArray name = QByteArray::number(account, 'f', 0);
    // Ours takes a second or two at 1,000,000, where one run catches a
    // neighbour's burst whole: it runs three times there too; ledger's one
    // run of minutes averages the machine's load over its length.
    const int ourRuns = 3;
    const int theirRuns = n < 1000000 ? 3 : 1;
    Run ours, theirs;
    for (auto _ : state) {
        if (balances) {
            ours = measured({self, "--balances", QFile::encodeName(folder)}, ourRuns);
            theirs = measured({QFile::encodeName(ledger), "-f", QFile::encodeName(journal), "--flat", "--empty", "bal"}, theirRuns);
        } else {
            ours = measured({self, "--ledger", QFile::encodeName(folder), name}, ourRuns);
            theirs = measured({QFile::encodeName(ledger), "-f", QFile::encodeName(journal), "reg", "^A:" + name + "$"}, theirRuns);
        }
    }
    if (!ours.ok || !theirs.ok)
        state.SkipWithError("a process failed");
    state.counters["ours_ms"] = ours.ms;
    state.counters["ledger_ms"] = theirs.ms;
    state.counters["ours_MiB"] = double(ours.peakKiB) / 1024;
    state.counters["ledger_MiB"] = double(theirs.peakKiB) / 1024;
    state.counters["ours_cpu_ms"] = ours.cpuMs;
    state.counters["ledger_cpu_ms"] = theirs.cpuMs;
    state.counters["speed"] = theirs.ms / ours.ms;
    state.counters["cpu_speed"] = theirs.cpuMs / ours.cpuMs;
    state.counters["memory"] = double(theirs.peakKiB) / double(ours.peakKiB);
}

void BM_EveryBalance(benchmark::State& state) { wholeProcess(state, true); }
void BM_BusiestLedger(benchmark::State& state) { wholeProcess(state, false); }

void sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {10000, 100000, 1000000})
        b->Arg(n);
    b->ArgNames({"N"});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(1);
}

BENCHMARK(BM_EveryBalance)->Apply(sizes);
BENCHMARK(BM_BusiestLedger)->Apply(sizes);

// --- The program's side, a process of its own -------------------------------

bool openIn(const QString& folder)
{
    resetSession();
    session().CurrentUserPosition = QStringLiteral("SUPER USER");
    resetConnections();
    connections().OrganisationFolder = folder;
    OpenOrganisationDatabase();
    return connections().OrganisationDatabase != nullptr;
}

// Every account's balance as on the year end, one line each.
int everyBalance(const QString& folder)
{
    if (!openIn(folder))
        return 1;
    auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select AccountID From Account"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const double id = vb::CDbl(rs->Fields(0).Value());
        std::printf("%.0f %.2f\n", id, vb::CDbl(GetBalanceAsOn(id, asOn())));
    }
    return benchDialogs().shown ? 1 : 0;
}

// The account's ledger for the year, built in its window; its line count.
int busiestLedger(const QString& folder, double account)
{
    if (!openIn(folder))
        return 1;
    registerBooksForms();
    auto* w = new frmLedger2;
    w->Load();
    w->dtpFromDate->setValue(QDate(2024, 4, 1));
    w->dtpToDate->setValue(QDate(2025, 3, 31));
    for (int i = 0; i < w->cboAccountName->count(); ++i)
        if (w->cboAccountName->itemData(i).toDouble() == account)
            w->cboAccountName->setCurrentIndex(i);
    w->cmdOK_Click();
    std::printf("%d\n", w->lv1->ListItemsCount());
    return benchDialogs().shown ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The balances need no windows; the ledger is its window's build.
    if (argc >= 3 && std::strcmp(argv[1], "--balances") == 0) {
        QCoreApplication app(argc, argv);
        forms::setDialogs(&benchDialogs());
        return everyBalance(QFile::decodeName(argv[2]));
    }
    if (argc >= 4 && std::strcmp(argv[1], "--ledger") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        forms::setDialogs(&benchDialogs());
        return busiestLedger(QFile::decodeName(argv[2]), std::atof(argv[3]));
    }
    return runBenchmarks(argc, argv);
}
