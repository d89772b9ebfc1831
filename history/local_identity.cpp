/*
 * Converts between the system clock's moments and the date texts and local times that the history
 * uses, and reads the technician's name from the environment. recordTime writes the UTC text
 * itself and relies on localOffsetSeconds, which each platform implements, for the offset.
 */
#include "local_identity.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kestrix {

RecordTime recordTime(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    // Rounds down, not towards zero, so that the time of day is never negative: one millisecond
    // before 1970 becomes 23:59:59.999 of 1969-12-31.
    const auto milliseconds = floor<std::chrono::milliseconds>(moment);
    const auto day = floor<days>(milliseconds);
    const year_month_day date(day);
    const hh_mm_ss clock(milliseconds - day);
    char utc[32];
    std::snprintf(
        utc, sizeof utc, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    // The sign is written apart from the size: -12600 seconds gives 210 minutes, hence "-03:30".
    const long offset = localOffsetSeconds(moment);
    // No offset is a day or more: the hours stay two digits.
    const int minutes = static_cast<int>(std::labs(offset) / 60 % (24 * 60));
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return {utc, zone};
}

std::chrono::system_clock::time_point fromLocalTime(int year, int month, int day, int hour,
                                                    int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value has mktime find out itself whether daylight saving time applies. It also
    // carries a day past the month's end into the next month, which historyMoment needs when it
    // passes day + 1.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::string technicianName() {
    // getenv gives null for a variable that is not set, and a std::string must not be built from
    // null.
    const char* name = std::getenv("KESTRIX_TECHNICIAN");
    return name == nullptr ? std::string() : std::string(name);
}

} // namespace kestrix
