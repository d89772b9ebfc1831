#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrix::testing {

// Runs kestrix-sim on a fresh pseudo-terminal for the life of the object.
// The constructor starts it with the given options (see kestrix-sim --help)
// and waits until it is ready; the destructor stops it. Every byte the
// simulator receives is logged into a private folder, where received() reads
// it back. Use it from the thread that made it.
//
//   SimulatedDevice device({"--short-greeting"});
//   QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
//   port.open(device.path().toStdString());
class SimulatedDevice {
public:
    explicit SimulatedDevice(const QStringList& arguments = {});
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // True from a successful start until stop().
    bool isRunning() const;
    // Why the start failed, with what the simulator wrote to its error output.
    QString errorText() const { return error_; }

    // The pseudo-terminal's device path, as the simulator printed it.
    QString path() const { return path_; }
    // A private folder that lives as long as the object: for links, memory
    // and save files.
    QString folder() const { return folder_.path(); }
    // The raw bytes the simulator has received so far, in order.
    QByteArray received() const;
    // The simulator's process id, to stop, continue or kill it mid-transfer.
    qint64 processId() const { return process_.processId(); }

    // Stops the simulator (SIGTERM) and waits for it; true when it ended on its
    // own with status 143, as a program stopped by SIGTERM. The destructor
    // does the same and kills it if need be.
    bool stop();

    // Kills the simulator at once (SIGKILL), as a device that is pulled off
    // the line: the port sees a hang-up.
    void kill();

    // The kestrix-sim executable these tests were built with.
    static QString executable();

private:
    QTemporaryDir folder_;
    QProcess process_;
    QString path_;
    QString error_;
};

} // namespace kestrix::testing
