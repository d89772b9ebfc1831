#include "load_transfer.h"

#include "protocol_bytes.h"

#include <array>

namespace kestrix {

LoadResult loadFromDevice(SerialPort& port, const std::filesystem::path& path, LoadEvents& events) {
    LoadResult result;
    result.connection = connectDevice(port, path, kLoadConnectedText, events);
    if (!result.connection.connected())
        return result;
    const PortCloser closeOnReturn(port);
    port.purge();
    const std::array command{protocol::kDownloadCommand};
    port.write(command);
    result.end = readDownload(port, events);
    events.status(result.complete() ? kLoadCompleteText : kLoadFailedText);
    return result;
}

} // namespace kestrix
