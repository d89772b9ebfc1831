#include "history_time.h"

#include "local_identity.h"

#include <chrono>
#include <cstdio>

namespace kestrix {

namespace {

using std::chrono::system_clock;

// Reads exactly count digits at text's start and takes them off.
std::optional<int> digits(std::string_view& text, std::size_t count) {
    if (text.size() < count)
        return std::nullopt;
    int value = 0;
    for (std::size_t at = 0; at < count; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
        value = value * 10 + (text[at] - '0');
    }
    text.remove_prefix(count);
    return value;
}

bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool hasTime = false;
};

std::optional<Fields> dateAndTime(std::string_view& text) {
    Fields fields;
    const auto year = digits(text, 4);
    if (!year || !take(text, '-'))
        return std::nullopt;
    const auto month = digits(text, 2);
    if (!month || !take(text, '-'))
        return std::nullopt;
    const auto day = digits(text, 2);
    if (!day)
        return std::nullopt;
    fields.year = *year;
    fields.month = *month;
    fields.day = *day;
    if (take(text, 'T') || take(text, ' ')) {
        const auto hour = digits(text, 2);
        if (!hour || !take(text, ':'))
            return std::nullopt;
        const auto minute = digits(text, 2);
        if (!minute)
            return std::nullopt;
        fields.hour = *hour;
        fields.minute = *minute;
        if (take(text, ':')) {
            const auto second = digits(text, 2);
            if (!second)
                return std::nullopt;
            fields.second = *second;
        }
        fields.hasTime = true;
    }
    return fields;
}

bool valid(const Fields& fields) {
    const std::chrono::year_month_day date{std::chrono::year(fields.year),
                                           std::chrono::month(static_cast<unsigned>(fields.month)),
                                           std::chrono::day(static_cast<unsigned>(fields.day))};
    // The system clock counts nanoseconds: it reaches to 2262.
    return date.ok() && fields.year >= 1970 && fields.year < 2200 && fields.hour < 24 &&
           fields.minute < 60 && fields.second < 60;
}

// The offset that follows a time: Z, +HH:MM or -HH:MM, in seconds; nothing
// when none follows (local time); false in ok for anything else.
std::optional<long> offsetOf(std::string_view text, bool& ok) {
    ok = true;
    if (text.empty())
        return std::nullopt;
    if (text == "Z")
        return 0;
    const char sign = text.front();
    text.remove_prefix(1);
    const auto hours = digits(text, 2);
    const bool colon = take(text, ':');
    const auto minutes = digits(text, 2);
    ok = (sign == '+' || sign == '-') && hours && colon && minutes && text.empty() && *hours < 24 &&
         *minutes < 60;
    if (!ok)
        return std::nullopt;
    const long seconds = *hours * 3600L + *minutes * 60L;
    return sign == '-' ? -seconds : seconds;
}

system_clock::time_point asUtc(const Fields& fields, long offsetSeconds) {
    using namespace std::chrono;
    const sys_days day =
        year_month_day{year(fields.year), month(static_cast<unsigned>(fields.month)),
                       std::chrono::day(static_cast<unsigned>(fields.day))};
    return system_clock::time_point(day) + hours(fields.hour) + minutes(fields.minute) +
           seconds(fields.second) - seconds(offsetSeconds);
}

} // namespace

std::optional<std::string> historyMoment(std::string_view text, bool endOfDay) {
    auto fields = dateAndTime(text);
    if (!fields || !valid(*fields))
        return std::nullopt;
    bool ok = true;
    const auto offset = offsetOf(text, ok);
    if (!ok || (offset && !fields->hasTime))
        return std::nullopt;
    system_clock::time_point moment =
        offset ? asUtc(*fields, *offset)
               : fromLocalTime(fields->year, fields->month, fields->day, fields->hour,
                               fields->minute, fields->second);
    if (!fields->hasTime && endOfDay)
        moment = fromLocalTime(fields->year, fields->month, fields->day + 1, 0, 0, 0);
    return recordTime(moment).utc;
}

std::string recordedLocalTime(const std::string& utc, const std::string& utcOffset) {
    std::string_view text = utc;
    const auto fields = dateAndTime(text);
    bool ok = true;
    const auto offset = offsetOf(utcOffset, ok);
    if (!fields || !ok || !offset)
        return utc;
    using namespace std::chrono;
    const auto local = floor<seconds>(asUtc(*fields, -*offset));
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss clock(local - day);
    char shown[48];
    std::snprintf(shown, sizeof shown, "%04d-%02u-%02u %02d:%02d:%02d %s",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), utcOffset.c_str());
    return shown;
}

} // namespace kestrix
