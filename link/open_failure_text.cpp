/*
 * Builds the message for a serial port that failed to open from the error's code, system text,
 * path and kind. One helper trims the system text, another picks advice by kind and platform, and
 * openFailureText joins the parts with line breaks. The wording sits in the constants at the top.
 */
#include "open_failure_text.h"

#include <string_view>

namespace kestrix {
namespace {

constexpr std::string_view kOpenFailurePrefix = "Cannot open serial port: Error ";
constexpr std::string_view kPortTried = "Port: ";
constexpr std::string_view kLinuxPermissionAdvice =
    "Your user may not use this port: add it to the port's group (usually dialout) with "
    "\"sudo usermod -aG dialout $USER\", then log out and in again.";
constexpr std::string_view kLinuxBusyAdvice =
    "Another program holds the port: close it (a terminal program, or another Kestrix) and try "
    "again.";
constexpr std::string_view kWindowsBusyAdvice =
    "Another program holds the port: close it (another terminal program, a modem manager, or "
    "another Kestrix) and try again.";
constexpr std::string_view kWindowsPermissionAdvice =
    "Windows refused access to the port: it may be held by another program, or the adapter's "
    "driver may need to be reinstalled.";
constexpr std::string_view kNotFoundAdvice =
    "No port by that name: check that the adapter is plugged in and that the Com Port number is "
    "the adapter's.";

// Works on its own copy and strips the listed characters from the end in any mix, so "Access is
// denied.\r\n" becomes "Access is denied". Those inside the text stay, and a text made only of
// them comes back empty.
std::string withoutTrailingPunctuation(std::string text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

// The views point at constants with static storage, so they stay valid after the call. An empty
// view means there is no advice for the kind.
std::string_view advice(PortErrorKind kind, Platform platform) {
    const bool windows = platform == Platform::Windows;
    // Without a default label, compilers can warn when a new kind is added but not handled here.
    switch (kind) {
    case PortErrorKind::NotFound:
        return kNotFoundAdvice;
    case PortErrorKind::Busy:
        return windows ? kWindowsBusyAdvice : kLinuxBusyAdvice;
    case PortErrorKind::NoPermission:
        return windows ? kWindowsPermissionAdvice : kLinuxPermissionAdvice;
    case PortErrorKind::Other:
        break;
    }
    return {};
}

} // namespace

std::string openFailureText(const PortError& error, Platform platform) {
    std::string message = std::string(kOpenFailurePrefix) + std::to_string(error.code) + " " +
                          withoutTrailingPunctuation(error.text);
    // The break goes in front of each optional part, so a part left out leaves no empty line
    // behind.
    if (!error.path.empty())
        message += "\n" + std::string(kPortTried) + error.path;
    if (const std::string_view hint = advice(error.kind, platform); !hint.empty())
        message += "\n" + std::string(hint);
    return message;
}

} // namespace kestrix
