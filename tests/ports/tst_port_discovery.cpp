// Which serial ports discovery finds in a tree laid out as Linux lays out
// sysfs and /dev, and what it tells of each: the USB identity and strings,
// the /dev/serial links, and the path that stays the same across replugging.
// Also following an adapter through an unplug and a replug.

#include "adapter_search.h"
#include "fake_device_tree.h"
#include "port_discovery.h"
#include "scoped_environment.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace fs = std::filesystem;
using kestrix::AdapterSearch;
using kestrix::DetectedPort;
using kestrix::testing::FakeDeviceTree;
using kestrix::testing::ScopedEnvironment;

namespace {

using UsbAdapter = FakeDeviceTree::UsbAdapter;

// Shared by several trees and by the replug test, so it is const; a case that needs a variant
// copies it and changes the copy.
const UsbAdapter kConverter = FakeDeviceTree::converter();
// Two of a cheap kind with no serial number, in two sockets.
const UsbAdapter kTwinA{"ttyUSB0", "1a86", "7523", "", "", "USB Serial", "1-1", true, true, {}};
// Differs from kTwinA only in name and socket. The sockets 1-1 and 1-4 show up in the expected
// by-path links as usb-0:1 and usb-0:4, the one thing that keeps the two apart for good.
const UsbAdapter kTwinB{"ttyUSB1", "1a86", "7523", "", "", "USB Serial", "1-4", true, true, {}};

// Test rows carry one of these values instead of a finished tree, because the tree can only be
// built once the test function has its temporary folder.
enum class Tree {
    Empty,
    OnBoardUart,
    UartsWithAndWithout,
    OneAdapter,
    TwoIdenticalAdapters,
    AdapterWithoutById,
    ModemClassWithoutLinks,
    NumberOrder,
};

// Fills a tree that starts out empty. A new Tree value needs a case here, or its row runs against
// an empty tree.
void build(Tree tree, FakeDeviceTree& devices) {
    switch (tree) {
    case Tree::Empty:
        break;
    case Tree::OnBoardUart:
        devices.addUart("ttyS0");
        devices.addVirtualTerminal("tty0");
        devices.addVirtualTerminal("console");
        break;
    case Tree::UartsWithAndWithout:
        devices.addUart("ttyS0");
        // The 0 makes this an entry with no UART behind it; the row that uses this tree expects
        // ttyS0 alone.
        devices.addUart("ttyS1", 0);
        devices.addUart("ttyS2", 0);
        break;
    case Tree::OneAdapter:
        devices.addUsbAdapter(kConverter);
        break;
    case Tree::TwoIdenticalAdapters:
        // The order matters: both adapters claim one by-id name and the second takes it over, so
        // the row expects "-" for ttyUSB0 and the link for ttyUSB1.
        devices.addUsbAdapter(kTwinA);
        devices.addUsbAdapter(kTwinB);
        break;
    case Tree::AdapterWithoutById: {
        UsbAdapter adapter = kConverter;
        adapter.byId = false;
        devices.addUsbAdapter(adapter);
        break;
    }
    case Tree::ModemClassWithoutLinks:
        devices.addUsbAdapter(
            {"ttyACM0", "2341", "0043", "8573", "Maker Boards", "Uno", "1-3", false, false, {}});
        break;
    case Tree::NumberOrder:
        // Added in neither number nor name order, so a correct result cannot come from the order
        // of creation. Sorting names as plain text would fail too, since it puts ttyS10 before
        // ttyS2.
        devices.addUsbAdapter(kConverter);
        devices.addUart("ttyS10");
        devices.addUart("ttyS2");
        break;
    }
}

// A port in one line, its paths relative to the tree: name, identity,
// [manufacturer|product], by-id, by-path, and the stable path.
QString portLine(const DetectedPort& port, const fs::path& root) {
    // Works on the text of the path and follows no symlink, so a by-id link is shown as the link
    // and not as the device it leads to. An empty path becomes "-", which keeps the number of
    // fields in a line constant.
    const auto relative = [&](const fs::path& path) {
        return path.empty() ? QStringLiteral("-")
                            : QString::fromStdString(path.lexically_relative(root).string());
    };
    // The identity is read only when the port has one. A plain UART with no strings and no links
    // gives "ttyS0 - [|] - - -> dev/ttyS0".
    return QString::fromStdString(port.name) + " " +
           (port.usb ? QString::fromStdString(kestrix::identityText(*port.usb)) : "-") + " " +
           QString::fromStdString("[" + port.manufacturer + "|" + port.product + "]") + " " +
           relative(port.byId) + " " + relative(port.byPath) + " -> " +
           relative(kestrix::stablePath(port));
}

QStringList names(const std::vector<DetectedPort>& ports) {
    QStringList list;
    for (const DetectedPort& port : ports)
        list << QString::fromStdString(port.name);
    return list;
}

} // namespace

// Lets addColumn and QFETCH carry these types through Qt's meta-type system. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Tree)
Q_DECLARE_METATYPE(DetectedPort)

class PortDiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with portsOfATree by the _data suffix and runs that function once for
    // each row.
    void portsOfATree_data() {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("nothing plugged in") << Tree::Empty << QStringList();
        QTest::addRow("on-board UART; terminals without a device left out")
            << Tree::OnBoardUart << QStringList{"ttyS0 - [|] - - -> dev/ttyS0"};
        QTest::addRow("ttyS entries with no UART left out")
            << Tree::UartsWithAndWithout << QStringList{"ttyS0 - [|] - - -> dev/ttyS0"};
        QTest::addRow("one USB adapter: by-id is the stable path")
            << Tree::OneAdapter
            << QStringList{"ttyUSB0 usb:0403:6001:A12 [FTDI|FT232R USB UART] "
                           "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0 "
                           "dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0 -> "
                           "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0"};
        // Both want the same by-id name; it leads to the one plugged in last
        // and would change with the plugging order, so the socket counts.
        QTest::addRow("two identical adapters without serial: by-path")
            << Tree::TwoIdenticalAdapters
            << QStringList{"ttyUSB0 usb:1a86:7523 [|USB Serial] - "
                           "dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0 -> "
                           "dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0",
                           "ttyUSB1 usb:1a86:7523 [|USB Serial] "
                           "dev/serial/by-id/usb-_USB_Serial-if00-port0 "
                           "dev/serial/by-path/pci-0000:00:14.0-usb-0:4:1.0-port0 -> "
                           "dev/serial/by-path/pci-0000:00:14.0-usb-0:4:1.0-port0"};
        // The same converter as in the by-id row with only that link taken away, so the stable
        // path falls back from by-id to by-path; the next row takes away both and ends at the
        // device node.
        QTest::addRow("adapter with no by-id link: by-path")
            << Tree::AdapterWithoutById
            << QStringList{"ttyUSB0 usb:0403:6001:A12 [FTDI|FT232R USB UART] - "
                           "dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0 -> "
                           "dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"};
        QTest::addRow("modem-class adapter with no links: the device node")
            << Tree::ModemClassWithoutLinks
            << QStringList{"ttyACM0 usb:2341:0043:8573 [Maker Boards|Uno] - - -> dev/ttyACM0"};
        QTest::addRow("ports in the order of their numbers")
            << Tree::NumberOrder
            << QStringList{"ttyS2 - [|] - - -> dev/ttyS2", "ttyS10 - [|] - - -> dev/ttyS10",
                           "ttyUSB0 usb:0403:6001:A12 [FTDI|FT232R USB UART] "
                           "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0 "
                           "dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0 -> "
                           "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0"};
    }

    void portsOfATree() {
        QFETCH(Tree, tree);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // canonical() throws on a path that does not exist, hence the isValid() check first. It
        // also resolves symlinks in the temporary path, so the root is a true prefix even of paths
        // that have been resolved.
        FakeDeviceTree devices(fs::canonical(folder.path().toStdString()));
        build(tree, devices);
        // Has to be set before detectSerialPorts() runs, as it points discovery at the fake tree
        // instead of the machine's own devices.
        const ScopedEnvironment root("KESTRIX_DEVICE_ROOT", devices.root().c_str());

        QStringList found;
        for (const DetectedPort& port : kestrix::detectSerialPorts())
            found << portLine(port, devices.root());
        // Compares whole lists, so a missing port, an extra one or a wrong order fails as well.
        QCOMPARE(found, expected);
    }

    void describesEachKindOfPort_data() {
        QTest::addColumn<DetectedPort>("port");
        QTest::addColumn<QString>("description");
        const kestrix::UsbIdentity converter{"0403", "6001", "A12"};
        // The product already begins with "FTDI", so the maker is not put in front again; the next
        // row has "FT232R" and gets it.
        QTest::addRow("product named after its maker")
            << DetectedPort{"ttyUSB0", "/dev/ttyUSB0", converter, "FTDI", "FTDI Cable", {}, {}}
            << "FTDI Cable, usb:0403:6001:A12";
        QTest::addRow("maker and product")
            << DetectedPort{"ttyUSB0", "/dev/ttyUSB0", converter, "FTDI", "FT232R", {}, {}}
            << "FTDI FT232R, usb:0403:6001:A12";
        QTest::addRow("no strings")
            << DetectedPort{"ttyUSB0", "/dev/ttyUSB0", converter, "", "", {}, {}}
            << "USB serial adapter, usb:0403:6001:A12";
        QTest::addRow("built in") << DetectedPort{"ttyS0", "/dev/ttyS0", {}, "", "", {}, {}}
                                  << "built-in serial port";
        // Neither this port nor the one before has a USB identity, so only the name separates
        // ttyS0, "built-in", from ttyAMA0.
        QTest::addRow("other") << DetectedPort{"ttyAMA0", "/dev/ttyAMA0", {}, "", "", {}, {}}
                               << "serial port";
    }

    void describesEachKindOfPort() {
        QFETCH(DetectedPort, port);
        QFETCH(QString, description);
        QCOMPARE(QString::fromStdString(kestrix::describePort(port)), description);
    }

    // Unplug and replug: the port that went, then the one that came, under
    // whatever name it comes back with; another port that stays is no answer.
    void searchFollowsAnUnplugAndAReplug() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        FakeDeviceTree devices(fs::canonical(folder.path().toStdString()));
        const ScopedEnvironment root("KESTRIX_DEVICE_ROOT", devices.root().c_str());
        devices.addUart("ttyS0");
        devices.addUsbAdapter(kConverter);
        // The ports given here are the baseline for later looks, so both devices must be in the
        // tree by now.
        AdapterSearch search(kestrix::detectSerialPorts());

        QCOMPARE(search.look(kestrix::detectSerialPorts()), AdapterSearch::Stage::WaitingForUnplug);
        devices.unplug("ttyUSB0");
        // Confirms that discovery itself sees the unplug, so a failure in the next line points to
        // the search.
        QCOMPARE(names(kestrix::detectSerialPorts()), QStringList{"ttyS0"});
        QCOMPARE(search.look(kestrix::detectSerialPorts()), AdapterSearch::Stage::WaitingForReplug);
        QCOMPARE(search.gone()->name, std::string("ttyUSB0"));
        // A second look at an unchanged list must not advance the search: ttyS0 was there all
        // along and does not count as the replug.
        QCOMPARE(search.look(kestrix::detectSerialPorts()), AdapterSearch::Stage::WaitingForReplug);

        UsbAdapter replugged = kConverter;
        // Only the name changes; the serial number and socket stay as they were.
        replugged.name = "ttyUSB1";
        devices.addUsbAdapter(replugged);
        QCOMPARE(search.look(kestrix::detectSerialPorts()), AdapterSearch::Stage::Found);
        QCOMPARE(search.found()->name, std::string("ttyUSB1"));
        // The port reported is the newly detected one with its own link, not the record kept from
        // before the unplug.
        QCOMPARE(search.found()->byId, devices.byIdLink(replugged));
    }

    // An adapter plugged in for the first time is found without an unplug.
    void searchFindsANewcomer() {
        const DetectedPort uart{"ttyS0", "/dev/ttyS0", {}, "", "", {}, {}};
        const DetectedPort adapter{"ttyUSB0", "/dev/ttyUSB0", {}, "", "", {}, {}};
        // The lists are written by hand, so this test needs neither a tree nor the environment
        // variable.
        AdapterSearch search({uart});
        QCOMPARE(search.look({uart, adapter}), AdapterSearch::Stage::Found);
        QVERIFY(!search.gone());
        QCOMPARE(search.found()->name, std::string("ttyUSB0"));
        // Found is final: the adapter is missing from this list, yet the search does not go back
        // to waiting.
        QCOMPARE(search.look({uart}), AdapterSearch::Stage::Found);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PortDiscoveryTest)
#include "tst_port_discovery.moc"
