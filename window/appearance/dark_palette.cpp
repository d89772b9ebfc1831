/*
 * Builds a fixed dark QPalette from the constants below and tells dark palettes from light ones.
 * darkPalette() first sets the roles that all colour groups share, then the text roles group by
 * group through setTexts(), and last the disabled group's own highlight. isDark() judges whatever
 * palette it is given and does not use the constants.
 */
#include "dark_palette.h"

namespace kestrix {

namespace {

// These values carry no alpha byte; QColor's constructor from a QRgb ignores alpha and makes the
// colour opaque.
constexpr QRgb kWindow = 0x2d2d2d;
constexpr QRgb kBase = 0x1e1e1e;
constexpr QRgb kAlternateBase = 0x2a2a2a;
constexpr QRgb kButton = 0x3c3c3c;
constexpr QRgb kText = 0xf0f0f0;
constexpr QRgb kDisabledText = 0x8c8c8c;
constexpr QRgb kPlaceholderText = 0xa8a8a8;
constexpr QRgb kHighlight = 0x2f65ca;
constexpr QRgb kHighlightedText = 0xffffff;
constexpr QRgb kLink = 0x8ab4f8;
constexpr QRgb kLinkVisited = 0xc58af9;
constexpr QRgb kBrightText = 0xff8080;
// The shades that frames and bevels are drawn in, lightest first.
constexpr QRgb kLight = 0x505050;
// 0x42 lies above kButton's 0x3c and kMid's 0x26 below kWindow's 0x2d, so bevels stand out on both
// grounds.
constexpr QRgb kMidlight = 0x424242;
constexpr QRgb kMid = 0x262626;
constexpr QRgb kDark = 0x1a1a1a;
constexpr QRgb kShadow = 0x0a0a0a;

void setTexts(QPalette& palette, QPalette::ColorGroup group, QColor text) {
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(group, role, text);
}

} // namespace

QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(kWindow));
    palette.setColor(QPalette::Base, QColor(kBase));
    palette.setColor(QPalette::AlternateBase, QColor(kAlternateBase));
    palette.setColor(QPalette::Button, QColor(kButton));
    palette.setColor(QPalette::ToolTipBase, QColor(kButton));
    palette.setColor(QPalette::PlaceholderText, QColor(kPlaceholderText));
    palette.setColor(QPalette::Highlight, QColor(kHighlight));
    palette.setColor(QPalette::HighlightedText, QColor(kHighlightedText));
    palette.setColor(QPalette::Link, QColor(kLink));
    palette.setColor(QPalette::LinkVisited, QColor(kLinkVisited));
    palette.setColor(QPalette::BrightText, QColor(kBrightText));
    palette.setColor(QPalette::Light, QColor(kLight));
    palette.setColor(QPalette::Midlight, QColor(kMidlight));
    palette.setColor(QPalette::Mid, QColor(kMid));
    palette.setColor(QPalette::Dark, QColor(kDark));
    palette.setColor(QPalette::Shadow, QColor(kShadow));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        setTexts(palette, group, QColor(kText));
    setTexts(palette, QPalette::Disabled, QColor(kDisabledText));
    // Has to follow the Highlight set above for all groups, which would otherwise overwrite this
    // grey.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(kMidlight));
    return palette;
}

bool isDark(const QPalette& palette) {
    // For darkPalette() this compares about 0.18 with 0.94; equal lightness counts as not dark.
    return palette.color(QPalette::Window).lightnessF() <
           palette.color(QPalette::WindowText).lightnessF();
}

} // namespace kestrix
