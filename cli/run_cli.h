#pragma once

#include <QStringList>

namespace kestrix {
class SerialLine;
}

namespace kestrix::cli {

// Runs kestrix-cli with its arguments (the program's name first) over the
// given port: help and results on standard output, status texts and failures
// on standard error. Returns the exit status.
int runKestrixCli(const QStringList& arguments, SerialLine& port);

} // namespace kestrix::cli
