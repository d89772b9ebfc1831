/*
 * Relays TCP bytes between a client and an upstream port on one thread, keeping a queue of
 * timestamped chunks for each direction. The constructor opens the listener and starts run(),
 * which accepts a client and stays in forward() until that connection ends. There each pass sends
 * the chunks that are due, then polls both sockets and queues what arrived. The poll timeout comes
 * from the earliest due chunk, so the one loop both reads and sends on time.
 */
#include "delay_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace kestrix::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The longest a poll waits with nothing due, so that a stop is seen.
constexpr int kIdlePollMs = 20;

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Turns off Nagle's algorithm, which could hold back small writes and add a wait of its own to the
// fixed delay.
void sendAtOnce(int fd) {
    const int on = 1;
    (void)setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// One direction of a connection: the chunks read, each with the time it is
// due at the other end.
struct Direction {
    int from;
    int to;
    struct Chunk {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Chunk> held;
    bool closed = false;

    // Reads a chunk to hold; false when the sending side has closed.
    bool take(std::chrono::milliseconds delay) {
        std::array<std::uint8_t, 4096> chunk{};
        const ssize_t count = ::recv(from, chunk.data(), chunk.size(), 0);
        // Zero is the end of the stream and a negative count an error; both end this direction.
        if (count <= 0)
            return false;
        // The delay is the same for every chunk of a connection, so the queue stays in due order
        // and only its front needs checking.
        held.push_back({Clock::now() + delay, {chunk.begin(), chunk.begin() + count}});
        return true;
    }
    // Passes on every chunk that is due.
    void release() {
        while (!held.empty() && held.front().due <= Clock::now()) {
            // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising
            // SIGPIPE, which would by default end the process.
            const auto& bytes = held.front().bytes;
            (void)::send(to, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            held.pop_front();
        }
    }
    std::optional<Clock::time_point> nextDue() const {
        if (held.empty())
            return std::nullopt;
        return held.front().due;
    }
};

int pollTimeout(const Direction& up, const Direction& down) {
    std::optional<Clock::time_point> due = up.nextDue();
    if (const auto other = down.nextDue(); other && (!due || *other < *due))
        due = other;
    if (!due)
        return kIdlePollMs;
    // Rounded up, since a remainder of 0.4 ms cut to 0 would make poll spin until the chunk is
    // due. With 3.2 ms left the timeout is 4, an overdue chunk gives 0, and 100 ms is capped at
    // 20.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, kIdlePollMs));
}

} // namespace

DelayProxy::DelayProxy(std::uint16_t upstreamPort, std::chrono::milliseconds delay)
    : upstreamPort_(upstreamPort), delay_(delay) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port, which getsockname reads back. If any step fails,
    // port_ stays 0 and no thread starts.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

DelayProxy::~DelayProxy() {
    stopping_ = true;
    // The thread polls the listener, so it is joined before the descriptor is closed.
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

void DelayProxy::run() {
    const Clock::time_point end = Clock::now() + kLongestLife;
    while (!stopping_ && Clock::now() < end) {
        // Polling first keeps the thread out of a blocking accept4, where it would not see
        // stopping_.
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, kIdlePollMs) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            forward(client);
            ::close(client);
        }
    }
}

// Until either side closes and what it sent before has been passed on.
void DelayProxy::forward(int client) {
    const int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(upstreamPort_);
    if (upstream < 0 ||
        ::connect(upstream, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (upstream >= 0)
            ::close(upstream);
        return;
    }
    sendAtOnce(client);
    sendAtOnce(upstream);
    Direction up{client, upstream, {}};
    Direction down{upstream, client, {}};
    const Clock::time_point end = Clock::now() + kLongestLife;
    while (!stopping_ && Clock::now() < end) {
        up.release();
        down.release();
        if ((up.closed && up.held.empty()) || (down.closed && down.held.empty()))
            break;
        // A socket at its end of stream stays readable, so a closed direction no longer asks for
        // POLLIN.
        std::array<pollfd, 2> entries{pollfd{client, short(up.closed ? 0 : POLLIN), 0},
                                      pollfd{upstream, short(down.closed ? 0 : POLLIN), 0}};
        if (poll(entries.data(), entries.size(), pollTimeout(up, down)) < 0)
            break;
        if ((entries[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !up.take(delay_))
            up.closed = true;
        if ((entries[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !down.take(delay_))
            down.closed = true;
    }
    ::close(upstream);
}

} // namespace kestrix::bench
