#include "history_time.h"

#include "local_identity.h"

#include <chrono>
#include <cstdio>

namespace kestrix {

namespace {

using std::chrono::system_clock;

// The years a record's time may have: within the reach of the system clock
// (nanoseconds from 1970, from 1677-09-21 to 2262-04-11) whole years, so
// that a record's local time, a day at most from its UTC time, is in reach
// too.
constexpr int kFirstRecordYear = 1678;
constexpr int kLastRecordYear = 2261;
// The years --since and --until take: local times that mktime reads.
constexpr int kFirstFilterYear = 1970;
constexpr int kLastFilterYear = 2199;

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
    bool hasSeconds = false;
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
            fields.hasSeconds = true;
        }
        fields.hasTime = true;
    }
    return fields;
}

// A date and time that exists, in the years from firstYear to lastYear.
bool valid(const Fields& fields, int firstYear, int lastYear) {
    const std::chrono::year_month_day date{std::chrono::year(fields.year),
                                           std::chrono::month(static_cast<unsigned>(fields.month)),
                                           std::chrono::day(static_cast<unsigned>(fields.day))};
    return date.ok() && fields.year >= firstYear && fields.year <= lastYear && fields.hour < 24 &&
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

// Counted in whole seconds, which reach far beyond any four-digit year: no
// date read can overflow them, as the system clock's nanoseconds would.
std::chrono::sys_seconds asUtc(const Fields& fields, long offsetSeconds) {
    using namespace std::chrono;
    const sys_days day =
        year_month_day{year(fields.year), month(static_cast<unsigned>(fields.month)),
                       std::chrono::day(static_cast<unsigned>(fields.day))};
    return sys_seconds(day) + hours(fields.hour) + minutes(fields.minute) + seconds(fields.second) -
           seconds(offsetSeconds);
}

// A fraction of a second, if any, then Z, and nothing after it.
bool endsAsUtc(std::string_view text) {
    if (take(text, '.')) {
        const std::size_t count = text.find_first_not_of("0123456789");
        if (count == 0 || count == std::string_view::npos)
            return false;
        text.remove_prefix(count);
    }
    return text == "Z";
}

} // namespace

std::optional<std::string> historyMoment(std::string_view text, bool endOfDay) {
    auto fields = dateAndTime(text);
    if (!fields || !valid(*fields, kFirstFilterYear, kLastFilterYear))
        return std::nullopt;
    bool ok = true;
    const auto offset = offsetOf(text, ok);
    if (!ok || (offset && !fields->hasTime))
        return std::nullopt;
    system_clock::time_point moment =
        offset ? system_clock::time_point(asUtc(*fields, *offset))
               : fromLocalTime(fields->year, fields->month, fields->day, fields->hour,
                               fields->minute, fields->second);
    if (!fields->hasTime && endOfDay)
        moment = fromLocalTime(fields->year, fields->month, fields->day + 1, 0, 0, 0);
    return recordTime(moment).utc;
}

bool isRecordTime(std::string_view utc) {
    const bool timeFollowsT = utc.size() > 10 && utc[10] == 'T';
    const auto fields = dateAndTime(utc);
    return timeFollowsT && fields && fields->hasSeconds && endsAsUtc(utc) &&
           valid(*fields, kFirstRecordYear, kLastRecordYear);
}

std::string recordedLocalTime(const std::string& utc, const std::string& utcOffset) {
    std::string_view text = utc;
    const auto fields = dateAndTime(text);
    bool ok = true;
    const auto offset = offsetOf(utcOffset, ok);
    if (!fields || !ok || !offset || !isRecordTime(utc))
        return utc;
    using namespace std::chrono;
    const sys_seconds local = asUtc(*fields, -*offset);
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
