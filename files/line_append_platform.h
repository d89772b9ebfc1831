#pragma once

// The steps of adding a line to a log that differ between operating systems:
// line_append_posix.cpp or line_append_win32.cpp, one of them per build.

#include "file_problem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix::line_append_platform {

// Opens file for appending (made when missing, readable by the user alone),
// writes bytesToAppend at its end in one write, syncs it, and on a failed
// write cuts it back to the length it had. The caller holds the file's lock
// and has made its folder, so nothing else is added to the file meanwhile.
std::optional<FileProblem> appendUnderLock(const std::filesystem::path& file,
                                           std::string_view line);

// The bytes that add line to a file: a line feed first when the file does not
// end in one (a write that was killed halfway), then the line and its own.
std::string bytesToAppend(bool fileEndsInLineFeed, std::string_view line);

// The problem of a write that failed for the system's reason.
FileProblem writeFailure(const std::filesystem::path& file, const std::string& systemReason);

} // namespace kestrix::line_append_platform
