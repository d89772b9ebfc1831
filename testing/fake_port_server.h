#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestrix::testing {

// A port server on 127.0.0.1 for tests of the network line, run on a thread
// of its own for the life of the object. It takes connections one after the
// other and serves each as its Behaviour says: as an RFC 2217 server that
// agrees to binary transmission and the COM-PORT-OPTION and answers each
// line setting (or some otherwise, or breaks the telnet rules in the data it
// sends), or as a server of another kind. After
// the negotiation it echoes the data, or relays it to and from a device's
// pseudo-terminal. Everything it does is bounded in time: each wait by a
// short poll, the whole life by kLongestLife.
//
//   FakePortServer server({.relayTo = device.path().toStdString()});
//   line.open(server.url());
class FakePortServer {
public:
    enum class Kind {
        Rfc2217, // speaks telnet with the COM-PORT-OPTION
        Raw,     // no telnet: the data as it is
        Silent,  // accepts and sends nothing
        Chatty,  // sends a login prompt, no telnet
    };

    struct Behaviour {
        Kind kind = Kind::Rfc2217;
        // The baud rate it answers SET-BAUDRATE with; the rate asked when unset.
        std::optional<std::uint32_t> answeredBaudRate{};
        // Waits this long before each answer to a setting.
        std::chrono::milliseconds answerDelay{0};
        // Answers DTR and RTS too, as a port with modem lines does.
        bool answersModemLines = true;
        // Answers the line settings at all.
        bool answersSettings = true;
        // The pseudo-terminal to relay the data to; empty: echo it back.
        std::string relayTo{};
        // Closes the connection once it has passed on this many bytes from
        // the device.
        std::optional<std::size_t> dropAfterDeviceBytes{};
        // Puts telnet commands among the data it sends: a NOP, an option it
        // offers, a notification of the modem lines.
        bool interleavesCommands = false;
        // Doubles 0xFF in the data it sends, as telnet asks. A broken server
        // sends it as it is, so that the byte after it reads as a command.
        bool doublesIac = true;
        // Bytes it sends as they are the moment a client connects, before
        // any answer.
        std::vector<std::uint8_t> greeting{};
    };

    static constexpr std::chrono::seconds kLongestLife{120};

    explicit FakePortServer(Behaviour behaviour);
    ~FakePortServer();
    FakePortServer(const FakePortServer&) = delete;
    FakePortServer& operator=(const FakePortServer&) = delete;

    // rfc2217://127.0.0.1:PORT (or socket://, when asked).
    std::string url(const std::string& scheme = "rfc2217") const;
    std::uint16_t port() const { return port_; }

    // Every byte received from the client so far, as it came.
    std::vector<std::uint8_t> rawReceived() const;
    // The data received from the client, the telnet taken out.
    std::vector<std::uint8_t> dataReceived() const;
    // The COM-PORT-OPTION commands received, each as its payload.
    std::vector<std::vector<std::uint8_t>> settingsReceived() const;
    // Connections taken so far.
    int connections() const { return connections_; }

private:
    class Session;

    void run();
    void serve(int client);

    Behaviour behaviour_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> raw_;
    std::vector<std::uint8_t> data_;
    std::vector<std::vector<std::uint8_t>> settings_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens: a connection is refused.
std::uint16_t closedLoopbackPort();

// A listener on 127.0.0.1 that never accepts, its queue filled up, so that a
// further connection is never answered and times out.
class UnansweredListener {
public:
    UnansweredListener();
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    std::uint16_t port_ = 0;
};

} // namespace kestrix::testing
