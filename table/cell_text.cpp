/*
 * Converts values to cells and back in two separate ways: control characters are exchanged for
 * pictures in UTF-16 text, and a single apostrophe is added or removed in byte strings. The guards
 * work in pairs, and a cell must be read by the partner of the function that wrote it: guardedCell
 * leaves 'x alone, but unguardedCodeCell would strip it to x.
 */
#include "cell_text.h"

#include <algorithm>
#include <cctype>

namespace kestrix {
namespace {

constexpr char16_t kLastControl = 0x1F;
constexpr char16_t kDelete = 0x7F;
// The pictures of NUL to U+001F, in order, and the picture of DEL.
constexpr char16_t kFirstPicture = 0x2400;
constexpr char16_t kLastPicture = kFirstPicture + kLastControl;
constexpr char16_t kDeletePicture = 0x2421;

constexpr char kGuard = '\'';
// What a spreadsheet reads as the start of a formula.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

bool isSignedWholeNumber(std::string_view text) {
    // A sign alone is no number, so "-" is guarded as a formula.
    if (text.size() < 2 || (text[0] != '-' && text[0] != '+'))
        return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool beginsWithAny(std::string_view text, std::string_view starts) {
    return !text.empty() && starts.find(text.front()) != std::string_view::npos;
}

// An apostrophe that guardedCell put in front, or would have had to.
bool beginsWithGuard(std::string_view text) {
    return text.size() >= 2 && text[0] == kGuard &&
           (text[1] == kGuard || beginsWithAny(text.substr(1), kFormulaStarts));
}

} // namespace

std::u16string withControlPictures(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        // ESC, 0x1B, becomes 0x2400 + 0x1B = 0x241B. NUL is left as it is, although the reverse
        // does turn U+2400 into NUL.
        if (c > 0 && c <= kLastControl)
            c = static_cast<char16_t>(kFirstPicture + c);
        else if (c == kDelete)
            c = kDeletePicture;
    }
    return out;
}

std::u16string withoutControlPictures(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= kFirstPicture && c <= kLastPicture)
            c = static_cast<char16_t>(c - kFirstPicture);
        else if (c == kDeletePicture)
            c = kDelete;
    }
    return out;
}

std::string guardedCell(std::string_view text) {
    // "-1" passes unchanged, while "-1+2" gets an apostrophe. The text '=A gets a second one, or
    // reading would take its own away.
    const bool formula = beginsWithAny(text, kFormulaStarts) && !isSignedWholeNumber(text);
    if (formula || beginsWithGuard(text))
        return kGuard + std::string(text);
    return std::string(text);
}

std::string unguardedCell(std::string_view cell) {
    return std::string(beginsWithGuard(cell) ? cell.substr(1) : cell);
}

std::string guardedCodeCell(std::string_view text) {
    // Wider than the test in guardedCell, because unguardedCodeCell removes a leading apostrophe
    // whatever follows it.
    if (!text.empty() && text.front() == kGuard)
        return kGuard + std::string(text);
    return guardedCell(text);
}

std::string unguardedCodeCell(std::string_view cell) {
    if (!cell.empty() && cell.front() == kGuard)
        cell.remove_prefix(1);
    return std::string(cell);
}

} // namespace kestrix
