// kestrix-cli through a real port server: ser2net on 127.0.0.1 in front of
// kestrix-sim's pseudo-terminal, with an RFC 2217 accepter whose port is set
// to 4800 baud until the line asks for 9600, and a raw TCP accepter set to
// 9600. Skipped when ser2net is not installed.

#include "cli_run.h"
#include "file_contents.h"
#include "network_line.h"
#include "ser2net_server.h"
#include "simulated_device.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using kestrix::testing::Ser2netServer;
using kestrix::testing::SimulatedDevice;

namespace {

// The output speed the pseudo-terminal is set to now, or 0.
speed_t lineSpeed(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    const bool read = fd >= 0 && tcgetattr(fd, &settings) == 0;
    if (fd >= 0)
        ::close(fd);
    return read ? cfgetospeed(&settings) : 0;
}

} // namespace

class CliSer2netTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!Ser2netServer::isInstalled())
            QSKIP("ser2net is not installed (scripts/install-deps installs it)");
        QVERIFY(folder_.isValid());
        SimulatedDevice demo({"--memory", KESTRIX_DEMO_MEMORY});
        QVERIFY2(demo.isRunning(), qPrintable(demo.errorText()));
        demoFile_ = folder_.path() + "/demo.csv";
        QCOMPARE(runCli({"load", "--port", demo.path(), "-o", demoFile_}).exitCode, kSuccess);
    }

    // An empty device takes the demonstration table over RFC 2217, and load
    // and verify find it there; the trace says which modem lines the
    // pseudo-terminal behind the server could not set.
    void sendLoadAndVerifyOverRfc2217() {
        SimulatedDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        Ser2netServer server(device.path());
        QVERIFY2(server.isReady(), qPrintable(server.output()));
        const QString loaded = folder_.path() + "/loaded.csv";
        const QString trace = folder_.path() + "/load.trace";

        const CliRun send = runCli({"send", "--port", server.rfc2217Url(), "-i", demoFile_});
        QVERIFY2(send.exitCode == kSuccess, send.err.constData());
        const CliRun load =
            runCli({"load", "--port", server.rfc2217Url(), "-o", loaded, "--trace", trace});
        QVERIFY2(load.exitCode == kSuccess, load.err.constData());
        QCOMPARE(readFile(loaded), readFile(demoFile_));
        QVERIFY2(readFile(trace).contains("DTR not set"), readFile(trace).constData());
        const CliRun verify = runCli({"verify", "--port", server.rfc2217Url(), "-i", demoFile_});
        QVERIFY2(verify.exitCode == kSuccess, verify.err.constData());
    }

    // The server's port is set to 4800 baud until the line asks for 9600.
    void baudRateArrivesAtTheDevice() {
        SimulatedDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        Ser2netServer server(device.path());
        QVERIFY2(server.isReady(), qPrintable(server.output()));
        kestrix::NetworkLine line;
        const auto failure = line.open(server.rfc2217Url().toStdString());
        QVERIFY2(!failure, failure ? failure->text.c_str() : "");
        // ser2net sets the pseudo-terminal's speed in its own time after it
        // has answered the line.
        QTRY_COMPARE_WITH_TIMEOUT(lineSpeed(device.path()), speed_t(B9600), 5000);
        line.close();
    }

    // The raw accepter carries a load as it is.
    void loadOverARawSocket() {
        SimulatedDevice device({"--memory", KESTRIX_DEMO_MEMORY});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        Ser2netServer server(device.path());
        QVERIFY2(server.isReady(), qPrintable(server.output()));
        const CliRun load = runCli({"load", "--port", server.socketUrl()});
        QVERIFY2(load.exitCode == kSuccess, load.err.constData());
        QCOMPARE(load.out, readFile(demoFile_));
    }

private:
    QTemporaryDir folder_;
    QString demoFile_;
};

QTEST_GUILESS_MAIN(CliSer2netTest)
#include "tst_cli_ser2net.moc"
