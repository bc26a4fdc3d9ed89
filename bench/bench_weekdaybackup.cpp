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
// - BM_Login: the login window opened by a process of its own, from the
//   choice of the organisation to the window, first of the day (the backup is
//   made) and later (it is found): "first_ms", "later_ms", and the peak
//   resident size of each process, "first_mib", "later_mib" and their ratio.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "organisation/clsHuffman.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MdiHost.h"
#include "shell/LoginForms.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

int vouchers()
{
    const int n = qEnvironmentVariableIntValue("PALVO_BENCH_VOUCHERS");
    return n > 0 ? n : 1000000;
}

// The peak resident size of this process in MiB since the last reset.
double peakMib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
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

void BM_PackAndCheck(benchmark::State& state)
{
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
        resetPeak();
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
        peak = std::max(peak, peakMib());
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
    double ms = 0;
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
    if (figures.size() != 3 || figures[2] != "0")   // a box shown means a step failed
        return run;
    run.ms = figures[0].toDouble();
    run.mib = figures[1].toDouble();
    run.ok = true;
    return run;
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
    LoginRun first, later;
    for (auto _ : state) {
        QDir(place.home.filePath(QStringLiteral("Backup"))).removeRecursively();
        first = loginProcess(place.home.path(), place.folder);
        later = loginProcess(place.home.path(), place.folder);
        if (!first.ok || !later.ok)
            state.SkipWithError("a login process failed");
    }
    state.counters["first_ms"] = first.ms;
    state.counters["later_ms"] = later.ms;
    state.counters["first_mib"] = first.mib;
    state.counters["later_mib"] = later.mib;
    state.counters["mib_ratio"] = later.mib > 0 ? first.mib / later.mib : 0;
    resetConnections();
}

BENCHMARK(BM_PackAndCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond)->Iterations(1);

// The child of BM_Login: the organisation in `folder` chosen, the login
// window opened; prints the milliseconds to the window, the peak MiB and
// the number of boxes shown.
int login(const QString& folder)
{
    registerLoginForms();
    OpenCompanyListDatabase();
    connections().OrganisationFolder = folder;
    session().SelectedOrganisationName = QStringLiteral("St Marks Church");
    forms::MdiHost host;
    host.resize(1000, 720);
    host.show();
    QElapsedTimer t;
    t.start();
    forms::Form* window = forms::openForm(QStringLiteral("frmLogin"));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.0f %.1f %d\n", ms, double(usage.ru_maxrss) / 1024, benchDialogs().shown);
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
