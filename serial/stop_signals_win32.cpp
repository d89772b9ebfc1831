// Windows has neither SIGINT nor SIGTERM to a console program as POSIX has
// them: Ctrl+C ends kestrix-cli.exe at once, and Windows then closes the port
// and lets any other program open it; a temporary file left behind is swept
// by the next write of the same file.

#include "stop_signals.h"

namespace kestrix {

void watchStopSignals() {}

int stopSignal() {
    return 0;
}

bool settleUnlessStopped() {
    return true;
}

} // namespace kestrix
