#pragma once

#include <string>
#include <string_view>

namespace kestrix {

// Windows hands out its texts (system messages, paths, the command line) in
// UTF-16; the tool works in UTF-8 everywhere. Characters that do not convert
// become U+FFFD. Windows only.
std::string utf8FromWide(std::wstring_view text);

// The system's own text for an error code (a DWORD), in the user's language.
std::string systemErrorText(unsigned long code);

} // namespace kestrix
