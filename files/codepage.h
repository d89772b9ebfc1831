#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// The table holds one byte per character in Windows-1252, the code page the
// device's texts are written in. Controls hold UTF-16.

// Encodes UTF-16 text into Windows-1252. A character the code page cannot hold
// becomes one '?' (a surrogate pair counts as one character), never a control
// byte.
std::string toCodePage(std::u16string_view text);

// Decodes Windows-1252 bytes into UTF-16. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
// value, as the Windows conversion does.
std::u16string fromCodePage(std::string_view bytes);

// A character of a text and where it stands: its code point, and its place
// counted in characters from 1 (a surrogate pair is one character).
struct PlacedCharacter {
    char32_t codePoint = 0;
    std::size_t position = 0;

    bool operator==(const PlacedCharacter&) const = default;
};

// The first character of text that a table text cannot hold: one that
// Windows-1252 has no byte for (toCodePage turns it into '?'), a lone
// surrogate, or NUL, which ends a table text. Nothing when there is none.
std::optional<PlacedCharacter> firstUnstorableCharacter(std::u16string_view text);

} // namespace kestrix
