#pragma once

#include "usb_identity.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

namespace kestrix {

// What a Com number is bound to: a device path, or a USB adapter's identity
// that is looked up among the ports present each time the port opens.
using PortBinding = std::variant<std::filesystem::path, UsbIdentity>;

// The Com numbers a port can be named by, in the window, on the command line
// and in the ports folder: 1 to 16 as the window offers them; on Windows up
// to 255, the numbers Windows gives USB adapters.
inline constexpr int kFirstComNumber = 1;
#ifdef _WIN32
inline constexpr int kLastComNumber = 255;
#else
inline constexpr int kLastComNumber = 16;
#endif

// A binding that could not be written; the message names the file and why.
class BindingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bindings live in the ports folder (portsFolder()): a path as the link
// comN to it, an identity as a line "comN usb:VID:PID[:SERIAL]" in the file
// "adapters" there. A comN entry comes first where both are there, as it
// does when the port opens.

// What number is bound to; nothing when it is unbound.
std::optional<PortBinding> portBinding(int number);
// Every bound number.
std::map<int, PortBinding> portBindings();

// Binds number, replacing what it was bound to. A path is stored as given.
// Throws BindingError when the ports folder cannot be written; the number
// then keeps its old binding.
void bindPort(int number, const PortBinding& binding);
// Removes number's binding; false when it had none. Throws BindingError.
bool unbindPort(int number);

} // namespace kestrix
