// Lines added to a log on Windows: one WriteFile() at the end of the file
// (the offset 0xFFFFFFFF:0xFFFFFFFF), FlushFileBuffers(), under LockFileEx()
// of the log's lock file; a failed write is cut off again with SetEndOfFile()
// at the length the file had.

#include "line_append_platform.h"

#include "wide_text.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace kestrix {

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

OVERLAPPED at(LONGLONG offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

bool endsInLineFeed(HANDLE file, LONGLONG length) {
    if (length == 0)
        return true;
    char last = '\0';
    DWORD read = 0;
    OVERLAPPED position = at(length - 1);
    return ReadFile(file, &last, 1, &read, &position) && read == 1 && last == '\n';
}

// Writes every byte at the end of the file; the error code of the failure, or 0.
DWORD writeAtEnd(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        OVERLAPPED end{};
        end.Offset = 0xFFFFFFFF;
        end.OffsetHigh = 0xFFFFFFFF;
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(file, bytes.data(), chunk, &written, &end))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return 0;
}

} // namespace

std::optional<FileProblem> line_append_platform::appendUnderLock(const std::filesystem::path& file,
                                                                 std::string_view line) {
    const Handle handle(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE)
        return FileProblem{file, systemErrorText(GetLastError())};
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handle.get(), &length))
        return FileProblem{file, systemErrorText(GetLastError())};
    const std::string bytes = bytesToAppend(endsInLineFeed(handle.get(), length.QuadPart), line);
    DWORD failure = writeAtEnd(handle.get(), bytes);
    if (failure == 0 && !FlushFileBuffers(handle.get()))
        failure = GetLastError();
    if (failure != 0) {
        // Under the lock no other program adds to the file: what is beyond
        // its old length is this write's own.
        if (SetFilePointerEx(handle.get(), length, nullptr, FILE_BEGIN))
            (void)SetEndOfFile(handle.get());
        return writeFailure(file, systemErrorText(failure));
    }
    return std::nullopt;
}

} // namespace kestrix
