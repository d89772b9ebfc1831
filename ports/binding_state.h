#pragma once

#include "phrase.h"
#include "port_bindings.h"
#include "port_discovery.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

// What a Com number's binding leads to among the ports present, as
// kestrix-cli ports and the window's Port... dialog list every binding.
struct BindingState {
    std::string boundTo;                      // the path, or the adapter's identity
    std::optional<std::filesystem::path> now; // what the number opens now, when it can
    // In words, for the window to translate: the path alone when it can be
    // opened ("/dev/pts/1", "rfc2217://host:4001"), "/dev/ttyUSB7 (missing)",
    // "/tmp/file (no character device)"; the identity with its port
    // ("usb:0403:6001:A12, now /dev/serial/by-id/..."), or "..., not plugged in
    // now", or "..., ambiguous now: ttyUSB0, ttyUSB1".
    Phrase text;
};

BindingState bindingState(const PortBinding& binding, const std::vector<DetectedPort>& present);

} // namespace kestrix
