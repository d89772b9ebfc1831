// Stop signals on POSIX systems: the handler notes the first signal and writes
// a byte into a pipe of its own (the self-pipe), both async-signal-safe. No
// one reads the pipe, so once a stop has come every poll() that includes it
// returns at once, even one that began a moment before the signal.

#include "stop_signals_posix.h"
#include "stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace kestrix {
namespace {

std::atomic<int> firstStopSignal{0};
// What firstStopSignal holds once settleUnlessStopped has come first: no
// signal has this number.
constexpr int kSettled = -1;
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

// The self-pipe: [0] is polled, [1] written by the handler.
int stopPipe[2] = {-1, -1};

void noteStop(int signal) {
    const int savedErrno = errno;
    int none = 0;
    if (firstStopSignal.compare_exchange_strong(none, signal)) {
        const char byte = 0;
        (void)!::write(stopPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

void watchStopSignals() {
    if (stopPipe[0] >= 0 || ::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without a pipe the signals keep their usual action
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read that blocks elsewhere (a pipe, a terminal) ends
    // with EINTR rather than outlast the stop.
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM})
        ::sigaction(signal, &action, nullptr);
}

int stopSignal() {
    const int signal = firstStopSignal.load();
    return signal == kSettled ? 0 : signal;
}

bool settleUnlessStopped() {
    int none = 0;
    return firstStopSignal.compare_exchange_strong(none, kSettled) || none == kSettled;
}

int stopDescriptor() {
    return stopPipe[0];
}

} // namespace kestrix
