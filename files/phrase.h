#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

// A message made of a fixed pattern and the values of its placeholders %1 to
// %9. The pattern is marked KESTRIX_TRANSLATABLE where it is written: the
// layers below the window fill it as it stands, in English, and the window
// fills its translation with the same values.
struct Phrase {
    const char* context;
    const char* pattern;
    std::vector<std::string> values;

    // The pattern filled with the values, in English.
    std::string text() const;
};

// The pattern with each placeholder %n replaced by the n-th value (from 1),
// in one pass, so that a value's own "%1" stays as it is; a % that names no
// value stays too.
std::string filledPattern(std::string_view pattern, const std::vector<std::string>& values);

// The phrases in English, one a line.
std::string linesText(const std::vector<Phrase>& lines);

} // namespace kestrix
