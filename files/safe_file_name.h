#pragma once

#include <string>
#include <string_view>

namespace kestrix {

// UTF-8 text made a plain file name, the same on Linux and on Windows: each
// run of characters other than letters, digits (those beyond ASCII too, such
// as 'é'), '.', '-' and '_' made one '_' and no '.' or '_' at either end, so
// that no name holds a path separator or is "." or "..". Empty when nothing of the text is left. A
// name that Windows keeps for a device (CON, NUL, COM1, LPT1, ... before any extension) comes back
// with devicePrefix before it, so that the file is a file there.
std::string safeFileName(std::string_view text, std::string_view devicePrefix);

} // namespace kestrix
