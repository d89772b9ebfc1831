#include "port_bindings.h"

#include "file_read.h"
#include "file_replace.h"
#include "path_text.h"
#include "port_path.h"
#include "settings_lock.h"

#include <array>
#include <functional>
#include <string>
#include <system_error>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBindingsFile = "bindings";
constexpr std::string_view kEarlierAdaptersFile = "adapters";
// Far more than 16 bindings and a page of comments take; a larger file is no
// settings file of ours.
constexpr std::size_t kLargestSettingsFile = 64 * 1024;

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

bool isThere(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(file, ignored));
}

// The text of a settings file; empty when there is none. A file that went in
// the meantime (the earlier adapters file, removed by another program's
// change) is none.
std::string settingsFileText(const fs::path& file) {
    if (!isThere(file))
        return {};
    std::string text;
    try {
        text = readFileStart(file, kLargestSettingsFile + 1);
    } catch (const FileReadError& error) {
        if (!isThere(file))
            return {};
        throw BindingError("cannot read " + error.problem().text());
    }
    if (text.size() > kLargestSettingsFile)
        throw BindingError("cannot read " + pathText(file) + ": larger than " +
                           std::to_string(kLargestSettingsFile / 1024) +
                           " KB, which is no bindings file");
    return text;
}

// The two settings files, the earlier one first so that "bindings" wins.
std::array<fs::path, 2> settingsFiles() {
    return {earlierAdaptersPath(), bindingsPath()};
}

// What the settings files hold, with the file of each unread line.
struct FileContents {
    BindingsText text;
    std::vector<FileProblem> unread;
};

FileContents fileContents() {
    FileContents contents;
    for (const fs::path& file : settingsFiles()) {
        const std::size_t before = contents.text.unreadLines.size();
        readBindingsText(settingsFileText(file), contents.text);
        for (std::size_t at = before; at < contents.text.unreadLines.size(); ++at)
            contents.unread.push_back({file, unreadLineText(contents.text.unreadLines[at])});
    }
    return contents;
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
void writeBindings(const BindingsText& contents) {
    if (const std::optional<FileProblem> problem =
            replaceFile(bindingsPath(), bindingsFileText(contents)))
        throw BindingError("cannot write " + problem->text());
    removeIfThere(earlierAdaptersPath());
}

// Reads the bindings, lets change change them and writes them back when it
// says it did, all under the settings file's lock; returns what change said.
bool changeBindings(const std::function<bool(BindingsText&)>& change) {
    makePortsFolder();
    const SettingsFileLock lock(bindingsPath());
    if (lock.problem())
        throw BindingError("cannot change the bindings: " + lock.problem()->text());
    BindingsText contents = fileContents().text;
    if (!change(contents))
        return false;
    writeBindings(contents);
    return true;
}

void refuseLineEnds(int number, const PortBinding& binding) {
    const auto* path = std::get_if<fs::path>(&binding);
    if (path != nullptr && pathText(*path).find_first_of(kLineEnds) != std::string::npos)
        throw BindingError("cannot bind Com " + std::to_string(number) +
                           " to a path with a line break or a NUL in it");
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
    const Bindings bindings = fileContents().text.bindings;
    if (const auto found = bindings.find(number); found != bindings.end())
        return found->second;
    return std::nullopt;
}

std::map<int, PortBinding> portBindings() {
    Bindings bindings = fileContents().text.bindings;
    for (int number = kFirstComNumber; number <= kLastComNumber; ++number)
        if (hasPortEntry(number))
            bindings.insert_or_assign(number, entryBinding(number));
    return bindings;
}

std::vector<FileProblem> unreadBindingLines() {
    return fileContents().unread;
}

// The new binding is in place before an entry comN, which would come first,
// is removed.
void bindPort(int number, const PortBinding& binding) {
    refuseLineEnds(number, binding);
    changeBindings([&](BindingsText& contents) {
        contents.bindings.insert_or_assign(number, binding);
        return true;
    });
    removeIfThere(portEntryPath(number));
}

bool unbindPort(int number) {
    const bool hadEntry = removeIfThere(portEntryPath(number));
    if (!fs::is_directory(portsFolder()))
        return hadEntry;
    const bool hadFileBinding = changeBindings(
        [number](BindingsText& contents) { return removeBinding(contents, number); });
    return hadEntry || hadFileBinding;
}

} // namespace kestrix
