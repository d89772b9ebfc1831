#pragma once

#include "draw.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace kestrix::campaign {

inline constexpr int kIndexCount = 310;
// The fault time is sent as one byte and read back as a signed one.
inline constexpr int kHighestFaultHours = 127;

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

} // namespace kestrix::campaign
