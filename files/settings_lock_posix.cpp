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

// One try at the lock, without waiting; a signal that interrupts it is
// tried again.
LockTry tryLock(int descriptor) {
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return LockTry::Held;
        if (errno != EINTR)
            return LockTry::Failed;
    }
    return LockTry::Taken;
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

SettingsFileLock::SettingsFileLock(const std::filesystem::path& settingsFile,
                                   std::chrono::milliseconds patience) {
    const std::filesystem::path lockFile = lockFileOf(settingsFile);
    const int descriptor =
        ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode);
    if (descriptor < 0) {
        problem_ = FileProblem{lockFile, std::generic_category().message(errno)};
        return;
    }
    int error = 0;
    const LockTry found = tryLockWithin(
        [descriptor, &error] {
            const LockTry once = tryLock(descriptor);
            error = errno;
            return once;
        },
        patience);
    if (found != LockTry::Taken) {
        problem_ = FileProblem{lockFile,
                               found == LockTry::Held
                                   ? stillHeldReason(patience)
                                   : "cannot be locked: " + std::generic_category().message(error)};
        ::close(descriptor);
        return;
    }
    held_ = std::make_unique<Held>(descriptor);
}

SettingsFileLock::~SettingsFileLock() = default;

} // namespace kestrix
