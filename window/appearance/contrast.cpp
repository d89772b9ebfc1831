#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace kestrix {

namespace {

// A channel of sRGB as light: the gamma of sRGB undone.
double linearChannel(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

// How far one step moves a colour's lightness, out of 1.
constexpr double kLightnessStep = 0.02;

} // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    const double lighter = std::max(relativeLuminance(first), relativeLuminance(second));
    const double darker = std::min(relativeLuminance(first), relativeLuminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

QColor readableOn(const QColor& text, const QColor& background) {
    // Towards white or black, whichever stands further from the ground.
    const bool lighten = contrastRatio(QColor(Qt::white), background) >=
                         contrastRatio(QColor(Qt::black), background);
    QColor candidate = text.toHsl();
    // At most 1 / kLightnessStep steps take the lightness from one end to the
    // other; at the end stands white or black, the most the ground allows.
    while (contrastRatio(candidate, background) < kReadableContrast) {
        const double lightness = candidate.lightnessF();
        if (lightness <= 0.0 || lightness >= 1.0)
            break;
        const double moved = lighten ? lightness + kLightnessStep : lightness - kLightnessStep;
        candidate.setHslF(candidate.hslHueF(), candidate.hslSaturationF(),
                          std::clamp(moved, 0.0, 1.0), candidate.alphaF());
    }
    return candidate.toRgb();
}

} // namespace kestrix
