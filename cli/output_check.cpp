/*
 * Checks a path before it is written and returns the first reason against it, or nothing.
 */
#include "output_check.h"

#include "file_replace.h"
#include "path_text.h"

#include <system_error>

namespace kestrix::cli {

namespace fs = std::filesystem;

std::optional<FileProblem> outputProblem(const fs::path& file) {
    const std::optional<fs::path> end = fileBehindLinks(file);
    if (!end)
        return FileProblem{file, std::string(kLinkLoopReason)};
    // The checks look at the end of the links, while each problem names the file as it was given.
    const fs::path& behind = *end;
    std::error_code error;
    const fs::file_status status = fs::status(behind, error);
    // A file that does not exist yet passes here; its folder is checked next.
    if (fs::exists(status) && !fs::is_regular_file(status))
        return FileProblem{file, "not a regular file, so it is not replaced"};
    const fs::path folder = folderOf(behind);
    if (!fs::is_directory(folder, error))
        return FileProblem{file, "the folder " + pathText(folder) + " does not exist"};
    // Comes after the directory test because folderWriteProblem expects a folder that exists.
    if (const auto problem = folderWriteProblem(folder))
        return FileProblem{file,
                           "the folder " + pathText(folder) + " cannot be written: " + *problem};
    return std::nullopt;
}

} // namespace kestrix::cli
