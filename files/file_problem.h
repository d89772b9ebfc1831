#pragma once

#include "path_text.h"

#include <filesystem>
#include <string>

namespace kestrix {

// Why a file was not read or written: the file (or folder) and the reason,
// in the system's words where the system refused.
struct FileProblem {
    std::filesystem::path path;
    std::string reason;

    // "<path>: <reason>"
    std::string text() const { return pathText(path) + ": " + reason; }

    bool operator==(const FileProblem&) const = default;
};

} // namespace kestrix
