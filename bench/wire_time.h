#pragma once

namespace kestrix::bench {

// The time the bytes of a whole load of fullTable() need on the wire at 9600
// baud, plus the wake-up pause the protocol asks for; in milliseconds.
double loadWireMs();
// The same for a whole send of fullTable(), the device's ACKs included.
double sendWireMs();

} // namespace kestrix::bench
