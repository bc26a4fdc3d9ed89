// Every balance and the busiest account's ledger as whole processes, set
// against ledger (the plain-text accounting program, `apt-get install
// ledger`, 3.3 in Debian 12) on the same postings: the generated organisation
// of GeneratedOrganisation.h at N = 10,000, 100,000 and 1,000,000 vouchers.
// bench/whole-process-vs-ledger.sh makes the organisation and the journal,
// installs ledger where it is missing and runs these.
//
// The organisation's openings and postings are written as a ledger journal
// kept beside it (one transaction a voucher, every amount written, so that
// ledger checks that each balances). Each side then runs as a process of its
// own, from the start to its last line written to a file: ledger reading the
// journal ("bal" of every account; "reg" of the busiest), and this program
// started again with --balances or --ledger, which opens the organisation and
// computes every account's balance as on the year end (GetBalanceAsOn, the
// accounts read at once as the books read them, AccountsRead) or builds the
// busiest account's ledger window for the year, through the program's own
// code. The two run in pairs, A B A B: ours first in one pair, ledger first in
// the next, so that a drift of the machine's load weighs on both alike. Every
// run's figures are compared to the paisa: each account's balance, and of the
// ledger its lines, its debit and credit totals and its closing balance
// ("figures_equal" 1; a difference fails the benchmark and is printed).
// Counters: the median wall time of each side ("ours_ms", "ledger_ms") with
// the least and most of the runs, processor time (user and system) and the
// peak resident size of the child (getrusage); "speed" is ledger's median
// wall time over ours, "cpu_speed" the same of the processor times (steadier
// on a busy machine), "memory" ledger's peak over ours; "load" the machine's
// runnable tasks (/proc/loadavg) at the start and the end.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"
#include "LedgerOfTheYear.h"

#include "books/BooksForms.h"
#include "books/frmLedger2.h"
#include "controls/button/DrawnButton.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "platform/dao/ReadParts.h"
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
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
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

// The pairs of runs (--pairs k; ledger takes half a minute a run at 1,000,000).
int pairsWanted = 3;

struct Run {
    double ms = 0;
    double cpuMs = 0;
    long peakKiB = 0;
    bool ok = false;
};

double msOf(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

// Runs the program with its arguments, its output to `out`: wall time,
// processor time and peak resident size.
Run runProcess(const std::vector<QByteArray>& args, const QByteArray& out)
{
    std::vector<char*> argv;
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(out.constData(), "w", stdout))
            _exit(126);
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

// The runs of one side: their times and the largest peak.
struct Side {
    std::vector<double> ms, cpuMs;
    long peakKiB = 0;
    bool ok = true;
    void add(const Run& r)
    {
        ok = ok && r.ok;
        ms.push_back(r.ms);
        cpuMs.push_back(r.cpuMs);
        peakKiB = std::max(peakKiB, r.peakKiB);
    }
};

// Amounts in paise as the two sides write them ("1,234.56", "-5", "12.3").
qint64 paiseOf(const QByteArray& text)
{
    QByteArray t = text;
    t.replace(',', "");
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? qint64(std::llround(v * 100)) : std::numeric_limits<qint64>::min();
}

QList<QByteArray> linesOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().split('\n');
}

// Each account's balance as ours writes it ("id amount") or ledger's "bal"
// does ("amount  A:id"), in paise by account; the openings' difference and
// the total are no account's.
std::map<qint64, qint64> balancesOf(const QString& file, bool ours)
{
    std::map<qint64, qint64> out;
    for (const QByteArray& line : linesOf(file)) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() != 2)
            continue;
        const QByteArray account = ours ? words[0] : words[1];
        if (!ours && !account.startsWith("A:"))
            continue;
        out[account.mid(ours ? 0 : 2).toLongLong()] = paiseOf(words[ours ? 1 : 0]);
    }
    return out;
}

// A ledger's figures: its posting lines, their debits and credits, and the
// closing balance, in paise.
struct LedgerFigures {
    qint64 lines = -1, debits = 0, credits = 0, closing = 0;
    bool operator==(const LedgerFigures&) const = default;
};

// Ours writes "lines debits credits closing"; ledger's "reg" a line a
// posting ending in the amount and the running total, the openings' first.
LedgerFigures ledgerFiguresOf(const QString& file, bool ours)
{
    LedgerFigures f;
    const QList<QByteArray> lines = linesOf(file);
    if (ours) {
        const QList<QByteArray> w = lines.value(0).simplified().split(' ');
        if (w.size() == 4)
            f = {w[0].toLongLong(), paiseOf(w[1]), paiseOf(w[2]), paiseOf(w[3])};
        return f;
    }
    f.lines = 0;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() < 3)
            continue;
        const qint64 amount = paiseOf(w[w.size() - 2]);
        f.closing = paiseOf(w.last());
        if (line.contains(" Openings ")) {
            continue;
        }
        ++f.lines;
        (amount >= 0 ? f.debits : f.credits) += amount >= 0 ? amount : -amount;
    }
    return f;
}

// Whether the two outputs give the same figures to the paisa; the first
// difference printed.
bool sameFigures(const QString& ours, const QString& theirs, bool balances)
{
    if (balances) {
        const auto a = balancesOf(ours, true), b = balancesOf(theirs, false);
        if (a.size() != b.size() || a.empty()) {
            std::fprintf(stderr, "balances: %zu accounts against ledger's %zu\n", a.size(), b.size());
            return false;
        }
        for (const auto& [account, paise] : a) {
            const auto it = b.find(account);
            if (it == b.end() || it->second != paise) {
                std::fprintf(stderr, "account %lld: %lld paise against ledger's %lld\n", account, paise,
                             it == b.end() ? 0LL : it->second);
                return false;
            }
        }
        return true;
    }
    const LedgerFigures a = ledgerFiguresOf(ours, true), b = ledgerFiguresOf(theirs, false);
    if (a == b && a.lines > 0)
        return true;
    std::fprintf(stderr, "ledger: %lld lines, Dr %lld, Cr %lld, closing %lld against ledger's %lld, %lld, %lld, %lld\n",
                 a.lines, a.debits, a.credits, a.closing, b.lines, b.debits, b.credits, b.closing);
    return false;
}

// The runnable tasks the kernel counts now.
double runnableTasks()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> w = f.readAll().split(' ');
    return w.size() >= 4 ? w[3].split('/').value(0).toDouble() : -1;
}

double leastOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double mostOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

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
    const std::vector<QByteArray> oursArgs = balances ? std::vector<QByteArray>{self, "--balances", QFile::encodeName(folder)}
                                                      : std::vector<QByteArray>{self, "--ledger", QFile::encodeName(folder), name};
    const std::vector<QByteArray> theirArgs =
        balances ? std::vector<QByteArray>{QFile::encodeName(ledger), "-f", QFile::encodeName(journal), "--flat", "--empty", "bal"}
                 : std::vector<QByteArray>{QFile::encodeName(ledger), "-f", QFile::encodeName(journal), "reg", "^A:" + name + "$"};
    QTemporaryDir outputs;
    const QString oursOut = outputs.filePath(QStringLiteral("ours")), theirOut = outputs.filePath(QStringLiteral("ledger"));
    const int pairs = pairsWanted;
    const double loadStart = runnableTasks();
    Side ours, theirs;
    bool equal = true;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            const auto runOurs = [&] { ours.add(runProcess(oursArgs, QFile::encodeName(oursOut))); };
            const auto runTheirs = [&] { theirs.add(runProcess(theirArgs, QFile::encodeName(theirOut))); };
            if (i % 2 == 0) {
                runOurs();
                runTheirs();
            } else {
                runTheirs();
                runOurs();
            }
            equal = equal && ours.ok && theirs.ok && sameFigures(oursOut, theirOut, balances);
        }
    }
    if (!ours.ok || !theirs.ok)
        state.SkipWithError("a process failed");
    else if (!equal)
        state.SkipWithError("the figures differ from ledger's");
    const double oursMs = medianOf(ours.ms), theirMs = medianOf(theirs.ms);
    state.counters["ours_ms"] = oursMs;
    state.counters["ours_ms_least"] = leastOf(ours.ms);
    state.counters["ours_ms_most"] = mostOf(ours.ms);
    state.counters["ledger_ms"] = theirMs;
    state.counters["ledger_ms_least"] = leastOf(theirs.ms);
    state.counters["ledger_ms_most"] = mostOf(theirs.ms);
    state.counters["ours_MiB"] = double(ours.peakKiB) / 1024;
    state.counters["ledger_MiB"] = double(theirs.peakKiB) / 1024;
    state.counters["ours_cpu_ms"] = medianOf(ours.cpuMs);
    state.counters["ledger_cpu_ms"] = medianOf(theirs.cpuMs);
    state.counters["speed"] = theirMs / oursMs;
    state.counters["cpu_speed"] = medianOf(theirs.cpuMs) / medianOf(ours.cpuMs);
    state.counters["memory"] = double(theirs.peakKiB) / double(ours.peakKiB);
    state.counters["figures_equal"] = equal ? 1 : 0;
    state.counters["load_start"] = loadStart;
    state.counters["load_end"] = runnableTasks();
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
    // PALVO_BENCH_PARTS=n: every read shared into n parts (1: one connection).
    if (const int parts = qEnvironmentVariableIntValue("PALVO_BENCH_PARTS"); parts > 0)
        dao::SetReadPartsForTests(parts);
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
    dao::Database& db = *connections().OrganisationDatabase;
    const std::vector<double> accounts = everyAccountIn(db);
    QElapsedTimer t;
    t.start();
    const AccountsRead read = AccountsRead::balancesAsOn(db, accounts, asOn());
    if (qEnvironmentVariableIsSet("PALVO_BENCH_PARTS"))
        std::fprintf(stderr, "parts %d %.1f ms\n", read.parts(), double(t.nsecsElapsed()) / 1e6);
    for (double id : accounts)
        std::printf("%.0f %.2f\n", id, vb::CDbl(GetBalanceAsOn(id, asOn())));
    return benchDialogs().shown ? 1 : 0;
}

// The account's ledger for the year, built in its window: its lines, its
// debit and credit totals and its closing balance.
int busiestLedger(const QString& folder, double account)
{
    if (!openIn(folder))
        return 1;
    registerBooksForms();
    frmLedger2* w = ledgerOfTheYear(account);
    const auto sided = [](const QString& t) {
        QString plain = t;
        plain.remove(u',');
        const double v = vb::Val(plain.section(u' ', 0, 0));
        return t.endsWith(QLatin1String("Cr.")) ? -v : v;
    };
    std::printf("%d %s %s %.2f\n", w->lv1->ListItemsCount(), qPrintable(w->txtTotalDr->text().remove(u',')),
                qPrintable(w->txtTotalCr->text().remove(u',')), sided(w->txtBalance->text()));
    return benchDialogs().shown ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The generated organisation of N vouchers and its journal, made where
    // missing: their folder on the output.
    if (argc >= 3 && std::strcmp(argv[1], "--organisation") == 0) {
        QCoreApplication app(argc, argv);
        const int n = std::atoi(argv[2]);
        if (n <= 0 || baseTemplate().isEmpty() || journalOf(n).isEmpty())
            return 1;
        std::printf("%s\n", QFile::encodeName(organisation(n, false)).constData());
        return 0;
    }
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
    // --pairs k before the benchmark's own flags.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--pairs") == 0) {
            pairsWanted = std::max(1, std::atoi(argv[i + 1]));
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    return runBenchmarks(argc, argv);
}
