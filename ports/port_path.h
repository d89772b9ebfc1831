#pragma once

#include <filesystem>

namespace kestrix {

// The folder where an installer maps port numbers to devices: an entry comN
// (usually a symlink to /dev/ttyUSB0 or to a pseudo-terminal) stands for port
// N. It is userFolder(UserFolder::Ports): $XDG_CONFIG_HOME/kestrix/ports, or
// ~/.config/kestrix/ports when XDG_CONFIG_HOME is unset, empty or not
// absolute; %LOCALAPPDATA%\Kestrix\Ports on Windows.
std::filesystem::path portsFolder();

// The device path of port N: comN in the ports folder when that entry exists
// (a dangling link counts, so that opening it reports the missing target),
// else the system's own name for it, systemPortPath(N). A number with nothing
// behind it gives a path that does not exist, so opening it fails with the
// system's own error.
std::filesystem::path portPath(int number);

} // namespace kestrix
