#pragma once

#include "file_problem.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrix {

// Adds one line to the end of a log that several programs may add to at once,
// such as the history: the window and kestrix-cli alike.
//
// The line (its text without a line end; the line feed is added) goes out
// in one write to a file opened for appending only, while the lock of the
// file (SettingsFileLock, ".NAME.lock" beside it) is held, and is synced to
// the disk before the call returns. So lines of different programs never mix,
// and a line that was added survives a power loss. The file is never read:
// adding a line takes as long for a file of a million lines as for an empty
// one. A file that does not end in a line feed (a write that was killed
// halfway) gets one first, so that the new line stands on a line of its own.
// A write that fails (a full disk) takes back what it wrote, as far as the
// system lets it, so the file stays as it was. The file and its folder are
// made when missing, the file readable by the user alone.
//
// Returns what went wrong, or nothing when the line is in place.
std::optional<FileProblem> appendLine(const std::filesystem::path& file, std::string_view line);

} // namespace kestrix
