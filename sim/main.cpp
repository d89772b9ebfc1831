// kestrix-sim: answers as the paging base unit on a new pseudo-terminal, so
// that the tool can be run and tested without the hardware. See --help.

#include "device.h"
#include "kestrix_version.h"
#include "line.h"
#include "memory_file.h"
#include "options.h"
#include "pseudo_terminal.h"

#include <signal.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <span>

namespace {

using namespace kestrix::sim;

// Exit statuses; a stop signal ends the simulator with 128 plus its number
// (130 for SIGINT, 143 for SIGTERM), once the pseudo-terminal is closed and
// its link removed.
constexpr int kExitStopped = 0;
constexpr int kExitBySignal = 128;
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// The stop signal that arrived, or 0.
volatile sig_atomic_t stopRequested = 0;

void requestStop(int signal) {
    stopRequested = signal;
}

// Blocks the stop signals outside the line's wait and returns the mask under
// which the wait lets them in, so that none slips between a check and a wait.
sigset_t takeStopSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stopSignals, signal);
    }
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    return waitMask;
}

// A save that fails is reported and the device stays on the line: the tool
// on the other side has done nothing wrong.
void save(const Memory& memory, const std::string& file) {
    try {
        saveMemory(memory, file);
    } catch (const std::exception& error) {
        std::cerr << "kestrix-sim: cannot save the memory: " << error.what() << std::endl;
    }
}

void answer(Device& device, Line& line, std::span<const std::uint8_t> bytes,
            const Options& options) {
    for (const std::uint8_t byte : bytes) {
        const std::vector<std::uint8_t> reply = device.receive(byte);
        if (!reply.empty())
            line.send(reply);
        if (device.takeCompletedUpload() && !options.saveFile.empty())
            save(device.memory(), options.saveFile);
    }
}

void serve(const Options& options) {
    const sigset_t waitMask = takeStopSignals();
    Device device(options.memoryFile.empty() ? Memory{} : loadMemory(options.memoryFile),
                  options.faults);
    PseudoTerminal terminal;
    std::optional<PathLink> link;
    if (!options.linkPath.empty())
        link.emplace(terminal.slavePath(), options.linkPath);
    Line line(terminal.masterFd(), options.pace, options.ignoreHangUp, options.logFile);
    std::cout << terminal.slavePath() << std::endl;

    std::vector<std::uint8_t> received;
    while (stopRequested == 0) {
        received.clear();
        const Line::Event event = line.wait(received, waitMask);
        if (event == Line::Event::Received)
            answer(device, line, received, options);
        else if (event == Line::Event::HungUp)
            device.hangUp();
    }
}

} // namespace

int main(int argc, char* argv[]) {
    try {
        const Options options = parseOptions(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
        if (options.help) {
            std::cout << usageText();
            return kExitStopped;
        }
        if (options.version) {
            std::cout << kestrix::versionText("kestrix-sim");
            return kExitStopped;
        }
        serve(options);
        return kExitBySignal + stopRequested;
    } catch (const UsageError& error) {
        std::cerr << "kestrix-sim: " << error.what() << "\n\n" << usageText();
        return kExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "kestrix-sim: " << error.what() << '\n';
        return kExitFailure;
    }
}
