/*
 * Quotes a text for a message one character at a time, escaping control characters and unreadable
 * bytes and cutting a long text short with an ellipsis.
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
    // The longest escape is a backslash, u and four digits, which with the closing null takes 7
    // bytes.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    return escaped;
}

// One character as the message shows it.
std::string shown(char32_t c, std::string_view bytes) {
    if (c < 0x20 || c == kDelete)
        return hexEscape("\\x%02x", static_cast<unsigned>(c));
    if (c >= kFirstC1 && c <= kLastC1)
        return hexEscape("\\u%04x", static_cast<unsigned>(c));
    // Doubled so that a literal \x1b in the text differs from an escaped control byte.
    if (c == '\\')
        return "\\\\";
    return std::string(bytes);
}

} // namespace

std::string quotedForMessage(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t characters = 0; !text.empty(); ++characters) {
        // Tested only while text remains, so exactly kQuotedLength characters get no ellipsis.
        if (characters == kQuotedLength) {
            quoted += kEllipsis;
            break;
        }
        const std::optional<Utf8Sequence> sequence = firstCodePoint(text);
        // Without a readable code point, one byte is taken and shown in hex.
        const std::size_t length = sequence ? sequence->length : 1;
        quoted += sequence ? shown(sequence->codePoint, text.substr(0, length))
                           : hexEscape("\\x%02x", static_cast<unsigned char>(text.front()));
        text.remove_prefix(length);
    }
    return quoted + "\"";
}

} // namespace kestrix
