#include "support/KillSteps.h"

#include "platform/sys/KillSteps.h"
#include "platform/vb/Error.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace palvo::test {

namespace {

// What the child tells the parent through a pipe: how far it got.
struct Report {
    long passed = 0;
    char where[64] = {};
};

void writeReport(int fd)
{
    Report r;
    r.passed = sys::killStepsPassed();
    std::strncpy(r.where, sys::lastKillStep(), sizeof r.where - 1);
    [[maybe_unused]] auto n = ::write(fd, &r, sizeof r);
}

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

int forEachKill(const std::function<void()>& prepare, const std::function<void()>& operation,
                const std::function<void(const KillRun&)>& check, int maxRuns)
{
    for (long step = 1; step <= maxRuns; ++step) {
        prepare();
        // A forked child has only this thread: the pool's idle threads, which
        // painting hands work to, must be gone or the child waits for them.
        QThreadPool::globalInstance()->waitForDone();
        // A pool thread counts as done before its thread-local data is freed,
        // which takes GLib's allocator lock: forked then, the child inherits
        // the lock held and its first new thread waits for it for ever.
        QElapsedTimer waited;
        waited.start();
        long others = otherThreads();
        while (others != 0 && waited.elapsed() < 10000) {
            QThread::msleep(1);
            others = otherThreads();
        }
        if (others != 0) {
            ADD_FAILURE() << others << " other threads still run before the fork";
            return int(step);
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return int(step);
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            ADD_FAILURE() << "no fork";
            return int(step);
        }
        if (pid == 0) {
            ::close(fds[0]);
            ::alarm(120);
            int code = 0;
            try {
                sys::armKillStep(step);
                operation();
            } catch (const vb::Error& e) {
                code = 3;
                std::fprintf(stderr, "kill run %ld: error %d %s\n", step, int(e.Number()), qPrintable(e.Description()));
            } catch (...) {
                code = 4;
            }
            writeReport(fds[1]);
            ::_exit(code);
        }
        ::close(fds[1]);
        Report r;
        const bool reported = ::read(fds[0], &r, sizeof r) == ssize_t(sizeof r);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        KillRun run;
        run.step = step;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            run.where = "(killed)";
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && reported) {
            run.finished = true;
            run.step = r.passed;
            run.where = r.where;
        } else {
            ADD_FAILURE() << "kill run " << step << ": the child ended otherwise (status " << status << ")";
            return int(step);
        }
        {
            SCOPED_TRACE("kill run " + std::to_string(step) + (run.finished ? " (finished)" : " (killed)"));
            check(run);
        }
        if (run.finished || ::testing::Test::HasFatalFailure())
            return int(step);
    }
    ADD_FAILURE() << "the operation passed more than " << maxRuns << " steps";
    return maxRuns;
}

} // namespace palvo::test
