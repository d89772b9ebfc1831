#pragma once

#include "memory.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kestrix::sim {

// The memory as a text file, one item a line; blank lines and lines that
// begin with '#' are skipped; an item not listed keeps its default (no entry,
// fault 0, levels 0000000):
//
//   fault 12
//   level1 1234567
//   level2 0000000
//   entry 5 6 0012345 001017112 "Front door"
//
// entry: index 0-309, rate digit, 7-digit capcode, transmitter ID as its nine
// wire digits (high, middle, low group), then the text in double quotes as the
// rest of the line. In the text a byte outside printable ASCII is written
// \xHH and a backslash \\; everything else, blanks and quotes included, stands
// as it is.
class MemoryFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Memory loadMemory(const std::filesystem::path& file);

// Writes the whole file anew, through a temporary file and a rename, so that a
// reader never sees half of it.
void saveMemory(const Memory& memory, const std::filesystem::path& file);

// The text form of one memory, as saveMemory writes it.
std::string memoryText(const Memory& memory);
// Reads the text form; throws MemoryFileError naming the line that is wrong.
Memory parseMemoryText(const std::string& text);

} // namespace kestrix::sim
