#include "console.h"

#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace kestrix::cli {

// A POSIX terminal takes UTF-8 and standard output its bytes as they are:
// nothing to set up.
Console::Console() = default;

Console::~Console() = default;

std::vector<std::string> Console::arguments(int argc, char** argv) const {
    return {argv, argv + argc};
}

// A terminal that names no type, or the type "dumb", may not take the
// escape sequences.
bool drawsProgressBar(std::FILE* out) {
    const char* type = std::getenv("TERM");
    return isatty(fileno(out)) == 1 && type != nullptr && *type != '\0' &&
           std::string_view(type) != "dumb";
}

} // namespace kestrix::cli
