// kestrix-cli: load, send and verify a device's programming from the command
// line, with the window's link code, and bind Com numbers to serial ports.
// See kestrix-cli --help.

#include "command_line.h"
#include "commands.h"
#include "console.h"
#include "exit_status.h"
#include "kestrix_version.h"
#include "port_commands.h"

#include <cstdio>
#include <exception>

using namespace kestrix::cli;

namespace {

void runRequest(const Request& request) {
    switch (request.command) {
    case Command::Help:
        std::fputs(request.helpText.c_str(), stdout);
        return;
    case Command::Version:
        std::printf("kestrix-cli %s\n", kestrix::kVersion);
        return;
    case Command::Load:
        return runLoad(request);
    case Command::Send:
        return runSend(request);
    case Command::Verify:
        return runVerify(request);
    case Command::Ports:
        return listPorts();
    case Command::Bind:
        return bindComNumber(request.comNumber, *request.binding);
    case Command::Unbind:
        return unbindComNumber(request.comNumber);
    }
}

} // namespace

int main(int argc, char** argv) {
    const Console console;
    try {
        runRequest(parseCommandLine(console.arguments(argc, argv)));
    } catch (const CliFailure& failure) {
        std::fprintf(stderr, "kestrix-cli: %s\n", failure.what());
        return static_cast<int>(failure.status());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kestrix-cli: %s\n", failure.what());
        return static_cast<int>(ExitStatus::Unexpected);
    }
    return static_cast<int>(ExitStatus::Success);
}
