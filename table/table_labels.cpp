/*
 * Walks a text one code point at a time for bad encoding and control characters, then tests the
 * whole for storable characters and length; the first failure supplies the message.
 */
#include "table_labels.h"

#include "codepage.h"
#include "message_quote.h"
#include "utf8_text.h"

namespace kestrix {

std::optional<std::string> labelProblem(std::string_view text) {
    std::size_t characters = 0;
    for (std::string_view rest = text; !rest.empty(); ++characters) {
        const auto sequence = firstCodePoint(rest);
        if (!sequence)
            return quotedForMessage(text) + " is not valid UTF-8";
        if (sequence->codePoint < 0x20 ||
            (sequence->codePoint >= 0x7F && sequence->codePoint < 0xA0))
            return quotedForMessage(text) + " holds the control character " +
                   characterForMessage(sequence->codePoint);
        rest.remove_prefix(sequence->length);
    }
    // Dereferencing the result of fromUtf8 relies on the loop above having turned away malformed
    // UTF-8.
    if (const auto unprintable = firstUnstorableCharacter(*fromUtf8(text)))
        return quotedForMessage(text) + " holds " + characterForMessage(unprintable->codePoint) +
               " (character " + std::to_string(unprintable->position) +
               "), which a label cannot hold: the report prints the characters of Windows-1252";
    // Counts code points, not bytes: 80 times é is 160 bytes and passes, an 81st is refused.
    if (characters > kLabelLength)
        return quotedForMessage(text) + " is longer than " + std::to_string(kLabelLength) +
               " characters";
    return std::nullopt;
}

} // namespace kestrix
