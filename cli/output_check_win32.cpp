#include "output_check.h"

#include "wide_text.h"

#include <windows.h>

namespace kestrix::cli {

// Windows decides a folder's rights by its access lists, which no attribute
// shows: a file is made there, unnamed to anyone else, and gone again when
// its handle closes, even when the program is killed.
std::optional<std::string> folderWriteProblem(const std::filesystem::path& folder) {
    const std::filesystem::path probe =
        folder / (L".kestrix-probe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");
    const HANDLE handle = CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return systemErrorText(GetLastError());
    CloseHandle(handle);
    return std::nullopt;
}

} // namespace kestrix::cli
