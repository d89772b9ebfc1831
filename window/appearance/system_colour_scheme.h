#pragma once

namespace kestrix {

// Gives the window the system's colour scheme where the platform does not
// already. On Linux Qt's platform theme hands over the desktop's palette,
// dark or light, and this changes nothing. On Windows in dark mode (the
// setting "Choose your app mode: Dark") it switches to the Fusion style with
// darkPalette(), since Windows' own style draws light controls only. Call it
// once the application exists and before any window is made.
void followSystemColourScheme();

} // namespace kestrix
