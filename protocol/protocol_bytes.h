#pragma once

#include <cstddef>
#include <cstdint>

// The control bytes and field widths of the records exchanged with the device.
// Everything else on the wire is ASCII digits and text.
namespace kestrix::protocol {

// Opens a download record (device to PC) and an upload record (PC to device).
inline constexpr std::uint8_t kSoh = 0x01;
// Separates the index from the rest of an upload record.
inline constexpr std::uint8_t kStx = 0x02;
// Asks the device to send its whole programming.
inline constexpr std::uint8_t kDownloadCommand = 0x03;
// Ends a download; in an upload record, ends the text.
inline constexpr std::uint8_t kEot = 0x04;
// Opens a settings record in either direction.
inline constexpr std::uint8_t kEnq = 0x05;
// The device's reply accepting an upload record.
inline constexpr std::uint8_t kAck = 0x06;
// Ends a text, and in an upload record the transmitter ID.
inline constexpr std::uint8_t kCr = 0x0D;
// The device gives up a download.
inline constexpr std::uint8_t kAbort = 0xFF;
// Second byte of the upload settings record, a digit the device expects there.
inline constexpr std::uint8_t kSettingsMarker = '0';

// The index travels as three decimal digits.
inline constexpr std::size_t kIndexWidth = 3;
// A capcode, in a record or as an escalation level, is seven characters.
inline constexpr std::size_t kCapcodeWidth = 7;
// A pager text is at most 25 characters.
inline constexpr std::size_t kTextMaxLength = 25;
// The transmitter ID travels as three groups of three decimal digits.
inline constexpr std::size_t kIdGroupWidth = 3;
inline constexpr std::size_t kIdGroupCount = 3;

} // namespace kestrix::protocol
