#pragma once

#include "usb_identity.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrix {

// The Com numbers a port can be named by, in the window, on the command line
// and in the ports folder: 1 to 16 as the window offers them; on Windows up
// to 255, the numbers Windows gives USB adapters.
inline constexpr int kFirstComNumber = 1;
#ifdef _WIN32
inline constexpr int kLastComNumber = 255;
#else
inline constexpr int kLastComNumber = 16;
#endif

// What a Com number is bound to: a device path, or a USB adapter's identity
// that is looked up among the ports present each time the port opens.
using PortBinding = std::variant<std::filesystem::path, UsbIdentity>;

// The settings file of the bindings as text, read and written; no file is
// touched here. One line a number,
//   com3 usb:0403:6001:A12          an adapter's identity
//   com4 path /dev/serial/by-id/...  a path, as UTF-8, to the end of the line
// under a heading of lines beginning with '#' that say what the file is.
// Blank lines count for nothing. Every other line (a comment of the user's,
// a line edited by hand that names no binding, one with a NUL or a CR in it,
// which no path or identity can hold, or one for a number an earlier line
// binds) is kept as it is.
struct BindingsText {
    // A line that counts for nothing: its number in its file (from 1), the
    // line, and why it binds nothing.
    struct UnreadLine {
        int line = 0;
        std::string text;
        std::string why;
    };

    std::map<int, PortBinding> bindings;
    std::vector<std::string> keptLines; // to be written again after the bindings
    std::vector<UnreadLine> unreadLines;
};

// Adds what text holds to into: its bindings over those into holds already (a
// number bound in an earlier text takes this text's binding), and its kept
// lines and unread lines after into's own. A number bound on several lines of
// text is bound by the first of them, the one a reader of the file sees
// first; every further line for it counts for nothing, as an unread line
// "Com N is bound on an earlier line", and is kept. Since the kept lines are
// written after the bindings, the line that counts stays first. The CRs
// before a line's LF, as Windows editors write them, are no part of it.
void readBindingsText(std::string_view text, BindingsText& into);

// Removes number's binding, and every kept line for number (one that an
// earlier line's binding made count for nothing), which would otherwise bind
// number again once the file is read back; false when there was neither. The
// unread lines are left as read.
bool removeBinding(BindingsText& contents, int number);

// An unread line in words: line 3 ("com99 path /x") is not read, and kept as
// it is: "com99" is no Com number from 1 to 16
std::string unreadLineText(const BindingsText::UnreadLine& line);

// The file's text: the heading, the bindings in the order of their numbers,
// then the kept lines.
std::string bindingsFileText(const BindingsText& contents);

// The characters a path cannot hold in the file: they would end its line.
inline constexpr std::string_view kLineEnds{"\r\n\0", 3};

} // namespace kestrix
