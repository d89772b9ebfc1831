#include "system_colour_scheme.h"

namespace kestrix {

// The platform theme's palette is the desktop's: nothing to add.
void followSystemColourScheme() {}

} // namespace kestrix
