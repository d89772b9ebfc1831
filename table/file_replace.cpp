// Whole-file writes: the parts every operating system shares. Which leftovers
// a write sweeps, and what a target must be before it is replaced.

#include "file_replace.h"

#include "file_replace_platform.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>
#include <system_error>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using file_platform::folderOf;
using file_platform::Placement;

constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;

// The name of the file a temporary file was meant to become, when name is
// one: "<target name>.XXXXXX".
std::optional<std::string_view> targetOfTemporary(std::string_view name) {
    const std::size_t suffixLength = kRandomLength + 1;
    if (name.size() <= suffixLength || name[name.size() - suffixLength] != '.')
        return std::nullopt;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    const bool letterOrDigit = std::all_of(random.begin(), random.end(),
                                           [](unsigned char c) { return std::isalnum(c) != 0; });
    if (!letterOrDigit)
        return std::nullopt;
    return name.substr(0, name.size() - suffixLength);
}

// Removes the abandoned temporary files in folder whose target isOurs.
void sweepAbandonedTemporaries(const fs::path& folder,
                               const std::function<bool(std::string_view)>& isOurs) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (const auto target = targetOfTemporary(name); target && isOurs(*target))
            file_platform::removeIfAbandoned(entry->path());
    }
}

// The file that a write to target replaces: the one a link points to.
fs::path fileBehind(const fs::path& target) {
    std::error_code error;
    if (!fs::is_symlink(target, error))
        return target;
    const fs::path resolved = fs::weakly_canonical(target, error);
    return error ? target : resolved;
}

} // namespace

namespace file_platform {

fs::path temporaryNameFor(const fs::path& target) {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
    std::string suffix(kRandomLength, ' ');
    for (char& c : suffix)
        c = kNameCharacters[pick(generator)];
    fs::path name = target;
    name += "." + suffix;
    return name;
}

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

} // namespace file_platform

std::optional<FileProblem> replaceFile(const fs::path& target, std::string_view bytes) {
    const fs::path file = fileBehind(target);
    std::error_code error;
    if (fs::exists(file, error) && !fs::is_regular_file(file, error))
        return FileProblem{target, "not a regular file, so it is not replaced"};
    const std::string name = file.filename().string();
    sweepAbandonedTemporaries(folderOf(file), [&name](std::string_view of) { return of == name; });
    return file_platform::writeAndPlace(file, bytes, Placement::ReplaceExisting).problem;
}

NewFileResult createNewFile(const fs::path& target, std::string_view bytes,
                            const FileSeries& series) {
    sweepAbandonedTemporaries(folderOf(target), [&series](std::string_view of) {
        return of.size() >= series.prefix.size() + series.suffix.size() &&
               of.starts_with(series.prefix) && of.ends_with(series.suffix);
    });
    return file_platform::writeAndPlace(target, bytes, Placement::KeepExisting);
}

} // namespace kestrix
