#pragma once

#include "buffered_read.h"
#include "network_address.h"
#include "rfc2217_negotiation.h"
#include "serial_line.h"
#include "tcp_connection.h"
#include "telnet_codec.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrix {

// A serial line reached over TCP, opened by its URL (network_address.h).
//
// socket://HOST:PORT carries the bytes as they are: the server's port must
// already be set to the device's line. rfc2217://HOST:PORT speaks telnet with
// the COM-PORT-OPTION: the open negotiates binary transmission both ways and
// sets the server's port to 9600 baud 8N1 with no flow control, DTR and RTS
// on, waiting for each answer as it comes (at most kNegotiationTimeout in
// all); 0xFF in the data is doubled going out and undoubled coming in, and
// the telnet commands that arrive among the data are taken out of it.
//
// Reads keep the time-outs of SerialLine. A connection the server closes or
// resets is a lost line; so is a telnet stream that breaks the rules (a
// server that sends 0xFF in the data undoubled): the data before the breach
// is read, nothing after it, the line is given up and says why (lossCause,
// and a note for the trace). purge() drops what has arrived and, over RFC
// 2217, asks the server to drop what it holds from the device. drain() waits until
// the server has acknowledged every byte sent (where the platform tells).
class NetworkLine final : public SerialLine, private BufferedInput {
public:
    using Clock = BufferedInput::Clock;

    // How long a connection may take to be made.
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};
    // How long the telnet options and the line settings may take, all in all.
    static constexpr std::chrono::milliseconds kNegotiationTimeout{3000};

    NetworkLine() = default;
    ~NetworkLine() override;
    NetworkLine(const NetworkLine&) = delete;
    NetworkLine& operator=(const NetworkLine&) = delete;

    // Fails with PortErrorKind::Network, the URL as the path: a text that is
    // no valid URL, a connection that cannot be made, a server that does not
    // speak RFC 2217 (for rfc2217://) or refuses a setting.
    std::optional<PortError> open(const std::filesystem::path& path) override;
    bool isOpen() const override { return connection_.isOpen(); }
    LineRead read(std::span<std::uint8_t> buffer) override;
    LineRead readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) override;
    void write(std::span<const std::uint8_t> bytes) override;
    bool drain() override;
    void purge() override;
    void pause(std::chrono::milliseconds duration) override;
    void close() override;
    std::vector<std::string> takeNotes() override;
    std::optional<std::string> lossCause() const override;

private:
    enum class Await { Done, TimedOut, Lost };

    // Takes what has arrived, without waiting: the data into the buffer, the
    // telnet commands to the negotiation, answered at once. A stream that
    // broke the telnet rules counts as lost, from then on.
    Fill fillBuffer() override;
    Fill takeTelnet(std::span<const std::uint8_t> bytes);
    std::size_t takeBuffered(std::span<std::uint8_t> out) override;
    bool waitForInput(Clock::time_point deadline) override;
    bool readable() const override;
    void markLost() override { lost_ = true; }
    void dropBuffered();
    // Waits until done() holds, the deadline passes or the connection ends.
    template <typename Done> Await awaitServer(Done done, Clock::time_point deadline);
    // The RFC 2217 part of the open, within kNegotiationTimeout; the
    // failure's words.
    std::optional<std::string> negotiate();
    std::optional<std::string> agreeOnOptions(Clock::time_point deadline);
    std::optional<std::string> setLine(Clock::time_point deadline);
    bool send(std::span<const std::uint8_t> bytes);
    PortError failure(const std::string& text) const;

    // Bytes taken from the connection at most at once.
    static constexpr std::size_t kChunkSize = 1024;
    // How often drain() looks whether the server has acknowledged everything.
    static constexpr std::chrono::milliseconds kDrainCheckInterval{1};
    // Chunks a purge drops at most: more than the device sends unasked.
    static constexpr std::size_t kMostPurgedChunks = 64;

    TcpConnection connection_;
    NetworkAddress address_;
    bool telnet_ = false;
    bool lost_ = false;
    telnet::Decoder decoder_;
    Rfc2217Negotiation negotiation_;
    std::vector<std::uint8_t> buffer_;
    std::size_t bufferBegin_ = 0;
    std::vector<std::string> notes_;
    std::optional<telnet::Violation> brokenRules_; // how the stream broke the telnet rules
};

} // namespace kestrix
