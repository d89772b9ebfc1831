#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrix::sim {

// What the base unit keeps: a programmed entry per index, or nothing, and the
// global settings. Fields are held in their wire form, so that what was sent
// goes back out byte for byte.
inline constexpr int kIndexCount = 310;
inline constexpr std::size_t kCapcodeDigits = 7;
inline constexpr std::size_t kMaxTextLength = 25;
inline constexpr std::size_t kTransmitterIdDigits = 9; // three groups of three

struct Entry {
    char rate = '0';           // the rate digit, pendant offset included
    std::string capcode;       // kCapcodeDigits digits
    std::string text;          // up to kMaxTextLength bytes, any but the terminators
    std::string transmitterId; // kTransmitterIdDigits digits: high, middle, low group

    bool operator==(const Entry&) const = default;
};

struct Settings {
    std::uint8_t faultHours = 0;
    std::string level1 = "0000000";
    std::string level2 = "0000000";

    bool operator==(const Settings&) const = default;
};

struct Memory {
    std::array<std::optional<Entry>, kIndexCount> entries;
    Settings settings;

    bool operator==(const Memory&) const = default;
};

} // namespace kestrix::sim
