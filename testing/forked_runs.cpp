/*
 * Forks one child per body and reduces each wait status to an int, where -1 covers a failed fork,
 * a failed wait and death by signal.
 */
#include "forked_runs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace kestrix::testing {

namespace {

pid_t forkRunning(const std::function<int()>& body) {
    const pid_t child = ::fork();
    // Only the low eight bits reach the parent: a body returning 256 reads as 0.
    if (child == 0)
        ::_exit(body());
    return child;
}

int exitStatusOf(pid_t child) {
    int status = 0;
    // A failed fork's -1 must not reach waitpid, which would take it as any child.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

int forkedExitStatus(const std::function<int()>& body) {
    return exitStatusOf(forkRunning(body));
}

bool allForkedSucceed(int count, const std::function<int(int)>& body) {
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index)
        children.push_back(forkRunning([&body, index] { return body(index); }));
    bool succeeded = true;
    // The wait stands left of &&, so every child is reaped even after one has failed.
    for (const pid_t child : children)
        succeeded = exitStatusOf(child) == 0 && succeeded;
    return succeeded;
}

} // namespace kestrix::testing
