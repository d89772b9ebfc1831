#include "open_failure_text.h"

#include <cerrno>
#include <string_view>

namespace kestrix {
namespace {

constexpr std::string_view kOpenFailurePrefix = "Cannot open serial port: Error ";
constexpr std::string_view kPermissionAdvice =
    "Your user may not use this port: add it to the port's group (usually dialout) with "
    "\"sudo usermod -aG dialout $USER\", then log out and in again.";

bool isPermissionError(int code) {
    return code == EACCES || code == EPERM;
}

std::string withoutTrailingPunctuation(std::string text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace

std::string openFailureText(const PortError& error) {
    std::string message = std::string(kOpenFailurePrefix) + std::to_string(error.code) + " " +
                          withoutTrailingPunctuation(error.text);
    if (isPermissionError(error.code))
        message += "\n" + std::string(kPermissionAdvice);
    return message;
}

} // namespace kestrix
