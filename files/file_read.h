#pragma once

#include "file_problem.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace kestrix {

// A file that could not be read; what() is the problem's text.
class FileReadError : public std::runtime_error {
public:
    explicit FileReadError(FileProblem problem)
        : std::runtime_error(problem.text()), problem_(std::move(problem)) {}
    const FileProblem& problem() const { return problem_; }

private:
    FileProblem problem_;
};

// The first maxBytes bytes of a file, or all of it when it is shorter: a
// caller that asks for one byte more than it accepts learns that a file is too
// large without reading more of it. The open never waits: a named pipe that
// no program writes into is refused after a short wait, while one with a
// writer is read until that writer closes it. Throws FileReadError.
std::string readFileStart(const std::filesystem::path& file, std::size_t maxBytes);

// A regular file opened for reading at any place, a piece at a time, such as
// a log read as a stream or from its end. The open never waits, and anything
// but a regular file is refused: a named pipe may never have a writer, and a
// device such as /dev/zero never ends. Throws FileReadError.
class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& file);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }
    // Up to count bytes from offset into bytes; fewer only where the file
    // ends. Throws FileReadError.
    std::size_t readAt(std::uint64_t offset, char* bytes, std::size_t count) const;

private:
    std::filesystem::path file_;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

} // namespace kestrix
