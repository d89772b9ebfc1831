#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kestrix::cli {

// The console of this platform as the command line uses it: its arguments in
// UTF-8, texts in UTF-8, the table file on standard input and output byte for
// byte, and a progress bar where the output is a terminal that shows one.
class Console {
public:
    // Sets the console up for the life of the object, as far as the platform
    // needs it.
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The program's arguments, its name first, each in UTF-8.
    std::vector<std::string> arguments(int argc, char** argv) const;

private:
    // Windows only: the console's code page before ours, restored at the end.
    [[maybe_unused]] unsigned int previousOutputCodePage_ = 0;
};

// True when out is a terminal that understands the escape sequences that
// draw and erase the progress bar: never a pipe or a file, nor a terminal
// whose TERM is "dumb".
bool drawsProgressBar(std::FILE* out);

} // namespace kestrix::cli
