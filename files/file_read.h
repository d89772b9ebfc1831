#pragma once

#include "file_problem.h"

#include <cstddef>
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

} // namespace kestrix
