#pragma once

// Before a test forks a child that paints or starts threads: a forked child
// has only the forking thread, so the thread pool's idle threads (which
// painting hands work to) must be gone, and every other thread must have
// ended, or the child waits for ever on work handed to a thread it does not
// have, or on a lock such a thread held at the fork.

namespace palvo::test {

// Empties the pool and waits, up to ten seconds, for this thread to be the
// process's only one. Returns the number of other threads still running
// then: 0 when the fork is safe.
long WaitUntilAlone();
// The same, with `kept` threads of the program's own left running (a claim's
// renewer) that the child does not use.
long WaitUntilAlone(long kept);

} // namespace palvo::test
