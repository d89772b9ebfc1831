/*
 * Fills the numbered placeholders of message patterns and joins the filled phrases into lines.
 */
#include "phrase.h"

namespace kestrix {

std::string Phrase::text() const {
    return filledPattern(pattern, values);
}

std::string filledPattern(std::string_view pattern, const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        // Only one digit is read, so %12 is the first value followed by a 2.
        const bool placeholder = pattern[at] == '%' && at + 1 < pattern.size() &&
                                 pattern[at + 1] >= '1' && pattern[at + 1] <= '9';
        const std::size_t value = placeholder ? std::size_t(pattern[at + 1] - '1') : 0;
        if (placeholder && value < values.size()) {
            text += values[value];
            // Skips the digit; the loop itself steps past the '%'.
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

std::string linesText(const std::vector<Phrase>& lines) {
    std::string text;
    for (const Phrase& line : lines) {
        // Compares addresses, not texts, so a repeat of the first phrase still gets its line feed.
        if (&line != &lines.front())
            text += '\n';
        text += line.text();
    }
    return text;
}

} // namespace kestrix
