/*
 * Opens a serial port and wakes the device on it, reporting progress through LinkEvents. Each
 * attempt pauses, sends the wake-up byte and checks the reply for the greeting, until one succeeds
 * or the attempts run out. The port stays open only when the device has greeted.
 */
#include "device_connection.h"

#include <algorithm>
#include <array>
#include <thread>

namespace kestrix {

namespace {

// Closes the port on the way out unless the connection was handed over.
class CloseUnlessKept {
public:
    explicit CloseUnlessKept(SerialPort& port) : port_(port) {}
    ~CloseUnlessKept() {
        if (!kept_)
            port_.close();
    }
    CloseUnlessKept(const CloseUnlessKept&) = delete;
    CloseUnlessKept& operator=(const CloseUnlessKept&) = delete;

    void keep() { kept_ = true; }

private:
    SerialPort& port_;
    bool kept_ = false;
};

bool wordAt(std::span<const std::uint8_t> reply, std::size_t offset) {
    return std::equal(kGreetingWord.begin(), kGreetingWord.end(), reply.begin() + offset);
}

bool wakeUpOnce(SerialPort& port) {
    std::this_thread::sleep_for(kWakeUpPause);
    const std::array<std::uint8_t, 1> wakeUp{kWakeUpByte};
    port.write(wakeUp);
    std::array<std::uint8_t, kGreetingLength> reply{};
    // The read may bring fewer bytes than asked for; only those received are passed on, so a short
    // reply fails the length check.
    const std::size_t received = port.read(reply);
    return isDeviceGreeting(std::span(reply).first(received));
}

bool wakeUp(SerialPort& port) {
    for (int attempt = 0; attempt < kWakeUpAttempts; ++attempt) {
        if (wakeUpOnce(port))
            return true;
    }
    return false;
}

} // namespace

// The length must match exactly, but the greeting word may stand at any offset within the reply.
bool isDeviceGreeting(std::span<const std::uint8_t> reply) {
    if (reply.size() != kGreetingLength)
        return false;
    // The last offset at which the whole word still fits, which keeps wordAt from reading past the
    // reply's end.
    const std::size_t lastOffset = kGreetingLength - kGreetingWord.size();
    for (std::size_t offset = 0; offset <= lastOffset; ++offset) {
        if (wordAt(reply, offset))
            return true;
    }
    return false;
}

ConnectResult connectDevice(SerialPort& port, const std::filesystem::path& path,
                            std::string_view connectedText, LinkEvents& events) {
    if (std::optional<PortError> failure = port.open(path))
        return {ConnectOutcome::OpenFailed, std::move(*failure)};
    // Created only after open has succeeded; from here every way out closes the port, an
    // exception's unwinding included, until keep is called.
    CloseUnlessKept guard(port);
    port.purge();
    events.status(kTryingToConnectText);
    if (!wakeUp(port)) {
        events.status(kNoGreetingText);
        return {ConnectOutcome::NoGreeting, {}};
    }
    events.status(connectedText);
    guard.keep();
    return {ConnectOutcome::Connected, {}};
}

} // namespace kestrix
