#pragma once

namespace kestrix {

// A stop asked of the program from outside: SIGINT (Ctrl+C) or SIGTERM on
// POSIX systems. Once watchStopSignals has run, such a signal no longer ends
// the program on the spot, in the middle of a transfer with the port in
// exclusive mode: it is noted, every wait of the serial port ends at once and
// its reads and writes report the line lost, so that the transfer ends, the
// port is released and files are left whole or not written; the program then
// ends with stoppedExitStatus (action_outcome.h). Windows has no such
// signals: there nothing is watched and no stop is ever noted.

// Takes SIGINT and SIGTERM from now on, for every thread of the program.
void watchStopSignals();

// The stop signal that arrived first, or 0.
int stopSignal();

// Marks the moment after which a stop comes too late to leave things as they
// were, such as the instant before a finished output file takes the old one's
// place. Returns false when a stop came first. Otherwise returns true, and
// from then on stop signals are taken but no longer noted: stopSignal() stays
// 0 and the program ends as it would have without them. Settled by one atomic
// step against the signal handler, so that a stop counts either before it or
// not at all. Calling it again returns what the first call settled.
bool settleUnlessStopped();

} // namespace kestrix
