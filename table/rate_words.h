#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// How table files and messages write a rate: the words slow, medium, fast and
// none for the codes 4, 2, 1 and 0, which read better than the device's
// codes; any other code a device can hold stays exact as its number.
std::string rateWord(std::int32_t code);

// The code of a rate word, without regard to case; nothing for another text.
std::optional<std::int32_t> rateOfWord(std::string_view word);

} // namespace kestrix
