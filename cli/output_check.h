#pragma once

#include "file_problem.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kestrix::cli {

// Why a file that a command will write cannot be written, found before the
// port opens so that a transfer is not run for nothing: a name that is no
// regular file (a folder, a device, a pipe), a chain of links that does not
// end, or a folder that is missing or cannot be written. A name that is a
// link is checked where it points.
// Nothing when the write can go ahead.
std::optional<FileProblem> outputProblem(const std::filesystem::path& file);

// The platform's own answer: why nothing can be written into folder, which
// exists; nothing when it can.
std::optional<std::string> folderWriteProblem(const std::filesystem::path& folder);

} // namespace kestrix::cli
