// Whole-file writes on POSIX systems: open(O_EXCL) for the temporary file,
// flock() to hold it against sweeps, write() until every byte is out, fsync(),
// then rename() (or link() for a file that must be new) and an fsync() of the
// folder, so that the new name survives a power loss too. The lock is held
// until the temporary name is gone, so a sweep never takes a live write's file.
//
// A sweep removes a temporary file only while it holds the file's flock
// itself, no process holds a POSIX record lock (fcntl, lockf) or an open file
// description lock on it, and the name still leads to the file it locked. A
// write that finds its new file swept in the instant between its open and
// its lock starts again with a new name.

#include "file_replace_platform.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kestrix::file_platform {
namespace {

namespace fs = std::filesystem;

// A new file gets these permissions less the process's umask, as any file would.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

std::string systemText(int code) {
    return std::generic_category().message(code);
}

// Whether path is the name of the file open as descriptor.
bool namesOpenFile(const fs::path& path, int descriptor) {
    struct stat named {};
    struct stat open {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(descriptor, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Takes the flock of a file, waiting for a sweep that holds it to let go;
// false with errno set when the lock cannot be had.
bool lockWaiting(int descriptor) {
    while (::flock(descriptor, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// The temporary file of one write: open, locked, and removed on every way out
// unless it was put in place.
class Temporary {
public:
    explicit Temporary(const fs::path& target) {
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            path_ = temporaryNameFor(target);
            descriptor_ =
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
            if (descriptor_ < 0 && errno == EEXIST)
                continue;
            if (descriptor_ < 0)
                break;
            if (!lockWaiting(descriptor_)) {
                closeAndRemove();
                return;
            }
            // A sweep that locked the file before this write did has removed
            // its name: that file is no one's any more.
            if (namesOpenFile(path_, descriptor_))
                return;
            forgetSwept();
        }
        path_.clear(); // no file by that name is this write's
    }
    ~Temporary() { closeAndRemove(); }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    const fs::path& path() const { return path_; }

    // The file has moved to its target: nothing is left to remove.
    void placed() { path_.clear(); }

private:
    void forgetSwept() {
        path_.clear();
        ::close(std::exchange(descriptor_, -1));
        errno = EEXIST;
    }

    void closeAndRemove() {
        const int error = errno;
        if (!path_.empty())
            ::unlink(path_.c_str());
        path_.clear();
        if (descriptor_ >= 0)
            ::close(std::exchange(descriptor_, -1));
        errno = error;
    }

    fs::path path_;
    int descriptor_ = -1;
};

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A file that is replaced keeps its permissions. Where the folder's file
// system cannot set them (FAT, for one), the new file keeps the default ones:
// no reason to refuse the write.
void keepPermissionsOf(const fs::path& target, int descriptor) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(descriptor, old.st_mode & kPermissionBits);
}

// Makes the folder's new entry durable: 0, or the error that stopped it. File
// systems that cannot sync a folder (EINVAL) write their entries through anyway.
int folderSyncError(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int error = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return error == EINVAL ? 0 : error;
}

// Puts the written temporary file, still open and locked, at target. A new
// file is linked there, which fails where target exists, and its temporary
// name goes with the Temporary.
NewFileResult place(Temporary& temporary, const fs::path& target, Placement placement) {
    if (placement == Placement::ReplaceExisting) {
        if (::rename(temporary.path().c_str(), target.c_str()) != 0)
            return failedAt(target, systemText(errno));
        temporary.placed();
        return {NewFileOutcome::Written, std::nullopt};
    }
    if (::link(temporary.path().c_str(), target.c_str()) == 0)
        return {NewFileOutcome::Written, std::nullopt};
    if (errno == EEXIST)
        return {NewFileOutcome::AlreadyExists, std::nullopt};
    return failedAt(target, systemText(errno));
}

} // namespace

NewFileResult writeAndPlace(const fs::path& target, std::string_view bytes, Placement placement,
                            const PlacingCheck& mayPlace) {
    Temporary temporary(target);
    if (!temporary.isOpen())
        return failedAt(target, systemText(errno));
    if (placement == Placement::ReplaceExisting)
        keepPermissionsOf(target, temporary.descriptor());
    if (!writeAll(temporary.descriptor(), bytes))
        return failedAt(target, systemText(errno));
    // Synced, the bytes are on the disk: the close that follows the placing
    // has nothing left to fail on.
    if (::fsync(temporary.descriptor()) != 0)
        return failedAt(target, "cannot be synced to the disk: " + systemText(errno));
    if (mayPlace && !mayPlace())
        return failedAt(target, std::string(kCalledOffReason));
    if (NewFileResult placed = place(temporary, target, placement);
        placed.outcome != NewFileOutcome::Written)
        return placed;
    const fs::path folder = folderOf(target);
    if (const int error = folderSyncError(folder))
        return failedAt(folder, "cannot be synced to the disk: " + systemText(error));
    return {NewFileOutcome::Written, std::nullopt};
}

namespace {

// Whether any process holds a POSIX record lock or an open file description
// lock on some part of the file; the two kinds conflict with each other, so
// one question finds both, this process's own record locks included.
bool holdsRecordLock(int descriptor) {
    struct flock question {};
    question.l_type = F_WRLCK;
    question.l_whence = SEEK_SET;
    question.l_start = 0;
    question.l_len = 0; // to the end of the file, however far it grows
    return ::fcntl(descriptor, F_OFD_GETLK, &question) != 0 || question.l_type != F_UNLCK;
}

} // namespace

// A live write holds its temporary file locked; a killed one's locks went with
// its process. A temporary file that any process holds a lock on, of whatever
// kind, is left alone, as is one that is no regular file.
void removeIfAbandoned(const fs::path& temporary) {
    const int descriptor =
        ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && !holdsRecordLock(descriptor) &&
        namesOpenFile(temporary, descriptor))
        ::unlink(temporary.c_str());
    ::close(descriptor);
}

} // namespace kestrix::file_platform
