// Lines added to a log: the start every operating system shares (the folder
// made, the lock taken) and the bytes that go out; the write itself is in
// line_append_posix.cpp or line_append_win32.cpp.

#include "line_append.h"

#include "file_replace.h"
#include "line_append_platform.h"
#include "settings_lock.h"

#include <system_error>

namespace kestrix {

namespace line_append_platform {

std::string bytesToAppend(bool fileEndsInLineFeed, std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size() + 2);
    if (!fileEndsInLineFeed)
        bytes.push_back('\n');
    bytes.append(line).push_back('\n');
    return bytes;
}

FileProblem writeFailure(const std::filesystem::path& file, const std::string& systemReason) {
    return FileProblem{file, "cannot be written: " + systemReason};
}

} // namespace line_append_platform

std::optional<FileProblem> appendLine(const std::filesystem::path& file, std::string_view line) {
    const std::filesystem::path folder = folderOf(file);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return FileProblem{folder, error.message()};
    const SettingsFileLock lock(file);
    if (lock.problem())
        return lock.problem();
    return line_append_platform::appendUnderLock(file, line);
}

} // namespace kestrix
