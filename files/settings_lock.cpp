/*
 * Holds what the platforms' locks share: the lock file's name, the retry loop around their single
 * tries, and the wording for a lock that stayed held.
 */
#include "settings_lock.h"

#include <thread>

namespace kestrix {

namespace {

// Between tries: short against a holder's moment, long enough not to spin.
constexpr std::chrono::milliseconds kRetryPause{5};

} // namespace

std::filesystem::path lockFileOf(const std::filesystem::path& settingsFile) {
    std::filesystem::path name(".");
    // += joins text without a separator: "a/ports" gives "a/.ports.lock".
    name += settingsFile.filename();
    name += ".lock";
    return settingsFile.parent_path() / name;
}

LockTry tryLockWithin(const std::function<LockTry()>& tryOnce, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const LockTry found = tryOnce();
        // The clock is checked after the try, so that even a patience of zero tries once.
        if (found != LockTry::Held || std::chrono::steady_clock::now() >= deadline)
            return found;
        std::this_thread::sleep_for(kRetryPause);
    }
}

std::string stillHeldReason(std::chrono::milliseconds patience) {
    return "is locked by another Kestrix program that has not let go within " +
           std::to_string(patience.count()) +
           " ms (is one stopped or hung?); try again once it has ended";
}

} // namespace kestrix
