/*
 * Answers who runs the program, on which machine and at what offset from UTC, through POSIX calls.
 * A failed lookup gives an empty text, or an offset of 0.
 */
#include "local_identity.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>

namespace kestrix {

std::string accountName() {
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    // Reached when the user database has no name for the effective user; USER goes before LOGNAME.
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(variable); value != nullptr)
            return value;
    return {};
}

std::string machineName() {
    std::array<char, 256> name{};
    // One byte is held back and stays zero, so a name cut to fit still ends in a null.
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

long localOffsetSeconds(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

} // namespace kestrix
