/*
 * Makes text fit to be shown inside a message. quotedForMessage walks it code point by code point
 * and writes controls, backslashes and malformed bytes as escapes. characterForMessage names a
 * single character by its code point and adds the quoted form only if the character lies outside
 * the table of unshown ranges; that table plays no part in quoting longer text.
 */
#include "message_quote.h"

#include "utf8_text.h"

#include <cstdio>
#include <optional>

namespace kestrix {
namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;
constexpr std::string_view kEllipsis = "\u2026";

std::string hexEscape(const char* format, unsigned value) {
    // Holds the longest result, "U+" with eight hex digits and the terminating null, which makes
    // 11.
    char escaped[12];
    std::snprintf(escaped, sizeof escaped, format, value);
    return escaped;
}

// One character as the message shows it.
std::string shown(char32_t c, std::string_view bytes) {
    if (c < 0x20 || c == kDelete)
        return hexEscape("\\x%02x", static_cast<unsigned>(c));
    if (c >= kFirstC1 && c <= kLastC1)
        return hexEscape("\\u%04x", static_cast<unsigned>(c));
    // Doubled, so that a literal \x1b in the text is told apart from an escaped ESC.
    if (c == '\\')
        return "\\\\";
    return std::string(bytes);
}

// Both ends belong to the range.
struct CodePointRange {
    char32_t first;
    char32_t last;
};
// Characters that show as nothing, or that move or reorder the text around
// them: C0 and C1 controls, zero-width and direction marks, line and
// paragraph separators, invisible operators, the byte order mark, surrogates,
// interlinear annotation marks and tags.
constexpr CodePointRange kUnshownRanges[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x200B, 0x200F}, {0x2028, 0x202E},  {0x2060, 0x206F},
    {0xD800, 0xDFFF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F}};

bool showsAsCharacter(char32_t c) {
    for (const CodePointRange& range : kUnshownRanges)
        if (c >= range.first && c <= range.last)
            return false;
    return true;
}

std::u16string utf16Of(char32_t c) {
    constexpr char32_t kFirstSupplementary = 0x10000;
    if (c < kFirstSupplementary)
        return std::u16string(1, static_cast<char16_t>(c));
    // U+1F600 leaves the offset 0xF600: its upper bits 0x3D give D83D, its lower ten bits 0x200
    // give DE00.
    const char32_t offset = c - kFirstSupplementary;
    return {static_cast<char16_t>(0xD800 + (offset >> 10)),
            static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

} // namespace

std::string characterForMessage(char32_t c) {
    const std::string codePoint = hexEscape("U+%04X", static_cast<unsigned>(c));
    // Surrogates also end here, so toUtf8 is not handed half a pair.
    if (!showsAsCharacter(c))
        return codePoint;
    return codePoint + " " + quotedForMessage(toUtf8(utf16Of(c)));
}

std::string quotedForMessage(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t characters = 0; !text.empty(); ++characters) {
        // Reached only while text is left, so exactly 40 characters get no ellipsis. An escape
        // counts as one character, however long it is.
        if (characters == kQuotedLength) {
            quoted += kEllipsis;
            break;
        }
        const std::optional<Utf8Sequence> sequence = firstCodePoint(text);
        // A byte that starts no well-formed sequence is taken alone, and reading resumes right
        // after it.
        const std::size_t length = sequence ? sequence->length : 1;
        quoted += sequence ? shown(sequence->codePoint, text.substr(0, length))
                           : hexEscape("\\x%02x", static_cast<unsigned char>(text.front()));
        text.remove_prefix(length);
    }
    return quoted + "\"";
}

} // namespace kestrix
