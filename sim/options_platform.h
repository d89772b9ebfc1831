#pragma once

#include "options.h"

#include <string_view>

namespace kestrix::sim {

// What the options of the line are on this platform, one file each: a
// pseudo-terminal or a port on POSIX systems, a port only on Windows.

// Throws UsageError when the line options do not go together here.
void checkLineOptions(const Options& options);

// The start of --help: the usage line, what the simulator serves on, how it
// stops, and the options of its line.
std::string_view lineUsageText();

} // namespace kestrix::sim
