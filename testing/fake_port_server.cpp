/*
 * Plays a network serial port server on the loopback interface, with faults and delays chosen by a
 * Behaviour. One background thread accepts clients and serves them one after the other, each
 * through a Session that records what arrives, answers telnet commands and passes the data to a
 * pseudo-terminal or echoes it. The records are shared with the thread that reads them, so mutex_
 * guards them. Waits on sockets are short polls, which lets the destructor stop the thread through
 * stopping_. Two helpers at the end provide ports that refuse a connection or leave it unanswered.
 */
#include "fake_port_server.h"

#include "telnet_codec.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <span>
#include <string_view>

namespace kestrix::testing {
namespace {

namespace cp = telnet::comport;
using Clock = std::chrono::steady_clock;

// The longest a poll waits before the loops look at stopping_ and their deadline again.
constexpr int kPollMs = 20;
constexpr std::string_view kLoginPrompt = "login: ";

// A listening socket on 127.0.0.1 at a port the system picks; its port.
int listenOnLoopback(int backlog, std::uint16_t& port) {
    // The address keeps port 0, which asks the kernel for a free one, so getsockname can tell the
    // port only after bind. On failure the result is -1 and port stays untouched.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Non-blocking, so connect returns at once while the kernel carries on with the handshake; a
// blocking one would hang once the listener's queue is full. The caller closes the descriptor.
int connectToLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

// send may take only part of the bytes, so each round goes on from sent. MSG_NOSIGNAL turns a
// write to a closed connection into an error instead of a SIGPIPE that would end the whole test
// process.
void sendAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    for (int attempt = 0; attempt < 1000 && sent < bytes.size(); ++attempt) {
        const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

// The relay port is non-blocking: when its buffer is full, write fails with EAGAIN and the loop
// sleeps 1 ms before trying again. After 1000 attempts, about a second of waiting, the rest is
// dropped.
void writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    for (int attempt = 0; attempt < 1000 && written < bytes.size(); ++attempt) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count > 0)
            written += static_cast<std::size_t>(count);
        else if (count < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            (void)poll(nullptr, 0, 1);
    }
}

// The device's pseudo-terminal, raw, as the server's own port.
int openRelayPort(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    termios settings{};
    if (fd >= 0 && tcgetattr(fd, &settings) == 0) {
        // Without raw mode the terminal layer would echo, translate line ends and hold input back
        // until a line is complete.
        cfmakeraw(&settings);
        (void)tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

// What the server answers a SET-CONTROL: DTR and RTS only when it has them.
bool isModemLineRequest(std::span<const std::uint8_t> payload) {
    // Only requests to switch a line on match; others are answered like any setting.
    return payload.size() == 2 && payload[0] == cp::kSetControl &&
           (payload[1] == cp::kDtrOn || payload[1] == cp::kRtsOn);
}

// The telnet commands put among the data: a NOP, an offer of the echo option
// and a notification of the modem lines' state.
std::vector<std::uint8_t> interleavedCommands() {
    std::vector<std::uint8_t> bytes{telnet::kIac, 0xF1};
    const std::vector<std::uint8_t> offer = telnet::optionCommand(telnet::kWill, 1);
    bytes.insert(bytes.end(), offer.begin(), offer.end());
    const std::array<std::uint8_t, 2> modemState{107, 0xFF};
    const std::vector<std::uint8_t> notify =
        telnet::subnegotiation(telnet::kComPortOption, modemState);
    bytes.insert(bytes.end(), notify.begin(), notify.end());
    return bytes;
}

} // namespace

// One connection of the server, from its accept to its close.
class FakePortServer::Session {
public:
    // Owns relay_ but not client, which FakePortServer::run closes. With no relayTo, or when
    // opening it fails, relay_ stays -1 and data is echoed instead.
    Session(FakePortServer& server, int client) : server_(server), client_(client) {
        if (!server.behaviour_.relayTo.empty())
            relay_ = openRelayPort(server.behaviour_.relayTo);
    }
    ~Session() {
        if (relay_ >= 0)
            ::close(relay_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Serves until the client closes, the server stops or the drop comes.
    void run(Clock::time_point deadline) {
        if (behaviour().kind == Kind::Chatty)
            sendAll(client_, std::span(reinterpret_cast<const std::uint8_t*>(kLoginPrompt.data()),
                                       kLoginPrompt.size()));
        // Sent as it stands, past the escaping in toClient, so a greeting may itself contain
        // telnet commands.
        sendAll(client_, behaviour().greeting);
        while (!server_.stopping_ && Clock::now() < deadline) {
            std::array<pollfd, 2> entries{pollfd{client_, POLLIN, 0}, pollfd{relay_, POLLIN, 0}};
            if (poll(entries.data(), relay_ >= 0 ? 2 : 1, kPollMs) < 0)
                return;
            // A hang-up or error also goes to fromClient, where recv reports it and the session
            // ends.
            if ((entries[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !fromClient())
                return;
            if (relay_ >= 0 && (entries[1].revents & POLLIN) != 0 && !fromDevice())
                return;
        }
    }

private:
    const Behaviour& behaviour() const { return server_.behaviour_; }
    bool speaksTelnet() const { return behaviour().kind == Kind::Rfc2217; }

    bool fromClient() {
        std::array<std::uint8_t, 1024> chunk{};
        const ssize_t count = ::recv(client_, chunk.data(), chunk.size(), 0);
        if (count <= 0)
            return false;
        const auto bytes = std::span(chunk).first(static_cast<std::size_t>(count));
        telnet::Decoder::Output output;
        if (speaksTelnet())
            decoder_.feed(bytes, output);
        else
            output.data.assign(bytes.begin(), bytes.end());
        {
            // Recorded before any answer goes out, so whoever has seen the reply also finds the
            // bytes that caused it. raw_ keeps everything, data_ only what is left without the
            // telnet commands.
            const std::lock_guard lock(server_.mutex_);
            server_.raw_.insert(server_.raw_.end(), bytes.begin(), bytes.end());
            server_.data_.insert(server_.data_.end(), output.data.begin(), output.data.end());
        }
        for (const telnet::Command& command : output.commands)
            answer(command);
        // These kinds record what the client sends but neither relay nor echo it.
        if (behaviour().kind == Kind::Silent || behaviour().kind == Kind::Chatty)
            return true;
        if (relay_ >= 0)
            writeAll(relay_, output.data);
        else
            toClient(output.data);
        return true;
    }

    bool fromDevice() {
        std::array<std::uint8_t, 256> chunk{};
        const ssize_t count = ::read(relay_, chunk.data(), chunk.size());
        if (count <= 0)
            return false;
        std::span<const std::uint8_t> bytes =
            std::span(chunk).first(static_cast<std::size_t>(count));
        const std::optional<std::size_t> drop = behaviour().dropAfterDeviceBytes;
        // With a drop after 100 bytes, 90 passed on and 25 just read, the first 10 still go out
        // and the connection ends. deviceBytes_ stays below the limit between calls, so the
        // subtraction cannot wrap. Bytes are counted before any escaping.
        if (drop && deviceBytes_ + bytes.size() >= *drop) {
            toClient(bytes.first(*drop - deviceBytes_));
            return false;
        }
        deviceBytes_ += bytes.size();
        toClient(bytes);
        return true;
    }

    void toClient(std::span<const std::uint8_t> data) {
        if (data.empty())
            return;
        if (!speaksTelnet()) {
            sendAll(client_, data);
            return;
        }
        // Undoubled, a data byte 0xFF looks to the client like the start of a command.
        std::vector<std::uint8_t> bytes = behaviour().doublesIac
                                              ? telnet::escaped(data)
                                              : std::vector<std::uint8_t>(data.begin(), data.end());
        if (behaviour().interleavesCommands) {
            const std::vector<std::uint8_t> commands = interleavedCommands();
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2),
                         commands.begin(), commands.end());
        }
        sendAll(client_, bytes);
    }

    void answer(const telnet::Command& command) {
        if (command.verb == telnet::kSubBegin) {
            answerSetting(command);
            return;
        }
        // 0 stands for no answer. WONT and DONT get none, which keeps the two sides from
        // acknowledging each other endlessly.
        std::uint8_t reply = 0;
        if (command.verb == telnet::kWill)
            reply =
                command.option == telnet::kBinaryOption || command.option == telnet::kComPortOption
                    ? telnet::kDo
                    : telnet::kDont;
        else if (command.verb == telnet::kDo)
            reply = command.option == telnet::kBinaryOption ? telnet::kWill : telnet::kWont;
        if (reply != 0)
            sendAll(client_, telnet::optionCommand(reply, command.option));
    }

    void answerSetting(const telnet::Command& command) {
        // The empty check also protects the reads of payload[0] below.
        if (command.option != telnet::kComPortOption || command.payload.empty())
            return;
        {
            // Recorded even when the behaviour leaves the request unanswered.
            const std::lock_guard lock(server_.mutex_);
            server_.settings_.push_back(command.payload);
        }
        if (!behaviour().answersSettings ||
            (!behaviour().answersModemLines && isModemLineRequest(command.payload)))
            return;
        // The answer repeats the request with its command byte raised by kServerReply, which tells
        // the client that its value was accepted.
        std::vector<std::uint8_t> reply = command.payload;
        reply[0] = static_cast<std::uint8_t>(reply[0] + cp::kServerReply);
        if (command.payload[0] == cp::kSetBaudRate && behaviour().answeredBaudRate) {
            const std::uint32_t rate = *behaviour().answeredBaudRate;
            // The rate goes out as four bytes, highest first: 9600 is 00 00 25 80.
            reply = {static_cast<std::uint8_t>(cp::kSetBaudRate + cp::kServerReply),
                     static_cast<std::uint8_t>(rate >> 24), static_cast<std::uint8_t>(rate >> 16),
                     static_cast<std::uint8_t>(rate >> 8), static_cast<std::uint8_t>(rate)};
        }
        // A poll without descriptors is a plain sleep. It holds up the whole server thread, so
        // data and a stop wait for it too.
        if (behaviour().answerDelay.count() > 0)
            (void)poll(nullptr, 0, static_cast<int>(behaviour().answerDelay.count()));
        sendAll(client_, telnet::subnegotiation(telnet::kComPortOption, reply));
    }

    FakePortServer& server_;
    int client_;
    int relay_ = -1;
    std::size_t deviceBytes_ = 0;
    telnet::Decoder decoder_;
};

// The thread starts last, when the behaviour, the listener and the port are set. If listening
// fails there is no thread, and connections go unserved.
FakePortServer::FakePortServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    listener_ = listenOnLoopback(4, port_);
    if (listener_ >= 0)
        thread_ = std::thread([this] { run(); });
}

FakePortServer::~FakePortServer() {
    // The flag has to come before the join, and the join before the close, or the thread could
    // poll a descriptor number already reused.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

std::string FakePortServer::url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_);
}

void FakePortServer::run() {
    const Clock::time_point deadline = Clock::now() + kLongestLife;
    while (!stopping_ && Clock::now() < deadline) {
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, kPollMs) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Sends small answers at once instead of holding them until earlier data is acknowledged.
        const int on = 1;
        (void)setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ++connections_;
        serve(client);
        ::close(client);
    }
}

// The session's end closes the relay port before run closes the client, so the device is released
// by the time the client sees a drop.
void FakePortServer::serve(int client) {
    Session session(*this, client);
    session.run(Clock::now() + kLongestLife);
}

std::vector<std::uint8_t> FakePortServer::rawReceived() const {
    // Returns a copy made under the lock, as the server thread may be appending.
    const std::lock_guard lock(mutex_);
    return raw_;
}

std::vector<std::uint8_t> FakePortServer::dataReceived() const {
    const std::lock_guard lock(mutex_);
    return data_;
}

std::vector<std::vector<std::uint8_t>> FakePortServer::settingsReceived() const {
    const std::lock_guard lock(mutex_);
    return settings_;
}

// Nothing listens on the port once it is closed here, so connecting is refused unless another
// program takes it meanwhile. 0 means that no port could be had.
std::uint16_t closedLoopbackPort() {
    std::uint16_t port = 0;
    const int fd = listenOnLoopback(1, port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

UnansweredListener::UnansweredListener() {
    listener_ = listenOnLoopback(0, port_);
    // Linux keeps backlog + 1 connections waiting and drops the SYN of any
    // further one: a few fillers are sure to reach that.
    for (int filler = 0; filler < 4 && listener_ >= 0; ++filler)
        fillers_.push_back(connectToLoopback(port_));
    (void)poll(nullptr, 0, 50); // lets the fillers' handshakes finish
}

UnansweredListener::~UnansweredListener() {
    // A filler may be -1 when its socket could not be made.
    for (const int fd : fillers_)
        if (fd >= 0)
            ::close(fd);
    if (listener_ >= 0)
        ::close(listener_);
}

} // namespace kestrix::testing
