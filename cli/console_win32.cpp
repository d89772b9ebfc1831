#include "console.h"

#include "wide_text.h"

#include <windows.h>

#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace kestrix::cli {

// The console shows the UTF-8 texts (a system message in the user's
// language, a file name) as they are meant; the code page it had comes back
// when the program ends, since the console outlives it. Standard output
// and standard input carry the table file byte for byte: in text mode every
// line end of it would gain or lose a CR.
Console::Console() : previousOutputCodePage_(GetConsoleOutputCP()) {
    SetConsoleOutputCP(CP_UTF8);
    (void)_setmode(_fileno(stdout), _O_BINARY);
    (void)_setmode(_fileno(stdin), _O_BINARY);
}

Console::~Console() {
    if (previousOutputCodePage_ != 0)
        SetConsoleOutputCP(previousOutputCodePage_);
}

// argv holds the arguments in the ANSI code page, where a file name may lose
// characters; the wide command line has them all.
std::vector<std::string> Console::arguments(int, char**) const {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 0; wide != nullptr && index < count; ++index)
        arguments.push_back(utf8FromWide(wide[index]));
    LocalFree(wide);
    return arguments;
}

// A console window draws the bar once it is asked to take escape sequences;
// a pipe, a file or the NUL device is no console and gets the lines only, as
// does a console whose TERM says "dumb".
bool drawsProgressBar(std::FILE* out) {
    const char* type = std::getenv("TERM");
    if (type != nullptr && std::string_view(type) == "dumb")
        return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return false;
    return SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

} // namespace kestrix::cli
