#pragma once

#include "port_bindings.h"

namespace kestrix::cli {

// kestrix-cli ports: the serial ports present as a table on standard output
// (device, USB identity, product, the path to use, the Com numbers that open
// it), then the bindings of the ports folder with what each leads to now.
void listPorts();

// kestrix-cli ports bind and unbind. Each says on standard output what the
// number is bound to now; a ports folder that cannot be written throws
// CliFailure with ExitStatus::File, and the number keeps its old binding.
void bindComNumber(int number, const PortBinding& binding);
void unbindComNumber(int number);

} // namespace kestrix::cli
