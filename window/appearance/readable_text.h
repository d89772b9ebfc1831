#pragma once

class QWidget;

namespace kestrix {

// Keeps the text colours that the layout gives some controls (the navy of the
// index's announcement) readable in any colour scheme: on a ground where such
// a colour falls below kReadableContrast, the control shows the same hue made
// lighter instead, and the designed colour comes back with a light scheme.
// Follows changes of the application's palette for root's life.
void keepTextReadable(QWidget& root);

} // namespace kestrix
