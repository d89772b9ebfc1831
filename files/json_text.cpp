/*
 * Builds JSON text by string concatenation. Strings are walked one code point at a time and
 * escaped, while arrays and objects splice the texts of their values in unchanged. A caller must
 * therefore pass finished JSON for each value; member names are the exception, as they are quoted
 * and escaped here.
 */
#include "json_text.h"

#include "utf8_text.h"

#include <cstdio>

namespace kestrix {

namespace {

constexpr std::string_view kReplacementCharacter = "\\ufffd";

// \" \\ and the short escapes JSON has; any other control character as \u00XX.
std::string escapedAscii(char c) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    // JSON would let DEL through as it is; it is escaped here too.
    if (byte >= 0x20 && byte != 0x7F)
        return std::string(1, c);
    char escape[7];
    std::snprintf(escape, sizeof escape, "\\u%04x", byte);
    return escape;
}

template <typename Item>
std::string joined(const std::vector<Item>& items, char open, char close, auto render) {
    std::string text(1, open);
    for (const Item& item : items) {
        // Text beyond the opening bracket means an item came before. This relies on items never
        // rendering as empty text.
        if (text.size() > 1)
            text += ',';
        text += render(item);
    }
    return text + close;
}

} // namespace

std::string jsonString(std::string_view utf8) {
    std::string text = "\"";
    while (!utf8.empty()) {
        const auto sequence = firstCodePoint(utf8);
        if (!sequence) {
            text += kReplacementCharacter;
            // Dropping one byte only lets reading resume at the next well-formed sequence, so each
            // bad byte gets its own replacement.
            utf8.remove_prefix(1);
        } else if (sequence->length == 1) {
            text += escapedAscii(utf8.front());
            utf8.remove_prefix(1);
        } else {
            text += utf8.substr(0, sequence->length);
            utf8.remove_prefix(sequence->length);
        }
    }
    return text + "\"";
}

std::string jsonNumber(std::int64_t number) {
    return std::to_string(number);
}

std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

std::string jsonArray(const std::vector<std::string>& values) {
    return joined(values, '[', ']', [](const std::string& value) { return value; });
}

std::string jsonObject(const std::vector<JsonMember>& members) {
    return joined(members, '{', '}', [](const JsonMember& member) {
        return jsonString(member.name) + ":" + member.value;
    });
}

} // namespace kestrix
