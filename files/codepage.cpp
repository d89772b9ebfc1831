/*
 * Converts between UTF-16 and Windows-1252 through one table, searched to encode and indexed to
 * decode. The check for unstorable characters uses the same encoder, so it agrees with what the
 * conversion replaces.
 */
#include "codepage.h"

#include <array>
#include <cstdint>

namespace kestrix {
namespace {

constexpr char kReplacement = '?';

// Windows-1252 bytes 0x80..0x9F; every other byte is the Latin-1 code point of
// the same value.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool inHighBlock(std::uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F;
}

char encodeOne(char16_t unit) {
    // Units 0x80 to 0x9F go on to the table: 0x81 stands there as itself and keeps its value,
    // while 0x85 does not and becomes '?'.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (std::size_t offset = 0; offset < kHighBlock.size(); ++offset)
        if (kHighBlock[offset] == unit)
            return static_cast<char>(0x80 + offset);
    return kReplacement;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string toCodePage(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A surrogate pair is one character outside the code page: one '?'.
        if (isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1]))
            ++at;
        // After a pair, at stands on the low surrogate, which has no byte, so the pair gives one
        // '?'.
        bytes.push_back(encodeOne(text[at]));
    }
    return bytes;
}

std::optional<PlacedCharacter> firstUnstorableCharacter(std::u16string_view text) {
    std::size_t position = 1;
    for (std::size_t at = 0; at < text.size(); ++at, ++position) {
        if (isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1])) {
            // Each half carries ten bits: 0xD83D 0xDE00 leaves 0x3D and 0x200, which make 0x1F600.
            const char32_t high = text[at] - 0xD800u;
            const char32_t low = text[++at] - 0xDC00u;
            return PlacedCharacter{0x10000 + (high << 10) + low, position};
        }
        // NUL encodes to a byte of its own and needs its own test; a '?' already in the text is
        // storable, though it equals the replacement.
        const bool unstorable =
            text[at] == u'\0' || (encodeOne(text[at]) == kReplacement && text[at] != kReplacement);
        if (unstorable)
            return PlacedCharacter{text[at], position};
    }
    return std::nullopt;
}

std::u16string fromCodePage(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char raw : bytes) {
        // Where char is signed, widening it directly would turn byte 0xE9 into 0xFFE9.
        const auto byte = static_cast<std::uint8_t>(raw);
        text.push_back(inHighBlock(byte) ? kHighBlock[byte - 0x80] : char16_t{byte});
    }
    return text;
}

} // namespace kestrix
