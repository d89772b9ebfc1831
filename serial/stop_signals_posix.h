#pragma once

namespace kestrix {

// A descriptor that polls readable (POLLIN) from the moment a stop signal has
// arrived and stays so, for every wait to include; -1 while watchStopSignals
// has not run, which poll() passes over.
int stopDescriptor();

} // namespace kestrix
