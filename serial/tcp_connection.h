#pragma once

#include "network_address.h"
#include "serial_line.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kestrix {

// One TCP connection to a port server: the only place that knows the
// platform's sockets (BSD sockets on POSIX systems, Winsock on Windows). Its
// socket never blocks: every wait is a poll bounded in time, and on POSIX
// systems a stop signal (stop_signals.h) ends it at once. Closed when it goes
// out of scope.
class TcpConnection {
public:
    enum class Wait { Ready, TimedOut, Gone };
    // What one receive brought: bytes, nothing yet, or the end of the
    // connection (closed by the server, reset, or a stop signal).
    struct Received {
        std::size_t count = 0;
        bool closed = false;
    };

    TcpConnection();
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Connects to the address within timeout, trying each of the host's
    // addresses in turn. The failure's path is the address as a URL, its
    // kind PortErrorKind::Network, its text says what went wrong ("connection
    // refused", "host not found", "no answer within 3 s").
    std::optional<PortError> connect(const NetworkAddress& address,
                                     std::chrono::milliseconds timeout);
    bool isOpen() const;

    // Waits up to timeout until bytes can be received or the connection ends.
    Wait waitReadable(std::chrono::milliseconds timeout) const;
    // Takes what has arrived, without waiting.
    Received receive(std::span<std::uint8_t> buffer);
    // Sends every byte, waiting up to stuckAfter at a time for room; false
    // when the connection ended or took nothing for that long.
    bool sendAll(std::span<const std::uint8_t> bytes, std::chrono::milliseconds stuckAfter);
    // The bytes sent that the server has not acknowledged yet; 0 where the
    // platform cannot tell.
    std::size_t unacknowledgedBytes() const;
    // Drops what has arrived unread, then ends the connection in order:
    // a socket closed with unread input would be reset, and a reset may cost
    // the server the last bytes sent to it.
    void close();

private:
    std::intptr_t socket_;
};

} // namespace kestrix
