#pragma once

#include "phrase.h"

#include <QString>

#include <vector>

namespace kestrix {

// The phrase in the window's language: its pattern translated, then filled
// with its values as the English is.
QString translatedPhrase(const Phrase& phrase);

// The phrases in the window's language, one a line.
QString translatedLines(const std::vector<Phrase>& lines);

} // namespace kestrix
