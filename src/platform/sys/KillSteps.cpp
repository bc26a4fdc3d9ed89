#include "platform/sys/KillSteps.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace palvo::sys {

namespace {
// Steps may be reached on a worker thread of the operation (one at a time).
std::atomic<long> armed{0};
std::atomic<long> passed{0};
std::atomic<const char*> last{""};

std::function<void(const char*)>& watcher()
{
    static std::function<void(const char*)> watch;
    return watch;
}
} // namespace

void killStep(const char* where)
{
    const long step = ++passed;
    last = where;
    if (watcher())
        watcher()(where);
    if (armed != 0 && step == armed) {
        // Nothing may run after this: no destructor, no buffered write.
        std::fprintf(stderr, "killed at step %ld: %s\n", step, where);
        ::kill(::getpid(), SIGKILL);
        ::_exit(137);
    }
}

void armKillStep(long n)
{
    armed = n;
    passed = 0;
    last = "";
}

long killStepsPassed() { return passed; }

void watchKillSteps(std::function<void(const char*)> watch) { watcher() = std::move(watch); }
const char* lastKillStep() { return last; }

} // namespace palvo::sys
