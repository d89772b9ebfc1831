// Reading a file on POSIX systems. The open never waits: opening a FIFO
// (named pipe) for reading would block until some program opens it for
// writing, which may be never. A pipe gets a short time to show its first
// bytes or its writer; one that shows neither and then reads as empty has no
// writer at all, and is refused as such rather than read as an empty file.

#include "file_read.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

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

} // namespace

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
