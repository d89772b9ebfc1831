/*
 * Turns a Com number, or a port name given by the user, into the path to open. portPath tries its
 * sources in turn and cannot follow a bound adapter identity: such a number falls through to the
 * system's name, so resolvePort deals with identities before it calls portPath.
 */
#include "port_path.h"

#include "path_text.h"
#include "port_bindings.h"
#include "serial_line.h"
#include "user_folders.h"

#include <charconv>
#include <string>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kComName = "COM";
constexpr int kLastComName = 255;

bool sameLetters(std::string_view text, std::string_view upperCase) {
    if (text.size() != upperCase.size())
        return false;
    // Clearing bit 0x20 turns 'c' (0x63) into 'C' (0x43). This folds letters only, so upperCase
    // must hold nothing else.
    for (std::size_t index = 0; index < text.size(); ++index)
        if ((text[index] & ~0x20) != upperCase[index])
            return false;
    return true;
}

} // namespace

fs::path portsFolder() {
    return userFolder(UserFolder::Ports);
}

fs::path portEntryPath(int number) {
    return portsFolder() / ("com" + std::to_string(number));
}

bool hasPortEntry(int number) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(portEntryPath(number), ignored));
}

fs::path portPath(int number) {
    if (hasPortEntry(number))
        return portEntryPath(number);
    if (const std::optional<PortBinding> binding = portBinding(number))
        if (const auto* path = std::get_if<fs::path>(&*binding))
            return *path;
    return systemPortPath(number);
}

std::optional<int> bareComNameNumber(std::string_view name) {
    if (name.size() <= kComName.size() || !sameLetters(name.substr(0, kComName.size()), kComName))
        return std::nullopt;
    const std::string_view digits = name.substr(kComName.size());
    // The size check above leaves at least one character, so front() is valid.
    if (digits.front() < '1' || digits.front() > '9')
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // An overflowing number sets error, and "COM12x" stops end at the x.
    if (error != std::errc() || end != digits.data() + digits.size() || number > kLastComName)
        return std::nullopt;
    return number;
}

fs::path namedPortPath(const fs::path& name) {
#ifdef _WIN32
    if (const std::optional<int> number = bareComNameNumber(pathText(name)))
        return systemPortPath(*number);
#endif
    return name;
}

} // namespace kestrix
