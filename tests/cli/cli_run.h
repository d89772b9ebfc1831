#pragma once

#include "cli_exit_statuses.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// kestrix-cli run to its end as a process: its exit status (-1 when it did
// not end normally within two minutes) and what it wrote. KESTRIX_CLI_EXECUTABLE
// names the program.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits for a started kestrix-cli to end and collects what it wrote.
inline CliRun finish(QProcess& process) {
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// kestrix-cli run in folder, where relative file names point, with input on
// its standard input.
inline CliRun runCliIn(const QString& folder, const QStringList& arguments,
                       const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(KESTRIX_CLI_EXECUTABLE, arguments);
    process.write(input);
    process.closeWriteChannel();
    return finish(process);
}

inline CliRun
runCli(const QStringList& arguments,
       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(KESTRIX_CLI_EXECUTABLE, arguments);
    return finish(process);
}
