#pragma once

#include <filesystem>

namespace kestrix {

// The user's own folders, by the XDG base directory rules: the variable's
// value when it is an absolute path, otherwise the usual folder under the home
// folder. The tool keeps its port map, backups and traces below them.
std::filesystem::path configHome(); // $XDG_CONFIG_HOME, or ~/.config
std::filesystem::path dataHome();   // $XDG_DATA_HOME, or ~/.local/share
std::filesystem::path stateHome();  // $XDG_STATE_HOME, or ~/.local/state

} // namespace kestrix
