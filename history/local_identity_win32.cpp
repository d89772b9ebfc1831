/*
 * Answers who runs the program, on which machine and at what offset from UTC, through Windows
 * calls. Names are fetched as wide text and returned as UTF-8; a failed call gives an empty text,
 * or an offset of 0.
 */
#include "local_identity.h"

#include "wide_text.h"

#include <windows.h>

#include <array>
#include <ctime>

namespace kestrix {

std::string accountName() {
    std::array<wchar_t, 257> name{};
    DWORD length = static_cast<DWORD>(name.size());
    if (!GetUserNameW(name.data(), &length))
        return {};
    return utf8FromWide(name.data());
}

std::string machineName() {
    std::array<wchar_t, 256> name{};
    DWORD length = static_cast<DWORD>(name.size());
    if (!GetComputerNameExW(ComputerNameDnsHostname, name.data(), &length))
        return {};
    return utf8FromWide(name.data());
}

long localOffsetSeconds(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    // Microsoft's localtime_s takes the result first and the time second. With local time 14:03:22
    // at 13:03:22 UTC, the subtraction below gives 3600.
    if (localtime_s(&local, &seconds) != 0)
        return 0;
    // The local clock's reading taken as UTC, less the moment itself.
    return static_cast<long>(_mkgmtime(&local) - seconds);
}

} // namespace kestrix
