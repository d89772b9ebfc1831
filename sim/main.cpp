// kestrix-sim: answers as the paging base unit on a new pseudo-terminal or on
// a serial port, so that the tool can be run, tried and tested without the
// hardware. See --help.

#include "device.h"
#include "kestrix_version.h"
#include "line.h"
#include "memory_file.h"
#include "options.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <span>

namespace {

using namespace kestrix::sim;

// Exit statuses; a stop request ends the simulator with 128 plus its signal's
// number (130 for SIGINT or Ctrl+C, 143 for SIGTERM), once the line is closed
// and its link removed.
constexpr int kExitStopped = 0;
constexpr int kExitBySignal = 128;
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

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
    takeStopRequests();
    Device device(options.memoryFile.empty() ? Memory{} : loadMemory(options.memoryFile),
                  options.faults);
    const std::unique_ptr<Line> line = openLine(options);
    std::cout << line->path() << std::endl;

    std::vector<std::uint8_t> received;
    while (stopRequested() == 0) {
        received.clear();
        const Line::Event event = line->wait(received);
        if (event == Line::Event::Received)
            answer(device, *line, received, options);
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
        return kExitBySignal + stopRequested();
    } catch (const UsageError& error) {
        std::cerr << "kestrix-sim: " << error.what() << "\n\n" << usageText();
        return kExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "kestrix-sim: " << error.what() << '\n';
        return kExitFailure;
    }
}
