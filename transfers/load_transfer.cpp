/*
 * Runs one download over a line that connectDevice has woken, and returns the connection's result
 * together with the download's end.
 */
#include "load_transfer.h"

#include "protocol_bytes.h"

#include <array>

namespace kestrix {

LoadResult loadFromDevice(SerialLine& line, const std::filesystem::path& path, LoadEvents& events) {
    LoadResult result;
    result.connection = connectDevice(line, path, TransferKind::Load, events);
    if (!result.connection.connected())
        return result;
    // Made only now, because a failed connection leaves no line open to close.
    const LineCloser closeOnReturn(line);
    line.purge();
    const std::array command{protocol::kDownloadCommand};
    line.write(command);
    result.end = readDownload(line, events);
    events.report(event::DownloadEnded{*result.end});
    return result;
}

} // namespace kestrix
