/*
 * Reduces text to a portable file name in three steps: replace runs of unwanted characters, trim
 * the ends, then look for a Windows device name. The order matters, since trimming can uncover
 * such a name: "/con" becomes "_con" and then "con", which needs the prefix.
 */
#include "safe_file_name.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestrix {

namespace {

// The bytes of UTF-8 beyond ASCII are kept, so that a character such as 'é'
// or 'ß' stays whole: every character that Windows forbids in a name is ASCII.
constexpr unsigned char kFirstBeyondAscii = 0x80;

bool keepsInName(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return byte >= kFirstBeyondAscii || std::isalnum(byte) != 0 || character == '.' ||
           character == '-' || character == '_';
}

// An underscore already in the name absorbs the run after it: "a_ /b" becomes "a_b".
std::string withRunsReplaced(std::string_view text) {
    std::string name;
    for (const char character : text) {
        if (keepsInName(character))
            name += character;
        else if (name.empty() || name.back() != '_')
            name += '_';
    }
    return name;
}

std::string trimmed(const std::string& name) {
    const auto isEdge = [](char character) { return character == '.' || character == '_'; };
    const auto first = std::find_if_not(name.begin(), name.end(), isEdge);
    // base() turns the reverse position into one past the last kept character. If nothing is kept,
    // first is the end and last the beginning, hence the comparison below.
    const auto last = std::find_if_not(name.rbegin(), name.rend(), isEdge).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& character : lower)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return lower;
}

bool isWindowsDeviceName(const std::string& name) {
    constexpr std::array<std::string_view, 4> kWholeNames{"con", "prn", "aux", "nul"};
    // Windows ignores case and extension here, so "NUL.tar.gz" is tested as "nul"; without a dot,
    // find gives npos and the whole name is taken.
    const std::string stem = lowered(name.substr(0, name.find('.')));
    if (std::find(kWholeNames.begin(), kWholeNames.end(), stem) != kWholeNames.end())
        return true;
    // Exactly one digit must follow, so "com1" matches while "com" and "com10" do not.
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
           std::isdigit(static_cast<unsigned char>(stem[3])) != 0;
}

} // namespace

std::string safeFileName(std::string_view text, std::string_view devicePrefix) {
    const std::string name = trimmed(withRunsReplaced(text));
    return isWindowsDeviceName(name) ? std::string(devicePrefix) + name : name;
}

} // namespace kestrix
