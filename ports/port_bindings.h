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

// The bindings live in the ports folder (portsFolder()), in its settings file
// "bindings", written whole at each change: one line a number,
//   com3 usb:0403:6001:A12          an adapter's identity
//   com4 path /dev/serial/by-id/...  a path, as UTF-8, to the end of the line
// and lines beginning with '#' that say what the file is. What earlier
// versions stored is read too: identities in the file "adapters" beside it
// (the next change moves them into "bindings"), and entries comN, links
// to a path, which an installer may also make by hand. An entry comN comes
// first where there is one, as it does when the port opens; binding or
// unbinding N removes it.

// What number is bound to; nothing when it is unbound.
std::optional<PortBinding> portBinding(int number);
// Every bound number.
std::map<int, PortBinding> portBindings();

// Binds number, replacing what it was bound to. A path is stored as given;
// one with a line break in it cannot be and throws BindingError. Throws
// BindingError when the ports folder cannot be written; the number then keeps
// its old binding.
void bindPort(int number, const PortBinding& binding);
// Removes number's binding; false when it had none. Throws BindingError.
bool unbindPort(int number);

} // namespace kestrix
