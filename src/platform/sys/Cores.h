#pragma once

// How many threads a piece of work that would use every core may start now.

namespace palvo::sys {

// The cores this process may run on that nothing else keeps busy at this
// moment (the tasks the system has ready to run, this thread not counted);
// at least 1.
int FreeCores();

} // namespace palvo::sys
