#pragma once

#include "device_image.h"

namespace kestrix {

// The image that a load brings back from a device that has just been sent
// `sent` in full, starting from an empty image: what a verify compares the
// device with. Each upload record is taken as the device keeps it and read
// back through the download parser, so every normalisation of the send shows:
// the rate code after the send (a disabled entry 0, no rate chosen Slow), the
// pendant flag only where a pendant went out on the wire, 12 blanks as the
// text of a disabled entry without one, the capcode in its seven-digit form,
// the ID as the decimal of its 24 bits. Disabled flags do not travel back, and
// the entries the send skips (enabled, empty text) stay empty. The settings
// come back as the load shows them. Throws ConversionError when a setting is
// no integer, as the send itself refuses it.
DeviceImage expectedAfterSend(const DeviceImage& sent);

} // namespace kestrix
