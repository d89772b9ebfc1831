#pragma once

#include "device_connection.h"
#include "download_parser.h"

#include <filesystem>
#include <optional>

namespace kestrix {

// Receives the events of the connection and of the download, and the records
// and settings as they arrive.
class LoadEvents : public LinkEvents, public DownloadEvents {};

struct LoadResult {
    ConnectResult connection;
    std::optional<DownloadEnd> end; // set once the download command went out

    bool complete() const { return end == DownloadEnd::Complete; }
};

// Reads the device's whole programming: connects, clears both queues (the rest
// of a long greeting goes), sends the download command and reads the stream to
// its end, then reports how the download ended. The line is closed on
// return, whatever the outcome.
LoadResult loadFromDevice(SerialLine& line, const std::filesystem::path& path, LoadEvents& events);

} // namespace kestrix
