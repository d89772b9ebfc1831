// Reading a file on POSIX systems. The open never waits: opening a FIFO
// (named pipe) for reading would block until some program opens it for
// writing, which may be never. A pipe gets a short time to show its first
// bytes or its writer; one that shows neither and then reads as empty has no
// writer at all, and is refused as such rather than read as an empty file.
// A RegularFile refuses a pipe or a device at once, from what fstat() says of
// the descriptor opened without waiting.

#include "file_read.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

// How long a pipe may take to show a writer before it is judged to have none.
constexpr std::chrono::milliseconds kPipeWriterWait{500};

FileReadError systemFailure(const fs::path& file, int code) {
    return FileReadError({file, std::generic_category().message(code)});
}

// A descriptor closed with its owner.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int descriptor() const { return descriptor_; }
    // The descriptor, no longer closed here.
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

bool isPipe(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode);
}

// Waits until the pipe has bytes, or a writer that came has gone again; false
// when the wait passed with neither. A pipe that never had a writer shows
// nothing to poll() until one comes.
bool pipeShowsWriter(int descriptor, const fs::path& file) {
    pollfd entry{descriptor, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(kPipeWriterWait.count()));
    if (ready < 0)
        throw systemFailure(file, errno);
    return ready > 0;
}

// Reads until maxBytes are in or the file ends; the reads wait for a pipe's
// writer from here on. A signal that interrupts the wait (EINTR, as a stop
// signal does) ends the read with that error instead of waiting on.
std::string readUpTo(int descriptor, std::size_t maxBytes, const fs::path& file) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw systemFailure(file, errno);
    std::string bytes(maxBytes, '\0');
    std::size_t received = 0;
    while (received < maxBytes) {
        const ssize_t count = ::read(descriptor, bytes.data() + received, maxBytes - received);
        if (count < 0)
            throw systemFailure(file, errno); // a folder, the disk failed, or a stop
        if (count == 0)
            break;
        received += static_cast<std::size_t>(count);
    }
    bytes.resize(received);
    return bytes;
}

// The same words as when a log refuses to be added to.
constexpr char kNoRegularFile[] = "is no regular file";

} // namespace

RegularFile::RegularFile(const fs::path& file) : file_(file) {
    OpenFile opened(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.descriptor() < 0)
        throw systemFailure(file, errno);
    struct stat status {};
    if (::fstat(opened.descriptor(), &status) != 0)
        throw systemFailure(file, errno);
    if (!S_ISREG(status.st_mode))
        throw FileReadError({file, kNoRegularFile});
    size_ = static_cast<std::uint64_t>(status.st_size);
    descriptor_ = opened.release();
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : file_(std::move(other.file_)), descriptor_(std::exchange(other.descriptor_, -1)),
      size_(other.size_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        file_ = std::move(other.file_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
    }
    return *this;
}

std::size_t RegularFile::readAt(std::uint64_t offset, char* bytes, std::size_t count) const {
    std::size_t received = 0;
    while (received < count) {
        const ssize_t read = ::pread(descriptor_, bytes + received, count - received,
                                     static_cast<off_t>(offset + received));
        if (read < 0 && errno == EINTR)
            continue; // a signal noted; the caller asks whether it was a stop
        if (read < 0)
            throw systemFailure(file_, errno);
        if (read == 0)
            break;
        received += static_cast<std::size_t>(read);
    }
    return received;
}

std::string readFileStart(const fs::path& file, std::size_t maxBytes) {
    const OpenFile opened(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.descriptor() < 0)
        throw systemFailure(file, errno);
    const bool waitedInVain =
        isPipe(opened.descriptor()) && !pipeShowsWriter(opened.descriptor(), file);
    std::string bytes = readUpTo(opened.descriptor(), maxBytes, file);
    if (waitedInVain && bytes.empty())
        throw FileReadError({file, "no program writes into the pipe"});
    return bytes;
}

} // namespace kestrix
