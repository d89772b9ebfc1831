// Whole-file writes on Windows: CreateFileW(CREATE_NEW) for the temporary
// file, opened without sharing so that no sweep can delete it while it is
// written, WriteFile until every byte is out, FlushFileBuffers, then
// MoveFileExW with MOVEFILE_WRITE_THROUGH, which returns only once the new
// name is on the disk (with MOVEFILE_REPLACE_EXISTING where a file is
// replaced).

#include "file_replace_platform.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace kestrix::file_platform {
namespace {

namespace fs = std::filesystem;

// The system's words for an error code, as UTF-8 without the trailing line
// break and full stop.
std::string systemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0)
        return "error " + std::to_string(code);
    std::wstring text(buffer, length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.'))
        text.pop_back();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

// The temporary file of one write: open, unshared, and deleted on every way
// out unless it was put in place.
class Temporary {
public:
    explicit Temporary(const fs::path& target) {
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            path_ = temporaryNameFor(target);
            handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        if (handle_ == INVALID_HANDLE_VALUE)
            path_.clear();
    }
    ~Temporary() {
        const DWORD error = GetLastError();
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        if (!path_.empty())
            DeleteFileW(path_.c_str());
        SetLastError(error);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE handle() const { return handle_; }
    const fs::path& path() const { return path_; }

    // Closes the file, keeping it; false (last error set) when the close failed.
    bool close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }
    // The file has moved to its target: nothing is left to delete.
    void placed() { path_.clear(); }

private:
    fs::path path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

bool writeAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(
            std::min<std::size_t>(bytes.size(), std::numeric_limits<DWORD>::max()));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool alreadyExists(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

} // namespace

NewFileResult writeAndPlace(const fs::path& target, std::string_view bytes, Placement placement,
                            const PlacingCheck& mayPlace) {
    Temporary temporary(target);
    if (!temporary.isOpen())
        return failedAt(target, systemText(GetLastError()));
    if (!writeAll(temporary.handle(), bytes))
        return failedAt(target, systemText(GetLastError()));
    if (!FlushFileBuffers(temporary.handle()))
        return failedAt(target, "cannot be flushed to the disk: " + systemText(GetLastError()));
    if (!temporary.close())
        return failedAt(target, systemText(GetLastError()));
    if (mayPlace && !mayPlace())
        return failedAt(target, std::string(kCalledOffReason));
    const DWORD replace =
        placement == Placement::ReplaceExisting ? MOVEFILE_REPLACE_EXISTING : DWORD{0};
    if (!MoveFileExW(temporary.path().c_str(), target.c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        if (placement == Placement::KeepExisting && alreadyExists(error))
            return {NewFileOutcome::AlreadyExists, std::nullopt};
        return failedAt(target, systemText(error));
    }
    temporary.placed();
    return {NewFileOutcome::Written, std::nullopt};
}

// A live write holds its temporary file open without sharing, so that the
// deletion fails; a killed one's handle went with its process.
void removeIfAbandoned(const fs::path& temporary) {
    DeleteFileW(temporary.c_str());
}

} // namespace kestrix::file_platform
