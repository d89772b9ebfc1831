#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrix {

// A JSON value read from text (RFC 8259), as the tool reads back the lines it
// wrote itself, such as the history's records: objects keep their members in
// order, numbers are whole numbers (int64), strings are UTF-8.
class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // The value of each kind; a value of another kind gives nothing.
    std::optional<bool> boolean() const;
    std::optional<std::int64_t> number() const;
    std::optional<std::string> string() const;
    const std::vector<JsonValue>& items() const { return items_; }
    // The member of an object by name; null when there is none.
    const JsonValue* member(std::string_view name) const;

    // Reads one value that takes the whole text, blanks around it aside;
    // nothing when the text is no such JSON (a fraction or an exponent in a
    // number included, or nesting deeper than 64).
    static std::optional<JsonValue> parse(std::string_view text);

private:
    friend class JsonParser;

    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    std::int64_t number_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

} // namespace kestrix
