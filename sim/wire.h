#pragma once

#include <cstdint>

namespace kestrix::sim {

// Control bytes of the line, as the base unit uses them.
inline constexpr std::uint8_t kSoh = 0x01;             // opens an entry record, both ways
inline constexpr std::uint8_t kStx = 0x02;             // ends the index of an upload record
inline constexpr std::uint8_t kDownloadCommand = 0x03; // asks for the whole memory
inline constexpr std::uint8_t kEot = 0x04;   // ends an upload text; ends the download stream
inline constexpr std::uint8_t kEnq = 0x05;   // opens a settings record, both ways
inline constexpr std::uint8_t kAck = 0x06;   // an upload record was taken
inline constexpr std::uint8_t kCr = 0x0D;    // wake-up; ends texts and IDs
inline constexpr std::uint8_t kNak = 0x15;   // an upload record was refused
inline constexpr std::uint8_t kAbort = 0xFF; // the download has failed
// Byte after the ID of a download record; only its arrival matters to the tool.
inline constexpr std::uint8_t kRecordTrailer = 0x0D;
// First byte of a settings record, after ENQ; the tool does not use it.
inline constexpr std::uint8_t kSettingsLead = '0';

} // namespace kestrix::sim
