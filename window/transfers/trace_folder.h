#pragma once

#include "wire_recorder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// How many transfer traces the traces folder keeps: the newest.
inline constexpr int kTracesKept = 10;

// Where the window keeps the traces of its transfers:
// $XDG_STATE_HOME/kestrix/traces, or ~/.local/state/kestrix/traces when
// XDG_STATE_HOME is unset, empty or not absolute.
std::filesystem::path tracesFolder();

// Writes the dump of one transfer into folder (made if need be) as a new file
// named by the time (UTC) and the kind ("20261216-093005-123-load.trace"),
// whole or not at all, then removes the oldest traces there so that
// kTracesKept remain. Returns the reason when the trace cannot be written.
std::optional<std::string> saveTransferTrace(const std::filesystem::path& folder,
                                             const WireRecorder& recorder, std::string_view kind,
                                             const std::filesystem::path& port);

// saveTransferTrace into tracesFolder(); a trace that cannot be written, for
// whatever reason, is reported as a warning and never touches the transfer.
void keepTransferTrace(const WireRecorder& recorder, std::string_view kind,
                       const std::filesystem::path& port) noexcept;

} // namespace kestrix
