#pragma once

// Numbered steps inside the operations that rewrite or replace whole files.
// A test arms a step number in a child process; when the operation reaches
// that step the process kills itself, as a power cut would. Off (a counter
// and nothing more) unless armed.

namespace palvo::sys {

// One step of a whole-file operation: just before a file is made visible,
// renamed, removed or a transaction committed. `where` names it for the
// test's message.
void killStep(const char* where);

// Arms step `n` (1 = the first step reached); 0 disarms. Counting restarts.
void armKillStep(long n);
long killStepsPassed();
const char* lastKillStep();

} // namespace palvo::sys
