#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace kestrix::bench {

// A TCP proxy on 127.0.0.1 that holds every chunk for a fixed delay in each
// direction before passing it on, as a slow network link does. It serves one
// connection at a time, each forwarded to the upstream port on 127.0.0.1,
// on a thread of its own for the life of the object (at most kLongestLife).
class DelayProxy {
public:
    static constexpr std::chrono::minutes kLongestLife{30};

    DelayProxy(std::uint16_t upstreamPort, std::chrono::milliseconds delay);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    std::uint16_t port() const { return port_; }

private:
    void run();
    void forward(int client);

    std::uint16_t upstreamPort_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace kestrix::bench
