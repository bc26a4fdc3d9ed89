#include "platform/sys/KillSteps.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace palvo::sys {

namespace {
long armed = 0;
long passed = 0;
const char* last = "";

std::function<void(const char*)>& watcher()
{
    static std::function<void(const char*)> watch;
    return watch;
}
} // namespace

void killStep(const char* where)
{
    ++passed;
    last = where;
    if (watcher())
        watcher()(where);
    if (armed != 0 && passed == armed) {
        // Nothing may run after this: no destructor, no buffered write.
        std::fprintf(stderr, "killed at step %ld: %s\n", passed, where);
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
