#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrix {

// Why a path bound to a Com number cannot be opened as a serial port now.
enum class SerialPathProblem { Missing, NoCharacterDevice };

// Missing when nothing is there, NoCharacterDevice when something else is.
// Nothing when it can be, or when the platform cannot tell (Windows names its
// ports \\.\COMN, which no folder lists), or for a network port's URL, which
// only a connection can try.
std::optional<SerialPathProblem> serialPathProblem(const std::filesystem::path& path);

// "missing", "no character device".
std::string_view serialPathProblemText(SerialPathProblem problem);

} // namespace kestrix
