#include "pixel_fonts.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <cmath>

namespace kestrix {
namespace {

// The resolution the layout's font heights were measured at.
constexpr double kLayoutDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

// Windows has the layout's "MS Sans Serif" only as a bitmap font in a few
// fixed sizes, and Qt matches those by a size that is not the character
// height: 11-pixel text comes out in the face of 16-pixel lines, and captions
// no longer fit their controls. There its outline twin "Microsoft Sans Serif"
// stands in, or Tahoma where that is missing, both drawn at the pinned height.
void preferOutlineFaces([[maybe_unused]] QFont& font) {
#ifdef Q_OS_WIN
    static const QString layoutFamily = QStringLiteral("MS Sans Serif");
    if (font.family() != layoutFamily)
        return;
    font.setFamilies(
        {layoutFamily, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")});
    font.setStyleStrategy(QFont::ForceOutline);
#endif
}

void pinFont(QWidget* widget) {
    QFont font = widget->font();
    if (font.pointSizeF() <= 0)
        return; // already in pixels, or inherited in pixels from its parent
    font.setPixelSize(
        static_cast<int>(std::lround(font.pointSizeF() * kLayoutDpi / kPointsPerInch)));
    preferOutlineFaces(font);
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
