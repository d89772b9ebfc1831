#include "pixel_fonts.h"

#include <QFont>
#include <QWidget>

#include <cmath>

namespace kestrix {
namespace {

// The resolution the layout's font heights were measured at.
constexpr double kLayoutDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

void pinFont(QWidget* widget) {
    QFont font = widget->font();
    if (font.pointSizeF() <= 0)
        return; // already in pixels, or inherited in pixels from its parent
    font.setPixelSize(
        static_cast<int>(std::lround(font.pointSizeF() * kLayoutDpi / kPointsPerInch)));
    widget->setFont(font);
}

} // namespace

void pinFontsToPixelHeights(QWidget* root) {
    pinFont(root);
    // Parents come before their children, so a child that inherits its size
    // already sees pixels and is left alone.
    for (QWidget* widget : root->findChildren<QWidget*>())
        pinFont(widget);
}

} // namespace kestrix
