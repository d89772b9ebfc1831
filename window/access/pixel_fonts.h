#pragma once

class QWidget;

namespace kestrix {

// The form gives its fonts in points as laid out at 96 DPI (8, 10, 12 and 14 pt
// for character heights of 11, 13, 16 and 19 pixels). Turns every point size
// in the widget tree into that pixel height, so that the text keeps the size
// the layout was measured for whatever the screen's logical DPI. On Windows
// an outline face stands in for the bitmap-only "MS Sans Serif".
void pinFontsToPixelHeights(QWidget* root);

} // namespace kestrix
