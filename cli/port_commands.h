#pragma once

#include "command_report.h"
#include "port_bindings.h"

namespace kestrix::cli {

// kestrix-cli ports: the serial ports present as a table on standard output
// (device, USB identity, product, the path to use, the Com numbers that open
// it), then the bindings of the ports folder with what each leads to now, a
// path marked when it is missing; or all of it in the report's JSON object.
// Each line of the bindings file that names no binding is a warning.
void listPorts(CommandReport& report);

// kestrix-cli ports bind and unbind. Each says on standard output (or in the
// JSON object) what the number is bound to now; a path that cannot be opened
// as a serial port now is bound with a warning, as is each line of the
// bindings file that names no binding. A bindings file that cannot be read or
// written throws BindingError, and the number keeps its old binding.
void bindComNumber(int number, const PortBinding& binding, CommandReport& report);
void unbindComNumber(int number, CommandReport& report);

} // namespace kestrix::cli
