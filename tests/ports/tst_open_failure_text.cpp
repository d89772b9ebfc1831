// The message for a port that would not open: the system's code and text on
// the first line, the port tried on the second, then advice that fits the
// kind of error and the platform, with what the system shows about it: the
// programs that hold the port, the ports that are there instead.

#include "exclusive_mode.h"
#include "fake_device_tree.h"
#include "open_failure_findings.h"
#include "open_failure_text.h"
#include "pty_pair.h"
#include "scoped_environment.h"
#include "serial_port_posix.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;
using kestrix::OpenFailureFindings;
using kestrix::Platform;
using kestrix::PortError;
using kestrix::PortErrorKind;
using kestrix::testing::exclusiveMode;
using kestrix::testing::FakeDeviceTree;
using kestrix::testing::ScopedEnvironment;

// Checks the message for a failed open at two levels. The wording test hands made-up errors and
// findings to openFailureText and compares each line, with no device involved. The other tests let
// findOpenFailureFindings and explainOpenFailure look at pseudo-terminals, running processes or a
// fake device tree, so the findings are checked as well. Their errors come from SerialPort::open
// or are written by hand for the path under test. The metatype declarations let the data tables
// store the three types.
Q_DECLARE_METATYPE(PortError)
Q_DECLARE_METATYPE(Platform)
Q_DECLARE_METATYPE(OpenFailureFindings)

namespace {

// Empty parts are kept, so a line feed at the end of a message shows up as an extra empty item.
QStringList lines(const std::string& text) {
    return QString::fromStdString(text).split('\n');
}

// The expected by-id link in missingPortListsThePortsPresent_data spells out this adapter's IDs
// 0403:6001 and serial number A12, so other defaults in converter() would need a new table there.
const FakeDeviceTree::UsbAdapter kConverter = FakeDeviceTree::converter();

// Sets exclusive mode on the device and closes it again without clearing it,
// as a program killed in the middle of a transfer.
void leaveInExclusiveMode(const std::string& device) {
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal, and O_CLOEXEC
    // keeps the descriptor out of programs started meanwhile, which would otherwise count as
    // having the port open.
    const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // A failure is not reported from here; the caller reads the flag back with exclusiveMode
    // before it relies on it.
    if (descriptor >= 0) {
        ::ioctl(descriptor, TIOCEXCL);
        ::close(descriptor);
    }
}

} // namespace

class OpenFailureTextTest : public QObject {
    Q_OBJECT

private slots:
    void wording_data() {
        QTest::addColumn<PortError>("error");
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<OpenFailureFindings>("findings");
        QTest::addColumn<QStringList>("lines");

        const PortError missing{PortErrorKind::NotFound, 2, "No such file or directory\n",
                                "/dev/ttyUSB0"};
        const PortError busy{PortErrorKind::Busy, 16, "Device or resource busy", "/dev/ttyUSB0"};
        const PortError denied{PortErrorKind::NoPermission, 13, "Permission denied.",
                               "/dev/ttyUSB0"};
        const PortError windowsDenied{PortErrorKind::NoPermission, 5, "Access is denied.  \r\n",
                                      "\\\\.\\COM3"};
        const PortError other{PortErrorKind::Other, 5, "Input/output error", "/dev/ttyS0"};
        // Asks for serial number A12, while the findings in present hold an adapter with the same
        // IDs and serial number B34. That one is listed as a port but never offered as the adapter
        // wanted.
        const PortError unplugged{PortErrorKind::Unplugged, 19, "No such device",
                                  "usb:0403:6001:A12"};
        const PortError ambiguous{PortErrorKind::Ambiguous, 22, "Invalid argument",
                                  "usb:1a86:7523"};
        // All lists empty: no port present, no holder, no far end.
        const OpenFailureFindings nothing;
        // The braces are filled in the order ports, holders, farEnds; the first two have the same
        // type of entry, so a swapped pair would compile and only show in the wording.
        const OpenFailureFindings present{
            {"/dev/ttyS0  built-in serial port",
             "/dev/serial/by-id/usb-FTDI_X-if00-port0  FTDI X, usb:0403:6001:B34"},
            {},
            {}};
        // Both entries carry the same identity and differ only in their by-path link, which is why
        // the expected advice is to bind to a path.
        const OpenFailureFindings twins{{"/dev/serial/by-path/a  USB Serial, usb:1a86:7523",
                                         "/dev/serial/by-path/b  USB Serial, usb:1a86:7523"},
                                        {},
                                        {}};
        const OpenFailureFindings holders{{}, {"minicom (process 4242)", "screen (process 7)"}, {}};
        // A far end is the program on the other side of a pseudo-terminal. It is kept apart from
        // the holders because it does not block an open.
        const OpenFailureFindings farEndOnly{{}, {}, {"kestrix-sim (process 9)"}};
        const OpenFailureFindings holderAndFarEnd{
            {}, {"minicom (process 4242)"}, {"kestrix-sim (process 9)"}};

        // The ports are listed in the order of the findings, each indented by two blanks, and the
        // advice on binding comes after them.
        QTest::addRow("not found, Linux")
            << missing << Platform::Linux << present
            << QStringList{"Cannot open serial port: Error 2 No such file or directory",
                           "Port: /dev/ttyUSB0",
                           "No port by that name. The serial ports present:",
                           "  /dev/ttyS0  built-in serial port",
                           "  /dev/serial/by-id/usb-FTDI_X-if00-port0  FTDI X, usb:0403:6001:B34",
                           "Bind the Com Port number to one of them with the Port... button or "
                           "kestrix-cli ports bind."};
        // With no port to list, both the list and the advice on binding give way to a single
        // sentence about plugging the adapter in.
        QTest::addRow("not found, no port at all")
            << missing << Platform::Windows << nothing
            << QStringList{"Cannot open serial port: Error 2 No such file or directory",
                           "Port: /dev/ttyUSB0",
                           "No serial adapter is plugged in: plug the adapter in and try again."};
        // With no holder found on Linux, the message must not blame another program; it explains
        // the lock left behind and how to clear it.
        QTest::addRow("busy, Linux, but no program holds it")
            << busy << Platform::Linux << nothing
            << QStringList{"Cannot open serial port: Error 16 Device or resource busy",
                           "Port: /dev/ttyUSB0",
                           "No program that this user can see holds the port: a program that "
                           "ended without releasing it (killed, for one) left it locked.",
                           "Unplug the adapter and plug it in again, or open the port once as "
                           "root (with kestrix-cli), which clears the lock."};
        // The far end replaces the advice to unplug the adapter, since a pseudo-terminal has none:
        // its lock goes when the program at the other end closes it or when root opens the port.
        QTest::addRow("busy, Linux, only a pseudo-terminal's other end held")
            << busy << Platform::Linux << farEndOnly
            << QStringList{"Cannot open serial port: Error 16 Device or resource busy",
                           "Port: /dev/ttyUSB0",
                           "No program that this user can see holds the port: a program that "
                           "ended without releasing it (killed, for one) left it locked.",
                           "The lock lasts while the other end of this pseudo-terminal is open, "
                           "held by kestrix-sim (process 9): restart that program, or open the "
                           "port once as root (with kestrix-cli), which clears the lock."};
        // Only the holder is to be closed. The far end gets a line of its own, so that nobody
        // stops kestrix-sim in the hope of freeing the port.
        QTest::addRow("busy, Linux, a holder and the other end named apart")
            << busy << Platform::Linux << holderAndFarEnd
            << QStringList{"Cannot open serial port: Error 16 Device or resource busy",
                           "Port: /dev/ttyUSB0",
                           "Another program holds the port: minicom (process 4242). Close it and "
                           "try again.",
                           "The other end of this pseudo-terminal is held by kestrix-sim "
                           "(process 9), which does not stop an open."};
        // The findings are as empty as in the first busy row, but on Windows that does not lead to
        // the sentence about a lock left behind; the general advice stands instead.
        QTest::addRow("busy, Windows names the usual culprits")
            << busy << Platform::Windows << nothing
            << QStringList{"Cannot open serial port: Error 16 Device or resource busy",
                           "Port: /dev/ttyUSB0",
                           "Another program holds the port: close it (another terminal program, "
                           "a modem manager, or another Kestrix) and try again."};
        QTest::addRow("no permission, Linux: the dialout group")
            << denied << Platform::Linux << nothing
            << QStringList{"Cannot open serial port: Error 13 Permission denied",
                           "Port: /dev/ttyUSB0",
                           "Your user may not use this port: add it to the port's group "
                           "(usually dialout) with \"sudo usermod -aG dialout $USER\", then log "
                           "out and in again."};
        QTest::addRow("no permission, Windows: no dialout sentence")
            << windowsDenied << Platform::Windows << nothing
            << QStringList{"Cannot open serial port: Error 5 Access is denied", "Port: \\\\.\\COM3",
                           "Windows refused access to the port: it may be held by another "
                           "program, or the adapter's driver may need to be reinstalled."};
        // The findings hold ports on purpose: for this kind of error they must not be listed.
        QTest::addRow("other errors get no advice")
            << other << Platform::Linux << present
            << QStringList{"Cannot open serial port: Error 5 Input/output error",
                           "Port: /dev/ttyS0"};
        QTest::addRow("busy, the holders named")
            << busy << Platform::Linux << holders
            << QStringList{"Cannot open serial port: Error 16 Device or resource busy",
                           "Port: /dev/ttyUSB0",
                           "Another program holds the port: minicom (process 4242), screen "
                           "(process 7). Close it and try again."};
        // Unlike the row for a missing name, the list is not followed by advice to bind again: the
        // binding is right and only the adapter is absent.
        QTest::addRow("adapter not plugged in, other ports present")
            << unplugged << Platform::Linux << present
            << QStringList{"Cannot open serial port: Error 19 No such device",
                           "Port: usb:0403:6001:A12",
                           "The adapter usb:0403:6001:A12 is not plugged in: plug it in and try "
                           "again.",
                           "The serial ports present:",
                           "  /dev/ttyS0  built-in serial port",
                           "  /dev/serial/by-id/usb-FTDI_X-if00-port0  FTDI X, usb:0403:6001:B34"};
        // Without ports the heading of the list goes too, so no heading stands over an empty list.
        QTest::addRow("adapter not plugged in, no port at all")
            << unplugged << Platform::Linux << nothing
            << QStringList{"Cannot open serial port: Error 19 No such device",
                           "Port: usb:0403:6001:A12",
                           "The adapter usb:0403:6001:A12 is not plugged in: plug it in and try "
                           "again."};
        QTest::addRow("ambiguous adapter: the ports it matches")
            << ambiguous << Platform::Linux << twins
            << QStringList{"Cannot open serial port: Error 22 Invalid argument",
                           "Port: usb:1a86:7523",
                           "The adapter usb:1a86:7523 is ambiguous: each of these ports matches "
                           "it:",
                           "  /dev/serial/by-path/a  USB Serial, usb:1a86:7523",
                           "  /dev/serial/by-path/b  USB Serial, usb:1a86:7523",
                           "Bind the Com Port number to the path of one of them instead."};
    }

    void wording() {
        QFETCH(PortError, error);
        QFETCH(Platform, platform);
        QFETCH(OpenFailureFindings, findings);
        QFETCH(QStringList, lines);
        // The fetched column named lines hides the helper of the same name, so the helper is
        // called through the global scope.
        QCOMPARE(::lines(kestrix::openFailureText(error, platform, findings)), lines);
    }

    // A port held by this process, through the port class's exclusive open:
    // the second open is busy, and the message names this process.
    void busyPortNamesThisProcess() {
        // Declared before the ports, so it is destroyed after them and the pseudo-terminal
        // outlives both.
        kestrix::testing::PtyPair pty;
        QVERIFY(pty.isOpen());
        kestrix::SerialPort first;
        kestrix::SerialPort second;
        // open returns the error, if there is one: an empty result means that the port is open.
        // The first port has to stay open until the message is made, or there would be no holder
        // to find.
        QVERIFY(!first.open(pty.path()));
        const std::optional<PortError> error = second.open(pty.path());
        QVERIFY(error);
        QCOMPARE(error->kind, PortErrorKind::Busy);
        const QString holder =
            QStringLiteral("(process %1)").arg(QCoreApplication::applicationPid());
        // The program's name depends on how the test is built, so only the sentence's start and
        // the process number are compared. This process has the other end open too; as the
        // holder's line must come last, no line about the far end may follow it.
        const QStringList message = lines(kestrix::explainOpenFailure(*error));
        QVERIFY2(message.last().startsWith("Another program holds the port: ") &&
                     message.last().contains(holder),
                 qPrintable(message.join('\n')));
    }

    // Another program with the port open, here as its standard input.
    void holderIsAnotherProgram() {
        kestrix::testing::PtyPair pty;
        QVERIFY(pty.isOpen());
        // If a check below fails and the test returns early, the destructor of QProcess kills the
        // sleeper.
        QProcess sleeper;
        // The child gets the slave side as its standard input, so it has the port open without
        // ever locking it. That is why the busy error below is written by hand and not taken from
        // an open.
        sleeper.setStandardInputFile(QString::fromStdString(pty.path()));
        sleeper.start("sleep", {"30"});
        QVERIFY(sleeper.waitForStarted());
        const PortError busy{PortErrorKind::Busy, EBUSY, "Device or resource busy", pty.path()};
        const std::string expected = "sleep (process " + std::to_string(sleeper.processId()) + ")";
        // Tried again until the list matches or Qt's time limit runs out. The whole list is
        // compared, so this process, which has only the other end open, must not be among the
        // holders.
        QTRY_VERIFY(kestrix::findOpenFailureFindings(busy).holders ==
                    std::vector<std::string>{expected});
        sleeper.kill();
        sleeper.waitForFinished();
    }

    // A program killed while it held a pseudo-terminal left the slave in
    // exclusive mode, which lasts while the master (here this process, as
    // kestrix-sim) stays open. That is no holder: the message says the port
    // was left locked and names the other end apart. Root opens it all the
    // same, and its close clears the flag; anyone else learns how to clear it.
    void staleExclusiveModeIsNoHolder() {
        kestrix::testing::PtyPair pty;
        QVERIFY(pty.isOpen());
        leaveInExclusiveMode(pty.path());
        // Makes sure that the flag outlived the close; without it the port would not be locked and
        // the checks below would prove nothing about a stale lock.
        QCOMPARE(exclusiveMode(pty.path()), 1);
        const std::string thisProcess =
            "(process " + std::to_string(QCoreApplication::applicationPid()) + ")";

        const PortError busy{PortErrorKind::Busy, EBUSY, "Device or resource busy", pty.path()};
        const OpenFailureFindings findings = kestrix::findOpenFailureFindings(busy);
        QCOMPARE(findings.holders, std::vector<std::string>());
        QCOMPARE(findings.farEnds.size(), std::size_t{1});
        // The entry begins with the program's name, which depends on the build, so only its end is
        // compared.
        QVERIFY2(findings.farEnds.front().ends_with(thisProcess), findings.farEnds.front().c_str());
        const QStringList message = lines(kestrix::explainOpenFailure(busy));
        // The size is tested first, so the indexes 2 and 3 are in range. The four lines are the
        // error, the port, the sentence about the lock left behind, and the one that names the far
        // end, as in the farEndOnly row.
        QVERIFY2(message.size() == 4 &&
                     message[2].startsWith("No program that this user can see "
                                           "holds the port") &&
                     message[3].contains(QString::fromStdString(thisProcess)),
                 qPrintable(message.join('\n')));

        kestrix::SerialPort port;
        const std::optional<PortError> error = port.open(pty.path());
        // The kernel refuses an open of a terminal in exclusive mode only to users without the
        // privilege to override it, so the outcome depends on who runs the test, and each branch
        // checks its own.
        if (::geteuid() == 0) {
            QCOMPARE(error, std::nullopt);
            port.close();
            // Shows that the advice to open the port once as root is true: after that open and
            // close the flag is gone.
            QCOMPARE(exclusiveMode(pty.path()), 0);
        } else {
            // The error is tested for presence before its kind is read; the line after it relies
            // on this check as well.
            QVERIFY(error && error->kind == PortErrorKind::Busy);
            QVERIFY(kestrix::explainOpenFailure(*error).find("left it locked") !=
                    std::string::npos);
        }
    }

    // The ports a missing port's or adapter's message lists, from the tree.
    void missingPortListsThePortsPresent_data() {
        QTest::addColumn<PortError>("error");
        QTest::addColumn<bool>("pluggedIn");
        QTest::addColumn<QStringList>("ports");
        // The system's text is left empty in these errors because only the ports found are
        // compared, not the message.
        const PortError missing{PortErrorKind::NotFound, ENOENT, "", "/dev/ttyUSB7"};
        const PortError unplugged{PortErrorKind::Unplugged, ENODEV, "", "usb:0403:6001:C56"};
        // Without a serial number this identity fits the converter in the tree. One match is
        // enough here, as the kind is handed in ready-made and the row only checks which ports are
        // listed.
        const PortError ambiguous{PortErrorKind::Ambiguous, EINVAL, "", "usb:0403:6001"};
        // Written relative to the root of the tree, since the temporary folder has another name in
        // each run. The built-in port comes first, and the order counts.
        const QStringList both = {
            "dev/ttyS0  built-in serial port",
            "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0  FTDI FT232R USB UART, "
            "usb:0403:6001:A12"};
        QTest::addRow("not found") << missing << true << both;
        QTest::addRow("not found, nothing there") << missing << false << QStringList();
        QTest::addRow("adapter not plugged in") << unplugged << true << both;
        // mid(1) drops the first entry, the built-in port, which cannot match a USB identity.
        QTest::addRow("ambiguous: only the matches") << ambiguous << true << both.mid(1);
    }
    void missingPortListsThePortsPresent() {
        QFETCH(PortError, error);
        QFETCH(bool, pluggedIn);
        QFETCH(QStringList, ports);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The canonical path has no symbolic links, so the paths found should begin with the same
        // root that is cut off them below.
        FakeDeviceTree devices(fs::canonical(folder.path().toStdString()));
        if (pluggedIn) {
            devices.addUart("ttyS0");
            devices.addUsbAdapter(kConverter);
        }
        // Has to be set before the search, which would otherwise look at the ports of the machine
        // that runs the test.
        const ScopedEnvironment root("KESTRIX_DEVICE_ROOT", devices.root().c_str());
        QStringList found;
        // Cuts the root and its slash off each entry: ROOT/dev/ttyS0 followed by its description
        // becomes dev/ttyS0 with the same description.
        for (const std::string& port : kestrix::findOpenFailureFindings(error).ports)
            found << QString::fromStdString(port).remove(
                QString::fromStdString(devices.root().string() + "/"));
        QCOMPARE(found, ports);
    }
};

// Starts a QCoreApplication, which suffices for QProcess and the process number and needs no
// display.
QTEST_GUILESS_MAIN(OpenFailureTextTest)
#include "tst_open_failure_text.moc"
