#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrix {

// The folder where an installer maps port numbers to devices: the settings
// file of the bindings (port_bindings.h), and any entry comN made by hand or
// kept from earlier versions (usually a symlink to /dev/ttyUSB0 or to a
// pseudo-terminal), which stands for port N. It is
// userFolder(UserFolder::Ports): $XDG_CONFIG_HOME/kestrix/ports, or
// ~/.config/kestrix/ports when XDG_CONFIG_HOME is unset, empty or not
// absolute; %LOCALAPPDATA%\Kestrix\Ports on Windows.
std::filesystem::path portsFolder();

// The entry comN of the ports folder, whether it exists or not.
std::filesystem::path portEntryPath(int number);
// Whether comN is there; a dangling link counts, so that opening it reports
// the missing target.
bool hasPortEntry(int number);

// The device path of port N: comN in the ports folder when that entry exists,
// else the path N is bound to in the settings file, else the system's own name
// for it, systemPortPath(N). A number with nothing behind it gives a path that
// does not exist, so opening it fails with the system's own error.
std::filesystem::path portPath(int number);

// The number N of a bare Windows device name "COMN" (in any case), N from 1
// to 255; nothing for any other text, "COM0" and "COM019" included.
std::optional<int> bareComNameNumber(std::string_view name);

// The device a port name given by the user stands for: on Windows a bare
// "COMN" is the device \\.\COMN, which also reaches COM10 and above, and not
// a file of that name in the current folder; every other name is a path, as
// it is everywhere else.
std::filesystem::path namedPortPath(const std::filesystem::path& name);

} // namespace kestrix
