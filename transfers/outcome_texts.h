#pragma once

#include "transfer_event.h"

#include <string>

namespace kestrix {

// The status text of an event, as the window's status bar shows it and the
// command line prints it; the same words everywhere, trailing blanks included.
std::string statusText(const TransferEvent& event);

// The event in words that say more, for the command line's error messages,
// the trace and the window's progress tooltip: which record, and why the
// device did not take it ("the device rejected the record of index 7 (NAK)").
std::string detailText(const TransferEvent& event);

} // namespace kestrix
