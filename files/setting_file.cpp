/*
 * Keeps a text in a file of its own: keepSetting() adds one line feed, and keptSetting() strips it
 * again on reading.
 */
#include "setting_file.h"

#include "file_read.h"
#include "file_replace.h"

namespace kestrix {

std::string keptSetting(const std::filesystem::path& file, std::size_t limit) {
    try {
        std::string value = readFileStart(file, limit);
        // Strips every trailing CR and LF, so "en\r\n" gives "en"; a file of nothing but line
        // breaks gives the empty string.
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        return value;
    } catch (const FileReadError&) {
        return {};
    }
}

std::optional<FileProblem> keepSetting(const std::filesystem::path& file,
                                       const std::string& value) {
    std::error_code ignored; // a folder that cannot be made fails the write, which says why
    std::filesystem::create_directories(file.parent_path(), ignored);
    return replaceFile(file, value + "\n");
}

} // namespace kestrix
