/*
 * Chooses between two owned lines by the form of the path, and keeps the choice in current_ for
 * the calls that follow.
 */
#include "port_line.h"

#include "network_address.h"
#include "network_line.h"

namespace kestrix {

PortLine::PortLine(std::unique_ptr<SerialLine> serialPort, std::unique_ptr<SerialLine> networkLine)
    : serialPort_(std::move(serialPort)), networkLine_(std::move(networkLine)),
      current_(serialPort_.get()) {}

std::optional<PortError> PortLine::open(const std::filesystem::path& path) {
    // Closed before the switch, since later calls may no longer reach this line.
    current_->close();
    current_ = isNetworkAddress(path.string()) ? networkLine_.get() : serialPort_.get();
    return current_->open(path);
}

std::unique_ptr<SerialLine> makePortLine() {
    return std::make_unique<PortLine>(makeSerialPort(), std::make_unique<NetworkLine>());
}

} // namespace kestrix
