// The weekday backup over the generated organisation (GeneratedOrganisation.h),
// N = 1,000,000 vouchers (an 815 MB file); PALVO_BENCH_VOUCHERS sets another N.
//
// Measured, in one run:
// - BM_PackAndCheck: the codec packing the database file and checking the
//   container against it as the weekday backup does (the check while the
//   disk takes the container, then the wait for the disk), set against two
//   plain passes over the same file ("ratio"): reading it once and copying
//   it once, the fastest of read() and write() in blocks of 1 MiB or 64 KiB,
//   copy_file_range() and sendfile() (each form's time in the last round is
//   shown too; sendfile() and copy_file_range() were the fastest, about even).
//   "pack_ms", "check_ms" and "sync_ms" are the codec's parts; "ratio_no_sync"
//   the packing and the check alone against the plain passes. "peak_mib" is
//   the peak resident size of the process while packing and checking.
// - BM_Login: the login window opened by a process of its own, first of the
//   day (the backup is made) and later (it is found), several rounds in turn.
//   "first_shown_ms": from the choice of the organisation to the window shown
//   (the backup then runs on its thread while the user picks a name);
//   "first_done_ms": to the backup made, checked and on the disk, and the
//   upgrades after it; "later_ms": a later login's window (its load is done
//   then). Yardsticks in the same run: the later login for the window, and
//   for the backup two plain passes over the file as BM_PackAndCheck makes
//   them, "plain_ms" (the fastest form), "done_over_plain". "first_mib" and
//   "later_mib": the peak resident size of each process over its whole life
//   (the backup's whole length for the first), and "mib_ratio". The backup
//   is checked whole against the database after each first login. The
//   medians of the rounds are given, with the least and the most ("_min",
//   "_max"); PALVO_BENCH_ROUNDS sets the rounds (default 3).
//
// Run: PALVO_JOBS=4 scripts/build bench_weekdaybackup, then
//   build/bench/bench_weekdaybackup --benchmark_filter=BM_Login
// (the first run makes the organisation of 1M vouchers, some minutes, and
// keeps it under build/bench/accounts-data/). Note the machine's load
// (uptime) beside the figures: the codec takes as many threads as there are
// free cores when it starts, PALVO_BENCH_WORKERS=n fixes them.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "organisation/clsHuffman.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MdiHost.h"
#include "shell/LoginForms.h"
#include "shell/frmLogin.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

int vouchers()
{
    const int n = qEnvironmentVariableIntValue("PALVO_BENCH_VOUCHERS");
    return n > 0 ? n : 1000000;
}

// The ways a plain pass may move the bytes; the fastest is the yardstick.
enum class PassForm { ReadWrite1M, ReadWrite64K, CopyFileRange, SendFile };

const char* passName(PassForm form)
{
    switch (form) {
    case PassForm::ReadWrite1M: return "plain_rw1m_ms";
    case PassForm::ReadWrite64K: return "plain_rw64k_ms";
    case PassForm::CopyFileRange: return "plain_cfr_ms";
    case PassForm::SendFile: return "plain_sendfile_ms";
    }
    return "";
}

// One plain pass: read `from` once, writing it to `to` when given. Reading
// alone is always read() into a buffer, so the bytes reach the program;
// copy_file_range() and sendfile() copy inside the kernel.
bool plainPass(const QString& from, const QString& to, PassForm form)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY);
    const int out = to.isEmpty() ? -1 : ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = in >= 0 && (to.isEmpty() || out >= 0);
    struct stat st{};
    ok = ok && ::fstat(in, &st) == 0;
    if (ok && out >= 0 && (form == PassForm::CopyFileRange || form == PassForm::SendFile)) {
        for (off_t left = st.st_size; ok && left > 0;) {
            const ssize_t n = form == PassForm::CopyFileRange ? ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0)
                                                              : ::sendfile(out, in, nullptr, size_t(left));
            ok = n > 0;
            left -= n;
        }
    } else if (ok) {
        const size_t block = form == PassForm::ReadWrite64K ? size_t(64) << 10 : size_t(1) << 20;
        std::vector<char> buf(block);
        unsigned char sum = 0;
        for (ssize_t n; ok && (n = ::read(in, buf.data(), block)) > 0;) {
            if (out >= 0)
                ok = ::write(out, buf.data(), size_t(n)) == n;
            else
                sum ^= static_cast<unsigned char>(buf[size_t(n) - 1]);
        }
        benchmark::DoNotOptimize(sum);
    }
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    return ok;
}

// PALVO_BENCH_WORKERS fixes the number of the codec's threads (else they
// follow the free cores), to compare a quiet machine with a busy one.
void fixWorkers()
{
    if (const int n = qEnvironmentVariableIntValue("PALVO_BENCH_WORKERS"); n > 0)
        clsHuffman::SetWorkersForTests(n);
}

void BM_PackAndCheck(benchmark::State& state)
{
    fixWorkers();
    OrganisationCopy place;
    if (!place.make(state, vouchers()))
        return;
    const QString copy = place.folder + QStringLiteral("/copy.mdb");
    const QString container = place.folder + QStringLiteral("/Bkp.bk");
    std::vector<double> plain, codec, pack, check, sync;
    double peak = 0;
    clsHuffman huffman;
    for (auto _ : state) {
        double fastest = 0;
        for (PassForm form : {PassForm::ReadWrite1M, PassForm::ReadWrite64K, PassForm::CopyFileRange, PassForm::SendFile}) {
            const double ms = timedMs([&] {
                if (!plainPass(place.file(), QString(), form) || !plainPass(place.file(), copy, form))
                    state.SkipWithError("a plain pass failed");
            });
            state.counters[passName(form)] = ms;
            fastest = fastest == 0 ? ms : std::min(fastest, ms);
            QFile::remove(copy);
        }
        plain.push_back(fastest);
        // Untimed: what the copies left for the disk is written before the
        // codec, which waits for the disk, is timed.
        ::sync();
        resetPeakRss();
        bool same = false;
        // As the weekday backup does it: the check while the disk takes the
        // container, then the wait for the disk.
        QElapsedTimer t;
        t.start();
        huffman.EncodeFile(place.file(), container, false);
        pack.push_back(double(t.nsecsElapsed()) / 1e6);
        same = huffman.MatchesFile(container, place.file());
        check.push_back(double(t.nsecsElapsed()) / 1e6 - pack.back());
        clsHuffman::SyncToDisk(container);
        codec.push_back(double(t.nsecsElapsed()) / 1e6);
        sync.push_back(codec.back() - pack.back() - check.back());
        peak = std::max(peak, peakRssMib());
        if (!same || benchDialogs().shown)
            state.SkipWithError("the backup did not match the database");
        QFile::remove(container);
    }
    const double plainMs = medianOf(plain), codecMs = medianOf(codec);
    state.counters["file_mb"] = double(QFileInfo(place.file()).size()) / 1e6;
    state.counters["plain_ms"] = plainMs;
    state.counters["pack_ms"] = medianOf(pack);
    state.counters["check_ms"] = medianOf(check);
    state.counters["sync_ms"] = medianOf(sync);
    state.counters["codec_ms"] = codecMs;
    state.counters["ratio"] = codecMs / plainMs;
    state.counters["ratio_no_sync"] = (medianOf(pack) + medianOf(check)) / plainMs;
    state.counters["peak_mib"] = peak;
    resetConnections();
}

struct LoginRun {
    double shownMs = 0;
    double doneMs = 0;
    double mib = 0;
    bool ok = false;
};

// Opens the login window in a process of its own (this program, "--login").
LoginRun loginProcess(const QString& home, const QString& folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PALVO_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {QStringLiteral("--login"), folder});
    LoginRun run;
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return run;
    const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 4 || figures[3] != "0")   // a box shown means a step failed
        return run;
    run.shownMs = figures[0].toDouble();
    run.doneMs = figures[1].toDouble();
    run.mib = figures[2].toDouble();
    run.ok = true;
    return run;
}

// The day's backup the first login made, the only .bk below the backup folder.
QString madeBackup(const QString& home)
{
    QDirIterator it(home + QStringLiteral("/Backup"), {QStringLiteral("*.bk")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

void putFigures(benchmark::State& state, const char* name, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    state.counters[name] = medianOf(values);
    state.counters[std::string(name) + "_min"] = values.front();
    state.counters[std::string(name) + "_max"] = values.back();
}

void BM_Login(benchmark::State& state)
{
    OrganisationCopy place;
    if (!place.make(state, vouchers()))
        return;
    // The examination database only needs to open; the base template serves.
    QFile::copy(baseTemplate(), place.folder + QStringLiteral("/ExaminationDB.mdb"));
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(place.file()).constData(), &db);
        exec(db, "INSERT INTO Users (UserID, UserName, UserFullName, UserPosition) VALUES (1, 'amy', 'Amy', 'Clerk')");
        sqlite3_close(db);
    }
    const int rounds = std::max(1, qEnvironmentVariableIntValue("PALVO_BENCH_ROUNDS") ?: 3);
    const QString copy = place.folder + QStringLiteral("/copy.mdb");
    std::vector<double> shown, done, later, plain, firstMib, laterMib;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            double fastest = 0;
            for (PassForm form : {PassForm::ReadWrite1M, PassForm::CopyFileRange, PassForm::SendFile}) {
                const double ms = timedMs([&] {
                    if (!plainPass(place.file(), QString(), form) || !plainPass(place.file(), copy, form))
                        state.SkipWithError("a plain pass failed");
                });
                fastest = fastest == 0 ? ms : std::min(fastest, ms);
            }
            plain.push_back(fastest);
            // The last copy stays: the books as the backup must hold them,
            // before the login's upgrades.
            ::sync();
            QDir(place.home.filePath(QStringLiteral("Backup"))).removeRecursively();
            const LoginRun first = loginProcess(place.home.path(), place.folder);
            const QString backup = madeBackup(place.home.path());
            clsHuffman codec;
            if (backup.isEmpty() || !codec.MatchesFile(backup, copy))
                state.SkipWithError("the first login's backup is not the database whole");
            QFile::remove(copy);
            const LoginRun next = loginProcess(place.home.path(), place.folder);
            if (!first.ok || !next.ok) {
                state.SkipWithError("a login process failed");
                break;
            }
            shown.push_back(first.shownMs);
            done.push_back(first.doneMs);
            later.push_back(next.shownMs);
            firstMib.push_back(first.mib);
            laterMib.push_back(next.mib);
        }
    }
    if (shown.empty())
        return;
    putFigures(state, "first_shown_ms", shown);
    putFigures(state, "first_done_ms", done);
    putFigures(state, "later_ms", later);
    putFigures(state, "plain_ms", plain);
    putFigures(state, "first_mib", firstMib);
    putFigures(state, "later_mib", laterMib);
    state.counters["done_over_plain"] = medianOf(done) / medianOf(plain);
    state.counters["mib_ratio"] = medianOf(firstMib) / medianOf(laterMib);
    resetConnections();
}

BENCHMARK(BM_PackAndCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond)->Iterations(1);

// The child of BM_Login: the organisation in `folder` chosen, the login
// window opened; prints the milliseconds to the window, to the end of its
// load (the day's backup and the upgrades), the peak MiB and the number of
// boxes shown.
int login(const QString& folder)
{
    fixWorkers();
    registerLoginForms();
    OpenCompanyListDatabase();
    connections().OrganisationFolder = folder;
    session().SelectedOrganisationName = QStringLiteral("St Marks Church");
    forms::MdiHost host;
    host.resize(1000, 720);
    host.show();
    QElapsedTimer t;
    t.start();
    auto* window = qobject_cast<frmLogin*>(forms::openForm(QStringLiteral("frmLogin")));
    const double shownMs = double(t.nsecsElapsed()) / 1e6;
    if (window && !window->LoadFinished()) {
        QEventLoop loop;
        QObject::connect(window, &frmLogin::loadFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double doneMs = double(t.nsecsElapsed()) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.0f %.0f %.1f %d\n", shownMs, doneMs, double(usage.ru_maxrss) / 1024, benchDialogs().shown);
    return window ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--login") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        forms::setDialogs(&benchDialogs());
        return login(QString::fromLocal8Bit(argv[2]));
    }
    return runBenchmarks(argc, argv);
}
