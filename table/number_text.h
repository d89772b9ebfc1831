#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrix {

// The failure of the strict conversion; its message is
// "'<text>' is not a valid integer value".
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
};

// Strict conversion: optional leading blanks, an optional sign, then digits up
// to the end of the text, within the 32-bit signed range: decimal digits, or
// hexadecimal ones after "$", "0x" or "0X" ("$1E", "0x1e" and "-0X1E" are 30,
// 30 and -30). Anything else is not an integer, a prefix without digits too.
std::optional<std::int32_t> parseStrictInt(std::string_view text);

// The strict conversion that throws ConversionError when the text is not an integer.
std::int32_t toIntStrict(std::string_view text);

// The strict conversion with a default for text that is not an integer.
std::int32_t toIntOr(std::string_view text, std::int32_t fallback);

// Lenient reading of a number at the start of a text: leading white space
// skipped, one optional sign, decimal digits up to the first other character
// (no hexadecimal: "0x1E" reads as 0); 0 when
// no digit follows. The value saturates at the 64-bit range.
std::int64_t leadingNumber(std::string_view text);

} // namespace kestrix
