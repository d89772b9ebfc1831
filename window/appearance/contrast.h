#pragma once

#include <QColor>

namespace kestrix {

// The least contrast between a text and its background that reads well for
// people with moderately low vision: 4.5 to 1, as WCAG's level AA asks.
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white), by their relative luminance as WCAG defines it.
double contrastRatio(const QColor& first, const QColor& second);

// text itself when it reads well on background; otherwise the same hue made
// lighter on a dark background (darker on a light one) until it does. Every
// ground has white or black at 4.5:1 or more, so the answer always reads.
QColor readableOn(const QColor& text, const QColor& background);

} // namespace kestrix
