// The lock of a settings file on Windows: LockFileEx() on the first byte of
// its lock file, opened with every kind of sharing so that every program can
// open it to wait for the lock.

#include "settings_lock.h"
#include "wide_text.h"

#include <windows.h>

namespace kestrix {

namespace {

// One try at the lock, without waiting.
LockTry tryLock(HANDLE handle) {
    OVERLAPPED region{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &region))
        return LockTry::Taken;
    return GetLastError() == ERROR_LOCK_VIOLATION ? LockTry::Held : LockTry::Failed;
}

} // namespace

class SettingsFileLock::Held {
public:
    explicit Held(HANDLE handle) : handle_(handle) {}
    ~Held() {
        OVERLAPPED region{};
        (void)UnlockFileEx(handle_, 0, 1, 0, &region);
        CloseHandle(handle_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    HANDLE handle_;
};

SettingsFileLock::SettingsFileLock(const std::filesystem::path& settingsFile,
                                   std::chrono::milliseconds patience) {
    const std::filesystem::path lockFile = lockFileOf(settingsFile);
    const HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        problem_ = FileProblem{lockFile, systemErrorText(GetLastError())};
        return;
    }
    DWORD error = 0;
    const LockTry found = tryLockWithin(
        [handle, &error] {
            const LockTry once = tryLock(handle);
            error = GetLastError();
            return once;
        },
        patience);
    if (found != LockTry::Taken) {
        problem_ = FileProblem{lockFile, found == LockTry::Held
                                             ? stillHeldReason(patience)
                                             : "cannot be locked: " + systemErrorText(error)};
        CloseHandle(handle);
        return;
    }
    held_ = std::make_unique<Held>(handle);
}

SettingsFileLock::~SettingsFileLock() = default;

} // namespace kestrix
