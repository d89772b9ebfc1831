#include "output_check.h"

#include "path_text.h"

#include <system_error>

namespace kestrix::cli {

namespace {

namespace fs = std::filesystem;

// Links are followed this many times at most, as the system does.
constexpr int kMaxLinks = 40;

// The file that a write of name lands in: the end of its links, even when
// the last one points to nothing yet.
fs::path fileBehind(const fs::path& name) {
    fs::path file = name;
    std::error_code error;
    for (int link = 0; link < kMaxLinks && fs::is_symlink(fs::symlink_status(file, error));
         ++link) {
        const fs::path target = fs::read_symlink(file, error);
        if (error)
            break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

} // namespace

std::optional<FileProblem> outputProblem(const fs::path& file) {
    const fs::path behind = fileBehind(file);
    std::error_code error;
    const fs::file_status status = fs::status(behind, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return FileProblem{file, "not a regular file, so it is not replaced"};
    const fs::path folder = folderOf(behind);
    if (!fs::is_directory(folder, error))
        return FileProblem{file, "the folder " + pathText(folder) + " does not exist"};
    if (const auto problem = folderWriteProblem(folder))
        return FileProblem{file,
                           "the folder " + pathText(folder) + " cannot be written: " + *problem};
    return std::nullopt;
}

} // namespace kestrix::cli
