/*
 * Opens a non-blocking BSD socket to a port server and moves bytes over it. connect() looks the
 * host up, tries its addresses through openSocket and connectOne, and keeps the first descriptor
 * that connects in socket_, which is kNoSocket before that and after close(). Waits go through
 * waitFor, which polls the socket together with the stop descriptor, so a stop signal ends them at
 * once. receive() takes only what is already there, while sendAll() does its own waiting for room.
 */
#include "tcp_connection.h"

#include "stop_signals.h"
#include "stop_signals_posix.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>

namespace kestrix {
namespace {

constexpr std::intptr_t kNoSocket = -1;
// Chunks of unread input a close drops at most.
constexpr int kMostUnreadChunks = 64;

struct AddressListFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

// The code is an errno value or one of getaddrinfo's, two separate numberings, so the caller makes
// the text with the function that fits: systemText for the first, lookupFailureText for the
// second.
PortError networkError(int code, const std::string& text, const NetworkAddress& address) {
    return {PortErrorKind::Network, code, text, addressText(address)};
}

std::string systemText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

std::string timeoutText(std::chrono::milliseconds timeout) {
    return "no answer within " + std::to_string(timeout.count()) + " ms";
}

// A host name that could not be turned into an address: unknown, or no name
// server to ask.
std::string lookupFailureText(int failure) {
    if (failure == EAI_NONAME || failure == EAI_NODATA)
        return "host not found";
    if (failure == EAI_AGAIN)
        return "host not found: no name server answered";
    return std::string("host not looked up: ") + gai_strerror(failure);
}

// Polls one descriptor together with the stop signal's.
TcpConnection::Wait waitFor(int fd, short events, std::chrono::milliseconds timeout) {
    // Entry 0 is the socket, entry 1 the stop descriptor. The timeout must not be negative, which
    // poll() takes as a wait without end.
    std::array<pollfd, 2> entries{pollfd{fd, events, 0}, pollfd{stopDescriptor(), POLLIN, 0}};
    for (;;) {
        const int ready = poll(entries.data(), entries.size(), static_cast<int>(timeout.count()));
        // Asked before the result is looked at: poll() also returns 1 when only the stop
        // descriptor is readable, and that must not pass for a ready socket.
        if (stopSignal() != 0)
            return TcpConnection::Wait::Gone;
        if (ready < 0 && errno == EINTR)
            continue; // a stop signal was checked above; any other signal waits on
        if (ready < 0 || (entries[0].revents & POLLNVAL) != 0)
            return TcpConnection::Wait::Gone;
        // A hang-up with bytes still to read is readable: receive() tells.
        return ready > 0 ? TcpConnection::Wait::Ready : TcpConnection::Wait::TimedOut;
    }
}

// Connects fd to one address within timeout; 0 or the error.
int connectOne(int fd, const addrinfo& candidate, std::chrono::milliseconds timeout) {
    if (::connect(fd, candidate.ai_addr, candidate.ai_addrlen) == 0)
        return 0;
    // EINPROGRESS is the normal answer of a non-blocking socket: the attempt goes on and the wait
    // below sees its end.
    if (errno != EINPROGRESS)
        return errno;
    const TcpConnection::Wait wait = waitFor(fd, POLLOUT, timeout);
    if (wait == TcpConnection::Wait::TimedOut)
        return ETIMEDOUT;
    if (stopSignal() != 0)
        return EINTR;
    // Writable means only that the attempt is over. SO_ERROR tells how it ended: 0 for a
    // connection, or a code such as ECONNREFUSED.
    int failure = 0;
    socklen_t length = sizeof failure;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0)
        return errno;
    return failure;
}

// A non-blocking stream socket for the candidate, small writes sent at once.
int openSocket(const addrinfo& candidate) {
    const int fd =
        ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                 candidate.ai_protocol);
    if (fd >= 0) {
        const int on = 1;
        (void)setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return fd;
}

} // namespace

TcpConnection::TcpConnection() : socket_(kNoSocket) {}

TcpConnection::~TcpConnection() {
    close();
}

bool TcpConnection::isOpen() const {
    return socket_ != kNoSocket;
}

std::optional<PortError> TcpConnection::connect(const NetworkAddress& address,
                                                std::chrono::milliseconds timeout) {
    // Lets go of an earlier connection first; storing a new descriptor over it would leak the old
    // one.
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(address.port);
    if (const int failure = getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found);
        failure != 0)
        return networkError(failure, lookupFailureText(failure), address);
    const AddressList candidates(found);
    // Stands only if the list has no entry; otherwise the error of the last candidate tried is the
    // one reported.
    int failure = ENOENT;
    for (const addrinfo* candidate = candidates.get(); candidate; candidate = candidate->ai_next) {
        const int fd = openSocket(*candidate);
        if (fd < 0) {
            failure = errno;
            continue;
        }
        // Each candidate gets the whole timeout. After a stop signal the remaining ones do not
        // wait it out, as waitFor then returns at once.
        failure = connectOne(fd, *candidate, timeout);
        if (failure == 0) {
            socket_ = fd;
            return std::nullopt;
        }
        ::close(fd);
    }
    return networkError(failure, failure == ETIMEDOUT ? timeoutText(timeout) : systemText(failure),
                        address);
}

TcpConnection::Wait TcpConnection::waitReadable(std::chrono::milliseconds timeout) const {
    return waitFor(static_cast<int>(socket_), POLLIN, timeout);
}

// The buffer must have room for at least one byte: recv() into an empty one returns 0, which is
// read here as the end of the connection.
TcpConnection::Received TcpConnection::receive(std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t count = ::recv(static_cast<int>(socket_), buffer.data(), buffer.size(), 0);
        if (count > 0)
            return {static_cast<std::size_t>(count), false};
        if (count < 0 && errno == EINTR && stopSignal() == 0)
            continue;
        // Nothing has arrived yet, which is no end of the connection; but after a stop signal
        // closed is set so that the caller stops reading.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return {0, stopSignal() != 0};
        return {0, true}; // closed by the server, reset, or stopped
    }
}

// Keeps count of what the kernel took. Of 300 bytes, a first send may take 200; the next offers
// the remaining 100 from offset 200. Each wait for room gets a fresh stuckAfter, so a slow but
// moving transfer goes on. Empty input returns true.
bool TcpConnection::sendAll(std::span<const std::uint8_t> bytes,
                            std::chrono::milliseconds stuckAfter) {
    std::size_t sent = 0;
    while (sent < bytes.size() && isOpen() && stopSignal() == 0) {
        const ssize_t count = ::send(static_cast<int>(socket_), bytes.data() + sent,
                                     bytes.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            waitFor(static_cast<int>(socket_), POLLOUT, stuckAfter) == Wait::Ready)
            continue;
        return false;
    }
    return sent == bytes.size();
}

// SIOCOUTQ counts what is still in the send queue, so bytes not yet sent are included with those
// awaiting an acknowledgement.
std::size_t TcpConnection::unacknowledgedBytes() const {
    int count = 0;
    if (!isOpen() || ioctl(static_cast<int>(socket_), SIOCOUTQ, &count) != 0)
        return 0;
    return static_cast<std::size_t>(count);
}

void TcpConnection::close() {
    if (!isOpen())
        return;
    // At most 64 chunks of 1024 bytes, 65536 in all, are dropped, so a server that keeps sending
    // cannot hold up the close.
    std::array<std::uint8_t, 1024> unread{};
    for (int chunk = 0; chunk < kMostUnreadChunks; ++chunk)
        if (receive(unread).count == 0)
            break;
    (void)shutdown(static_cast<int>(socket_), SHUT_WR);
    ::close(static_cast<int>(socket_));
    // Makes a second close(), such as the destructor's, do nothing; the descriptor's number may by
    // then belong to another file.
    socket_ = kNoSocket;
}

} // namespace kestrix
