#include "run_cli.h"

#include "command_line.h"
#include "commands.h"
#include "exit_status.h"
#include "kestrix_version.h"
#include "port_commands.h"

#include <cstdio>
#include <exception>

namespace kestrix::cli {

namespace {

void runRequest(const Request& request, SerialLine& port) {
    switch (request.command) {
    case Command::Help:
        std::fputs(request.helpText.c_str(), stdout);
        return;
    case Command::Version:
        std::printf("kestrix-cli %s\n", kestrix::kVersion);
        return;
    case Command::Load:
        return runLoad(request, port);
    case Command::Send:
        return runSend(request, port);
    case Command::Verify:
        return runVerify(request, port);
    case Command::Ports:
        return listPorts();
    case Command::Bind:
        return bindComNumber(request.comNumber, *request.binding);
    case Command::Unbind:
        return unbindComNumber(request.comNumber);
    }
}

} // namespace

int runKestrixCli(const std::vector<std::string>& arguments, SerialLine& port) {
    try {
        runRequest(parseCommandLine(arguments), port);
    } catch (const CliFailure& failure) {
        std::fprintf(stderr, "kestrix-cli: %s\n", failure.what());
        return static_cast<int>(failure.status());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kestrix-cli: %s\n", failure.what());
        return static_cast<int>(ExitStatus::Unexpected);
    }
    return static_cast<int>(ExitStatus::Success);
}

} // namespace kestrix::cli
