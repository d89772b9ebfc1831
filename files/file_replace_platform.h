#pragma once

// The steps of a whole-file write that differ between operating systems:
// file_replace_posix.cpp or file_replace_win32.cpp, one of them per build.

#include "file_replace.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace kestrix::file_platform {

// How often a temporary file's name is drawn again when another write took
// it in the same instant.
inline constexpr int kTemporaryNameAttempts = 100;

// What to do when the target exists by the time the new file is in place.
enum class Placement { ReplaceExisting, KeepExisting };

// Writes bytes into a new temporary file beside target (named by
// temporaryNameFor), held so that no sweep removes it while it is written,
// then, unless mayPlace (when given) says no, puts it at target; on any
// failure, and when mayPlace says no, the temporary file is removed.
NewFileResult writeAndPlace(const std::filesystem::path& target, std::string_view bytes,
                            Placement placement, const PlacingCheck& mayPlace);

// The reason a write gives when its PlacingCheck called it off.
inline constexpr std::string_view kCalledOffReason = "not written: the write was called off";

// Removes a temporary file that no live write holds any more.
void removeIfAbandoned(const std::filesystem::path& temporary);

// A fresh name ".<target name>.kestrix-XXXXXX.tmp" beside target for a
// temporary file, six random letters or digits in place of the Xs
// (file_replace.cpp).
std::filesystem::path temporaryNameFor(const std::filesystem::path& target);

// A write that failed at path for reason.
inline NewFileResult failedAt(const std::filesystem::path& path, std::string reason) {
    return {NewFileOutcome::Failed, FileProblem{path, std::move(reason)}};
}

} // namespace kestrix::file_platform
