#include "support/ForkAlone.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <cstdio>

namespace palvo::test {

namespace {

// The threads of this process besides the calling one, as the kernel counts
// them: a thread still running its exit counts.
long otherThreads()
{
    long threads = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Threads: %ld", &threads) == 1)
                break;
        std::fclose(f);
    }
    return threads - 1;
}

} // namespace

long WaitUntilAlone() { return WaitUntilAlone(0); }

long WaitUntilAlone(long kept)
{
    QThreadPool::globalInstance()->waitForDone();
    // A pool thread counts as done before its thread-local data is freed,
    // which takes GLib's allocator lock: forked then, the child inherits the
    // lock held and its first new thread waits for it for ever.
    QElapsedTimer waited;
    waited.start();
    long others = otherThreads() - kept;
    while (others > 0 && waited.elapsed() < 10000) {
        QThread::msleep(1);
        others = otherThreads() - kept;
    }
    return others;
}

} // namespace palvo::test
