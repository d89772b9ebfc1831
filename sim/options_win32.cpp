/*
 * Settles, for Windows, that a serial port must be named and how the help describes it.
 */
#include "options_platform.h"

namespace kestrix::sim {

void checkLineOptions(const Options& options) {
    // Tested before the port, so --link without --port is told why it cannot work and not just
    // that a port is lacking.
    if (!options.linkPath.empty())
        throw UsageError("--link needs a pseudo-terminal, which Windows does not have: name a "
                         "serial port with --port");
    if (options.portName.empty())
        throw UsageError("name the serial port to serve on with --port, such as --port COM2");
}

std::string_view lineUsageText() {
    // Raw, so that the backslashes of \\.\CNCB0 print as written; the newline at the end keeps the
    // shared options on lines of their own.
    return R"(Usage: kestrix-sim --port PORT [OPTION]...
Answers as the paging base unit on the serial port PORT and prints the port's
path on standard output once it is ready. The tool opens the other end of a
null-modem cable between two ports, or of a virtual null-modem pair. Stops on
Ctrl+C or Ctrl+Break and then exits with 130, or with 143 when its console
window is closed.

  --port PORT              the serial port to serve on: COM2, or 2 for the
                           same, or a device path such as \\.\CNCB0; a port
                           tells no hang-up, so a reply goes on after the tool
                           closes its end (as --ignore-hangup) and
                           --answer-second-wakeup ignores only the first CR
                           after the start
)";
}

} // namespace kestrix::sim
