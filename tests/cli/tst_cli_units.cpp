// kestrix-cli on several units at once, each a kestrix-sim of its own: a send
// to three, one of which refuses a record, ends with the failure's status,
// names that unit's port and leaves the other two programmed, with a history
// record and a JSON object for each; a load writes one file for each unit,
// named after its port; a port that would not open names its port on every
// line of its message; Ctrl+C ends every unit, releasing every port and
// writing no file; a command line that cannot serve several units is a usage
// error; and the names the units' files take.

#include "cli_run.h"
#include "exclusive_mode.h"
#include "file_contents.h"
#include "memory_of_entries.h"
#include "simulated_device.h"
#include "unit_file_name.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using kestrix::testing::exclusiveMode;
using kestrix::testing::memoryOfEntries;
using kestrix::testing::SimulatedDevice;

namespace {

constexpr int kStoppedBySigint = 130;
const QByteArray kDownloadCommand = "\x03";
// Stopped kestrix-cli ends at once, long before the rest of its loads
// (stopped at their first byte, paced loads of 100 entries have 5 s still to
// go), even on a machine under load, where a sanitized program's exit alone
// takes a good part of a second.
constexpr qint64 kEndsWithinMs = 3000;

// The JSON objects a run printed, one a line.
QList<QJsonObject> jsonLines(const QByteArray& out) {
    QList<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty())
            objects.append(QJsonDocument::fromJson(line).object());
    return objects;
}

QStringList portArguments(const std::vector<std::unique_ptr<SimulatedDevice>>& devices) {
    QStringList arguments;
    for (const auto& device : devices)
        arguments << "--port" << device->path();
    return arguments;
}

// Simulators, each started with its own options.
std::vector<std::unique_ptr<SimulatedDevice>> startDevices(const QList<QStringList>& options) {
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (const QStringList& arguments : options)
        devices.push_back(std::make_unique<SimulatedDevice>(arguments));
    return devices;
}

bool allRunning(const std::vector<std::unique_ptr<SimulatedDevice>>& devices) {
    return std::all_of(devices.begin(), devices.end(),
                       [](const auto& device) { return device->isRunning(); });
}

// Whether every simulator has received bytes.
bool allReceived(const std::vector<std::unique_ptr<SimulatedDevice>>& devices,
                 const QByteArray& bytes) {
    return std::all_of(devices.begin(), devices.end(),
                       [&bytes](const auto& device) { return device->received().contains(bytes); });
}

// The file name a simulator's unit takes: its pseudo-terminal's path.
QString unitFile(const SimulatedDevice& device, const char* extension) {
    return QString::fromStdString(
               kestrix::cli::unitFileName(device.path().toStdString(), std::nullopt)) +
           extension;
}

} // namespace

class CliUnitsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("XDG_STATE_HOME", folder_.filePath("state"));
        QVERIFY(writeFile(folder_.filePath("memory.txt"), memoryOfEntries(6)));
        SimulatedDevice device({"--memory", folder_.filePath("memory.txt")});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        table_ = folder_.filePath("six.csv");
        QCOMPARE(runCli({"load", "--port", device.path(), "-o", table_}).exitCode, kSuccess);
    }

    // Three units, the last of which refuses index 3: the other two take the
    // whole table, the run ends with the device's status, and every unit has
    // its result line, its JSON object and its record in the history. A
    // verify then finds the refusing unit short of the table.
    void sendToThreeOneRefusing() {
        const auto devices = startDevices({{}, {}, {"--nak-index", "3"}});
        QVERIFY(allRunning(devices));
        const QStringList ports = portArguments(devices);
        const CliRun send =
            runCli(QStringList{"send", "-i", table_, "--json"} + ports, environment_);

        QCOMPARE(send.exitCode, kDeviceFailure);
        const QList<QJsonObject> results = jsonLines(send.out);
        QCOMPARE(results.size(), 3);
        for (int unit = 0; unit < 3; ++unit) {
            QCOMPARE(results[unit].value("port").toString(), devices[unit]->path());
            QCOMPARE(results[unit].value("outcome").toString(),
                     QString(unit < 2 ? "success" : "device"));
        }
        QCOMPARE(results[2].value("records_accepted").toInt(), 3);
        for (int unit = 0; unit < 2; ++unit)
            QVERIFY2(
                send.err.contains("kestrix-cli: " + devices[unit]->path().toUtf8() + ": success\n"),
                send.err.constData());
        const QByteArray refused = "kestrix-cli: " + devices[2]->path().toUtf8() + ": ";
        QVERIFY2(send.err.contains(refused) &&
                     send.err.mid(send.err.indexOf(refused)).contains("3"),
                 send.err.constData());

        const CliRun history = runCli({"history", "--json", "--action", "send"}, environment_);
        QCOMPARE(history.exitCode, kSuccess);
        QStringList recordedPorts;
        for (const QJsonObject& record : jsonLines(history.out))
            recordedPorts << record.value("port").toObject().value("path").toString() + " " +
                                 record.value("outcome").toString();
        for (int unit = 0; unit < 3; ++unit)
            QVERIFY2(recordedPorts.contains(devices[unit]->path() + " " +
                                            (unit < 2 ? "success" : "device")),
                     qPrintable(recordedPorts.join(", ")));

        const CliRun verify = runCli(QStringList{"verify", "-i", table_} + ports, environment_);
        QCOMPARE(verify.exitCode, kDataFailure);
        QVERIFY2(verify.err.contains("kestrix-cli: " + devices[1]->path().toUtf8() + ": success"),
                 verify.err.constData());
        QVERIFY2(verify.out.startsWith(devices[2]->path().toUtf8() + ": "), verify.out.constData());
        QVERIFY(!verify.out.contains(devices[0]->path().toUtf8()));
    }

    // Each unit's table goes into the folder, named after its port, and is
    // the file a load of that unit alone writes.
    void loadWritesAFileForEachUnit() {
        QTemporaryDir output;
        QVERIFY(writeFile(output.filePath("two.txt"), memoryOfEntries(2)));
        const auto devices = startDevices({{"--memory", folder_.filePath("memory.txt")},
                                           {"--memory", output.filePath("two.txt")}});
        QVERIFY(allRunning(devices));
        const CliRun load =
            runCli(QStringList{"load", "-o", output.path() + "/", "--trace", output.path()} +
                       portArguments(devices),
                   environment_);
        QVERIFY2(load.exitCode == kSuccess, load.err.constData());
        for (const auto& device : devices) {
            const QString alone = folder_.filePath("alone.csv");
            QCOMPARE(runCli({"load", "--port", device->path(), "-o", alone}).exitCode, kSuccess);
            QCOMPARE(readFile(output.filePath(unitFile(*device, ".csv"))), readFile(alone));
            QVERIFY(readFile(output.filePath(unitFile(*device, ".trace"))).contains("load"));
        }
        QCOMPARE(QDir(output.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
    }

    // Ctrl+C in the middle: every unit ends at once as stopped, every port is
    // released, and the folder gets no file, whole or not.
    void stopEndsEveryUnit() {
        QTemporaryDir output;
        QVERIFY(writeFile(output.filePath("memory.txt"), memoryOfEntries(100)));
        const QStringList paced{"--pace", "--memory", output.filePath("memory.txt")};
        const auto devices = startDevices({paced, paced, paced});
        QVERIFY(allRunning(devices));
        const QString target = output.filePath("units");
        QVERIFY(QDir().mkdir(target));

        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(KESTRIX_CLI_EXECUTABLE,
                   QStringList{"load", "-o", target, "--json"} + portArguments(devices));
        QVERIFY(tool.waitForStarted());
        QByteArray error;
        QElapsedTimer clock;
        clock.start();
        while (error.count("Connected to") < 3 && clock.elapsed() < 30000 &&
               tool.state() == QProcess::Running) {
            tool.waitForReadyRead(100);
            error += tool.readAllStandardError();
        }
        QVERIFY2(error.count("Connected to") == 3, error.constData());
        // Stopped once every device has the download command: each load is
        // under way, with seconds of it still to come.
        QTRY_VERIFY_WITH_TIMEOUT(allReceived(devices, kDownloadCommand), 10000);
        clock.restart();
        QVERIFY(::kill(static_cast<pid_t>(tool.processId()), SIGINT) == 0);
        const CliRun stopped = finish(tool);

        QVERIFY2(clock.elapsed() < kEndsWithinMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(stopped.exitCode, kStoppedBySigint);
        const QList<QJsonObject> results = jsonLines(stopped.out);
        QCOMPARE(results.size(), 3);
        for (const QJsonObject& result : results)
            QCOMPARE(result.value("outcome").toString(), QString("stopped"));
        for (const auto& device : devices)
            QCOMPARE(exclusiveMode(device->path().toStdString()), 0);
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Each unit's log tells the stop, not the download it cut short.
        const QByteArray log = error + stopped.err;
        QVERIFY2(!log.contains("Error receiving data"), log.constData());
        for (const auto& device : devices)
            QVERIFY2(log.contains("kestrix-cli: " + device->path().toUtf8() +
                                  ": stopped by SIGINT: the port is released\n"),
                     log.constData());
    }

    // A unit whose port would not open fails with the message a single unit
    // gives, advice and all, and in the log of the units every line of it
    // names its port, as every other line names its unit's; the other unit
    // is loaded.
    void aPortFailureNamesItsPortOnEveryLine() {
        QTemporaryDir output;
        SimulatedDevice device({"--memory", folder_.filePath("memory.txt")});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        const QByteArray missing = "/dev/kestrix-no-such-port";
        const QByteArray present = device.path().toUtf8();
        const CliRun load =
            runCli({"load", "-o", output.path() + "/", "--port", missing, "--port", device.path()},
                   environment_);

        QCOMPARE(load.exitCode, kPortFailure);
        QVERIFY2(load.err.contains("kestrix-cli: " + present + ": success\n"),
                 load.err.constData());
        const QByteArray failure = "kestrix-cli: " + missing + ": ";
        QVERIFY2(load.err.contains(failure + "Cannot open serial port: Error 2 ") &&
                     load.err.count(failure) > 1,
                 load.err.constData());
        for (const QByteArray& line : load.err.split('\n'))
            QVERIFY2(line.isEmpty() || line.startsWith(missing + ": ") ||
                         line.startsWith(present + ": ") || line.startsWith(failure) ||
                         line.startsWith("kestrix-cli: " + present + ": "),
                     line.constData());
    }

    void severalPortsNeedFilesOfTheirOwn_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("words");
        const QStringList two{"--port", "/dev/null", "--port", "rfc2217://127.0.0.1:4001"};
        QTest::newRow("load to standard output")
            << QStringList{"load"} + two << "with several --port, -o takes a folder DIR/";
        QTest::newRow("load to a file") << QStringList{"load", "-o", "x.csv"} + two
                                        << "with several --port, -o takes a folder DIR/";
        QTest::newRow("send from standard input")
            << QStringList{"send", "-i", "-"} + two << "-i takes a file";
        QTest::newRow("trace into a file")
            << QStringList{"verify", "-i", "x.csv", "--trace", "x.trace"} + two
            << "--trace takes a folder DIR/";
        QTest::newRow("a port twice")
            << QStringList{"send", "-i", "x.csv", "--port", "3", "--port", "3"}
            << "--port 3 and --port 3 are the same port";
        QTest::newRow("a URL twice, its scheme in two cases")
            << QStringList{"send",
                           "-i",
                           "x.csv",
                           "--port",
                           "RFC2217://127.0.0.1:4001",
                           "--port",
                           "rfc2217://127.0.0.1:4001"}
            << "--port rfc2217://127.0.0.1:4001 and --port rfc2217://127.0.0.1:4001 are the same "
               "port";
        QTest::newRow("two ports, one file name")
            << QStringList{"send", "-i", "x.csv", "--port", "/dev/a:b", "--port", "/dev/a_b"}
            << "would name their files alike";
    }
    void severalPortsNeedFilesOfTheirOwn() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, words);
        const CliRun run = runCli(arguments, environment_);
        QCOMPARE(run.exitCode, kUsage);
        QVERIFY2(run.err.contains(words.toUtf8()), run.err.constData());
    }

    void unitFileNameIsAPlainName_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("comNumber");
        QTest::addColumn<QString>("name");
        QTest::newRow("Com number") << "3" << 3 << "com-3";
        QTest::newRow("device path") << "/dev/ttyUSB0" << 0 << "dev_ttyUSB0";
        QTest::newRow("RFC 2217 URL")
            << "rfc2217://unit-7.example:4001" << 0 << "rfc2217_unit-7.example_4001";
        QTest::newRow("IPv6 URL") << "socket://[fd00::17]:4002" << 0 << "socket_fd00_17_4002";
        QTest::newRow("climbing out") << "../../etc/passwd" << 0 << "etc_passwd";
        QTest::newRow("letters beyond ASCII")
            << "/dev/serial/by-id/usb-Café_Ünit" << 0 << "dev_serial_by-id_usb-Café_Ünit";
        QTest::newRow("dots alone") << ".." << 0 << "port";
        QTest::newRow("Windows port") << "\\\\.\\COM19" << 0 << "COM19";
        QTest::newRow("Windows device name") << "COM1" << 0 << "port-COM1";
        QTest::newRow("Windows device name, extended") << "nul.txt" << 0 << "port-nul.txt";
    }
    void unitFileNameIsAPlainName() {
        QFETCH(QString, port);
        QFETCH(int, comNumber);
        QFETCH(QString, name);
        const auto number = comNumber == 0 ? std::nullopt : std::optional<int>(comNumber);
        QCOMPARE(QString::fromStdString(kestrix::cli::unitFileName(port.toStdString(), number)),
                 name);
    }

private:
    QTemporaryDir folder_;
    QProcessEnvironment environment_;
    QString table_;
};

QTEST_GUILESS_MAIN(CliUnitsTest)
#include "tst_cli_units.moc"
