// Which device path a port number opens: an entry comN in the ports folder
// under XDG_CONFIG_HOME (or ~/.config), else /dev/ttyS<N-1>.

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
};

void TestPortPath::portNumberMapsToDevice_data() {
    QTest::addColumn<bool>("useXdg"); // XDG_CONFIG_HOME names the temporary folder, else HOME does
    QTest::addColumn<QString>("entry"); // what comN in the ports folder is: "", "link", "dangling"
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("expectMapped");
    QTest::addColumn<QString>("expectedDevice");

    QTest::addRow("link in the XDG ports folder") << true << "link" << 1 << true << "";
    QTest::addRow("dangling link still chosen") << true << "dangling" << 3 << true << "";
    QTest::addRow("link under HOME without XDG") << false << "link" << 12 << true << "";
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
    if (entry == "link")
        fs::create_symlink("/dev/null", mapped);
    else if (entry == "dangling")
        fs::create_symlink(base / "gone", mapped);

    const fs::path expected = expectMapped ? mapped : fs::path(expectedDevice.toStdString());
    QCOMPARE(text(kestrix::portPath(number)), text(expected));
}

QTEST_GUILESS_MAIN(TestPortPath)
#include "tst_port_path.moc"
