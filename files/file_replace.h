#pragma once

#include "file_problem.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

// Files are written whole or not at all. The bytes go into a temporary file
// beside the target, named ".<target name>.kestrix-XXXXXX.tmp" (six letters or
// digits), a name no one else gives a file; every write is checked, the file
// is flushed to the disk, and only then put in place of the target, after
// which its folder is synced too. On any failure the temporary file is
// removed and a file already at the target stays as it was: a reader sees the
// old file or the new one, never part of one.
//
// A write that was killed before it could rename or remove its temporary file
// leaves that file behind. Each write first sweeps away such leftovers of its
// own target, or of its whole series (below), and nothing else; a temporary
// file that a live write still holds (locked, or open without sharing) is left
// alone. On POSIX systems a write holds its file until the file is in place;
// on Windows, where it must be closed before it is moved, a sweep that meets
// it in the instant between the two removes it: that write then fails and
// says so, and the old file stays.

// Asked once the new file is written and synced, right before it takes the
// target's place: false calls the write off, so that the target stays as it
// was and the temporary file goes. A program that can be stopped checks its
// stop here: a stop then either comes in time to leave the old file, or too
// late to change anything.
using PlacingCheck = std::function<bool()>;

// Replaces target (or makes it) with bytes. A target that exists must be a
// regular file, or a link to one; a link, or a chain of them, is followed to
// the file it names, which is replaced or made there; the new
// file keeps the old one's permissions where the folder allows. Returns what
// went wrong, or nothing when the file is in place. mayPlace, when given,
// decides last whether the new file is put in place.
std::optional<FileProblem> replaceFile(const std::filesystem::path& target, std::string_view bytes,
                                       const PlacingCheck& mayPlace = {});

// The file that a write to target replaces or makes: the last of a chain of
// links, each read relative to the folder it lies in, whether or not that
// file exists yet. Nothing when the chain does not end (a loop, or more links
// than the system follows).
std::optional<std::filesystem::path> fileBehindLinks(const std::filesystem::path& target);

// The folder target lies in, "." for a bare file name.
std::filesystem::path folderOf(const std::filesystem::path& target);

// The text of a write refused because target is a chain of links that does
// not end.
inline constexpr std::string_view kLinkLoopReason = "too many levels of symbolic links";

// A family of files in one folder, all named "<prefix>...<suffix>", such as
// the backups or the traces; createNewFile sweeps the leftovers of all of them.
struct FileSeries {
    std::string prefix;
    std::string suffix;
};

// What createNewFile did.
enum class NewFileOutcome {
    Written,       // target now holds bytes
    AlreadyExists, // target existed and was left as it is; nothing was written
    Failed,        // see the problem
};

struct NewFileResult {
    NewFileOutcome outcome = NewFileOutcome::Failed;
    std::optional<FileProblem> problem; // when Failed
};

// Writes bytes as target, a new file of series, never over a file that exists.
NewFileResult createNewFile(const std::filesystem::path& target, std::string_view bytes,
                            const FileSeries& series);

} // namespace kestrix
