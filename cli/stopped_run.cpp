#include "stopped_run.h"

#include "stop_signals.h"

#include <csignal>
#include <cstdio>

namespace kestrix::cli {

// Only SIGINT and SIGTERM are taken as stop signals.
int exitStatusOfRun(int status) {
    const int signal = stopSignal();
    if (signal == 0)
        return status;
    std::fprintf(stderr, "kestrix-cli: stopped by %s: the port is released\n",
                 signal == SIGINT ? "SIGINT" : "SIGTERM");
    return stoppedExitStatus(signal);
}

} // namespace kestrix::cli
