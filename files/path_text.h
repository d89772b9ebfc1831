#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrix {

// Paths and UTF-8 text, the same on every platform. Messages, settings files
// and the command line carry UTF-8, while path.string() on Windows goes
// through the local 8-bit code page, which loses every character beyond it.

// A path as UTF-8 text, for a message or a file.
std::string pathText(const std::filesystem::path& path);

// UTF-8 text as a path.
std::filesystem::path pathFromText(std::string_view text);

} // namespace kestrix
