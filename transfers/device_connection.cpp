#include "device_connection.h"

#include <algorithm>
#include <array>

namespace kestrix {

namespace {

// Closes the line on the way out unless the connection was handed over.
class CloseUnlessKept {
public:
    explicit CloseUnlessKept(SerialLine& line) : line_(line) {}
    ~CloseUnlessKept() {
        if (!kept_)
            line_.close();
    }
    CloseUnlessKept(const CloseUnlessKept&) = delete;
    CloseUnlessKept& operator=(const CloseUnlessKept&) = delete;

    void keep() { kept_ = true; }

private:
    SerialLine& line_;
    bool kept_ = false;
};

bool wordAt(std::span<const std::uint8_t> reply, std::size_t offset) {
    return std::equal(kGreetingWord.begin(), kGreetingWord.end(), reply.begin() + offset);
}

enum class WakeUp { Greeted, Unanswered, LineLost };

WakeUp wakeUpOnce(SerialLine& line) {
    line.pause(kWakeUpPause);
    const std::array<std::uint8_t, 1> wakeUp{kWakeUpByte};
    line.write(wakeUp);
    std::array<std::uint8_t, kGreetingLength> reply{};
    const LineRead read = line.read(reply);
    if (isDeviceGreeting(std::span(reply).first(read.count)))
        return WakeUp::Greeted;
    return read.end == ReadEnd::LineLost ? WakeUp::LineLost : WakeUp::Unanswered;
}

WakeUp wakeUp(SerialLine& line) {
    WakeUp outcome = WakeUp::Unanswered;
    for (int attempt = 0; attempt < kWakeUpAttempts && outcome == WakeUp::Unanswered; ++attempt)
        outcome = wakeUpOnce(line);
    return outcome;
}

} // namespace

bool isDeviceGreeting(std::span<const std::uint8_t> reply) {
    if (reply.size() != kGreetingLength)
        return false;
    const std::size_t lastOffset = kGreetingLength - kGreetingWord.size();
    for (std::size_t offset = 0; offset <= lastOffset; ++offset) {
        if (wordAt(reply, offset))
            return true;
    }
    return false;
}

ConnectResult connectDevice(SerialLine& line, const std::filesystem::path& path, TransferKind kind,
                            LinkEvents& events) {
    if (std::optional<PortError> failure = line.open(path))
        return {ConnectOutcome::OpenFailed, std::move(*failure)};
    CloseUnlessKept guard(line);
    line.purge();
    events.report(event::Connecting{});
    const WakeUp outcome = wakeUp(line);
    if (outcome == WakeUp::Greeted) {
        events.report(event::Connected{kind});
        guard.keep();
        return {ConnectOutcome::Connected, {}};
    }
    const ConnectOutcome failure =
        outcome == WakeUp::LineLost ? ConnectOutcome::LineLost : ConnectOutcome::NoGreeting;
    events.report(event::NotConnected{failure});
    return {failure, {}};
}

} // namespace kestrix
