#include "platform/sys/Cores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include <sched.h>

namespace palvo::sys {

namespace {

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The tasks ready to run on the whole system now, this thread among them;
// 0 when it cannot be read.
int runnableTasks()
{
    std::FILE* f = std::fopen("/proc/stat", "re");
    if (!f)
        return 0;
    int running = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "procs_running ", 14) == 0) {
            running = std::atoi(line + 14);
            break;
        }
    std::fclose(f);
    return running;
}

} // namespace

int FreeCores()
{
    const int usable = usableCores();
    const int others = std::max(0, runnableTasks() - 1);
    return std::clamp(usable - others, 1, usable);
}

} // namespace palvo::sys
