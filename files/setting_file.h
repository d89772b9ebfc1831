#pragma once

#include "file_problem.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kestrix {

// A setting kept as one line in a file of its own, in the program's settings
// folder: a name, a language code, a folder.

// The setting that file keeps, without its line break, of at most limit
// bytes; empty when none is kept or the file cannot be read, as a setting
// never kept.
std::string keptSetting(const std::filesystem::path& file, std::size_t limit);

// Keeps value as the setting of file, replaced whole, its folder made first;
// what went wrong when it could not be kept.
std::optional<FileProblem> keepSetting(const std::filesystem::path& file, const std::string& value);

} // namespace kestrix
