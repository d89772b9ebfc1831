#pragma once

#include "file_problem.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace kestrix {

// Serialises the changes of a settings file that several Kestrix programs may
// change at once, the window and kestrix-cli alike: each change reads the
// file, changes what it holds and writes it whole back (replaceFile) while it
// holds this lock, so that no change is lost to another made at the same
// moment. Readers need no lock: the file is replaced whole, so a reader sees
// the old one or the new one.
//
// The lock is taken on a file of its own beside the settings file,
// ".NAME.lock" (lockFileOf), which stays there: removing it would let two
// changes lock two different files. It is flock() on POSIX systems and
// LockFileEx() on Windows; the system releases it when its holder ends,
// however it ends.
class SettingsFileLock {
public:
    // Waits until no other change of settingsFile holds the lock and takes
    // it. settingsFile's folder must exist.
    explicit SettingsFileLock(const std::filesystem::path& settingsFile);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    // Why the lock could not be taken (the folder cannot be written, for
    // one); nothing while it is held.
    const std::optional<FileProblem>& problem() const { return problem_; }

private:
    class Held; // the platform's open, locked lock file

    std::unique_ptr<Held> held_;
    std::optional<FileProblem> problem_;
};

// The lock file of settingsFile: ".NAME.lock" in the same folder.
std::filesystem::path lockFileOf(const std::filesystem::path& settingsFile);

} // namespace kestrix
