#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kestrix::cli {

// Why path, bound to a Com number, cannot be opened as a serial port now:
// "missing" when nothing is there, "no character device" when something
// else is. Nothing when it can be, or when the platform cannot tell (Windows
// names its ports \\.\COMN, which no folder lists), or for a network port's
// URL, which only a connection can try.
std::optional<std::string> serialPathProblem(const std::filesystem::path& path);

} // namespace kestrix::cli
