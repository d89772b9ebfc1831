#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrix::testing {

// A bare pseudo-terminal for tests of the port itself: the test plays the
// device on the master side and opens path() with the port under test.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isOpen() const { return master_ >= 0; }
    const std::string& path() const { return path_; }
    int master() const { return master_; }

    void send(const std::vector<std::uint8_t>& bytes) const;
    // Closes the master side, as a device that goes away: the port sees a hang-up.
    void hangUp();
    // Reads until count bytes have come from the port, or a second passes
    // without any.
    std::vector<std::uint8_t> receive(std::size_t count) const;

private:
    int master_ = -1;
    std::string path_;
};

} // namespace kestrix::testing
