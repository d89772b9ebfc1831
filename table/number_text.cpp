/*
 * Reads integers from text, strictly or leniently, along one path: skip leading characters, split
 * off the sign, any prefix and the digits, then add the digits up. The strict reading refuses
 * missing digits, leftover characters and values outside 32 bits; its two wrappers turn a refusal
 * into an exception or a fallback. The lenient reading ignores whatever follows the digits.
 */
#include "number_text.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace kestrix {
namespace {

// Just the space counts: a leading tab makes the strict conversion fail, while the lenient one
// skips it.
bool isBlank(char c) {
    return c == ' ';
}
bool isWhiteSpace(char c) {
    // The cast is needed because std::isspace is undefined for negative values other than EOF, and
    // a plain char above 0x7F may be negative.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
constexpr unsigned kDecimal = 10;
constexpr unsigned kHexadecimal = 16;
// What marks the digits after it as hexadecimal.
constexpr std::string_view kHexPrefixes[] = {"$", "0x", "0X"};

// The value of c as a digit of base, or base itself when it is none.
unsigned digitValue(char c, unsigned base) {
    unsigned value = base;
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a') + kDecimal;
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A') + kDecimal;
    // In base 10 the letter 'a' has the value 10, which is not below the base, so it comes back as
    // "no digit".
    return value < base ? value : base;
}

enum class Radix { DecimalOnly, DecimalOrHex };

// digits and rest are views into the caller's text and must not outlive it.
struct SignedDigits {
    bool negative = false;
    unsigned base = kDecimal;
    std::string_view digits;
    std::string_view rest;
};

// Removes a hexadecimal prefix from text; the base that its digits are in.
unsigned takeBase(std::string_view& text) {
    // substr stops at the end of the text, so a text shorter than a prefix just does not match.
    for (const std::string_view prefix : kHexPrefixes)
        if (text.substr(0, prefix.size()) == prefix) {
            text.remove_prefix(prefix.size());
            return kHexadecimal;
        }
    return kDecimal;
}

// Splits "<sign>[<hex prefix>]<digits><rest>" after the caller has skipped its
// leading characters; a prefix only where radix allows it.
SignedDigits splitNumber(std::string_view text, Radix radix) {
    SignedDigits parts;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        parts.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The prefix is looked for after the sign, so "-0x1E" works, but "0x-1E" ends up with no
    // digits.
    if (radix == Radix::DecimalOrHex)
        parts.base = takeBase(text);
    std::size_t length = 0;
    while (length < text.size() && digitValue(text[length], parts.base) < parts.base)
        ++length;
    parts.digits = text.substr(0, length);
    parts.rest = text.substr(length);
    return parts;
}

template <typename Predicate> std::string_view skipLeading(std::string_view text, Predicate skip) {
    while (!text.empty() && skip(text.front()))
        text.remove_prefix(1);
    return text;
}

// Accumulates the magnitude, stopping once it passes limit.
std::uint64_t magnitude(std::string_view digits, unsigned base, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (const char digit : digits) {
        value = value * base + digitValue(digit, base);
        if (value > limit)
            return limit + 1;
    }
    return value;
}

} // namespace

namespace {

std::string conversionMessage(std::string_view text) {
    constexpr std::string_view kSuffix = "' is not a valid integer value";
    std::string message(1, '\'');
    message.append(text);
    message.append(kSuffix);
    return message;
}

} // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(conversionMessage(text)) {}

std::optional<std::int32_t> parseStrictInt(std::string_view text) {
    const SignedDigits parts = splitNumber(skipLeading(text, isBlank), Radix::DecimalOrHex);
    // Empty digits cover an empty text, a lone sign and a bare "0x"; a non-empty rest covers
    // trailing characters, so "12 " with its blank is refused.
    if (parts.digits.empty() || !parts.rest.empty())
        return std::nullopt;
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    const std::uint64_t limit = parts.negative ? kMaxPositive + 1 : kMaxPositive;
    const std::uint64_t value = magnitude(parts.digits, parts.base, limit);
    if (value > limit)
        return std::nullopt;
    // Negated in 64 bits, because 2147483648 does not fit a signed 32-bit integer until it has its
    // minus.
    return static_cast<std::int32_t>(parts.negative ? -static_cast<std::int64_t>(value)
                                                    : static_cast<std::int64_t>(value));
}

std::int32_t toIntStrict(std::string_view text) {
    if (const auto value = parseStrictInt(text))
        return *value;
    throw ConversionError(text);
}

std::int32_t toIntOr(std::string_view text, std::int32_t fallback) {
    // A number outside the 32-bit range gets the fallback too.
    return parseStrictInt(text).value_or(fallback);
}

std::int64_t leadingNumber(std::string_view text) {
    // Needs no check for missing digits, since the magnitude of an empty view is 0.
    const SignedDigits parts = splitNumber(skipLeading(text, isWhiteSpace), Radix::DecimalOnly);
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t value =
        std::min(magnitude(parts.digits, kDecimal, kMaxPositive), kMaxPositive);
    return parts.negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
}

} // namespace kestrix
