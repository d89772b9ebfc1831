/*
 * Starts the simulator and takes the first line of its standard output as both the ready signal
 * and the device path. path_ stays empty if that line never comes, which is how isRunning() tells
 * a failed start, and error_ then holds the reason. stop() and kill() both wait for the process to
 * end.
 */
#include "simulated_device.h"

#include <QFile>

namespace kestrix::testing {

namespace {

// A sanitizer build can take a few seconds to start on a busy machine.
constexpr int kStartTimeoutMs = 20000;
// Time to stop cleanly after SIGTERM before the process is killed.
constexpr int kStopTimeoutMs = 10000;
constexpr char kLogName[] = "received.log";
// What the simulator returns once it has stopped on SIGTERM: 128 + 15.
constexpr int kStoppedBySigterm = 143;

} // namespace

SimulatedDevice::SimulatedDevice(const QStringList& arguments) {
    // Keeps error output apart, so it cannot be mistaken for the path line and can be quoted in
    // error_.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(executable(), QStringList(arguments) << "--log" << folder_.filePath(kLogName));
    if (!process_.waitForStarted(kStartTimeoutMs)) {
        error_ = process_.errorString();
        return;
    }
    // Output can arrive in pieces, so the loop waits for a full line or the end of the process.
    while (!process_.canReadLine() && process_.state() == QProcess::Running)
        process_.waitForReadyRead(kStartTimeoutMs);
    if (!process_.canReadLine()) {
        error_ =
            QString("kestrix-sim did not start: %1").arg(QString(process_.readAllStandardError()));
        return;
    }
    path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
}

SimulatedDevice::~SimulatedDevice() {
    // stop() also returns false for a process that ended with another status, so the state decides
    // whether a kill is needed.
    if (!stop() && process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kStopTimeoutMs);
    }
}

bool SimulatedDevice::isRunning() const {
    return process_.state() == QProcess::Running && !path_.isEmpty();
}

QByteArray SimulatedDevice::received() const {
    QFile log(folder_.filePath(kLogName));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

bool SimulatedDevice::stop() {
    if (process_.state() == QProcess::NotRunning)
        return false;
    process_.terminate();
    return process_.waitForFinished(kStopTimeoutMs) &&
           process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == kStoppedBySigterm;
}

void SimulatedDevice::kill() {
    process_.kill();
    process_.waitForFinished(kStopTimeoutMs);
}

QString SimulatedDevice::executable() {
    return QStringLiteral(KESTRIX_SIM_EXECUTABLE);
}

} // namespace kestrix::testing
