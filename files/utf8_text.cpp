/*
 * Converts between UTF-16 and UTF-8 one code point at a time. The directions differ on bad input:
 * toUtf8() replaces a lone surrogate and goes on, while fromUtf8() gives up the whole text at the
 * first ill-formed sequence. fromUtf8() takes its bytes apart with firstCodePoint(), whose checks
 * let appendUtf16() do without its own.
 */
#include "utf8_text.h"

#include <cstdint>

namespace kestrix {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstLowSurrogate = 0xDC00;

bool isSurrogate(char32_t c) {
    return c >= kFirstSurrogate && c <= kLastSurrogate;
}

void appendUtf8(std::string& out, char32_t c) {
    const auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < kFirstSupplementary) {
        // The lead byte's top bits tell the length, and each later byte carries six bits: U+20AC
        // becomes E2 82 AC.
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < kFirstSupplementary) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    // The offset fits in 20 bits, ten for each surrogate: U+1F600 has the offset 0xF600 and
    // becomes D83D DE00.
    const char32_t offset = c - kFirstSupplementary;
    out.push_back(static_cast<char16_t>(kFirstSurrogate + (offset >> 10)));
    out.push_back(static_cast<char16_t>(kFirstLowSurrogate + (offset & 0x3FF)));
}

// The length of a sequence from its lead byte, 0 for a byte that cannot lead.
int sequenceLength(std::uint8_t lead) {
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could lead only overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    // F5 and above would lead values beyond U+10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The smallest code point that needs a sequence of each length: anything
// below is an overlong form.
constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

} // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t c = text[at];
        // The bounds test comes before the look at the next unit, so a high surrogate at the end
        // of the text counts as a lone one.
        const bool pair = c >= kFirstSurrogate && c < kFirstLowSurrogate && at + 1 < text.size() &&
                          text[at + 1] >= kFirstLowSurrogate && text[at + 1] <= kLastSurrogate;
        if (pair)
            c = kFirstSupplementary + ((c - kFirstSurrogate) << 10) +
                (text[++at] - kFirstLowSurrogate);
        else if (isSurrogate(c))
            c = kReplacementCharacter;
        appendUtf8(out, c);
    }
    return out;
}

std::optional<Utf8Sequence> firstCodePoint(std::string_view bytes) {
    if (bytes.empty())
        return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const int length = sequenceLength(lead);
    if (length == 0 || static_cast<std::size_t>(length) > bytes.size())
        return std::nullopt;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int next = 1; next < length; ++next) {
        const auto continuation = static_cast<std::uint8_t>(bytes[next]);
        if ((continuation & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (continuation & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 is overlong, ED A0 80 is a surrogate,
    // and F4 90 80 80 gives 0x110000.
    if (c < kSmallestOfLength[length] || isSurrogate(c) || c > kLastCodePoint)
        return std::nullopt;
    return Utf8Sequence{c, static_cast<std::size_t>(length)};
}

std::optional<std::u16string> fromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::optional<Utf8Sequence> sequence = firstCodePoint(bytes);
        if (!sequence)
            return std::nullopt;
        appendUtf16(out, sequence->codePoint);
        // A found sequence is at least one byte long, so the loop ends.
        bytes.remove_prefix(sequence->length);
    }
    return out;
}

} // namespace kestrix
