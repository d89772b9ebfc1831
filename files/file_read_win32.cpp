// Reading a file on Windows: a named pipe there is no file name a user
// passes by mistake, so the standard library reads what it is given. A
// RegularFile reads through the C runtime's descriptors, which _fstat64 tells
// a file from a device such as NUL or CON.

#include "file_read.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <utility>

namespace kestrix {

std::string readFileStart(const std::filesystem::path& file, std::size_t maxBytes) {
    const auto failure = [&file] {
        return FileReadError({file, std::generic_category().message(errno)});
    };
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw failure();
    std::string bytes(maxBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(maxBytes));
    if (in.bad())
        throw failure(); // a folder, or the disk failed
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

namespace {

FileReadError systemFailure(const std::filesystem::path& file, int code) {
    return FileReadError({file, std::generic_category().message(code)});
}

} // namespace

RegularFile::RegularFile(const std::filesystem::path& file) : file_(file) {
    const int descriptor = ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0)
        throw systemFailure(file, errno);
    struct _stat64 status {};
    const bool stated = ::_fstat64(descriptor, &status) == 0;
    const int code = errno;
    if (!stated || (status.st_mode & _S_IFMT) != _S_IFREG) {
        ::_close(descriptor);
        throw stated ? FileReadError({file, "is no regular file"}) : systemFailure(file, code);
    }
    descriptor_ = descriptor;
    size_ = static_cast<std::uint64_t>(status.st_size);
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0)
        ::_close(descriptor_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : file_(std::move(other.file_)), descriptor_(std::exchange(other.descriptor_, -1)),
      size_(other.size_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            ::_close(descriptor_);
        file_ = std::move(other.file_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
    }
    return *this;
}

// One descriptor is read by one thread at a time: its place is moved, then read.
std::size_t RegularFile::readAt(std::uint64_t offset, char* bytes, std::size_t count) const {
    if (::_lseeki64(descriptor_, static_cast<__int64>(offset), SEEK_SET) < 0)
        throw systemFailure(file_, errno);
    std::size_t received = 0;
    while (received < count) {
        const std::size_t piece = std::min<std::size_t>(count - received, 1u << 30);
        const int read = ::_read(descriptor_, bytes + received, static_cast<unsigned>(piece));
        if (read < 0)
            throw systemFailure(file_, errno);
        if (read == 0)
            break;
        received += static_cast<std::size_t>(read);
    }
    return received;
}

} // namespace kestrix
