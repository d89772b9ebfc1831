#pragma once

#include "file_problem.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
    // How long a change waits for another to let go: a change holds the lock
    // for a moment, so a holder that keeps it longer is stuck (stopped in a
    // debugger, or hung), and waiting on would hang this program with it.
    static constexpr std::chrono::milliseconds kPatience{2000};

    // Waits until no other change of settingsFile holds the lock, at most
    // patience, and takes it. settingsFile's folder must exist.
    explicit SettingsFileLock(const std::filesystem::path& settingsFile,
                              std::chrono::milliseconds patience = kPatience);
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

// What one try at the lock found.
enum class LockTry {
    Taken,
    Held,   // another holds it: try again
    Failed, // it cannot be taken at all (the platform says why)
};

// Tries the lock until it is taken or fails, or patience has passed, a few
// milliseconds between tries; Held when patience ran out. The platforms'
// locks share it.
LockTry tryLockWithin(const std::function<LockTry()>& tryOnce, std::chrono::milliseconds patience);

// Why a lock that was still held after patience was not taken.
std::string stillHeldReason(std::chrono::milliseconds patience);

} // namespace kestrix
