#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

// A tiny JSON writer: each function returns the JSON text of one value, and
// arrays and objects are put together from such texts. Everything is on one
// line, so that a script can read one object per line.

// A string in quotes, with quotes, backslashes and control characters escaped;
// bytes that are not well-formed UTF-8 become U+FFFD, so the text stays valid.
std::string jsonString(std::string_view utf8);
std::string jsonNumber(std::int64_t number);
std::string jsonBool(bool value);
inline constexpr std::string_view kJsonNull = "null";

// A member of an object: its name and the JSON text of its value.
struct JsonMember {
    std::string name;
    std::string value;
};

// [a,b,...] from the JSON texts of the values.
std::string jsonArray(const std::vector<std::string>& values);
// {"name":value,...} in the given order.
std::string jsonObject(const std::vector<JsonMember>& members);

} // namespace kestrix
