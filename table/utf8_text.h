#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// UTF-16 text as UTF-8 bytes; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// UTF-8 bytes as UTF-16 text; nothing when the bytes are not well-formed UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::optional<std::u16string> fromUtf8(std::string_view bytes);

} // namespace kestrix
