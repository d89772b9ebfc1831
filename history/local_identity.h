#pragma once

#include <chrono>
#include <string>

namespace kestrix {

// Who and where the tool runs, and when, as the history records it.

// The account the program runs under; empty when the system does not say.
std::string accountName();

// The technician the installer named in KESTRIX_TECHNICIAN; empty when none is.
std::string technicianName();

// The machine's name; empty when the system does not say.
std::string machineName();

// A moment as the history writes it: UTC with milliseconds,
// "2026-12-16T13:03:22.123Z", and the local offset from UTC then, "+01:00".
struct RecordTime {
    std::string utc;
    std::string utcOffset;
};
RecordTime recordTime(std::chrono::system_clock::time_point moment);

// The local offset from UTC at a moment, in seconds east of Greenwich.
long localOffsetSeconds(std::chrono::system_clock::time_point moment);

// The moment of a local date and time (as mktime reads it); the offset of
// that local time is the system's, daylight saving time included.
std::chrono::system_clock::time_point fromLocalTime(int year, int month, int day, int hour,
                                                    int minute, int second);

} // namespace kestrix
