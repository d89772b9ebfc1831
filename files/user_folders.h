#pragma once

#include <filesystem>

namespace kestrix {

// The folders in which the tool keeps files of its own for the user. On
// Linux they follow the XDG base directory rules (a variable that is unset,
// empty or not an absolute path counts as not set); on Windows they lie in
// the user's local application data.
enum class UserFolder {
    // The Com numbers bound to ports: $XDG_CONFIG_HOME/kestrix/ports (or
    // ~/.config/kestrix/ports), %LOCALAPPDATA%\Kestrix\Ports on Windows.
    Ports,
    // A copy of every complete load: $XDG_DATA_HOME/kestrix/backups (or
    // ~/.local/share/kestrix/backups), %LOCALAPPDATA%\Kestrix\Backups.
    Backups,
    // The traces of the window's transfers: $XDG_STATE_HOME/kestrix/traces (or
    // ~/.local/state/kestrix/traces), %LOCALAPPDATA%\Kestrix\Traces.
    Traces,
    // The history of every load, send, verify, open and save (history.jsonl)
    // and the last image of each unit: $XDG_STATE_HOME/kestrix (or
    // ~/.local/state/kestrix), %LOCALAPPDATA%\Kestrix\History on Windows.
    History,
    // The window's own settings (the technician's name): $XDG_CONFIG_HOME/kestrix/window
    // (or ~/.config/kestrix/window), %LOCALAPPDATA%\Kestrix\Window on Windows.
    Window,
};

// Where the files of that kind go for this user. The folder may not exist yet.
std::filesystem::path userFolder(UserFolder folder);

} // namespace kestrix
