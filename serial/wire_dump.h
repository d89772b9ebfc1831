#pragma once

#include "wire_recorder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

// The text of a recorded transfer: the heading as a '#' line, then one line
// per event. A chunk of bytes shows the milliseconds since the transfer
// began, the direction ("PC> " to the device, "<DEV" from it), up to 16 bytes
// in hex and the same bytes as ASCII, '.' for anything unprintable; a longer
// chunk goes on in lines without a time. A short read and a clearing of the
// queues have lines of their own:
//
//   # load on /dev/pts/4
//   +   110.412 PC>  0d                                               .
//   +   111.020 <DEV 52 45 41 44 59 0d                                READY.
//   +   111.021 ---- queues cleared
//   +  4215.307 <DEV read of 1 returned 0 after 4000 ms: time-out
//   +  4302.118 <DEV read of 7 returned 2 after 3 ms: line lost
std::string formatWireDump(const std::vector<WireRecorder::Event>& events,
                           std::string_view heading);

// Writes the text to the file, replacing it whole or not at all; the reason
// when it cannot.
std::optional<std::string> saveWireDump(const std::filesystem::path& file, std::string_view text);

} // namespace kestrix
