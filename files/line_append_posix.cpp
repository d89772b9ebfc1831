// Lines added to a log on POSIX systems: open(O_APPEND, and for reading too,
// for its last byte), one write() of the whole line (continued only if the
// system took part of it), fsync(), under the flock of the log's lock file; a
// failed write is cut off again with ftruncate() to the length the file had.

#include "line_append_platform.h"

#include "file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace kestrix {

namespace {

// The log holds who did what where: readable by its user alone.
constexpr mode_t kLogFileMode = 0600;

std::string systemText(int code) {
    return std::generic_category().message(code);
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Whether the file of descriptor, length bytes long, ends in a line feed; an
// empty file counts as ended. Reads its last byte alone.
bool endsInLineFeed(int descriptor, off_t length) {
    if (length == 0)
        return true;
    char last = '\0';
    return ::pread(descriptor, &last, 1, length - 1) == 1 && last == '\n';
}

// Writes every byte, continuing after a write that took part of them; the
// errno of the failure, or 0.
int writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

void syncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

std::optional<FileProblem> line_append_platform::appendUnderLock(const std::filesystem::path& file,
                                                                 std::string_view line) {
    const Descriptor descriptor(
        ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, kLogFileMode));
    if (descriptor.get() < 0)
        return FileProblem{file, systemText(errno)};
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0)
        return FileProblem{file, systemText(errno)};
    if (!S_ISREG(status.st_mode))
        return FileProblem{file, "is no regular file"};
    const std::string bytes = bytesToAppend(endsInLineFeed(descriptor.get(), status.st_size), line);
    int failure = writeAll(descriptor.get(), bytes);
    if (failure == 0 && ::fsync(descriptor.get()) != 0)
        failure = errno;
    if (failure != 0) {
        // Under the lock no other program adds to the file: what is beyond
        // its old length is this write's own.
        (void)::ftruncate(descriptor.get(), status.st_size);
        (void)::fsync(descriptor.get());
        return writeFailure(file, systemText(failure));
    }
    if (status.st_size == 0)
        syncFolder(folderOf(file));
    return std::nullopt;
}

} // namespace kestrix
