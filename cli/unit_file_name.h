#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrix::cli {

// The plain file name, without extension, that a unit's own files take when
// several units are programmed at once: the port as given on the command
// line, a Com number N as "com-N", any other text made safe as a file name
// (safeFileName): a URL such as rfc2217://host:4001 becomes
// "rfc2217_host_4001", a name that Windows keeps for a device is prefixed
// with "port-", and a port of which nothing is left is "port".
std::string unitFileName(std::string_view givenPort, std::optional<int> comNumber);

} // namespace kestrix::cli
