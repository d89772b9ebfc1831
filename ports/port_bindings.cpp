#include "port_bindings.h"

#include "file_replace.h"
#include "port_path.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAdaptersFile = "adapters";
constexpr std::string_view kEntryPrefix = "com";
constexpr std::string_view kNewSuffix = ".new";

std::string entryName(int number) {
    return std::string(kEntryPrefix) + std::to_string(number);
}

fs::path entryPath(int number) {
    return portsFolder() / entryName(number);
}

fs::path adaptersPath() {
    return portsFolder() / kAdaptersFile;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, std::error_code error) {
    throw BindingError("cannot " + what + " " + path.string() + ": " + error.message());
}

// "comN" to N; nothing for any other word.
std::optional<int> entryNumber(const std::string& word) {
    if (!word.starts_with(kEntryPrefix) || word.size() == kEntryPrefix.size())
        return std::nullopt;
    int number = 0;
    for (const char digit : word.substr(kEntryPrefix.size())) {
        if (digit < '0' || digit > '9' || number > kLastComNumber)
            return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    return number;
}

// The identities of the adapters file; a line it cannot read is passed over.
std::map<int, UsbIdentity> readAdapters() {
    std::map<int, UsbIdentity> adapters;
    std::ifstream in(adaptersPath());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string entry;
        std::string identity;
        words >> entry >> identity;
        const auto number = entryNumber(entry);
        const auto parsed = parseUsbIdentity(identity);
        if (number && parsed)
            adapters[*number] = *parsed;
    }
    return adapters;
}

// Replaces the adapters file whole, so that a failed or killed write never
// leaves the bindings half written.
void writeAdapters(const std::map<int, UsbIdentity>& adapters) {
    std::string text = "# Com numbers bound to USB serial adapters, looked up each time the port "
                       "opens.\n";
    for (const auto& [number, identity] : adapters)
        text += entryName(number) + ' ' + identityText(identity) + '\n';
    if (const std::optional<FileProblem> problem = replaceFile(adaptersPath(), text))
        throw BindingError("cannot write " + problem->text());
}

void makePortsFolder() {
    std::error_code error;
    fs::create_directories(portsFolder(), error);
    if (error)
        fail("make", portsFolder(), error);
}

bool entryExists(int number) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(entryPath(number), ignored));
}

// Makes comN a link to path: a new link beside it, then a rename over it.
void linkEntry(int number, const fs::path& path) {
    const fs::path entry = entryPath(number);
    const fs::path fresh = entry.string() + std::string(kNewSuffix);
    std::error_code error;
    fs::remove(fresh, error);
    fs::create_symlink(path, fresh, error);
    if (error)
        fail("make the link", fresh, error);
    fs::rename(fresh, entry, error);
    if (error) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        fail("replace", entry, error);
    }
}

bool removeEntry(int number) {
    std::error_code error;
    const bool removed = fs::remove(entryPath(number), error);
    if (error)
        fail("remove", entryPath(number), error);
    return removed;
}

bool forgetAdapter(int number) {
    std::map<int, UsbIdentity> adapters = readAdapters();
    if (adapters.erase(number) == 0)
        return false;
    writeAdapters(adapters);
    return true;
}

PortBinding entryBinding(int number) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entryPath(number), error);
    return error ? entryPath(number) : target; // an entry that is no link is opened itself
}

} // namespace

std::optional<PortBinding> portBinding(int number) {
    if (entryExists(number))
        return entryBinding(number);
    const std::map<int, UsbIdentity> adapters = readAdapters();
    if (const auto found = adapters.find(number); found != adapters.end())
        return found->second;
    return std::nullopt;
}

std::map<int, PortBinding> portBindings() {
    std::map<int, PortBinding> bindings;
    for (const auto& [number, identity] : readAdapters())
        bindings.emplace(number, identity);
    for (int number = kFirstComNumber; number <= kLastComNumber; ++number)
        if (entryExists(number))
            bindings.insert_or_assign(number, entryBinding(number));
    return bindings;
}

// The new binding takes effect before the old one is cleared away: a comN
// link wins over an identity, so a path is linked first, and an identity is
// written before the link is removed.
void bindPort(int number, const PortBinding& binding) {
    makePortsFolder();
    if (const auto* path = std::get_if<fs::path>(&binding)) {
        linkEntry(number, *path);
        forgetAdapter(number);
        return;
    }
    std::map<int, UsbIdentity> adapters = readAdapters();
    adapters[number] = std::get<UsbIdentity>(binding);
    writeAdapters(adapters);
    removeEntry(number);
}

bool unbindPort(int number) {
    const bool hadEntry = removeEntry(number);
    const bool hadAdapter = forgetAdapter(number);
    return hadEntry || hadAdapter;
}

} // namespace kestrix
