// kestrix-cli through a real port server: ser2net on 127.0.0.1 in front of
// kestrix-sim's pseudo-terminal, with an RFC 2217 accepter whose port is set
// to 4800 baud until the line asks for 9600, and a raw TCP accepter set to
// 9600. Skipped when ser2net is not installed.

#include "cli_run.h"
#include "fake_port_server.h"
#include "file_contents.h"
#include "network_line.h"
#include "simulated_device.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using kestrix::testing::SimulatedDevice;

namespace {

// Whether something accepts connections on 127.0.0.1 at port.
bool accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return connected;
}

// The output speed the pseudo-terminal is set to now, or 0.
speed_t lineSpeed(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    const bool read = fd >= 0 && tcgetattr(fd, &settings) == 0;
    if (fd >= 0)
        ::close(fd);
    return read ? cfgetospeed(&settings) : 0;
}

// ser2net serving the simulator's pseudo-terminal for the life of the object.
class PortServer {
public:
    explicit PortServer(const QString& device)
        : rfc2217Port_(kestrix::testing::closedLoopbackPort()),
          rawPort_(kestrix::testing::closedLoopbackPort()) {
        const QString configuration = QString("connection: &rfc2217\n"
                                              "  accepter: telnet(rfc2217),tcp,127.0.0.1,%1\n"
                                              "  connector: serialdev,%3,4800n81,local\n"
                                              "connection: &raw\n"
                                              "  accepter: tcp,127.0.0.1,%2\n"
                                              "  connector: serialdev,%3,9600n81,local\n")
                                          .arg(rfc2217Port_)
                                          .arg(rawPort_)
                                          .arg(device);
        const QString file = folder_.path() + "/ser2net.yaml";
        if (!writeFile(file, configuration.toUtf8()))
            return;
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStandardPaths::findExecutable("ser2net"),
                       {"-n", "-u", "-c", file, "-P", folder_.path() + "/ser2net.pid"});
        if (!process_.waitForStarted(5000))
            return;
        // Ready once both accepters take connections: a few seconds at most.
        for (int attempt = 0; attempt < 100 && process_.state() == QProcess::Running; ++attempt) {
            if (accepts(rfc2217Port_) && accepts(rawPort_)) {
                ready_ = true;
                return;
            }
            QTest::qWait(50);
        }
    }
    ~PortServer() {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }
    PortServer(const PortServer&) = delete;
    PortServer& operator=(const PortServer&) = delete;

    bool isReady() const { return ready_; }
    QString output() { return QString::fromLocal8Bit(process_.readAll()); }
    QString rfc2217Url() const { return QString("rfc2217://127.0.0.1:%1").arg(rfc2217Port_); }
    QString socketUrl() const { return QString("socket://127.0.0.1:%1").arg(rawPort_); }

private:
    QTemporaryDir folder_;
    std::uint16_t rfc2217Port_;
    std::uint16_t rawPort_;
    QProcess process_;
    bool ready_ = false;
};

} // namespace

class CliSer2netTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("ser2net").isEmpty())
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
        PortServer server(device.path());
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
        PortServer server(device.path());
        QVERIFY2(server.isReady(), qPrintable(server.output()));
        kestrix::NetworkLine line;
        const auto failure = line.open(server.rfc2217Url().toStdString());
        QVERIFY2(!failure, failure ? failure->text.c_str() : "");
        QCOMPARE(lineSpeed(device.path()), speed_t(B9600));
        line.close();
    }

    // The raw accepter carries a load as it is.
    void loadOverARawSocket() {
        SimulatedDevice device({"--memory", KESTRIX_DEMO_MEMORY});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        PortServer server(device.path());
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
