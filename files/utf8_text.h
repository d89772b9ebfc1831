#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// UTF-16 text as UTF-8 bytes; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// One code point of UTF-8 text and the number of bytes that carry it.
struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// The code point that bytes begin with; nothing when they do not begin with a
// well-formed UTF-8 sequence (overlong forms, surrogates and values beyond
// U+10FFFF included).
std::optional<Utf8Sequence> firstCodePoint(std::string_view bytes);

// UTF-8 bytes as UTF-16 text; nothing when the bytes are not well-formed UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::optional<std::u16string> fromUtf8(std::string_view bytes);

} // namespace kestrix
