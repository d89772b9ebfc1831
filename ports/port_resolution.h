#pragma once

#include "port_bindings.h"
#include "port_discovery.h"
#include "serial_line.h"
#include "usb_identity.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kestrix {

// What a Com number leads to at the moment the port opens.
struct PortResolution {
    std::filesystem::path path;       // what to open; empty on failure
    std::optional<PortError> failure; // a bound adapter matched no port, or several
};

// The port Com number N opens: an adapter's identity bound to N, looked up
// among the ports present: the stable path of the one port it matches; else
// portPath(N), an entry comN, a bound path or the system's own port.
// An identity that matches no port fails as PortErrorKind::Unplugged, one
// that matches several as PortErrorKind::Ambiguous, both with the identity as
// the error's path. Resolved afresh at every call, as names change when
// adapters are replugged.
PortResolution resolvePort(int number, const std::vector<DetectedPort>& present);
// The same among the ports detected now.
PortResolution resolvePort(int number);

// The USB identity of the adapter that device (a path as a port is opened
// by, links followed) is among the ports present; nothing for a port that is
// no USB adapter or is not present.
std::optional<UsbIdentity> adapterAt(const std::filesystem::path& device,
                                     const std::vector<DetectedPort>& present);

// The ports present that an identity matches.
std::vector<DetectedPort> matchingPorts(const UsbIdentity& identity,
                                        const std::vector<DetectedPort>& present);

// How to bind a Com number to port so that it finds the port again: by its
// identity when it is a USB adapter that no other adapter present shares it
// with, which holds wherever it is plugged in; by its stable path otherwise.
PortBinding bindingFor(const DetectedPort& port, const std::vector<DetectedPort>& present);

// The Com numbers that open port now, bound or by default, in order.
std::vector<int> comNumbersOf(const DetectedPort& port, const std::vector<DetectedPort>& present);

} // namespace kestrix
