/*
 * Runs one download from start to finish: connect, clear the line, send the download command, read
 * the reply and report the outcome as a status text.
 */
#include "load_transfer.h"

#include "protocol_bytes.h"

#include <array>

namespace kestrix {

LoadResult loadFromDevice(SerialLine& line, const std::filesystem::path& path, LoadEvents& events) {
    LoadResult result;
    result.connection = connectDevice(line, path, kLoadConnectedText, events);
    if (!result.connection.connected())
        return result;
    const LineCloser closeOnReturn(line);
    // Must come before the command is written: purging afterwards could drop the start of the
    // device's reply.
    line.purge();
    const std::array command{protocol::kDownloadCommand};
    line.write(command);
    result.end = readDownload(line, events);
    events.status(result.complete() ? kLoadCompleteText : kLoadFailedText);
    return result;
}

} // namespace kestrix
