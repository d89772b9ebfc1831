#pragma once

#include <functional>

namespace kestrix::testing {

// Code of the test run in processes forked from it: for what holds a whole
// process (a stop signal, once taken, stays taken) or must happen in several
// processes at once (programs that write the same file). A forked process has
// only the one thread that forked it, and ends with _exit, running no exit
// handlers of the test's.

// Runs body in a forked process, which ends with what body returns; waits
// for it and returns its exit status, or -1 when it did not end normally.
int forkedExitStatus(const std::function<int()>& body);

// Runs body(0) to body(count - 1) in as many processes forked at once, then
// waits for all of them; true when every one ended normally with status 0.
bool allForkedSucceed(int count, const std::function<int(int)>& body);

} // namespace kestrix::testing
