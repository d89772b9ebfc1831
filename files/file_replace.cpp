// Whole-file writes: the parts every operating system shares. Which leftovers
// a write sweeps, and what a target must be before it is replaced.

#include "file_replace.h"

#include "file_replace_platform.h"
#include "path_text.h"

#include <algorithm>
#include <functional>
#include <random>
#include <system_error>

namespace kestrix {
namespace {

namespace fs = std::filesystem;
using file_platform::Placement;

constexpr std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;
// A temporary file is named ".<target name>.kestrix-XXXXXX.tmp": hidden, and
// in a form no person or other program is likely to give a file of its own.
constexpr std::string_view kTemporaryLead = ".";
constexpr std::string_view kTemporaryMark = ".kestrix-";
constexpr std::string_view kTemporaryEnd = ".tmp";
// Links followed at most from a target to the file behind it, as the system
// itself allows (ELOOP beyond).
constexpr int kMaxLinkHops = 40;

bool isNameCharacter(char c) {
    return kNameCharacters.find(c) != std::string_view::npos;
}

// The name of the file a temporary file was meant to become, when name is
// one that this code writes: ".<target name>.kestrix-XXXXXX.tmp".
std::optional<std::string_view> targetOfTemporary(std::string_view name) {
    const std::size_t tailLength = kTemporaryMark.size() + kRandomLength + kTemporaryEnd.size();
    if (!name.starts_with(kTemporaryLead) || !name.ends_with(kTemporaryEnd) ||
        name.size() <= kTemporaryLead.size() + tailLength)
        return std::nullopt;
    const std::string_view tail = name.substr(name.size() - tailLength);
    const std::string_view random = tail.substr(kTemporaryMark.size(), kRandomLength);
    if (!tail.starts_with(kTemporaryMark) ||
        !std::all_of(random.begin(), random.end(), isNameCharacter))
        return std::nullopt;
    return name.substr(kTemporaryLead.size(), name.size() - kTemporaryLead.size() - tailLength);
}

// Removes the abandoned temporary files in folder whose target isOurs.
void sweepAbandonedTemporaries(const fs::path& folder,
                               const std::function<bool(std::string_view)>& isOurs) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = pathText(entry->path().filename());
        if (const auto target = targetOfTemporary(name); target && isOurs(*target))
            file_platform::removeIfAbandoned(entry->path());
    }
}

} // namespace

std::optional<fs::path> fileBehindLinks(const fs::path& target) {
    fs::path file = target;
    std::error_code error;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (!fs::is_symlink(file, error))
            return file;
        const fs::path linkedTo = fs::read_symlink(file, error);
        if (error)
            return file;
        // Not normalised: "folder/../x" must go through folder as the
        // system does, which may be a link itself.
        file = linkedTo.is_absolute() ? linkedTo : file.parent_path() / linkedTo;
    }
    return std::nullopt;
}

namespace file_platform {

fs::path temporaryNameFor(const fs::path& target) {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
    std::string suffix(kRandomLength, ' ');
    for (char& c : suffix)
        c = kNameCharacters[pick(generator)];
    // Joined as paths, so that a name outside the ANSI code page keeps every
    // character on Windows.
    fs::path name(kTemporaryLead);
    name += target.filename();
    name += std::string(kTemporaryMark) + suffix + std::string(kTemporaryEnd);
    return target.parent_path() / name;
}

} // namespace file_platform

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::optional<FileProblem> replaceFile(const fs::path& target, std::string_view bytes,
                                       const PlacingCheck& mayPlace) {
    const std::optional<fs::path> behind = fileBehindLinks(target);
    if (!behind)
        return FileProblem{target, std::string(kLinkLoopReason)};
    const fs::path& file = *behind;
    std::error_code error;
    if (fs::exists(file, error) && !fs::is_regular_file(file, error))
        return FileProblem{target, "not a regular file, so it is not replaced"};
    const std::string name = pathText(file.filename());
    sweepAbandonedTemporaries(folderOf(file), [&name](std::string_view of) { return of == name; });
    return file_platform::writeAndPlace(file, bytes, Placement::ReplaceExisting, mayPlace).problem;
}

NewFileResult createNewFile(const fs::path& target, std::string_view bytes,
                            const FileSeries& series) {
    sweepAbandonedTemporaries(folderOf(target), [&series](std::string_view of) {
        return of.size() >= series.prefix.size() + series.suffix.size() &&
               of.starts_with(series.prefix) && of.ends_with(series.suffix);
    });
    return file_platform::writeAndPlace(target, bytes, Placement::KeepExisting, {});
}

} // namespace kestrix
