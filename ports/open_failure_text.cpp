#include "open_failure_text.h"

#include <string_view>

namespace kestrix {
namespace {

constexpr std::string_view kOpenFailurePrefix = "Cannot open serial port: Error ";
constexpr std::string_view kNetworkFailurePrefix = "Cannot open network port ";
constexpr std::string_view kPortTried = "Port: ";
constexpr std::string_view kLinuxPermissionAdvice =
    "Your user may not use this port: add it to the port's group (usually dialout) with "
    "\"sudo usermod -aG dialout $USER\", then log out and in again.";
constexpr std::string_view kStaleLockAdvice =
    "No program that this user can see holds the port: a program that ended without releasing "
    "it (killed, for one) left it locked.";
constexpr std::string_view kStalePtyLockPrefix =
    "The lock lasts while the other end of this pseudo-terminal is open, held by ";
constexpr std::string_view kStalePtyLockAdvice =
    ": restart that program, or open the port once as root (with kestrix-cli), which clears the "
    "lock.";
constexpr std::string_view kStaleDeviceLockAdvice =
    "Unplug the adapter and plug it in again, or open the port once as root (with kestrix-cli), "
    "which clears the lock.";
constexpr std::string_view kFarEndPrefix = "The other end of this pseudo-terminal is held by ";
constexpr std::string_view kFarEndAdvice = ", which does not stop an open.";
constexpr std::string_view kWindowsBusyAdvice =
    "Another program holds the port: close it (another terminal program, a modem manager, or "
    "another Kestrix) and try again.";
constexpr std::string_view kWindowsPermissionAdvice =
    "Windows refused access to the port: it may be held by another program, or the adapter's "
    "driver may need to be reinstalled.";
constexpr std::string_view kHoldersPrefix = "Another program holds the port: ";
constexpr std::string_view kHoldersAdvice = ". Close it and try again.";
constexpr std::string_view kNoAdapterAdvice =
    "No serial adapter is plugged in: plug the adapter in and try again.";
constexpr std::string_view kNotFoundAdvice = "No port by that name. The serial ports present:";
constexpr std::string_view kPortsPresent = "The serial ports present:";
constexpr std::string_view kBindAdvice =
    "Bind the Com Port number to one of them with the Port... button or kestrix-cli ports bind.";
constexpr std::string_view kAdapterPrefix = "The adapter ";
constexpr std::string_view kUnpluggedAdvice = " is not plugged in: plug it in and try again.";
constexpr std::string_view kAmbiguousAdvice = " is ambiguous: each of these ports matches it:";
constexpr std::string_view kAmbiguousBindAdvice =
    "Bind the Com Port number to the path of one of them instead.";

// Appends a line break and then the parts. Texts grow by appending: a
// literal put in front of a std::string makes GCC 12 at -O3 warn falsely
// (-Wrestrict) inside the standard library.
template <typename... Parts> void appendLine(std::string& text, const Parts&... parts) {
    text += '\n';
    (text.append(parts), ...);
}

std::string withoutTrailingPunctuation(std::string text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

// One indented line a port.
std::string portLines(const std::vector<std::string>& ports) {
    std::string lines;
    for (const std::string& port : ports)
        appendLine(lines, "  ", port);
    return lines;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += ", ";
        text += item;
    }
    return text;
}

// Linux: a port in exclusive mode that no program holds was left so by one
// that ended; a pseudo-terminal keeps that mode while its other end is open.
std::string staleLockAdvice(const OpenFailureFindings& findings) {
    const std::string clearing = findings.farEnds.empty()
                                     ? std::string(kStaleDeviceLockAdvice)
                                     : std::string(kStalePtyLockPrefix) + joined(findings.farEnds) +
                                           std::string(kStalePtyLockAdvice);
    return std::string(kStaleLockAdvice) + "\n" + clearing;
}

std::string busyAdvice(Platform platform, const OpenFailureFindings& findings) {
    if (platform == Platform::Windows)
        return std::string(kWindowsBusyAdvice);
    if (findings.holders.empty())
        return staleLockAdvice(findings);
    std::string advice =
        std::string(kHoldersPrefix) + joined(findings.holders) + std::string(kHoldersAdvice);
    if (!findings.farEnds.empty())
        appendLine(advice, kFarEndPrefix, joined(findings.farEnds), kFarEndAdvice);
    return advice;
}

std::string notFoundAdvice(const OpenFailureFindings& findings) {
    if (findings.ports.empty())
        return std::string(kNoAdapterAdvice);
    return std::string(kNotFoundAdvice) + portLines(findings.ports) + "\n" +
           std::string(kBindAdvice);
}

std::string unpluggedAdvice(const PortError& error, const OpenFailureFindings& findings) {
    std::string advice = std::string(kAdapterPrefix) + error.path + std::string(kUnpluggedAdvice);
    if (!findings.ports.empty())
        appendLine(advice, kPortsPresent, portLines(findings.ports));
    return advice;
}

std::string ambiguousAdvice(const PortError& error, const OpenFailureFindings& findings) {
    return std::string(kAdapterPrefix) + error.path + std::string(kAmbiguousAdvice) +
           portLines(findings.ports) + "\n" + std::string(kAmbiguousBindAdvice);
}

std::string advice(const PortError& error, Platform platform, const OpenFailureFindings& findings) {
    const bool windows = platform == Platform::Windows;
    switch (error.kind) {
    case PortErrorKind::NotFound:
        return notFoundAdvice(findings);
    case PortErrorKind::Busy:
        return busyAdvice(platform, findings);
    case PortErrorKind::NoPermission:
        return std::string(windows ? kWindowsPermissionAdvice : kLinuxPermissionAdvice);
    case PortErrorKind::Unplugged:
        return unpluggedAdvice(error, findings);
    case PortErrorKind::Ambiguous:
        return ambiguousAdvice(error, findings);
    case PortErrorKind::Network: // worded whole by networkFailureText
    case PortErrorKind::Other:
        break;
    }
    return {};
}

// A network port's failure names its URL and says what went wrong, in the
// network line's words: they already hold whatever advice there is.
std::string networkFailureText(const PortError& error) {
    return std::string(kNetworkFailurePrefix) + error.path + ": " + error.text;
}

} // namespace

std::string openFailureText(const PortError& error, Platform platform,
                            const OpenFailureFindings& findings) {
    if (error.kind == PortErrorKind::Network)
        return networkFailureText(error);
    std::string message = std::string(kOpenFailurePrefix) + std::to_string(error.code) + " " +
                          withoutTrailingPunctuation(error.text);
    if (!error.path.empty())
        appendLine(message, kPortTried, error.path);
    if (const std::string hint = advice(error, platform, findings); !hint.empty())
        appendLine(message, hint);
    return message;
}

} // namespace kestrix
