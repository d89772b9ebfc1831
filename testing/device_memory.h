#pragma once

#include "draw.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace kestrix::testing {

inline constexpr int kIndexCount = 310;
// The fault time is sent as one byte and read back as a signed one.
inline constexpr int kHighestFaultHours = 127;
// The highest value of the fault byte a device keeps.
inline constexpr int kHighestFaultByte = 255;

// One programmed index as the device keeps it.
struct MemoryEntry {
    int index = 0;
    int rateDigit = 0;             // 5 to 9: a pendant, at the rate less 4
    QByteArray capcode;            // seven digits
    std::array<int, 3> idGroups{}; // the transmitter ID's high, middle and low byte
    QByteArray text;               // Windows-1252, 1 to 25 bytes
    QByteArray textUtf8;           // the same text as a table file holds it
};

// What a device holds: its entries in index order and its global settings.
struct DeviceMemory {
    std::vector<MemoryEntry> entries;
    int faultHours = 0;
    QByteArray level1; // seven digits, or empty for none
    QByteArray level2;
};

// A memory of 1 to mostEntries entries. With sendable, every entry is one a
// send writes back unchanged (a rate digit of 1 to 9), so that a table file
// of it, sent and loaded again, gives the same file.
DeviceMemory randomMemory(Draw& draw, int mostEntries, bool sendable);

// A memory that a send of this tool could have left in a device: the rate
// digits a send writes (1, 2 and 4 for an enabled entry, 0 for a disabled
// one, 4 more for a pendant when the device is of version 2.4), disabled
// entries with a text or with the twelve blanks that stand in for none,
// entries anywhere from index 0 to the contact closures, and any settings
// (fault byte 0 to 255, escalation capcodes or none). No text has a blank at
// either end, as showing an entry trims those.
DeviceMemory toolWrittenMemory(Draw& draw);

// A text of 1 to 25 characters, different from avoid.
void drawText(Draw& draw, MemoryEntry& entry, QByteArray avoid = {});
// A sendable entry at index.
MemoryEntry randomEntry(Draw& draw, int index, bool sendable);

// The table file of the memory, byte for byte as kestrix-cli load writes it.
QByteArray tableFileOf(const DeviceMemory& memory);
// The memory as kestrix-sim reads it from --memory and writes it to --save
// (without its comment lines).
QByteArray memoryFileOf(const DeviceMemory& memory);
// A memory file without its comment lines.
QByteArray withoutComments(const QByteArray& memoryFile);

} // namespace kestrix::testing
