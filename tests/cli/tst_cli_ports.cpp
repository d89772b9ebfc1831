// kestrix-cli ports, ports bind and ports unbind as an installer runs them,
// then a load through the bound Com number: to a simulator's pseudo-terminal
// by its path, and by an adapter's identity in a fake sysfs and /dev tree
// whose device node leads to that pseudo-terminal.

#include "cli_run.h"
#include "fake_device_tree.h"
#include "file_contents.h"
#include "simulated_device.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace fs = std::filesystem;
using kestrix::testing::FakeDeviceTree;
using kestrix::testing::SimulatedDevice;

namespace {

const QByteArray kLoaded = "Data received from Device \n";

// A private ports folder and device tree, handed to each run.
class Setting {
public:
    Setting() : devices_(fs::canonical(folder_.path().toStdString()) / "devices") {
        environment_.insert("XDG_CONFIG_HOME", folder_.path() + "/config");
        environment_.insert("KESTRIX_DEVICE_ROOT", root());
    }
    CliRun run(const QStringList& arguments) const { return runCli(arguments, environment_); }
    FakeDeviceTree& devices() { return devices_; }
    QString root() const { return QString::fromStdString(devices_.root().string()); }
    QString config() const { return folder_.path() + "/config"; }

private:
    QTemporaryDir folder_;
    FakeDeviceTree devices_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

// The cells of the table that kestrix-cli ports prints first, each column
// starting where its heading starts; an empty list when they do not line up.
QList<QStringList> tableCells(const QByteArray& out) {
    static const QRegularExpression gap("  +");
    QList<QStringList> rows;
    QList<qsizetype> starts;
    for (const QString& line : QString::fromUtf8(out).split('\n')) {
        if (line.isEmpty())
            break;
        const QStringList cells = line.split(gap);
        QList<qsizetype> cellStarts;
        qsizetype end = 0;
        for (const QString& cell : cells) {
            cellStarts << line.indexOf(cell, end);
            end = cellStarts.last() + cell.size();
        }
        if (starts.isEmpty())
            starts = cellStarts;
        if (cellStarts != starts)
            return {};
        rows << cells;
    }
    return rows;
}

} // namespace

class CliPortsTest : public QObject {
    Q_OBJECT

private slots:
    // Bound to the pseudo-terminal's path, Com 3 loads; unbound, it opens
    // its default again, which is not there.
    void bindToAPathThenLoad() {
        Setting setting;
        SimulatedDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));

        const CliRun bind = setting.run({"ports", "bind", "3", device.path()});
        QCOMPARE(bind.out, "Com 3 is bound to " + device.path().toUtf8() + ".\n");
        QCOMPARE(bind.exitCode, kSuccess);
        const CliRun load = setting.run({"load", "--port", "3"});
        QVERIFY2(load.err.endsWith(kLoaded), load.err.constData());
        QCOMPARE(load.exitCode, kSuccess);
        QVERIFY(load.out.startsWith("index,transmitter id,"));
        const CliRun list = setting.run({"ports"});
        QCOMPARE(list.out, "No serial adapter is plugged in.\n\nBound in " +
                               setting.config().toUtf8() +
                               "/kestrix/ports:\n  Com 3: " + device.path().toUtf8() + "\n");

        const CliRun unbind = setting.run({"ports", "unbind", "3"});
        QCOMPARE(unbind.out, QByteArray("Com 3 is unbound: it opens /dev/ttyS2.\n"));
        const CliRun again = setting.run({"ports", "unbind", "3"});
        QCOMPARE(again.out, QByteArray("Com 3 was not bound: it opens /dev/ttyS2.\n"));
        QCOMPARE(again.exitCode, kSuccess);
        QCOMPARE(device.received(), QByteArray("\r\x03"));
    }

    // Bound to the adapter's identity, Com 3 finds it through its by-id link,
    // which leads to the simulator; the listing shows the number beside it.
    void bindToAnIdentityThenLoad() {
        Setting setting;
        SimulatedDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        setting.devices().addUart("ttyS0");
        setting.devices().addUsbAdapter(
            FakeDeviceTree::converter("ttyUSB0", "A12", "1-2", device.path().toStdString()));
        const QString byId =
            setting.root() + "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0";

        const CliRun bind = setting.run({"ports", "bind", "3", "usb:0403:6001:A12"});
        QCOMPARE(bind.out, "Com 3 is bound to usb:0403:6001:A12, now " + byId.toUtf8() + ".\n");
        const CliRun load = setting.run({"load", "--port", "3"});
        QVERIFY2(load.err.endsWith(kLoaded), load.err.constData());
        QCOMPARE(load.exitCode, kSuccess);

        const CliRun list = setting.run({"ports"});
        const QString root = setting.root();
        QCOMPARE(
            tableCells(list.out),
            (QList<QStringList>{
                {"DEVICE", "USB ID", "PRODUCT", "PATH TO USE", "COM"},
                {root + "/dev/ttyS0", "-", "built-in serial port", root + "/dev/ttyS0", "-"},
                {root + "/dev/ttyUSB0", "usb:0403:6001:A12", "FTDI FT232R USB UART", byId, "3"}}));
        QVERIFY(list.out.endsWith("  Com 3: usb:0403:6001:A12, now " + byId.toUtf8() + "\n"));
    }

    // A bound adapter that is not there, or not alone: the load stops before
    // any port opens, and says which ports there are.
    void identityThatFindsNoOneAdapter_data() {
        QTest::addColumn<QStringList>("plugged"); // serial numbers of the adapters plugged in
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("message");
        QTest::addRow("not plugged in")
            << QStringList{"B34"} << "usb:0403:6001:A12"
            << QStringList{"Cannot open serial port: Error 19 No such device",
                           "Port: usb:0403:6001:A12",
                           "The adapter usb:0403:6001:A12 is not plugged in: plug it in and try "
                           "again.",
                           "The serial ports present:",
                           "  ROOT/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B34-if00-port0  "
                           "FTDI FT232R USB UART, usb:0403:6001:B34"};
        QTest::addRow("two match")
            << QStringList{"A12", "B34"} << "usb:0403:6001"
            << QStringList{"Cannot open serial port: Error 22 Invalid argument",
                           "Port: usb:0403:6001",
                           "The adapter usb:0403:6001 is ambiguous: each of these ports matches "
                           "it:",
                           "  ROOT/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0  "
                           "FTDI FT232R USB UART, usb:0403:6001:A12",
                           "  ROOT/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B34-if00-port0  "
                           "FTDI FT232R USB UART, usb:0403:6001:B34",
                           "Bind the Com Port number to the path of one of them instead."};
    }
    void identityThatFindsNoOneAdapter() {
        QFETCH(QStringList, plugged);
        QFETCH(QString, identity);
        QFETCH(QStringList, message);
        Setting setting;
        for (int index = 0; index < plugged.size(); ++index)
            setting.devices().addUsbAdapter(FakeDeviceTree::converter(
                "ttyUSB" + std::to_string(index), plugged[index].toStdString(),
                "1-" + std::to_string(index + 2), {}));
        QCOMPARE(setting.run({"ports", "bind", "5", identity}).exitCode, kSuccess);

        const CliRun load = setting.run({"load", "--port", "5"});
        QCOMPARE(load.exitCode, kPortFailure);
        QCOMPARE(QString::fromUtf8(load.err).split('\n'),
                 ("kestrix-cli: " + message.join('\n').replace("ROOT", setting.root()) + "\n")
                     .split('\n'));
    }

    // A path that is not there yet, or that is no character device, is bound
    // all the same, with a warning; the listing marks it.
    void bindingToAPathThatOpensNoPort_data() {
        QTest::addColumn<QString>("name"); // in the test's folder
        QTest::addColumn<QByteArray>("mark");
        QTest::addRow("missing") << "ttyUSB7" << QByteArray("missing");
        QTest::addRow("a regular file") << "plain-file" << QByteArray("no character device");
    }
    void bindingToAPathThatOpensNoPort() {
        QFETCH(QString, name);
        QFETCH(QByteArray, mark);
        Setting setting;
        QFile plain(setting.root() + "/plain-file");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QByteArray path = (setting.root() + "/" + name).toUtf8();

        const CliRun bind = setting.run({"ports", "bind", "4", path});
        QCOMPARE(bind.exitCode, kSuccess);
        QCOMPARE(bind.err, "kestrix-cli: warning: " + path + " is " + mark +
                               " now, so Com 4 opens no serial port until there is one\n");
        QCOMPARE(bind.out, "Com 4 is bound to " + path + " (" + mark + ").\n");
        const CliRun list = setting.run({"ports"});
        QVERIFY2(list.out.endsWith("  Com 4: " + path + " (" + mark + ")\n"), list.out.constData());
        QCOMPARE(setting.run({"ports", "bind", "4", path, "--quiet"}).err, QByteArray());
    }

    // --json: the ports and the bindings as members of one object, with what
    // each binding opens now.
    void portsAsJson() {
        Setting setting;
        SimulatedDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        setting.devices().addUart("ttyS0");
        QCOMPARE(setting.run({"ports", "bind", "2", device.path()}).exitCode, kSuccess);
        const QString missing = setting.root() + "/ttyUSB9";
        QCOMPARE(setting.run({"ports", "bind", "5", missing}).exitCode, kSuccess);

        const CliRun list = setting.run({"ports", "--json"});
        QCOMPARE(list.exitCode, kSuccess);
        QCOMPARE(list.out.count('\n'), 1);
        const QJsonObject object = QJsonDocument::fromJson(list.out).object();
        QCOMPARE(object["command"], QJsonValue("ports"));
        QCOMPARE(object["outcome"], QJsonValue("success"));
        const QString uart = setting.root() + "/dev/ttyS0";
        QCOMPARE(object["ports"].toArray(),
                 (QJsonArray{QJsonObject{{"device", uart},
                                         {"usb_id", QJsonValue::Null},
                                         {"product", "built-in serial port"},
                                         {"path_to_use", uart},
                                         {"com_numbers", QJsonArray()}}}));
        QCOMPARE(object["bindings"].toArray(),
                 (QJsonArray{
                     QJsonObject{{"com", 2}, {"bound_to", device.path()}, {"now", device.path()}},
                     QJsonObject{{"com", 5}, {"bound_to", missing}, {"now", QJsonValue::Null}}}));

        const CliRun unbind = setting.run({"ports", "unbind", "2", "--json"});
        QCOMPARE(QJsonDocument::fromJson(unbind.out).object(),
                 (QJsonObject{{"command", "ports unbind"},
                              {"outcome", "success"},
                              {"exit_status", 0},
                              {"error", QJsonValue::Null},
                              {"com", 2},
                              {"was_bound", true},
                              {"opens", "/dev/ttyS1"},
                              {"warnings", QJsonArray()}}));
    }

    // A line of the bindings file that names no binding, or binds a number an
    // earlier line binds, is a warning of every ports command, with its line
    // number, and stays in the file.
    void handEditedLinesAreWarnedOfAndKept_data() {
        QTest::addColumn<QString>("line"); // the second line of the file, after "com2 ..."
        QTest::addColumn<QString>("why");
        QTest::addRow("no Com number") << "com99 path /dev/x"
                                       << "\"com99\" is no Com number from 1 to 16";
        QTest::addRow("a number bound twice") << "com2 path /dev/x"
                                              << "Com 2 is bound on an earlier line";
    }
    void handEditedLinesAreWarnedOfAndKept() {
        QFETCH(QString, line);
        QFETCH(QString, why);
        Setting setting;
        const QString folder = setting.config() + "/kestrix/ports";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(
            writeFile(folder + "/bindings", ("com2 path /dev/ttyUSB2\n" + line + "\n").toUtf8()));
        const QString warning = "kestrix-cli: warning: " + folder + "/bindings: line 2 (\"" + line +
                                "\") is not read, and kept as it is: " + why + "\n";

        const CliRun list = setting.run({"ports"});
        QCOMPARE(list.exitCode, kSuccess);
        QCOMPARE(QString::fromUtf8(list.err), warning);
        const CliRun bind = setting.run({"ports", "bind", "3", "/dev/ttyUSB3", "--json"});
        QCOMPARE(bind.exitCode, kSuccess);
        const QJsonArray warnings =
            QJsonDocument::fromJson(bind.out).object()["warnings"].toArray();
        QCOMPARE(warnings.size(), 2); // the path is missing, and the line
        QVERIFY(warnings.contains(QString(warning).mid(22).chopped(1).replace("line 2", "line 6")));
        QVERIFY(readFile(folder + "/bindings").endsWith(("\n" + line + "\n").toUtf8()));
    }

    // A bindings file that cannot be read is a file failure of every command
    // that reads it, never a fall-back to the port a number opens unbound.
    void unreadableBindingsFileFails_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("ports") << QStringList{"ports"};
        QTest::addRow("load through a Com number")
            << QStringList{"load", "--port", "3", "-o", "device.csv"};
        QTest::addRow("bind") << QStringList{"ports", "bind", "3", "/dev/x"};
    }
    void unreadableBindingsFileFails() {
        QFETCH(QStringList, arguments);
        Setting setting;
        const QString bindings = setting.config() + "/kestrix/ports/bindings";
        QVERIFY(QDir().mkpath(bindings)); // a folder where the file would be
        const CliRun run = setting.run(arguments);
        QCOMPARE(run.exitCode, kFileFailure);
        QCOMPARE(QString::fromUtf8(run.err),
                 "kestrix-cli: cannot read " + bindings + ": Is a directory\n");
        QVERIFY(run.out.isEmpty());
    }

    void usageAndFolderFailures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addRow("number too high") << QStringList{"ports", "bind", "17", "/dev/x"} << kUsage;
        QTest::addRow("number zero") << QStringList{"ports", "unbind", "0"} << kUsage;
        QTest::addRow("no number") << QStringList{"ports", "bind", "x", "/dev/x"} << kUsage;
        QTest::addRow("no target") << QStringList{"ports", "bind", "3"} << kUsage;
        QTest::addRow("empty target") << QStringList{"ports", "bind", "3", ""} << kUsage;
        QTest::addRow("bad identity") << QStringList{"ports", "bind", "3", "usb:0403"} << kUsage;
        QTest::addRow("unknown action") << QStringList{"ports", "forget", "3"} << kUsage;
        QTest::addRow("unbind without number") << QStringList{"ports", "unbind"} << kUsage;
        QTest::addRow("ports folder cannot be made")
            << QStringList{"ports", "bind", "3", "/dev/x"} << kFileFailure;
    }
    void usageAndFolderFailures() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        Setting setting;
        QFile blocker(setting.config()); // a file where the configuration folder would be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const CliRun run = setting.run(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.startsWith("kestrix-cli: "));
    }
};

QTEST_GUILESS_MAIN(CliPortsTest)
#include "tst_cli_ports.moc"
