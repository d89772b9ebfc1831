// The lock of a settings file on POSIX systems: flock() on its lock file.
// flock() locks belong to the open file, so two changes in one process wait
// for each other as two programs do, and the lock goes when the file closes.

#include "settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kestrix {

namespace {

// A lock file gets these permissions less the umask, so that a user's other
// programs can lock it too.
constexpr mode_t kLockFileMode = 0666;

// Waits for the lock; a signal that interrupts the wait (a stop) does not
// end it, as the holder lets go within a moment.
bool lockWaiting(int descriptor) {
    while (::flock(descriptor, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

class SettingsFileLock::Held {
public:
    explicit Held(int descriptor) : descriptor_(descriptor) {}
    ~Held() { ::close(descriptor_); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    int descriptor_;
};

SettingsFileLock::SettingsFileLock(const std::filesystem::path& settingsFile) {
    const std::filesystem::path lockFile = lockFileOf(settingsFile);
    const int descriptor =
        ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode);
    if (descriptor < 0) {
        problem_ = FileProblem{lockFile, std::generic_category().message(errno)};
        return;
    }
    if (!lockWaiting(descriptor)) {
        problem_ =
            FileProblem{lockFile, "cannot be locked: " + std::generic_category().message(errno)};
        ::close(descriptor);
        return;
    }
    held_ = std::make_unique<Held>(descriptor);
}

SettingsFileLock::~SettingsFileLock() = default;

} // namespace kestrix
