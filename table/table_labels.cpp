#include "table_labels.h"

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
    if (characters > kLabelLength)
        return quotedForMessage(text) + " is longer than " + std::to_string(kLabelLength) +
               " characters";
    return std::nullopt;
}

} // namespace kestrix
