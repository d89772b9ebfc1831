/*
 * Picks the singular for exactly 1; zero and negative counts take the plural.
 */
#include "counted_noun.h"

namespace kestrix {

std::string countedNoun(long long count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? singular : plural);
}

} // namespace kestrix
