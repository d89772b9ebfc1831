// Which device path a port number opens: an entry comN in the ports folder
// under XDG_CONFIG_HOME (or ~/.config), else a path bound in its settings
// file, else /dev/ttyS<N-1>; and the port names of Windows.

#include "file_contents.h"
#include "port_path.h"
#include "scoped_environment.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using kestrix::testing::ScopedEnvironment;

namespace {

QString text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

class TestPortPath : public QObject {
    Q_OBJECT

private slots:
    void portNumberMapsToDevice_data();
    void portNumberMapsToDevice();
    void bareComNames_data();
    void bareComNames();
};

void TestPortPath::portNumberMapsToDevice_data() {
    QTest::addColumn<bool>("useXdg"); // XDG_CONFIG_HOME names the temporary folder, else HOME does
    QTest::addColumn<QString>("entry"); // what comN in the ports folder is: "", "link",
                                        // "dangling"; "bound": a line of the settings file;
                                        // "both": the link and the line
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("expectMapped");
    QTest::addColumn<QString>("expectedDevice");

    QTest::addRow("link in the XDG ports folder") << true << "link" << 1 << true << "";
    QTest::addRow("dangling link still chosen") << true << "dangling" << 3 << true << "";
    QTest::addRow("link under HOME without XDG") << false << "link" << 12 << true << "";
    QTest::addRow("path bound in the settings file")
        << true << "bound" << 4 << false << "/dev/pts/5";
    QTest::addRow("a link comes before the settings file") << true << "both" << 4 << true << "";
    QTest::addRow("no entry: first serial device") << true << "" << 1 << false << "/dev/ttyS0";
    QTest::addRow("no entry: port 16") << true << "" << 16 << false << "/dev/ttyS15";
    QTest::addRow("port 0 has no device") << true << "" << 0 << false << "/dev/ttyS-1";
}

void TestPortPath::portNumberMapsToDevice() {
    QFETCH(bool, useXdg);
    QFETCH(QString, entry);
    QFETCH(int, number);
    QFETCH(bool, expectMapped);
    QFETCH(QString, expectedDevice);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const fs::path base = root.path().toStdString();
    const ScopedEnvironment xdg("XDG_CONFIG_HOME",
                                useXdg ? QByteArray(base.c_str()) : QByteArray());
    const ScopedEnvironment home("HOME", useXdg ? QByteArray("/nonexistent-home")
                                                : QByteArray(base.c_str()));
    const fs::path folder = useXdg ? base / "kestrix/ports" : base / ".config/kestrix/ports";
    QCOMPARE(text(kestrix::portsFolder()), text(folder));

    const fs::path mapped = folder / ("com" + std::to_string(number));
    fs::create_directories(folder);
    if (entry == "bound" || entry == "both")
        QVERIFY(writeFile(text(folder / "bindings"),
                          QByteArray("com") + QByteArray::number(number) + " path /dev/pts/5\n"));
    if (entry == "link" || entry == "both")
        fs::create_symlink("/dev/null", mapped);
    else if (entry == "dangling")
        fs::create_symlink(base / "gone", mapped);

    const fs::path expected = expectMapped ? mapped : fs::path(expectedDevice.toStdString());
    QCOMPARE(text(kestrix::portPath(number)), text(expected));
}

void TestPortPath::bareComNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number"); // 0: not a bare COM name

    QTest::addRow("COM19") << "COM19" << 19;
    QTest::addRow("lower case") << "com3" << 3;
    QTest::addRow("mixed case, the last") << "Com255" << 255;
    QTest::addRow("beyond the last") << "COM256" << 0;
    QTest::addRow("COM0") << "COM0" << 0;
    QTest::addRow("leading zero") << "COM019" << 0;
    QTest::addRow("sign") << "COM-5" << 0;
    QTest::addRow("no number") << "COM" << 0;
    QTest::addRow("more after the number") << "COM1x" << 0;
    QTest::addRow("a blank") << "COM 1" << 0;
    QTest::addRow("other device") << "LPT1" << 0;
    QTest::addRow("in a folder") << "/dev/COM1" << 0;
    QTest::addRow("device path") << "\\\\.\\COM19" << 0;
}

// A bare COM name is a device only on Windows: elsewhere it stays a file name.
void TestPortPath::bareComNames() {
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(kestrix::bareComNameNumber(name.toStdString()).value_or(0), number);
    QCOMPARE(text(kestrix::namedPortPath(name.toStdString())), name);
}

QTEST_GUILESS_MAIN(TestPortPath)
#include "tst_port_path.moc"
