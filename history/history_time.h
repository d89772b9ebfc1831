#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// Dates and times that the history is filtered by and shown in.

// Reads a date or a date and time, as --since and --until take them:
// YYYY-MM-DD, then optionally T (or a blank) and HH:MM or HH:MM:SS, then
// optionally Z or an offset +HH:MM / -HH:MM. Without one it is local time.
// A date alone is its first moment, or with endOfDay the first moment of the
// next day (so that --until 2026-12-16 takes all of that day). Gives the
// moment in UTC as records hold it; nothing for any other text, or for a
// year before 1970 or after 2199.
std::optional<std::string> historyMoment(std::string_view text, bool endOfDay);

// Whether a text is a record's time as the history writes it, and one that
// can be shown: a UTC date and time YYYY-MM-DDTHH:MM:SS, optionally with a
// fraction of a second, then Z, from the start of 1678 to the end of 2261.
// Records are written from the system clock, which counts nanoseconds and so
// reaches only from 1677 to 2262: a time beyond these years is no record's.
bool isRecordTime(std::string_view utc);

// A record's time as it was on the clock where it was written:
// "2026-12-16 14:03:22 +01:00" for UTC 13:03:22 with offset +01:00; the UTC
// text itself when either does not read, or the time is no record's.
std::string recordedLocalTime(const std::string& utc, const std::string& utcOffset);

} // namespace kestrix
