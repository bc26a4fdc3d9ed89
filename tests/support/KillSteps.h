#pragma once

// Kills an operation at each of its steps in turn, in a child process, and
// lets the test look at the folder after every kill.
//
//   forEachKill(
//       [&] { /* lay the folder out as before the operation */ },
//       [&] { /* the operation, as the user starts it */ },
//       [&](const KillRun& run) { /* the next start, then what must hold */ });
//
// Run k kills the child at its k-th `sys::killStep`; the runs go on until one
// finishes without reaching its step (that run is checked too, with
// finished = true). A child that raises or exits otherwise fails the test.

#include <functional>
#include <string>

namespace palvo::test {

struct KillRun {
    long step = 0;          // the step the child was killed at (the last run: steps passed)
    bool finished = false;  // the operation ran to its end
    std::string where;      // the name of the step killed at, as the child last saw it
};

// Returns the number of runs; fails the running test (and stops) past maxRuns.
int forEachKill(const std::function<void()>& prepare, const std::function<void()>& operation,
                const std::function<void(const KillRun&)>& check, int maxRuns = 400);

} // namespace palvo::test
