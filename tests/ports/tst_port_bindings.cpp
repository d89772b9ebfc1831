// Binding Com numbers in the ports folder, to a path or to a USB adapter's
// identity: the settings file they are kept in, what earlier versions left
// there, and what a number resolves to when its port opens, against fake
// sysfs and /dev trees.

#include "fake_device_tree.h"
#include "file_contents.h"
#include "forked_runs.h"
#include "port_bindings.h"
#include "port_resolution.h"
#include "scoped_environment.h"
#include "settings_lock.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace fs = std::filesystem;
using kestrix::PortBinding;
using kestrix::PortErrorKind;
using kestrix::UsbIdentity;
using kestrix::testing::allForkedSucceed;
using kestrix::testing::FakeDeviceTree;
using kestrix::testing::ScopedEnvironment;

namespace {

using UsbAdapter = FakeDeviceTree::UsbAdapter;

// How long a test's helper process that holds a lock lives at most.
constexpr int kHolderLifeSeconds = 10;

const UsbAdapter kConverterA12 = FakeDeviceTree::converter("ttyUSB0", "A12", "1-2");
const UsbAdapter kConverterB34 = FakeDeviceTree::converter("ttyUSB1", "B34", "1-3");
const UsbAdapter kTwinA{"ttyUSB2", "1a86", "7523", "", "", "USB Serial", "1-1", true, true, {}};
const UsbAdapter kTwinB{"ttyUSB3", "1a86", "7523", "", "", "USB Serial", "1-4", true, true, {}};

// No failure, in the resolution table.
constexpr int none = -1;

QString text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A private ports folder and device tree for one test.
class Fixture {
public:
    Fixture()
        : devices_(fs::canonical(folder_.path().toStdString()) / "devices"),
          config_("XDG_CONFIG_HOME", QFile::encodeName(folder_.path() + "/config")),
          root_("KESTRIX_DEVICE_ROOT", devices_.root().c_str()) {}

    FakeDeviceTree& devices() { return devices_; }
    fs::path ports() const {
        return fs::path(folder_.path().toStdString()) / "config/kestrix/ports";
    }
    fs::path bindingsFile() const { return ports() / "bindings"; }
    fs::path earlierAdaptersFile() const { return ports() / "adapters"; }
    // The lines of the settings file that bind, without its heading.
    QStringList bindingLines() const {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(readFile(text(bindingsFile()))).split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                lines << line;
        return lines;
    }

private:
    QTemporaryDir folder_;
    FakeDeviceTree devices_;
    ScopedEnvironment config_;
    ScopedEnvironment root_;
};

UsbIdentity identity(const char* text) {
    return kestrix::parseUsbIdentity(text).value();
}

// "usb:..." as an identity, any other text as a path.
PortBinding bindingOf(const QString& written) {
    if (const auto parsed = kestrix::parseUsbIdentity(written.toStdString()))
        return *parsed;
    return fs::path(written.toStdU16String());
}

// "N=usb:..." or "N=PATH" as a map of bindings.
std::map<int, PortBinding> bindingsOf(const QStringList& written) {
    std::map<int, PortBinding> bindings;
    for (const QString& item : written)
        bindings.emplace(item.section('=', 0, 0).toInt(), bindingOf(item.section('=', 1)));
    return bindings;
}

// Makes change, "N=usb:...", "N=PATH" or "N=" to unbind N; false when an
// unbind found N unbound.
bool applied(const QString& change) {
    const int number = change.section('=', 0, 0).toInt();
    const QString target = change.section('=', 1);
    if (target.isEmpty())
        return kestrix::unbindPort(number);
    kestrix::bindPort(number, bindingOf(target));
    return true;
}

// The warnings of the unread lines of file, without the file's name.
QStringList unreadTexts(const fs::path& file) {
    QStringList texts;
    for (const kestrix::FileProblem& problem : kestrix::unreadBindingLines()) {
        if (problem.path != file)
            return {"in another file: " + QString::fromStdString(problem.text())};
        texts << QString::fromStdString(problem.reason);
    }
    return texts;
}

// The number that bind number `bind` of process binds: each process has
// numbers of its own and binds them in turn.
int boundNumber(int process, int processes, int bind) {
    const int numbersEach = kestrix::kLastComNumber / processes;
    return process * numbersEach + bind % numbersEach + kestrix::kFirstComNumber;
}

std::string boundPath(int process, int bind) {
    return "/dev/pts/" + std::to_string(process) + "-" + std::to_string(bind);
}

// Binds number to path; a bind refused because the lock stayed taken for
// the lock's whole patience is tried again, a few times at most. Binds that
// follow each other without a pause take the lock over and over, and on a
// loaded machine one program can wait out its patience while the others go
// on: that bind is refused whole, as a user would see it, and changes
// nothing. Any other failure ends the process's binds. False when it failed.
bool bindUntilTaken(int process, int number, const fs::path& path) {
    constexpr int kMostTries = 5;
    for (int tries = 1;; ++tries) {
        try {
            kestrix::bindPort(number, path);
            return true;
        } catch (const kestrix::BindingError& error) {
            const bool lockStayedTaken =
                std::string_view(error.what()).find("has not let go within") !=
                std::string_view::npos;
            if (!lockStayedTaken || tries == kMostTries) {
                std::fprintf(stderr, "process %d: %s\n", process, error.what());
                return false;
            }
        }
    }
}

// What a forked process runs: binds times, each a new path; its exit status.
// A process stuck for a minute ends by SIGALRM.
int bindInTurn(int process, int processes, int binds) {
    constexpr unsigned kLongestRunSeconds = 60;
    ::alarm(kLongestRunSeconds);
    for (int bind = 0; bind < binds; ++bind)
        if (!bindUntilTaken(process, boundNumber(process, processes, bind),
                            fs::path(boundPath(process, bind))))
            return 1;
    return 0;
}

} // namespace

class PortBindingsTest : public QObject {
    Q_OBJECT

private slots:
    void identityText_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read"); // empty: refused
        QTest::addRow("with serial") << "usb:0403:6001:A12"
                                     << "usb:0403:6001:A12";
        QTest::addRow("without serial") << "usb:1a86:7523"
                                        << "usb:1a86:7523";
        QTest::addRow("upper-case IDs, serial kept as written") << "usb:1A86:7523:aB"
                                                                << "usb:1a86:7523:aB";
        QTest::addRow("short IDs padded") << "usb:403:1"
                                          << "usb:0403:0001";
        QTest::addRow("serial with a colon") << "usb:0403:6001:X:1"
                                             << "usb:0403:6001:X:1";
        QTest::addRow("no product") << "usb:0403"
                                    << "";
        QTest::addRow("empty product") << "usb:0403::A12"
                                       << "";
        QTest::addRow("not hex") << "usb:04g3:6001"
                                 << "";
        QTest::addRow("five digits") << "usb:04030:6001"
                                     << "";
        QTest::addRow("trailing colon") << "usb:0403:6001:"
                                        << "";
        QTest::addRow("a path") << "/dev/ttyUSB0"
                                << "";
    }
    void identityText() {
        QFETCH(QString, written);
        QFETCH(QString, read);
        const auto parsed = kestrix::parseUsbIdentity(written.toStdString());
        QCOMPARE(parsed ? QString::fromStdString(kestrix::identityText(*parsed)) : QString(), read);
    }

    // What a number opens with each kind of binding and what is plugged in.
    void resolution_data() {
        QTest::addColumn<QString>("binding"); // "usb:...", a path, or "" for none
        QTest::addColumn<QString>("opens");   // relative to the device tree, or absolute
        QTest::addColumn<int>("failure");     // -1: none, else the PortErrorKind

        QTest::addRow("identity with serial: its by-id link")
            << "usb:0403:6001:B34"
            << "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B34-if00-port0" << none;
        QTest::addRow("identity of the other adapter of the kind")
            << "usb:0403:6001:A12"
            << "dev/serial/by-id/"
               "usb-FTDI_FT232R_USB_UART_A12-if00-port0"
            << none;
        QTest::addRow("identity not plugged in") << "usb:0403:6001:C56"
                                                 << "" << int(PortErrorKind::Unplugged);
        QTest::addRow("identity without serial, two such adapters")
            << "usb:0403:6001"
            << "" << int(PortErrorKind::Ambiguous);
        QTest::addRow("identity of twins without serial") << "usb:1a86:7523"
                                                          << "" << int(PortErrorKind::Ambiguous);
        QTest::addRow("path: the path itself") << "/dev/pts/7"
                                               << "/dev/pts/7" << none;
        QTest::addRow("nothing bound: the built-in port") << ""
                                                          << "/dev/ttyS2" << none;
    }
    void resolution() {
        QFETCH(QString, binding);
        QFETCH(QString, opens);
        QFETCH(int, failure);
        Fixture fixture;
        for (const UsbAdapter& adapter : {kConverterA12, kConverterB34, kTwinA, kTwinB})
            fixture.devices().addUsbAdapter(adapter);
        if (const auto adapter = kestrix::parseUsbIdentity(binding.toStdString()))
            kestrix::bindPort(3, *adapter);
        else if (!binding.isEmpty())
            kestrix::bindPort(3, fs::path(binding.toStdString()));

        const kestrix::PortResolution resolution = kestrix::resolvePort(3);
        QCOMPARE(resolution.failure ? int(resolution.failure->kind) : none, failure);
        if (resolution.failure) {
            QCOMPARE(QString::fromStdString(resolution.failure->path), binding);
            QVERIFY(resolution.path.empty());
            return;
        }
        const fs::path path = opens.toStdString();
        const fs::path expected = path.is_absolute() ? path : fixture.devices().root() / path;
        QCOMPARE(text(resolution.path), text(expected));
    }

    void unpluggedIdentityTellsTheSystemsError() {
        Fixture fixture;
        kestrix::bindPort(1, identity("usb:0403:6001:A12"));
        const auto failure = kestrix::resolvePort(1).failure;
        QVERIFY(failure);
        QCOMPARE(failure->code, ENODEV);
        QCOMPARE(QString::fromStdString(failure->text),
                 QString::fromStdString(std::generic_category().message(ENODEV)));
    }

    // What the settings file holds after a series of changes, and what is
    // read back, beside what earlier versions left in the ports folder: links
    // comN and the identities of the file "adapters".
    void settingsFile_data() {
        QTest::addColumn<QStringList>("links");   // "N=TARGET", made before
        QTest::addColumn<QString>("adapters");    // the earlier file, made before
        QTest::addColumn<QStringList>("changes"); // "N=usb:..." or "N=PATH" binds, "N=" unbinds
        QTest::addColumn<QStringList>("lines");   // of the settings file
        QTest::addColumn<QStringList>("bound");   // what portBindings() reads

        const QString odd =
            QStringLiteral("/dev/serial/by-id/usb-Caf\u00e9 \u00dcnit \u75c5-if00 ");
        QTest::addRow("path with blanks and non-ASCII letters")
            << QStringList() << "" << QStringList{"2=" + odd} << QStringList{"com2 path " + odd}
            << QStringList{"2=" + odd};
        QTest::addRow("adapter identity")
            << QStringList() << "" << QStringList{"1=usb:0403:6001:A12"}
            << QStringList{"com1 usb:0403:6001:A12"} << QStringList{"1=usb:0403:6001:A12"};
        QTest::addRow("both kinds, in the order of the numbers")
            << QStringList() << "" << QStringList{"9=/dev/ttyUSB0", "2=usb:1a86:7523"}
            << QStringList{"com2 usb:1a86:7523", "com9 path /dev/ttyUSB0"}
            << QStringList{"2=usb:1a86:7523", "9=/dev/ttyUSB0"};
        QTest::addRow("a path replaced by an identity")
            << QStringList() << "" << QStringList{"3=/dev/pts/4", "3=usb:0403:6001:A12"}
            << QStringList{"com3 usb:0403:6001:A12"} << QStringList{"3=usb:0403:6001:A12"};
        QTest::addRow("an identity replaced by a path")
            << QStringList() << "" << QStringList{"3=usb:0403:6001:A12", "3=/dev/pts/4"}
            << QStringList{"com3 path /dev/pts/4"} << QStringList{"3=/dev/pts/4"};
        QTest::addRow("unbinding one keeps the others")
            << QStringList() << "" << QStringList{"1=usb:0403:6001:A12", "2=/dev/pts/1", "1="}
            << QStringList{"com2 path /dev/pts/1"} << QStringList{"2=/dev/pts/1"};
        QTest::addRow("a Windows device name")
            << QStringList() << "" << QStringList{"3=\\\\.\\COM19"}
            << QStringList{"com3 path \\\\.\\COM19"} << QStringList{"3=\\\\.\\COM19"};
        QTest::addRow("an earlier link is read")
            << QStringList{"4=/dev/pts/9"} << "" << QStringList() << QStringList()
            << QStringList{"4=/dev/pts/9"};
        QTest::addRow("an earlier link gives way to a new binding")
            << QStringList{"4=/dev/pts/9"} << "" << QStringList{"4=/dev/pts/2"}
            << QStringList{"com4 path /dev/pts/2"} << QStringList{"4=/dev/pts/2"};
        QTest::addRow("an earlier link is unbound")
            << QStringList{"4=/dev/pts/9", "5=/dev/pts/8"} << "" << QStringList{"4="}
            << QStringList() << QStringList{"5=/dev/pts/8"};
        QTest::addRow("the earlier adapters file is read")
            << QStringList() << "com5 usb:1a86:7523\n"
            << QStringList() << QStringList() << QStringList{"5=usb:1a86:7523"};
        QTest::addRow("the earlier adapters file moves into the settings file")
            << QStringList() << "com5 usb:1a86:7523\ncom6 usb:0403:6001:A12\n"
            << QStringList{"6=/dev/ttyUSB1"}
            << QStringList{"com5 usb:1a86:7523", "com6 path /dev/ttyUSB1"}
            << QStringList{"5=usb:1a86:7523", "6=/dev/ttyUSB1"};
    }
    void settingsFile() {
        QFETCH(QStringList, links);
        QFETCH(QString, adapters);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, bound);
        Fixture fixture;
        fs::create_directories(fixture.ports());
        for (const QString& link : links)
            fs::create_symlink(link.section('=', 1).toStdString(),
                               fixture.ports() / ("com" + link.section('=', 0, 0).toStdString()));
        if (!adapters.isEmpty())
            QVERIFY(writeFile(text(fixture.earlierAdaptersFile()), adapters.toUtf8()));

        for (const QString& change : changes)
            QVERIFY(applied(change));

        QCOMPARE(fixture.bindingLines(), lines);
        QVERIFY(kestrix::portBindings() == bindingsOf(bound));
        for (const auto& [number, binding] : bindingsOf(bound))
            QVERIFY(kestrix::portBinding(number) == binding);
        const bool rewritten = !changes.isEmpty();
        QCOMPARE(fs::exists(fixture.earlierAdaptersFile()), !adapters.isEmpty() && !rewritten);
        for (const QString& change : changes) // a change leaves no link of its number behind
            QVERIFY(!fs::exists(fs::symlink_status(
                fixture.ports() / ("com" + change.section('=', 0, 0).toStdString()))));
    }

    // A file edited by hand: Windows line ends, comments, blank and broken
    // lines, and numbers out of range are read as far as they make sense;
    // every line that names no binding is reported by its number and kept as
    // it is when the file is written again.
    void settingsFileWrittenByHand() {
        Fixture fixture;
        fs::create_directories(fixture.ports());
        const char handEdited[] = "# mine\r\n\r\ncom1 path /dev/ttyUSB0\r\n"
                                  "com2   usb:0403:6001:A12  \r\n"
                                  "com3 path\ncom4 usb:nonsense\ncom99 path /dev/ttyS1\n"
                                  "comX path /dev/ttyS3\nfree text\n"
                                  "com7 path /dev/tty\0S7\ncom6 path /dev/ttyS5";
        QVERIFY(
            writeFile(text(fixture.bindingsFile()), QByteArray(handEdited, sizeof handEdited - 1)));
        const QStringList unread{
            "line 5 (\"com3 path\") is not read, and kept as it is: the path is missing",
            "line 6 (\"com4 usb:nonsense\") is not read, and kept as it is: \"usb:nonsense\" is "
            "neither \"path PATH\" nor an adapter's identity usb:VID:PID[:SERIAL]",
            "line 7 (\"com99 path /dev/ttyS1\") is not read, and kept as it is: \"com99\" is no "
            "Com number from 1 to 16",
            "line 8 (\"comX path /dev/ttyS3\") is not read, and kept as it is: \"comX\" is no Com "
            "number from 1 to 16",
            "line 9 (\"free text\") is not read, and kept as it is: it does not begin with comN, "
            "a Com number",
            "line 10 (\"com7 path /dev/tty\\x00S7\") is not read, and kept as it is: it holds a "
            "NUL byte, which no path or identity can"};
        QCOMPARE(unreadTexts(fixture.bindingsFile()), unread);
        QVERIFY(kestrix::portBindings() ==
                bindingsOf({"1=/dev/ttyUSB0", "2=usb:0403:6001:A12", "6=/dev/ttyS5"}));

        kestrix::bindPort(8, fs::path("/dev/ttyUSB8"));
        QCOMPARE(
            readFile(text(fixture.bindingsFile())).split('\n').mid(3),
            QByteArrayList({"com1 path /dev/ttyUSB0", "com2 usb:0403:6001:A12",
                            "com6 path /dev/ttyS5", "com8 path /dev/ttyUSB8", "# mine", "com3 path",
                            "com4 usb:nonsense", "com99 path /dev/ttyS1", "comX path /dev/ttyS3",
                            "free text", QByteArray("com7 path /dev/tty\0S7", 21), ""}));
        QStringList renumbered;
        for (int line = 0; line < unread.size(); ++line)
            renumbered << QString(unread[line])
                              .replace(QRegularExpression("^line \\d+"),
                                       "line " + QString::number(line + 9));
        QCOMPARE(unreadTexts(fixture.bindingsFile()), renumbered);
    }

    // The text of the settings file as read: its bindings and the lines it
    // keeps, which the file written again reads back the same. A line ends at
    // its LF and every CR before it, as a file whose line ends were turned
    // into CRLF twice has them; a line with a CR elsewhere binds nothing, as
    // a path with one cannot be bound.
    void bindingsTextReadsBackAsWritten_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("bound");
        QTest::addColumn<QStringList>("kept");
        QTest::addRow("CRLF") << QByteArray("# note\r\ncom2 path /dev/ttyS2\r\n")
                              << QStringList{"2=/dev/ttyS2"} << QStringList{"# note"};
        QTest::addRow("CRLF made twice: CR CR LF")
            << QByteArray("# note\r\r\ncom2 path /dev/ttyS2\r\r\ncom3 path\r\r\n")
            << QStringList{"2=/dev/ttyS2"} << QStringList{"# note", "com3 path"};
        QTest::addRow("CR inside a comment, a path and a serial number: bound by none")
            << QByteArray("# a\rb\ncom2 path /dev/a\rb\ncom3 usb:0403:6001:A\r \n") << QStringList{}
            << QStringList{"# a\rb", "com2 path /dev/a\rb", "com3 usb:0403:6001:A\r "};
    }
    void bindingsTextReadsBackAsWritten() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, bound);
        QFETCH(QStringList, kept);
        kestrix::BindingsText read;
        kestrix::readBindingsText(file.toStdString(), read);
        QVERIFY(read.bindings == bindingsOf(bound));
        QStringList keptLines;
        for (const std::string& line : read.keptLines)
            keptLines << QString::fromStdString(line);
        QCOMPARE(keptLines, kept);
        kestrix::BindingsText again;
        kestrix::readBindingsText(kestrix::bindingsFileText(read), again);
        QVERIFY(again.bindings == read.bindings);
        QVERIFY(again.keptLines == read.keptLines);
    }

    // A number bound on several lines of the file is bound by the first, the
    // one a reader sees first; each further line for it (here "com03" too, the
    // same number written otherwise) is reported by its number and why, and
    // kept after the bindings at a change, so that the first stays first.
    // Binding the number replaces the line that counts; unbinding it removes
    // them all, as a kept one would bind it again.
    void numberBoundTwice_data() {
        QTest::addColumn<QString>("change");     // "N=PATH" binds, "N=" unbinds, "" none
        QTest::addColumn<QStringList>("lines");  // of the settings file after it
        QTest::addColumn<QStringList>("bound");  // what portBindings() reads
        QTest::addColumn<QList<int>>("repeats"); // the lines reported as bound before

        const QString first = "com3 path /dev/ttyS1";
        const QString second = "com03 usb:0403:6001:A12";
        const QString third = "com3 path /dev/ttyS2";
        const QString four = "com4 path /dev/ttyS4";
        QTest::addRow("as written")
            << "" << QStringList{first, second, four, third}
            << QStringList{"3=/dev/ttyS1", "4=/dev/ttyS4"} << QList<int>{2, 4};
        QTest::addRow("another number bound")
            << "5=/dev/ttyS5" << QStringList{first, four, "com5 path /dev/ttyS5", second, third}
            << QStringList{"3=/dev/ttyS1", "4=/dev/ttyS4", "5=/dev/ttyS5"} << QList<int>{7, 8};
        QTest::addRow("the number bound anew")
            << "3=/dev/ttyUSB9" << QStringList{"com3 path /dev/ttyUSB9", four, second, third}
            << QStringList{"3=/dev/ttyUSB9", "4=/dev/ttyS4"} << QList<int>{6, 7};
        QTest::addRow("another number unbound") << "4=" << QStringList{first, second, third}
                                                << QStringList{"3=/dev/ttyS1"} << QList<int>{5, 6};
        QTest::addRow("the number unbound")
            << "3=" << QStringList{four} << QStringList{"4=/dev/ttyS4"} << QList<int>();
    }
    void numberBoundTwice() {
        QFETCH(QString, change);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, bound);
        QFETCH(QList<int>, repeats);
        Fixture fixture;
        fs::create_directories(fixture.ports());
        QVERIFY(writeFile(text(fixture.bindingsFile()),
                          "com3 path /dev/ttyS1\ncom03 usb:0403:6001:A12\ncom4 path /dev/ttyS4\n"
                          "com3 path /dev/ttyS2\n"));
        if (!change.isEmpty())
            QVERIFY(applied(change));

        QCOMPARE(fixture.bindingLines(), lines);
        QVERIFY(kestrix::portBindings() == bindingsOf(bound));
        QCOMPARE(kestrix::portBinding(3).has_value(), bindingsOf(bound).contains(3));
        for (const auto& [number, binding] : bindingsOf(bound))
            QVERIFY(kestrix::portBinding(number) == binding);
        const QStringList repeated{"com03 usb:0403:6001:A12", "com3 path /dev/ttyS2"};
        QStringList reported;
        for (int at = 0; at < repeats.size(); ++at)
            reported << QString("line %1 (\"%2\") is not read, and kept as it is: Com 3 is bound "
                                "on an earlier line")
                            .arg(repeats[at])
                            .arg(repeated[at]);
        QCOMPARE(unreadTexts(fixture.bindingsFile()), reported);
    }

    // A path that would end its line in the file, or be cut short where it
    // is opened, is refused, and the bindings stay as they were.
    void pathThatEndsALineIsRefused_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addRow("line feed") << QByteArray("/dev/pts/1\ncom2 path /x");
        QTest::addRow("carriage return") << QByteArray("/dev/pts/1\rx");
        QTest::addRow("NUL") << QByteArray("/dev/pts/1\0/x", 13);
    }
    void pathThatEndsALineIsRefused() {
        QFETCH(QByteArray, path);
        Fixture fixture;
        kestrix::bindPort(1, fs::path("/dev/pts/1"));
        QVERIFY_THROWS_EXCEPTION(kestrix::BindingError,
                                 kestrix::bindPort(1, fs::path(path.toStdString())));
        QVERIFY(kestrix::portBindings() == bindingsOf({"1=/dev/pts/1"}));
    }

    // A settings file that is there but cannot be read is an error wherever
    // the bindings are read, never a number left unbound.
    void unreadableSettingsFileIsAnError_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents"); // null: a folder in its place
        QTest::addColumn<QString>("why");
        QTest::addRow("bindings, a folder") << "bindings" << QByteArray() << "Is a directory";
        QTest::addRow("adapters, a folder") << "adapters" << QByteArray() << "Is a directory";
        QTest::addRow("bindings, too large")
            << "bindings" << QByteArray(65 * 1024, '#') << "larger than 64 KB";
    }
    void unreadableSettingsFileIsAnError() {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(QString, why);
        Fixture fixture;
        const fs::path path = fixture.ports() / file.toStdString();
        fs::create_directories(contents.isNull() ? path : fixture.ports());
        if (!contents.isNull())
            QVERIFY(writeFile(text(path), contents));

        const auto names = [&](const std::exception& error) {
            const QString message = error.what();
            return message.startsWith("cannot read " + text(path) + ": ") && message.contains(why);
        };
        const auto failsNamingIt = [&](const auto& call) {
            try {
                call();
            } catch (const kestrix::BindingError& error) {
                return names(error);
            }
            return false;
        };
        QVERIFY(failsNamingIt([] { kestrix::portBinding(3); }));
        QVERIFY(failsNamingIt([] { kestrix::portBindings(); }));
        QVERIFY(failsNamingIt([] { kestrix::resolvePort(3); }));
        QVERIFY(failsNamingIt([] { kestrix::unreadBindingLines(); }));
        QVERIFY(failsNamingIt([] { kestrix::bindPort(3, fs::path("/dev/pts/3")); }));
        QVERIFY(failsNamingIt([] { kestrix::unbindPort(3); }));
    }

    // Programs that bind at the same moment each read the file, change it and
    // write it back under its lock: no binding is lost, and no write finds its
    // temporary file swept away by another's.
    void bindingsMadeAtOnceAllLand() {
        Fixture fixture;
        constexpr int kProcesses = 4;
        constexpr int kBindsEach = 50;
        constexpr int kNumbersEach = kestrix::kLastComNumber / kProcesses;
        QVERIFY(allForkedSucceed(
            kProcesses, [](int process) { return bindInTurn(process, kProcesses, kBindsEach); }));
        std::map<int, PortBinding> expected;
        for (int process = 0; process < kProcesses; ++process)
            for (int bind = kBindsEach - kNumbersEach; bind < kBindsEach; ++bind)
                expected.emplace(boundNumber(process, kProcesses, bind),
                                 fs::path(boundPath(process, bind)));
        QVERIFY(kestrix::portBindings() == expected);
        QVERIFY(unreadTexts(fixture.bindingsFile()).isEmpty());
    }

    // A program that takes the bindings' lock and never lets go (stopped in a
    // debugger, hung) does not hang a bind: it fails after the lock's
    // patience, naming the lock file, and changes nothing; once the holder
    // has gone, binding works again.
    void aLockHeldForeverFailsTheBindInTime() {
        Fixture fixture;
        kestrix::bindPort(2, fs::path("/dev/ttyUSB2"));
        const fs::path lockFile = kestrix::lockFileOf(fixture.bindingsFile());
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t holder = ::fork();
        QVERIFY(holder >= 0);
        if (holder == 0) {
            const int descriptor = ::open(lockFile.c_str(), O_RDONLY);
            const bool locked = descriptor >= 0 && ::flock(descriptor, LOCK_EX) == 0;
            (void)!::write(ready[1], locked ? "1" : "0", 1);
            ::sleep(kHolderLifeSeconds); // killed long before
            ::_exit(0);
        }
        ::close(ready[1]);
        pollfd readable{ready[0], POLLIN, 0};
        char locked = '0';
        QVERIFY(::poll(&readable, 1, kHolderLifeSeconds * 1000) == 1 &&
                ::read(ready[0], &locked, 1) == 1);
        ::close(ready[0]);

        const auto start = std::chrono::steady_clock::now();
        QString message;
        try {
            kestrix::bindPort(3, fs::path("/dev/ttyUSB3"));
        } catch (const kestrix::BindingError& error) {
            message = QString::fromStdString(error.what());
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);

        QCOMPARE(locked, '1');
        QVERIFY2(message.contains(QString::fromStdString(lockFile.string())) &&
                     message.contains("has not let go"),
                 qPrintable(message));
        QVERIFY(waited >= kestrix::SettingsFileLock::kPatience);
        QVERIFY(waited < kestrix::SettingsFileLock::kPatience + std::chrono::seconds(2));
        QVERIFY(!kestrix::portBinding(3));
        kestrix::bindPort(3, fs::path("/dev/ttyUSB3"));
        QVERIFY(*kestrix::portBinding(3) == PortBinding(fs::path("/dev/ttyUSB3")));
        QVERIFY(*kestrix::portBinding(2) == PortBinding(fs::path("/dev/ttyUSB2")));
    }

    // A comN link made by hand counts before an identity in the adapters file.
    void handMadeLinkComesFirst() {
        Fixture fixture;
        kestrix::bindPort(4, identity("usb:0403:6001:A12"));
        fs::create_symlink("/dev/pts/9", fixture.ports() / "com4");
        QCOMPARE(text(kestrix::resolvePort(4).path), text(fixture.ports() / "com4"));
        QVERIFY(*kestrix::portBinding(4) == PortBinding(fs::path("/dev/pts/9")));
    }

    void bindingFailsWhereThePortsFolderCannotBe() {
        Fixture fixture;
        fs::create_directories(fixture.ports().parent_path());
        QFile blocker(text(fixture.ports()));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(kestrix::BindingError,
                                 kestrix::bindPort(1, fs::path("/dev/ttyUSB0")));
        QVERIFY(!kestrix::portBinding(1));
    }

    // Choosing a port binds by identity where the identity finds it alone.
    void bindingForAChosenPort_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("binding");
        QTest::addRow("adapter with serial") << "ttyUSB0"
                                             << "usb:0403:6001:A12";
        QTest::addRow("twin without serial: its socket")
            << "ttyUSB3"
            << "dev/serial/by-path/pci-0000:00:14.0-usb-0:4:1.0-port0";
        QTest::addRow("built-in port: its node") << "ttyS0"
                                                 << "dev/ttyS0";
    }
    void bindingForAChosenPort() {
        QFETCH(QString, port);
        QFETCH(QString, binding);
        Fixture fixture;
        fixture.devices().addUart("ttyS0");
        for (const UsbAdapter& adapter : {kConverterA12, kTwinA, kTwinB})
            fixture.devices().addUsbAdapter(adapter);
        const auto present = kestrix::detectSerialPorts();
        const auto chosen = std::find_if(present.begin(), present.end(), [&](const auto& p) {
            return p.name == port.toStdString();
        });
        QVERIFY(chosen != present.end());
        const PortBinding expected =
            binding.startsWith("usb:")
                ? PortBinding(identity(qPrintable(binding)))
                : PortBinding(fixture.devices().root() / binding.toStdString());
        QVERIFY(kestrix::bindingFor(*chosen, present) == expected);
    }

    // The Com numbers listed beside a port: bound by path or identity.
    void comNumbersOfAPort() {
        Fixture fixture;
        fixture.devices().addUsbAdapter(kConverterA12);
        fixture.devices().addUsbAdapter(kConverterB34);
        kestrix::bindPort(5, identity("usb:0403:6001:A12"));
        kestrix::bindPort(7, fixture.devices().dev() / "ttyUSB0");
        kestrix::bindPort(9, identity("usb:0403:6001:B34"));
        const auto present = kestrix::detectSerialPorts();
        QCOMPARE(present.size(), std::size_t(2));
        QCOMPARE(kestrix::comNumbersOf(present[0], present), (std::vector<int>{5, 7}));
        QCOMPARE(kestrix::comNumbersOf(present[1], present), (std::vector<int>{9}));
    }
};

QTEST_GUILESS_MAIN(PortBindingsTest)
#include "tst_port_bindings.moc"
