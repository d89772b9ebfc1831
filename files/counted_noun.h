#pragma once

#include <string>
#include <string_view>

namespace kestrix {

// A count with its noun in the right number: "1 entry", "0 entries", "2 entries".
std::string countedNoun(long long count, std::string_view singular, std::string_view plural);

} // namespace kestrix
