#pragma once

#include <QPalette>

namespace kestrix {

// The palette of the window in a dark colour scheme: light text on dark
// grounds, each text at least kReadableContrast against the ground it is
// drawn on, disabled text dimmed.
QPalette darkPalette();

// Whether a palette draws dark grounds: its window darker than its text.
bool isDark(const QPalette& palette);

} // namespace kestrix
