#include "stopped_run.h"

#include "stop_signals.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace kestrix::cli {
namespace {

std::string signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "signal " + std::to_string(signal);
    }
}

} // namespace

int exitStatusOfRun(int status) {
    const int signal = stopSignal();
    if (signal == 0)
        return status;
    std::fprintf(stderr, "kestrix-cli: stopped by %s: the port is released\n",
                 signalName(signal).c_str());
    return stoppedExitStatus(signal);
}

} // namespace kestrix::cli
