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

// A record's time as it was on the clock where it was written:
// "2026-12-16 14:03:22 +01:00" for UTC 13:03:22 with offset +01:00; the UTC
// text itself when either does not read.
std::string recordedLocalTime(const std::string& utc, const std::string& utcOffset);

} // namespace kestrix
