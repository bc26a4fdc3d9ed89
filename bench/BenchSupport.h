#pragma once

// What the benchmarks on an organisation database share: boxes counted
// instead of shown, and the base template of this build tree.

#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <numeric>
#include <vector>

namespace palvo::bench {

// Counts boxes instead of showing them: a box means a step failed.
class CountingDialogs : public forms::Dialogs {
public:
    int shown = 0;
    // A box means a step failed: its text goes to the error output.
    int MsgBox(const QString& text, int, const std::optional<QString>&) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return ++shown, 1;
    }
    QString InputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString GetOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString BrowseForFolder(const QString&, const QString&) override { return {}; }
    QColor ChooseColor(const QColor&) override { return {}; }
    bool PrintDialog(QPrinter&) override { return false; }
};

// The folder of the running benchmark program.
inline QDir binDir() { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).dir(); }

// The unpacked base organisation database of this build tree; "" when it is
// not built.
inline QString baseTemplate()
{
    const QDir bin = binDir();
    for (const QString& candidate : {bin.filePath(QStringLiteral("../templates/base/Dazozorovi12.mdb")),
                                     bin.filePath(QStringLiteral("templates/base/Dazozorovi12.mdb"))})
        if (QFile::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    return {};
}

// A generated database in a folder of the build tree, kept until the template
// changes: current() when the folder holds one made from this template;
// start(source) empties the folder and copies source in as its database (for
// the owner only, as the program keeps it); finish() marks it made.
class GeneratedFolder {
public:
    explicit GeneratedFolder(const QString& name) : folder_(binDir().filePath(name)) {}
    const QString& folder() const { return folder_; }
    QString file() const { return folder_ + QStringLiteral("/Dazozorovi12.mdb"); }
    bool current() const
    {
        const QFileInfo done(marker());
        return done.exists() && done.lastModified() >= QFileInfo(baseTemplate()).lastModified();
    }
    void start(const QString& source) const
    {
        QDir(folder_).removeRecursively();
        QDir().mkpath(folder_);
        QFile::copy(source, file());
        QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString& finish() const
    {
        QFile(marker()).open(QIODevice::WriteOnly);
        return folder_;
    }

private:
    QString marker() const { return folder_ + QStringLiteral("/complete"); }
    QString folder_;
};

// The one counting box service of a benchmark program.
inline CountingDialogs& benchDialogs()
{
    static CountingDialogs d;
    return d;
}

// The wall time in ms of one `run`.
template <typename Run>
double timedMs(Run run)
{
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

// This thread's processor time in ms: on a busy machine steadier than the
// wall time, since waiting for a processor does not count.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The median of some times (0 for none).
inline double medianOf(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// A size of /proc/self/status ("VmRSS:", "VmHWM:") in MiB.
inline double statusMib(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// This process's resident size now, in MiB.
inline double rssMib() { return statusMib("VmRSS:"); }

// The peak resident size (MiB) since the process started or resetPeakRss.
inline double peakRssMib() { return statusMib("VmHWM:"); }

// Sets the peak resident size back to the size now, what the heap holds
// free given back first (so that a step's growth is not hidden in memory an
// earlier one let go); false where the system does not let it be (the peaks
// then count from the process's start).
inline bool resetPeakRss()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The mean wall time in ms of `run` over the benchmark's iterations.
template <typename Run>
double meanMs(benchmark::State& state, Run run)
{
    double total = 0;
    for (auto _ : state)
        total += timedMs(run);
    return state.iterations() ? total / double(state.iterations()) : 0;
}

// The same, each run after an untimed `prepare`.
template <typename Prepare, typename Run>
double meanMs(benchmark::State& state, Prepare prepare, Run run)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        total += timedMs(run);
    }
    return state.iterations() ? total / double(state.iterations()) : 0;
}

// The mean wall and processor time in ms of `run` over the benchmark's
// iterations.
struct Times {
    double ms = 0;
    double cpuMs = 0;
};
template <typename Run>
Times meanTimes(benchmark::State& state, Run run)
{
    const double cpu = threadCpuMs();
    Times t;
    t.ms = meanMs(state, run);
    t.cpuMs = state.iterations() ? (threadCpuMs() - cpu) / double(state.iterations()) : 0;
    return t;
}

// "raw_ms", "ratio" (the wall times) and "cpu_ratio" (the processor times)
// of a measured run against its yardstick's.
inline void setRatios(benchmark::State& state, const Times& measured, const Times& raw)
{
    state.counters["raw_ms"] = raw.ms;
    state.counters["ratio"] = measured.ms / raw.ms;
    state.counters["cpu_ratio"] = measured.cpuMs / raw.cpuMs;
}

// One run of the window's write and one of the raw write, each going first in
// every other turn (the disk's syncs, which take most of either and drift
// over seconds, weigh on both alike), their times added to the two lists.
template <typename Window, typename Raw>
void timeInTurn(std::vector<double>& windowMs, std::vector<double>& rawMs, Window window, Raw raw)
{
    if (windowMs.size() % 2) {
        rawMs.push_back(timedMs(raw));
        windowMs.push_back(timedMs(window));
    } else {
        windowMs.push_back(timedMs(window));
        rawMs.push_back(timedMs(raw));
    }
}

// "window_ms" and "raw_ms", the means of such turns; "ratio", the window's
// mean over the raw mean, and "median_ratio" the same of the medians.
inline void turnCounters(benchmark::State& state, const std::vector<double>& windowMs, const std::vector<double>& rawMs)
{
    if (windowMs.empty())
        return;
    const auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); };
    state.counters["window_ms"] = mean(windowMs);
    state.counters["raw_ms"] = mean(rawMs);
    state.counters["ratio"] = mean(windowMs) / mean(rawMs);
    state.counters["median_ratio"] = medianOf(windowMs) / medianOf(rawMs);
}

// Runs the registered benchmarks under an offscreen application (windows and
// fonts need one); setUp runs once the application exists.
template <typename SetUp>
int runBenchmarks(int argc, char** argv, SetUp setUp)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setDialogs(&benchDialogs());   // a benchmark never shows a box
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The voucher a save just stored: the largest identifier stored, read
// without taking one (a taken identifier is kept, and the write drops the
// window's kept sums).
inline double lastStoredVoucherID(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select Max(VoucherID) From Voucher"));
    return rs->Eof() ? 0 : rs->Fields(0).Value().toDouble();
}

inline int runBenchmarks(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {});
}

} // namespace palvo::bench
