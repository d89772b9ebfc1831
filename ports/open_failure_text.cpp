/*
 * Words a failed open as a list of phrases, each a pattern with its values. A network failure gets
 * a single line; any other starts with the error and the port tried, followed by the advice chosen
 * by error kind, platform and findings. Nothing is looked up here: holders, far ends and ports
 * arrive in the findings, so the same arguments give the same lines. The values go with %1 and %2
 * by position, so a pattern and the calls that use it have to change together.
 */
#include "open_failure_text.h"

#include "translatable.h"

#include <iterator>

namespace kestrix {
namespace {

// The patterns of the message's lines, which the window shows translated.
constexpr char kContext[] = "kestrix::OpenFailure";
// %1 is the error's number and %2 its text, without the full stop it may end in.
constexpr char kOpenFailure[] =
    KESTRIX_TRANSLATABLE("kestrix::OpenFailure", "Cannot open serial port: Error %1 %2");
constexpr char kNetworkFailure[] =
    KESTRIX_TRANSLATABLE("kestrix::OpenFailure", "Cannot open network port %1: %2");
constexpr char kPortTried[] = KESTRIX_TRANSLATABLE("kestrix::OpenFailure", "Port: %1");
constexpr char kLinuxPermissionAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure",
    "Your user may not use this port: add it to the port's group (usually dialout) with "
    "\"sudo usermod -aG dialout $USER\", then log out and in again.");
constexpr char kStaleLockAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure",
    "No program that this user can see holds the port: a program that ended without releasing "
    "it (killed, for one) left it locked.");
// Used when a far end is known, since %1 has to name who holds it; kStaleDeviceLockAdvice covers
// the case without one.
constexpr char kStalePtyLockAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure",
    "The lock lasts while the other end of this pseudo-terminal is open, held by %1: restart "
    "that program, or open the port once as root (with kestrix-cli), which clears the lock.");
constexpr char kStaleDeviceLockAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure",
    "Unplug the adapter and plug it in again, or open the port once as root (with kestrix-cli), "
    "which clears the lock.");
constexpr char kFarEndAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure", "The other end of this pseudo-terminal is held by %1, which does not "
                            "stop an open.");
constexpr char kWindowsBusyAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure",
    "Another program holds the port: close it (another terminal program, a modem manager, or "
    "another Kestrix) and try again.");
constexpr char kWindowsPermissionAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure",
    "Windows refused access to the port: it may be held by another program, or the adapter's "
    "driver may need to be reinstalled.");
constexpr char kHoldersAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure", "Another program holds the port: %1. Close it and try again.");
constexpr char kNoAdapterAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure", "No serial adapter is plugged in: plug the adapter in and try again.");
constexpr char kNotFoundAdvice[] =
    KESTRIX_TRANSLATABLE("kestrix::OpenFailure", "No port by that name. The serial ports present:");
constexpr char kPortsPresent[] =
    KESTRIX_TRANSLATABLE("kestrix::OpenFailure", "The serial ports present:");
// "One of them" refers to the port lines, so this line has to come after them.
constexpr char kBindAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure",
    "Bind the Com Port number to one of them with the Port... button or kestrix-cli ports bind.");
constexpr char kUnpluggedAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure", "The adapter %1 is not plugged in: plug it in and try again.");
constexpr char kAmbiguousAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure", "The adapter %1 is ambiguous: each of these ports matches it:");
constexpr char kAmbiguousBindAdvice[] = KESTRIX_TRANSLATABLE(
    "kestrix::OpenFailure", "Bind the Com Port number to the path of one of them instead.");
// A port's line, "path  description", which is no text to translate.
constexpr char kPortLine[] = "  %1";

using Lines = std::vector<Phrase>;

// Puts the shared context on each phrase; a pattern without placeholders needs no values.
Phrase line(const char* pattern, std::vector<std::string> values = {}) {
    return {kContext, pattern, std::move(values)};
}

// Takes more by value and moves its phrases out, so a temporary such as portLines() returns is not
// copied.
void append(Lines& lines, Lines more) {
    lines.insert(lines.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
}

// System messages may end in a full stop or a line break, which would break the line they are put
// in. "Access is denied.\r\n" becomes "Access is denied"; marks inside the text stay, and a text
// of nothing else becomes empty.
std::string withoutTrailingPunctuation(std::string text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

// One indented line a port.
Lines portLines(const std::vector<std::string>& ports) {
    Lines lines;
    for (const std::string& port : ports)
        lines.push_back(line(kPortLine, {port}));
    return lines;
}

// Two holders give "minicom (process 812), screen (process 990)"; an empty list gives an empty
// text, so callers test for that first.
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
Lines staleLockAdvice(const OpenFailureFindings& findings) {
    // The first line is the same in both cases; the second depends on whether a far end was found,
    // as the way to clear the lock differs.
    return {line(kStaleLockAdvice), findings.farEnds.empty()
                                        ? line(kStaleDeviceLockAdvice)
                                        : line(kStalePtyLockAdvice, {joined(findings.farEnds)})};
}

Lines busyAdvice(Platform platform, const OpenFailureFindings& findings) {
    // Decided before the findings are read, so on Windows the advice names no program even if
    // holders were passed in.
    if (platform == Platform::Windows)
        return {line(kWindowsBusyAdvice)};
    // Busy with no holder found is taken for a lock left behind. Far ends alone lead here too,
    // since they do not stop an open.
    if (findings.holders.empty())
        return staleLockAdvice(findings);
    Lines advice{line(kHoldersAdvice, {joined(findings.holders)})};
    // Added after the holders so that the user, seeing both programs, knows which one to close.
    if (!findings.farEnds.empty())
        advice.push_back(line(kFarEndAdvice, {joined(findings.farEnds)}));
    return advice;
}

Lines notFoundAdvice(const OpenFailureFindings& findings) {
    // With no ports there is nothing to choose from or bind to, so the list and the binding advice
    // are both left out.
    if (findings.ports.empty())
        return {line(kNoAdapterAdvice)};
    Lines advice{line(kNotFoundAdvice)};
    append(advice, portLines(findings.ports));
    advice.push_back(line(kBindAdvice));
    return advice;
}

Lines unpluggedAdvice(const PortError& error, const OpenFailureFindings& findings) {
    Lines advice{line(kUnpluggedAdvice, {error.path})};
    // The heading is added only together with its ports, so it does not stand over an empty list.
    // With none present, the line naming the adapter is the whole advice.
    if (!findings.ports.empty()) {
        advice.push_back(line(kPortsPresent));
        append(advice, portLines(findings.ports));
    }
    return advice;
}

// error.path holds the adapter's identity here, and the ports are those that match it. Binding to
// a path is advised because the identity alone cannot tell them apart.
Lines ambiguousAdvice(const PortError& error, const OpenFailureFindings& findings) {
    Lines advice{line(kAmbiguousAdvice, {error.path})};
    append(advice, portLines(findings.ports));
    advice.push_back(line(kAmbiguousBindAdvice));
    return advice;
}

Lines advice(const PortError& error, Platform platform, const OpenFailureFindings& findings) {
    const bool windows = platform == Platform::Windows;
    // Has no default label, so that a compiler that warns about unhandled enumerators can point
    // here when a kind is added.
    switch (error.kind) {
    case PortErrorKind::NotFound:
        return notFoundAdvice(findings);
    case PortErrorKind::Busy:
        return busyAdvice(platform, findings);
    case PortErrorKind::NoPermission:
        return {line(windows ? kWindowsPermissionAdvice : kLinuxPermissionAdvice)};
    case PortErrorKind::Unplugged:
        return unpluggedAdvice(error, findings);
    case PortErrorKind::Ambiguous:
        return ambiguousAdvice(error, findings);
    case PortErrorKind::Network: // worded whole by the network failure's line
    case PortErrorKind::Other:
        break;
    }
    // No advice: the message then ends after the error and the port tried.
    return {};
}

} // namespace

// A network port's failure names its URL and says what went wrong, in the
// network line's words: they already hold whatever advice there is.
std::vector<Phrase> openFailureLines(const PortError& error, Platform platform,
                                     const OpenFailureFindings& findings) {
    // Returns before the general lines, so neither the error's number nor any findings appear, and
    // the text is passed on untrimmed.
    if (error.kind == PortErrorKind::Network)
        return {line(kNetworkFailure, {error.path, error.text})};
    // Code 16 with the text "Device or resource busy" on /dev/ttyUSB0 gives "Cannot open serial
    // port: Error 16 Device or resource busy", then "Port: /dev/ttyUSB0".
    Lines lines{
        line(kOpenFailure, {std::to_string(error.code), withoutTrailingPunctuation(error.text)})};
    // An error without a path gets no port line, which would otherwise name nothing.
    if (!error.path.empty())
        lines.push_back(line(kPortTried, {error.path}));
    append(lines, advice(error, platform, findings));
    return lines;
}

// Built from the same lines as the phrases, so the plain text and the translatable message cannot
// differ in what they advise.
std::string openFailureText(const PortError& error, Platform platform,
                            const OpenFailureFindings& findings) {
    return linesText(openFailureLines(error, platform, findings));
}

} // namespace kestrix
