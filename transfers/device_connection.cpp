/*
 * Opens a serial line and brings it to the point where a transfer can start, or returns why it
 * could not. connectDevice runs the steps in order: open, purge, drain, wake up. The order
 * matters, since stale bytes still arriving at the wake-up would be read as part of the reply. The
 * helpers only return how their step ended; connectDevice turns that into events and a
 * ConnectOutcome. Once the open has succeeded, a guard closes the line on each way out except the
 * connected one.
 */
#include "device_connection.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

// The caller must leave room for the whole word after offset: the comparison is bounded by
// kGreetingWord, not by the end of reply.
bool wordAt(std::span<const std::uint8_t> reply, std::size_t offset) {
    return std::equal(kGreetingWord.begin(), kGreetingWord.end(), reply.begin() + offset);
}

enum class WakeUp { Greeted, Unanswered, LineLost };

// How a drain of the line ended, and what it dropped.
struct Drain {
    enum class End { Quiet, Busy, LineLost };
    End end = End::Quiet;
    std::size_t dropped = 0;
};

// Each read of a drain lasts kQuietBeforeWakeUp at most, so this many of them
// take kLongestDrain at most.
constexpr std::int64_t kMostDrainReads =
    std::chrono::milliseconds(kLongestDrain) / kQuietBeforeWakeUp;

// Reads and drops what the line delivers until a read of kQuietBeforeWakeUp
// brings nothing.
Drain drainUntilQuiet(SerialLine& line) {
    Drain drain;
    std::array<std::uint8_t, kDrainChunk> dropped{};
    // The whole-number division gives 20000 / 110 = 181 reads, 19.91 s at most; a line that still
    // delivers on the last one ends as Busy.
    for (std::int64_t read = 0; read < kMostDrainReads; ++read) {
        const LineRead got = line.readWithin(dropped, kQuietBeforeWakeUp);
        drain.dropped += got.count;
        if (got.end == ReadEnd::LineLost) {
            drain.end = Drain::End::LineLost;
            return drain;
        }
        if (got.count == 0)
            return drain;
    }
    drain.end = Drain::End::Busy;
    return drain;
}

WakeUp wakeUpOnce(SerialLine& line) {
    const std::array<std::uint8_t, 1> wakeUp{kWakeUpByte};
    line.write(wakeUp);
    std::array<std::uint8_t, kGreetingLength> reply{};
    const LineRead read = line.read(reply);
    // The bytes are judged before the end of the read, so a full greeting counts even when the
    // line was lost with it.
    if (isDeviceGreeting(std::span(reply).first(read.count)))
        return WakeUp::Greeted;
    return read.end == ReadEnd::LineLost ? WakeUp::LineLost : WakeUp::Unanswered;
}

// The first attempt follows the drain's quiet, which is the device's pause.
WakeUp wakeUp(SerialLine& line) {
    WakeUp outcome = WakeUp::Unanswered;
    // A lost line ends the loop at once; only silence or a wrong reply leads to another CR.
    for (int attempt = 0; attempt < kWakeUpAttempts && outcome == WakeUp::Unanswered; ++attempt) {
        if (attempt > 0)
            line.pause(kWakeUpPause);
        outcome = wakeUpOnce(line);
    }
    return outcome;
}

ConnectOutcome drainFailure(Drain::End end) {
    return end == Drain::End::LineLost ? ConnectOutcome::LineLost : ConnectOutcome::LineBusy;
}

} // namespace

bool isDeviceGreeting(std::span<const std::uint8_t> reply) {
    if (reply.size() != kGreetingLength)
        return false;
    // 6 - 5 = 1, so two offsets are tried: "READY>" matches at 0, a CR followed by "READY" at 1.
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
    const Drain drain = drainUntilQuiet(line);
    if (drain.dropped > 0 && drain.end != Drain::End::LineLost)
        events.report(event::LineDrained{drain.dropped, drain.end == Drain::End::Quiet});
    if (drain.end != Drain::End::Quiet) {
        events.report(event::NotConnected{drainFailure(drain.end)});
        return {drainFailure(drain.end), {}};
    }
    const WakeUp outcome = wakeUp(line);
    if (outcome == WakeUp::Greeted) {
        events.report(event::Connected{kind});
        // Kept only after the report has returned: if the listener throws, the guard still closes
        // the line.
        guard.keep();
        return {ConnectOutcome::Connected, {}};
    }
    const ConnectOutcome failure =
        outcome == WakeUp::LineLost ? ConnectOutcome::LineLost : ConnectOutcome::NoGreeting;
    events.report(event::NotConnected{failure});
    return {failure, {}};
}

} // namespace kestrix
