#pragma once

namespace kestrix::cli {

// The exit status of a run that ended with status: the stop signal's own
// (130 for SIGINT, 143 for SIGTERM) when one cut it short, with a line on
// standard error that says so; status otherwise.
int exitStatusOfRun(int status);

} // namespace kestrix::cli
