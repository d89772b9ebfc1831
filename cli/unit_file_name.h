#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrix::cli {

// The plain file name, without extension, that a unit's own files take when
// several units are programmed at once: the port as given on the command
// line, a Com number N as "com-N", any other text with each run of
// characters other than letters, digits, '.', '-' and '_' made one '_' and
// no '.' or '_' at either end. A URL such as rfc2217://host:4001 becomes
// "rfc2217_host_4001"; no name holds a path separator or is "." or "..".
// A name that Windows keeps for a device (CON, NUL, COM1, LPT1, ... before
// any extension) is prefixed with "port-", so that the file is a file there.
std::string unitFileName(std::string_view givenPort, std::optional<int> comNumber);

} // namespace kestrix::cli
