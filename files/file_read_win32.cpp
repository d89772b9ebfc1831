// Reading a file on Windows: a named pipe there is no file name a user
// passes by mistake, so the standard library reads what it is given.

#include "file_read.h"

#include <cerrno>
#include <fstream>
#include <system_error>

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

} // namespace kestrix
