#pragma once

#include "phrase.h"

#include <string>

namespace kestrix {

// The indices that stand for inputs of the unit rather than transmitters of
// their own: the XEP pendant, then contact closures 1 to 8 (closure n is
// index kXepPendantIndex + n).
inline constexpr int kXepPendantIndex = 301;
inline constexpr int kLastContactClosureIndex = 309;

// The index with what it stands for: "301 XEP pendant", "302 Contact closure
// 1"; any other index as its number. The phrase, for the window to show in
// its language; the English, for the report.
Phrase indexCaptionPhrase(int index);
std::string indexCaption(int index);

} // namespace kestrix
