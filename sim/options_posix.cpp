/*
 * Settles, for POSIX systems, which line options may stand together and how the help describes
 * them.
 */
#include "options_platform.h"

namespace kestrix::sim {

// Giving neither option is fine and means a pseudo-terminal without a link; only the two together
// are refused.
void checkLineOptions(const Options& options) {
    if (!options.portName.empty() && !options.linkPath.empty())
        throw UsageError("--link is for the pseudo-terminal, which --port does without");
}

// The view points at a string literal, which lives as long as the program. The text must keep its
// last newline, since usageText appends the shared options straight after it.
std::string_view lineUsageText() {
    return R"(Usage: kestrix-sim [OPTION]...
Answers as the paging base unit on a new pseudo-terminal, or with --port on an
existing serial port, and prints the path of its line (the pseudo-terminal's,
which the tool opens, or the port's) on standard output once it is ready.
Stops on SIGTERM, SIGINT or SIGHUP and then exits with 128 plus the signal's
number (143, 130, 129).

  --link PATH              symlink PATH to the pseudo-terminal (folders are
                           created; the link is removed on exit)
  --port PATH              serve on the serial port PATH instead, such as one
                           end of a null-modem cable whose other end the tool
                           opens; a port tells no hang-up, so a reply goes on
                           after the tool closes its end (as --ignore-hangup)
                           and --answer-second-wakeup ignores only the first
                           CR after the start
)";
}

} // namespace kestrix::sim
