// kestrix-cli: load, send, verify and compare a device's programming from the
// command line, with the window's link code, bind Com numbers to serial
// ports, and write a table's commissioning report.
// See kestrix-cli --help.

#include "console.h"
#include "report_writer.h"
#include "run_cli.h"
#include "serial_line.h"
#include "stop_signals.h"

#include <memory>

int main(int argc, char** argv) {
    kestrix::watchStopSignals();
    const kestrix::cli::Console console;
    const std::unique_ptr<kestrix::SerialLine> port = kestrix::makePortLine();
    return kestrix::cli::runKestrixCli(console.arguments(argc, argv), *port,
                                       kestrix::cli::reportWriter(), kestrix::makePortLine);
}
