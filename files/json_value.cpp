/*
 * Parses JSON by recursive descent over a borrowed text and gives typed access to the result.
 * parse hands an empty value to the parser, which fills it in place: readValue picks a rule by the
 * first character, and the object and array rules call it again for what they hold. The rules
 * share one position that only moves forward, so a failed rule is not retried and the whole parse
 * fails. A half-filled value is dropped by parse and does not reach the caller.
 */
#include "json_value.h"

#include "utf8_text.h"

#include <charconv>

namespace kestrix {

namespace {

// Bounds the recursion, and with it the stack that a long run of '[' can use. The outermost value
// has depth 0, so a value inside 64 containers is read and one inside 65 is refused.
constexpr int kDeepestNesting = 64;

// The four blanks JSON allows; std::isspace would also accept a vertical tab or a form feed.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Reads a text left to right; every rule returns false at the first fault.
class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    bool whole(JsonValue& value) {
        skipBlanks();
        if (!readValue(value, 0))
            return false;
        skipBlanks();
        // Anything left over fails the parse: "1 2" reads the 1 and stops at the 2.
        return at_ == text_.size();
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }

    bool take(char c) {
        if (at_ >= text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    bool takeWord(std::string_view word) {
        // substr clips at the end of the text, so a cut-off "tru" compares unequal instead of
        // being read past its end.
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // The caller skips blanks first, so that at_ stands on the value's first character. The value
    // must be freshly made: null and false rely on the defaults of kind_ and boolean_ and do not
    // set them.
    bool readValue(JsonValue& value, int depth) {
        if (at_ >= text_.size() || depth > kDeepestNesting)
            return false;
        switch (text_[at_]) {
        case '{':
            value.kind_ = JsonValue::Kind::Object;
            return readObject(value, depth);
        case '[':
            value.kind_ = JsonValue::Kind::Array;
            return readArray(value, depth);
        case '"':
            value.kind_ = JsonValue::Kind::String;
            return readString(value.string_);
        case 't':
            value.kind_ = JsonValue::Kind::Bool;
            value.boolean_ = true;
            return takeWord("true");
        case 'f':
            value.kind_ = JsonValue::Kind::Bool;
            return takeWord("false");
        case 'n':
            return takeWord("null");
        default:
            // Every other character lands here, stray ones included; readNumber refuses them
            // because it finds no digit.
            value.kind_ = JsonValue::Kind::Number;
            return readNumber(value.number_);
        }
    }

    bool readObject(JsonValue& value, int depth) {
        ++at_;
        skipBlanks();
        // The empty object is settled before the loop, so that inside it a name must follow each
        // comma and {"a":1,} fails.
        if (take('}'))
            return true;
        for (;;) {
            skipBlanks();
            std::string name;
            JsonValue member;
            if (!readString(name))
                return false;
            skipBlanks();
            if (!take(':'))
                return false;
            skipBlanks();
            if (!readValue(member, depth + 1))
                return false;
            // A repeated name is kept as a further member; lookup by name then finds the first.
            value.members_.emplace_back(std::move(name), std::move(member));
            skipBlanks();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool readArray(JsonValue& value, int depth) {
        ++at_;
        skipBlanks();
        if (take(']'))
            return true;
        for (;;) {
            skipBlanks();
            JsonValue item;
            // After a comma a value is required: in [1,] the ']' is tried as a number and fails.
            if (!readValue(item, depth + 1))
                return false;
            value.items_.push_back(std::move(item));
            skipBlanks();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool readNumber(std::int64_t& number) {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        const std::size_t digits = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            ++at_;
        // Refuses a missing digit and a leading zero: "-" and "-01" fail, "0" and "-0" pass.
        if (at_ == digits || (text_[digits] == '0' && at_ - digits > 1))
            return false;
        // from_chars reports a number beyond int64 as an error, so 9223372036854775808 is refused,
        // not wrapped. For 1.5 this rule succeeds with 1 and stops at the '.', where the caller
        // fails, as it expects a comma, a closing bracket or the end.
        const auto result = std::from_chars(text_.data() + start, text_.data() + at_, number);
        return result.ec == std::errc() && result.ptr == text_.data() + at_;
    }

    bool readHex4(char32_t& unit) {
        if (at_ + 4 > text_.size())
            return false;
        unit = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const int value = hexValue(text_[at_++]);
            if (value < 0)
                return false;
            // Each digit shifts the earlier ones up by four bits: 75c5 goes 0x7, 0x75, 0x75C,
            // 0x75C5.
            unit = unit * 16 + static_cast<char32_t>(value);
        }
        return true;
    }

    // \uXXXX, or a pair of them for a character beyond U+FFFF.
    bool readEscapedCharacter(std::string& out) {
        char32_t unit = 0;
        if (!readHex4(unit))
            return false;
        std::u16string units(1, static_cast<char16_t>(unit));
        if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            char32_t low = 0;
            if (!readHex4(low))
                return false;
            units.push_back(static_cast<char16_t>(low));
        }
        out += toUtf8(units);
        return true;
    }

    bool readEscape(std::string& out) {
        if (at_ >= text_.size())
            return false;
        // The backslash is already consumed, so this is the character that names the escape.
        const char c = text_[at_++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out.push_back(c);
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            return readEscapedCharacter(out);
        default:
            return false;
        }
    }

    // Copies the runs between quotes and backslashes whole and decodes the escapes between them.
    // It appends to out, so callers pass an empty string.
    bool readString(std::string& out) {
        if (!take('"'))
            return false;
        while (at_ < text_.size()) {
            const std::size_t plain = text_.find_first_of("\"\\", at_);
            const std::size_t end = plain == std::string_view::npos ? text_.size() : plain;
            const std::string_view run = text_.substr(at_, end - at_);
            // JSON wants control characters escaped, so a raw line feed fails here, while one
            // written as \n comes in through readEscape.
            for (const char c : run)
                if (static_cast<unsigned char>(c) < 0x20)
                    return false;
            out += run;
            at_ = end;
            if (at_ >= text_.size())
                return false;
            // Runs are copied without a look at their encoding, so the finished string is checked
            // once, at its closing quote.
            if (text_[at_++] == '"')
                return fromUtf8(out).has_value();
            if (!readEscape(out))
                return false;
        }
        return false;
    }

    // Borrowed: the text must outlive the parser.
    std::string_view text_;
    // The next unread position. It never passes text_.size(), as substr would throw beyond that.
    std::size_t at_ = 0;
};

// The kind is checked first, so that a value of another kind is told apart from false; the two
// getters below do the same for 0 and "".
std::optional<bool> JsonValue::boolean() const {
    return kind_ == Kind::Bool ? std::optional<bool>(boolean_) : std::nullopt;
}

std::optional<std::int64_t> JsonValue::number() const {
    return kind_ == Kind::Number ? std::optional<std::int64_t>(number_) : std::nullopt;
}

std::optional<std::string> JsonValue::string() const {
    return kind_ == Kind::String ? std::optional<std::string>(string_) : std::nullopt;
}

// Values other than objects have no members and so give null. The pointer leads into this value
// and is valid only while the value lives unchanged.
const JsonValue* JsonValue::member(std::string_view name) const {
    for (const auto& [memberName, value] : members_)
        if (memberName == name)
            return &value;
    return nullptr;
}

std::optional<JsonValue> JsonValue::parse(std::string_view text) {
    JsonValue value;
    if (!JsonParser(text).whole(value))
        return std::nullopt;
    return value;
}

} // namespace kestrix
