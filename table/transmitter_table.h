#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrix {

// Alert pulsing rate codes as the device stores them. A pendant travels on the
// wire with kPendantOffset added to its code.
inline constexpr std::int32_t kRateNone = 0;
inline constexpr std::int32_t kRateFast = 1;
inline constexpr std::int32_t kRateMedium = 2;
inline constexpr std::int32_t kRateSlow = 4;
inline constexpr std::int32_t kPendantOffset = 4;

// The in-memory image of the device's transmitter list: 310 entries, each with
// a rate code, a disabled and a pendant flag, and three zero-terminated byte
// strings in the table's code page (capcode, pager text, transmitter ID).
// Every accessor checks its index, and every text store is cut to fit its
// buffer, so nothing outside the table is touched and every buffer stays
// terminated.
class TransmitterTable {
public:
    static constexpr int kEntryCount = 310;
    static constexpr int kLastIndex = kEntryCount - 1;
    static constexpr std::size_t kCapcodeCapacity = 8;       // 7 characters and the terminator
    static constexpr std::size_t kTextCapacity = 26;         // 25 characters and the terminator
    static constexpr std::size_t kTransmitterIdCapacity = 9; // 8 characters and the terminator

    // An empty table: every code and flag 0, every text empty.
    TransmitterTable() { clear(); }

    void clear();

    static constexpr bool isIndex(long long index) { return index >= 0 && index <= kLastIndex; }

    std::int32_t rate(int index) const { return RateTbl[checked(index)]; }
    void setRate(int index, std::int32_t code) { RateTbl[checked(index)] = code; }

    bool disabled(int index) const { return DisTbl[checked(index)] != 0; }
    void setDisabled(int index, bool on) { DisTbl[checked(index)] = on ? 1 : 0; }

    bool pendant(int index) const { return PendTbl[checked(index)] != 0; }
    void setPendant(int index, bool on) { PendTbl[checked(index)] = on ? 1 : 0; }

    std::string_view capcode(int index) const { return CapTbl[checked(index)].data(); }
    void setCapcode(int index, std::string_view bytes) { store(CapTbl[checked(index)], bytes); }

    std::string_view text(int index) const { return MsgTbl[checked(index)].data(); }
    void setText(int index, std::string_view bytes) { store(MsgTbl[checked(index)], bytes); }

    std::string_view transmitterId(int index) const { return XmitTbl[checked(index)].data(); }
    void setTransmitterId(int index, std::string_view bytes) {
        store(XmitTbl[checked(index)], bytes);
    }

    bool operator==(const TransmitterTable&) const = default;

private:
    template <std::size_t Capacity> using Buffer = std::array<char, Capacity>;
    template <typename T> using PerIndex = std::array<T, kEntryCount>;

    static std::size_t checked(int index);

    // Copies bytes up to the first zero byte, cut to leave room for the terminator.
    template <std::size_t Capacity>
    static void store(Buffer<Capacity>& buffer, std::string_view bytes) {
        const std::size_t length = std::min(bytes.find('\0'), Capacity - 1);
        buffer.fill('\0');
        bytes.copy(buffer.data(), length);
    }

    PerIndex<std::int32_t> RateTbl;
    PerIndex<std::int32_t> DisTbl;
    PerIndex<std::int32_t> PendTbl;
    PerIndex<Buffer<kCapcodeCapacity>> CapTbl;
    PerIndex<Buffer<kTextCapacity>> MsgTbl;
    PerIndex<Buffer<kTransmitterIdCapacity>> XmitTbl;
};

} // namespace kestrix
