/*
 * Runs an operation again and again in forked children, each armed to die one step later than the
 * last, until one child reaches the end. In each round the parent prepares the state and waits for
 * its other threads to go, the child arms the step and runs the operation, and the parent reads
 * the pipe, reaps the child and hands the outcome to the check. The step count lives in the
 * child's memory, so it comes back as a Report.
 */
#include "support/KillSteps.h"

#include "support/ForkAlone.h"

#include "platform/sys/KillSteps.h"
#include "platform/vb/Error.h"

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
    // One byte less than the array, so the zero it starts with still ends a longer name.
    std::strncpy(r.where, sys::lastKillStep(), sizeof r.where - 1);
    [[maybe_unused]] auto n = ::write(fd, &r, sizeof r);
}

} // namespace

int forEachKill(const std::function<void()>& prepare, const std::function<void()>& operation,
                const std::function<void(const KillRun&)>& check, int maxRuns)
{
    for (long step = 1; step <= maxRuns; ++step) {
        prepare();
        const long others = WaitUntilAlone();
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
        // A child killed at its step writes nothing: with both write ends closed the read meets
        // end of file and gives 0.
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
            // With three steps, runs 1 to 3 are killed and run 4 finishes: step becomes 3, while
            // the function returns 4.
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
        // Failures that are not fatal let the later steps still be tried.
        if (run.finished || ::testing::Test::HasFatalFailure())
            return int(step);
    }
    ADD_FAILURE() << "the operation passed more than " << maxRuns << " steps";
    return maxRuns;
}

} // namespace palvo::test
