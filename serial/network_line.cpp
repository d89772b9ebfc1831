/*
 * Carries a serial line's bytes over one TCP connection, either raw or wrapped in telnet. open()
 * parses the URL, clears what the last connection left, connects and, for rfc2217, agrees on
 * options and then on settings. Incoming bytes pass through fillBuffer(), and for telnet through
 * takeTelnet(), into buffer_, from which takeBuffered() hands them out. Two marks end a line:
 * lost_ stops reads, writes and drains, while brokenRules_ stops further receiving but leaves what
 * is already in buffer_. Both stay set until the next open() with a valid address.
 */
#include "network_line.h"

#include "stop_signals.h"

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

namespace kestrix {
namespace {

std::string millisecondsText(std::chrono::milliseconds duration) {
    return std::to_string(duration.count()) + " ms";
}

// Rounded up, so that 0.4 ms left gives a wait of 1 ms and not a zero wait that would make the
// caller's loop spin. A deadline already past gives 0, never a negative wait.
std::chrono::milliseconds remaining(NetworkLine::Clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - NetworkLine::Clock::now());
    return std::max(left, std::chrono::milliseconds{0});
}

} // namespace

NetworkLine::~NetworkLine() {
    close();
}

PortError NetworkLine::failure(const std::string& text) const {
    return {PortErrorKind::Network, 0, text, addressText(address_)};
}

std::optional<PortError> NetworkLine::open(const std::filesystem::path& path) {
    close();
    const std::string text = path.string();
    const auto parsed = parseNetworkAddress(text);
    if (const auto* problem = std::get_if<AddressProblem>(&parsed))
        return PortError{PortErrorKind::Network, 0, "the address " + problem->text, text};
    address_ = std::get<NetworkAddress>(parsed);
    telnet_ = address_.scheme == NetworkAddress::Scheme::Rfc2217;
    // The decoder, the negotiation and the marks belong to one connection. A brokenRules_ left set
    // would make fillBuffer() report the new connection as lost at once.
    lost_ = false;
    decoder_ = {};
    negotiation_ = {};
    notes_.clear();
    brokenRules_.reset();
    dropBuffered();
    if (auto error = connection_.connect(address_, kConnectTimeout))
        return error;
    if (!telnet_)
        return std::nullopt;
    if (const std::optional<std::string> problem = negotiate()) {
        // A failed negotiation leaves the line closed, so isOpen() is true only after an open that
        // succeeded.
        connection_.close();
        return failure(*problem);
    }
    return std::nullopt;
}

std::optional<std::string> NetworkLine::negotiate() {
    // One deadline covers both steps: if the options take 2000 ms of the 3000, the settings have
    // 1000 ms left.
    const Clock::time_point deadline = Clock::now() + kNegotiationTimeout;
    if (std::optional<std::string> problem = agreeOnOptions(deadline))
        return problem;
    return setLine(deadline);
}

// Binary transmission both ways and the COM-PORT-OPTION; a server that
// refuses them, sends data instead or does not answer speaks no RFC 2217.
std::optional<std::string> NetworkLine::agreeOnOptions(Clock::time_point deadline) {
    const std::string notRfc2217 = "the server does not speak RFC 2217 (";
    const std::string useSocket = "): for a port that needs no settings, use socket://" +
                                  addressText(address_).substr(kRfc2217Prefix.size());
    if (!send(negotiation_.optionRequests()))
        return "the server closed the connection at once";
    const Await options = awaitServer(
        [this] {
            // Data ends the wait too: a raw server sends the device's bytes and may never answer
            // an option. If the options are agreed by then, the data does no harm and stays in
            // buffer_ for the first read.
            return negotiation_.optionsAgreed() || negotiation_.refusedOption() ||
                   bufferBegin_ != buffer_.size();
        },
        deadline);
    if (options == Await::Lost && brokenRules_)
        return notRfc2217 + "it broke the telnet rules: " + telnet::violationText(*brokenRules_) +
               useSocket;
    if (options == Await::Lost)
        return notRfc2217 + "it closed the connection when asked for telnet options" + useSocket;
    if (options == Await::TimedOut)
        return notRfc2217 + "it did not answer the telnet options within " +
               millisecondsText(kNegotiationTimeout) + useSocket;
    // Looked at before optionsAgreed(), which is false after a refusal as well and would blame the
    // data instead.
    if (const std::optional<std::string> refused = negotiation_.refusedOption())
        return notRfc2217 + "it refused " + *refused + useSocket;
    if (!negotiation_.optionsAgreed())
        return notRfc2217 + "it sent data, not telnet options" + useSocket;
    return std::nullopt;
}

// The line settings, each answered as asked; the modem lines only noted.
std::optional<std::string> NetworkLine::setLine(Clock::time_point deadline) {
    if (!send(negotiation_.settingRequests()))
        return "the server closed the connection while the line was being set";
    const Await settings = awaitServer(
        [this] { return negotiation_.settingsAnswered() || negotiation_.refusedSetting(); },
        deadline);
    // The wait ends as Done for a refusal too, so this must come before the success at the end.
    if (const std::optional<std::string> refused = negotiation_.refusedSetting())
        return "the server refused " + *refused;
    if (settings == Await::Lost && brokenRules_)
        return "the server broke the telnet rules while the line was being set: " +
               telnet::violationText(*brokenRules_);
    if (settings == Await::Lost)
        return "the server closed the connection while the line was being set";
    if (settings == Await::TimedOut)
        return "the server did not acknowledge " + negotiation_.unansweredSettings() + " within " +
               millisecondsText(kNegotiationTimeout);
    // Replacing the list loses nothing: open() cleared it, and a breach, which adds a note, has
    // already returned above.
    notes_ = negotiation_.unsetModemLines();
    return std::nullopt;
}

// Each round takes at most one chunk and tests done() before the clock, so an answer that arrives
// just as the time runs out still counts.
template <typename Done>
NetworkLine::Await NetworkLine::awaitServer(Done done, Clock::time_point deadline) {
    for (;;) {
        if (fillBuffer() == Fill::Lost)
            return Await::Lost;
        if (done())
            return Await::Done;
        if (Clock::now() >= deadline)
            return Await::TimedOut;
        if (connection_.waitReadable(remaining(deadline)) == TcpConnection::Wait::Gone)
            return Await::Lost;
    }
}

bool NetworkLine::send(std::span<const std::uint8_t> bytes) {
    return connection_.sendAll(bytes, kReadTotalTimeout);
}

NetworkLine::Fill NetworkLine::fillBuffer() {
    // After a breach nothing more is received, because the boundary between data and commands is
    // no longer known.
    if (brokenRules_)
        return Fill::Lost;
    std::array<std::uint8_t, kChunkSize> chunk{};
    const TcpConnection::Received received = connection_.receive(chunk);
    if (received.closed)
        return Fill::Lost;
    if (received.count == 0)
        return Fill::Nothing;
    const std::span<const std::uint8_t> bytes = std::span(chunk).first(received.count);
    // Space is reclaimed only once every byte has been handed out, so unread bytes are never moved
    // or dropped here.
    if (bufferBegin_ == buffer_.size())
        dropBuffered();
    if (!telnet_) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return Fill::Arrived;
    }
    return takeTelnet(bytes);
}

// decoder_ carries over from chunk to chunk and is renewed only by open(). The data is stored
// before the violation is checked, so that bytes ahead of the breach can still be read; commands
// decoded from the same chunk are then not acted on.
NetworkLine::Fill NetworkLine::takeTelnet(std::span<const std::uint8_t> bytes) {
    telnet::Decoder::Output output;
    decoder_.feed(bytes, output);
    buffer_.insert(buffer_.end(), output.data.begin(), output.data.end());
    if (output.violation) {
        // Set before lossCause() is called, which has no text to give without it.
        brokenRules_ = output.violation;
        notes_.push_back(*lossCause() + "; what follows cannot be told from data, so the line "
                                        "is given up");
        return Fill::Lost;
    }
    for (const telnet::Command& command : output.commands)
        if (const std::vector<std::uint8_t> answer = negotiation_.take(command); !answer.empty())
            (void)send(answer); // a lost connection shows at the next receive
    return Fill::Arrived;
}

// Hands out what fits and keeps the rest: with 10 bytes stored, 8 of them taken and room for 4, it
// copies 2. An empty buffer gives 0.
std::size_t NetworkLine::takeBuffered(std::span<std::uint8_t> out) {
    const std::size_t count = std::min(out.size(), buffer_.size() - bufferBegin_);
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(bufferBegin_), count, out.begin());
    bufferBegin_ += count;
    return count;
}

void NetworkLine::dropBuffered() {
    buffer_.clear();
    bufferBegin_ = 0;
}

LineRead NetworkLine::read(std::span<std::uint8_t> out) {
    return readBuffered(*this, out, kReadIntervalTimeout, kReadTotalTimeout);
}

// The one wait serves as both the interval and the total time-out.
LineRead NetworkLine::readWithin(std::span<std::uint8_t> out, std::chrono::milliseconds wait) {
    return readBuffered(*this, out, wait, wait);
}

// True also when the time ran out without input, so the caller has to check the deadline itself.
// The stop signal is looked at after the wait, to catch one that came during it.
bool NetworkLine::waitForInput(Clock::time_point deadline) {
    return connection_.waitReadable(remaining(deadline)) != TcpConnection::Wait::Gone &&
           stopSignal() == 0;
}

bool NetworkLine::readable() const {
    return isOpen() && !lost_ && stopSignal() == 0;
}

// Reports no failure: bytes for a closed or lost line are dropped, and a failed send shows only
// through lost_ at the next read or drain. For telnet, 01 FF 02 goes out as 01 FF FF 02.
void NetworkLine::write(std::span<const std::uint8_t> bytes) {
    if (!isOpen() || lost_)
        return;
    const bool sent = telnet_ ? send(telnet::escaped(bytes)) : send(bytes);
    if (!sent)
        lost_ = true;
}

// The bytes have left once the server has acknowledged them: a check every
// millisecond, since no event tells it, within kReadTotalTimeout.
bool NetworkLine::drain() {
    const Clock::time_point deadline = Clock::now() + kReadTotalTimeout;
    while (isOpen() && !lost_ && stopSignal() == 0 && connection_.unacknowledgedBytes() > 0) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kDrainCheckInterval);
    }
    return isOpen() && !lost_ && stopSignal() == 0;
}

void NetworkLine::purge() {
    if (!isOpen())
        return;
    if (telnet_)
        (void)send(negotiation_.purgeRequest());
    // What has reached this end is dropped as the serial port drops its
    // input queue: taken from the connection without waiting, then discarded.
    std::size_t chunks = 0;
    // Goes through fillBuffer() so that telnet commands among the dropped data are still decoded
    // and answered. The limit of 64 chunks of 1024 bytes, 65536 in all, keeps a server that sends
    // without pause from holding the loop.
    while (chunks++ < kMostPurgedChunks && fillBuffer() == Fill::Arrived)
        dropBuffered();
    // Needed when the loop's last fill was not Arrived: older bytes, or data ahead of a breach,
    // may still be stored.
    dropBuffered();
}

void NetworkLine::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// Leaves brokenRules_ and notes_ alone, so the cause and the notes can still be fetched after
// closing.
void NetworkLine::close() {
    connection_.close();
    dropBuffered();
}

std::optional<std::string> NetworkLine::lossCause() const {
    if (!brokenRules_)
        return std::nullopt;
    return "the port server broke the telnet rules (" + telnet::violationText(*brokenRules_) +
           "), as one does that sends 0xFF in the data undoubled";
}

std::vector<std::string> NetworkLine::takeNotes() {
    return std::exchange(notes_, {});
}

} // namespace kestrix
