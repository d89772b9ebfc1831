#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrix {

// How many characters of a quoted text a message shows.
inline constexpr std::size_t kQuotedLength = 40;

// A text from a file or a device (UTF-8 where it is well-formed) as a message
// may echo it: in double quotes, cut after kQuotedLength characters with an
// ellipsis, every control character written out so that no terminal acts on
// it (\x1b for ESC and the other C0 controls and DEL, \u009b for the C1
// controls), a byte that is no UTF-8 as \xHH, and a backslash doubled.
std::string quotedForMessage(std::string_view text);

// One character as a message names it: its code point, and the character
// itself in quotes when it shows as a character ("U+75C5 \"\u75c5\""); a
// control, format or separator character, a surrogate or a tag only by its
// code point ("U+200E"), as it would show as nothing or steer the text.
std::string characterForMessage(char32_t c);

} // namespace kestrix
