#include "console.h"

#include <unistd.h>

namespace kestrix::cli {

// A POSIX terminal takes UTF-8 and standard output its bytes as they are:
// nothing to set up.
Console::Console() = default;

Console::~Console() = default;

std::vector<std::string> Console::arguments(int argc, char** argv) const {
    return {argv, argv + argc};
}

bool drawsProgressBar(std::FILE* out) {
    return isatty(fileno(out)) == 1;
}

} // namespace kestrix::cli
