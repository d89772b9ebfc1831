/*
 * Opens a non-blocking Winsock socket to a port server and moves bytes over it. connect() starts
 * Winsock, looks the host up and keeps the first socket that connects in socket_, which is
 * kNoSocket before that and after close(). An open connection holds one WSAStartup, which close()
 * gives back with WSACleanup, so the two calls must stay paired on each path. connectOne waits
 * with select(), the later waits for input or room use WSAPoll through waitFor, and no stop signal
 * is looked at here.
 */
#include "tcp_connection.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <array>
#include <memory>
#include <string>
#include <system_error>

namespace kestrix {
namespace {

// INVALID_SOCKET has all bits set in an unsigned type and becomes -1 in the signed field; handle()
// turns it back.
constexpr std::intptr_t kNoSocket = static_cast<std::intptr_t>(INVALID_SOCKET);
// Chunks of unread input a close drops at most.
constexpr int kMostUnreadChunks = 64;

struct AddressListFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

PortError networkError(int code, const std::string& text, const NetworkAddress& address) {
    return {PortErrorKind::Network, code, text, addressText(address)};
}

// Both unreachable codes share one text, and codes without a case here get the system's own
// message.
std::string socketErrorText(int code) {
    switch (code) {
    case WSAECONNREFUSED:
        return "Connection refused";
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH:
        return "No route to host";
    default:
        return std::system_category().message(code);
    }
}

std::string timeoutText(std::chrono::milliseconds timeout) {
    return "no answer within " + std::to_string(timeout.count()) + " ms";
}

SOCKET handle(std::intptr_t socket) {
    return static_cast<SOCKET>(socket);
}

// One poll without a retry loop. A hang-up also makes WSAPoll return 1 and so counts as Ready; the
// receive or send that follows finds the end. A negative timeout would wait without end.
TcpConnection::Wait waitFor(SOCKET socket, short events, std::chrono::milliseconds timeout) {
    WSAPOLLFD entry{socket, events, 0};
    const int ready = WSAPoll(&entry, 1, static_cast<INT>(timeout.count()));
    if (ready < 0 || (entry.revents & POLLNVAL) != 0)
        return TcpConnection::Wait::Gone;
    return ready > 0 ? TcpConnection::Wait::Ready : TcpConnection::Wait::TimedOut;
}

// Connects socket to one address within timeout; 0 or the error.
int connectOne(SOCKET socket, const addrinfo& candidate, std::chrono::milliseconds timeout) {
    if (::connect(socket, candidate.ai_addr, static_cast<int>(candidate.ai_addrlen)) == 0)
        return 0;
    // WSAEWOULDBLOCK is Winsock's sign that a non-blocking connect is under way; any other code is
    // a failure at once.
    if (WSAGetLastError() != WSAEWOULDBLOCK)
        return WSAGetLastError();
    // select(), not WSAPoll: WSAPoll of Windows before 10 2004 never reports a
    // refused connection, and would wait out the whole time-out.
    fd_set writable;
    // Winsock reports a failed attempt in the except set, not in the write set; without this set a
    // refusal would look like a time-out.
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    // Splits the time into whole seconds and the rest: 2500 ms are 2500000 microseconds, so 2 s
    // and 500000 microseconds.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    timeval wait{static_cast<long>(micros / 1000000), static_cast<long>(micros % 1000000)};
    // Winsock ignores the first argument, which is there for the BSD form of the call.
    const int ready = select(0, nullptr, &writable, &failed, &wait);
    if (ready == 0)
        return WSAETIMEDOUT;
    if (ready < 0)
        return WSAGetLastError();
    // select() tells only that the attempt is over; SO_ERROR is 0 for a connection, else the
    // reason it failed.
    int failure = 0;
    int length = sizeof failure;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failure), &length) != 0)
        return WSAGetLastError();
    return failure;
}

// A non-blocking stream socket for the candidate, small writes sent at once.
SOCKET openSocket(const addrinfo& candidate) {
    // Child processes do not inherit the handle, as an inherited copy would keep the connection
    // open after close().
    const SOCKET socket = WSASocketW(candidate.ai_family, candidate.ai_socktype,
                                     candidate.ai_protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET)
        return socket;
    // A new socket blocks by default; receive() and the bounded waits rely on calls that return
    // WSAEWOULDBLOCK instead.
    u_long nonBlocking = 1;
    (void)ioctlsocket(socket, FIONBIO, &nonBlocking);
    const BOOL on = TRUE;
    (void)setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
                     sizeof on);
    return socket;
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
    // Ends an earlier connection and gives back its WSAStartup before a new one is made.
    close();
    WSADATA data{};
    // A failed WSAStartup returns its code directly and must not be followed by WSACleanup.
    if (const int failure = WSAStartup(MAKEWORD(2, 2), &data); failure != 0)
        return networkError(failure, socketErrorText(failure), address);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(address.port);
    if (const int failure = getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found);
        failure != 0) {
        WSACleanup();
        return networkError(
            failure, failure == WSAHOST_NOT_FOUND ? "host not found" : socketErrorText(failure),
            address);
    }
    const AddressList candidates(found);
    // Stands only if the list has no entry; otherwise the last candidate's error is reported.
    int failure = WSAEADDRNOTAVAIL;
    for (const addrinfo* candidate = candidates.get(); candidate; candidate = candidate->ai_next) {
        const SOCKET socket = openSocket(*candidate);
        if (socket == INVALID_SOCKET) {
            failure = WSAGetLastError();
            continue;
        }
        failure = connectOne(socket, *candidate, timeout);
        if (failure == 0) {
            // Success returns without WSACleanup: Winsock has to stay started until close().
            socket_ = static_cast<std::intptr_t>(socket);
            return std::nullopt;
        }
        closesocket(socket);
    }
    WSACleanup();
    return networkError(failure,
                        failure == WSAETIMEDOUT ? timeoutText(timeout) : socketErrorText(failure),
                        address);
}

TcpConnection::Wait TcpConnection::waitReadable(std::chrono::milliseconds timeout) const {
    return waitFor(handle(socket_), POLLRDNORM, timeout);
}

TcpConnection::Received TcpConnection::receive(std::span<std::uint8_t> buffer) {
    const int count = ::recv(handle(socket_), reinterpret_cast<char*>(buffer.data()),
                             static_cast<int>(buffer.size()), 0);
    if (count > 0)
        return {static_cast<std::size_t>(count), false};
    // WSAEWOULDBLOCK means that nothing has arrived yet. A count of 0 or any other error falls
    // through to the end of the connection.
    if (count < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
        return {0, false};
    return {0, true};
}

// Goes on from wherever the last send stopped: if 200 of 300 bytes were taken, the next call
// offers 100. stuckAfter bounds each single wait for room, not the whole transfer, and empty input
// returns true.
bool TcpConnection::sendAll(std::span<const std::uint8_t> bytes,
                            std::chrono::milliseconds stuckAfter) {
    std::size_t sent = 0;
    while (sent < bytes.size() && isOpen()) {
        const int count =
            ::send(handle(socket_), reinterpret_cast<const char*>(bytes.data() + sent),
                   static_cast<int>(bytes.size() - sent), 0);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && WSAGetLastError() == WSAEWOULDBLOCK &&
            waitFor(handle(socket_), POLLWRNORM, stuckAfter) == Wait::Ready)
            continue;
        return false;
    }
    return sent == bytes.size();
}

// Winsock tells no count of unacknowledged bytes to every version of Windows.
std::size_t TcpConnection::unacknowledgedBytes() const {
    return 0;
}

void TcpConnection::close() {
    if (!isOpen())
        return;
    // Reads 65536 bytes at most, 64 chunks of 1024, so that a server still sending cannot keep the
    // close from ending.
    std::array<std::uint8_t, 1024> unread{};
    for (int chunk = 0; chunk < kMostUnreadChunks; ++chunk)
        if (receive(unread).count == 0)
            break;
    (void)shutdown(handle(socket_), SD_SEND);
    closesocket(handle(socket_));
    socket_ = kNoSocket;
    // Gives back the WSAStartup of the connect() that opened this socket; the isOpen() check above
    // keeps it from running twice.
    WSACleanup();
}

} // namespace kestrix
