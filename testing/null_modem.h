#pragma once

#include <array>
#include <string>
#include <thread>

namespace kestrix::testing {

// Two pseudo-terminals joined as the two ports of a null-modem cable: what a
// program writes to one end, the program that holds the other end reads.
// A thread of the object's own copies the bytes between the two master sides
// for its whole life. Both ends are raw from the start. Bytes written to an
// end whose far end no program holds wait there, as in a port's queue, until
// a program opens it (and clears them, as the tool does).
//
//   NullModem modem;
//   QVERIFY(modem.isOpen());
//   ... one program on modem.end(0), the other on modem.end(1)
class NullModem {
public:
    static constexpr int kEnds = 2;

    NullModem();
    ~NullModem();
    NullModem(const NullModem&) = delete;
    NullModem& operator=(const NullModem&) = delete;

    bool isOpen() const { return copier_.joinable(); }
    // The slave path of end 0 or 1, for a program to open.
    const std::string& end(int index) const { return paths_.at(static_cast<std::size_t>(index)); }

private:
    void copy() const;

    std::array<int, kEnds> masters_{-1, -1};
    std::array<std::string, kEnds> paths_;
    std::array<int, 2> stopPipe_{-1, -1};
    std::thread copier_;
};

} // namespace kestrix::testing
