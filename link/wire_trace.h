#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kestrix {

// Hex dump of the bytes that cross the port, under the logging category
// "kestrix.link.wire", off by default. Turn it on with
// QT_LOGGING_RULES="kestrix.link.wire.debug=true".
void traceWire(std::string_view direction, std::span<const std::uint8_t> bytes);

} // namespace kestrix
