#pragma once

// Numbered steps inside the operations that rewrite or replace whole files.
// A test arms a step number in a child process; when the operation reaches
// that step the process kills itself, as a power cut would. A test may also
// watch the steps, to act there as another desk would at that moment. Off
// (a counter and nothing more) unless armed or watched.

#include <functional>

namespace palvo::sys {

// One step of a whole-file operation: just before a file is made visible,
// renamed, removed or a transaction committed. `where` names it for the
// test's message.
void killStep(const char* where);

// Arms step `n` (1 = the first step reached); 0 disarms. Counting restarts.
void armKillStep(long n);
long killStepsPassed();
const char* lastKillStep();

// `watch` runs at every step, given its name, until it is cleared (an empty
// function).
void watchKillSteps(std::function<void(const char* where)> watch);

} // namespace palvo::sys
