#include "port_bindings.h"

#include "file_replace.h"
#include "path_text.h"
#include "port_path.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBindingsFile = "bindings";
constexpr std::string_view kEarlierAdaptersFile = "adapters";
constexpr std::string_view kEntryPrefix = "com";
constexpr std::string_view kPathWord = "path";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kFileHeading =
    "# Com numbers and the ports they open: \"comN usb:VID:PID[:SERIAL]\", an adapter\n"
    "# looked up each time the port opens, or \"comN path PATH\", a path to the end\n"
    "# of the line.\n";

using Bindings = std::map<int, PortBinding>;

fs::path bindingsPath() {
    return portsFolder() / kBindingsFile;
}

fs::path earlierAdaptersPath() {
    return portsFolder() / kEarlierAdaptersFile;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, std::error_code error) {
    throw BindingError("cannot " + what + " " + pathText(path) + ": " + error.message());
}

// "comN" to N; nothing for any other word.
std::optional<int> entryNumber(std::string_view word) {
    if (!word.starts_with(kEntryPrefix) || word.size() == kEntryPrefix.size())
        return std::nullopt;
    int number = 0;
    for (const char digit : word.substr(kEntryPrefix.size())) {
        if (digit < '0' || digit > '9' || number > kLastComNumber)
            return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number < kFirstComNumber || number > kLastComNumber)
        return std::nullopt;
    return number;
}

// The text up to the first blank, and what follows the blanks after it.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
    const std::size_t rest = std::min(text.find_first_not_of(kBlanks, end), text.size());
    return {text.substr(0, end), text.substr(rest)};
}

// What a line after its "comN" binds to: "path PATH" or an identity.
std::optional<PortBinding> lineBinding(std::string_view rest) {
    const auto [word, path] = firstWord(rest);
    if (word == kPathWord)
        return path.empty() ? std::nullopt : std::optional<PortBinding>(pathFromText(path));
    const auto identity = parseUsbIdentity(std::string(word));
    return identity ? std::optional<PortBinding>(*identity) : std::nullopt;
}

// The bindings of a settings file, added to bindings over what they held; a
// line it cannot read is passed over, and a file that is not there adds none.
void readBindings(const fs::path& file, Bindings& bindings) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.ends_with('\r')) // written on Windows by hand
            line.pop_back();
        const auto [entry, rest] = firstWord(line);
        const std::optional<int> number = entryNumber(entry);
        const std::optional<PortBinding> binding = lineBinding(rest);
        if (number && binding)
            bindings.insert_or_assign(*number, *binding);
    }
}

Bindings fileBindings() {
    Bindings bindings;
    readBindings(earlierAdaptersPath(), bindings);
    readBindings(bindingsPath(), bindings);
    return bindings;
}

std::string bindingLine(int number, const PortBinding& binding) {
    const std::string entry = std::string(kEntryPrefix) + std::to_string(number) + ' ';
    if (const auto* path = std::get_if<fs::path>(&binding))
        return entry + std::string(kPathWord) + ' ' + pathText(*path) + '\n';
    return entry + identityText(std::get<UsbIdentity>(binding)) + '\n';
}

void makePortsFolder() {
    std::error_code error;
    fs::create_directories(portsFolder(), error);
    if (error)
        fail("make", portsFolder(), error);
}

bool removeIfThere(const fs::path& path) {
    std::error_code error;
    const bool removed = fs::remove(path, error);
    if (error)
        fail("remove", path, error);
    return removed;
}

// Replaces the settings file whole, so that a failed or killed write never
// leaves the bindings half written; the identities of the earlier adapters
// file are in it by then, and that file goes.
void writeBindings(const Bindings& bindings) {
    makePortsFolder();
    std::string text(kFileHeading);
    for (const auto& [number, binding] : bindings)
        text += bindingLine(number, binding);
    if (const std::optional<FileProblem> problem = replaceFile(bindingsPath(), text))
        throw BindingError("cannot write " + problem->text());
    removeIfThere(earlierAdaptersPath());
}

void refuseLineBreaks(int number, const PortBinding& binding) {
    const auto* path = std::get_if<fs::path>(&binding);
    if (path != nullptr && pathText(*path).find_first_of("\r\n") != std::string::npos)
        throw BindingError("cannot bind Com " + std::to_string(number) +
                           " to a path with a line break in it");
}

PortBinding entryBinding(int number) {
    std::error_code error;
    const fs::path target = fs::read_symlink(portEntryPath(number), error);
    return error ? portEntryPath(number) : target; // an entry that is no link is opened itself
}

} // namespace

std::optional<PortBinding> portBinding(int number) {
    if (hasPortEntry(number))
        return entryBinding(number);
    const Bindings bindings = fileBindings();
    if (const auto found = bindings.find(number); found != bindings.end())
        return found->second;
    return std::nullopt;
}

std::map<int, PortBinding> portBindings() {
    Bindings bindings = fileBindings();
    for (int number = kFirstComNumber; number <= kLastComNumber; ++number)
        if (hasPortEntry(number))
            bindings.insert_or_assign(number, entryBinding(number));
    return bindings;
}

// The new binding is in place before an entry comN, which would come first,
// is removed.
void bindPort(int number, const PortBinding& binding) {
    refuseLineBreaks(number, binding);
    Bindings bindings = fileBindings();
    bindings.insert_or_assign(number, binding);
    writeBindings(bindings);
    removeIfThere(portEntryPath(number));
}

bool unbindPort(int number) {
    const bool hadEntry = removeIfThere(portEntryPath(number));
    Bindings bindings = fileBindings();
    const bool hadFileBinding = bindings.erase(number) > 0;
    if (hadFileBinding)
        writeBindings(bindings);
    return hadEntry || hadFileBinding;
}

} // namespace kestrix
