#pragma once

#include "captured_stream.h"
#include "in_process_device.h"
#include "run_cli.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

// What kestrix-cli ended with: its exit status and what it wrote to standard error.
struct CliOutcome {
    int exitCode = -1;
    QByteArray err;
};

// kestrix-cli's own code run in this process over a line to the device; the
// test links kestrix_cli.
inline CliOutcome runCli(const QStringList& arguments, kestrix::testing::InProcessDevice& device) {
    const std::unique_ptr<kestrix::SerialLine> line = device.makeLine();
    std::vector<std::string> words{"kestrix-cli"};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    words.insert(words.end(), {"--port", "/dev/ttyKX0"});
    kestrix::testing::CapturedStream out(stdout);
    kestrix::testing::CapturedStream err(stderr);
    CliOutcome outcome;
    outcome.exitCode = kestrix::cli::runKestrixCli(words, *line);
    out.take();
    outcome.err = err.take();
    return outcome;
}
