/*
 * Translates rate codes to words and back by searching one small table; a code without a word is
 * written as its number.
 */
#include "rate_words.h"

#include "transmitter_table.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestrix {
namespace {

struct RateWord {
    std::string_view word;
    std::int32_t code;
};
constexpr std::array<RateWord, 4> kRateWords = {
    {{"slow", kRateSlow}, {"medium", kRateMedium}, {"fast", kRateFast}, {"none", kRateNone}}};

bool sameWord(std::string_view text, std::string_view word) {
    // Lowers only the text, so the table's words must stay in lower case. Passing both ends makes
    // lengths count: "slo" does not match "slow".
    return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == b; });
}

} // namespace

std::string rateWord(std::int32_t code) {
    for (const RateWord& rate : kRateWords)
        if (rate.code == code)
            return std::string(rate.word);
    return std::to_string(code);
}

std::optional<std::int32_t> rateOfWord(std::string_view word) {
    for (const RateWord& rate : kRateWords)
        if (sameWord(word, rate.word))
            return rate.code;
    // Numbers are not read here: "3" gives nothing, and the caller must parse it.
    return std::nullopt;
}

} // namespace kestrix
