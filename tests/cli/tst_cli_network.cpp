// kestrix-cli on network ports: every way an open fails, each with exit 3
// and a message naming the address; a URL that is no URL, a usage error; a
// whole load, send and verify through a port server in front of kestrix-sim
// (a fake one on 127.0.0.1 here, relaying to the simulator's pseudo-terminal);
// a connection that drops in the middle; a server that breaks the telnet
// rules; and a Com number bound to a URL.

#include "cli_run.h"
#include "fake_port_server.h"
#include "file_contents.h"
#include "simulated_device.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using kestrix::testing::FakePortServer;
using kestrix::testing::SimulatedDevice;

namespace {

// A table the simulator's demonstration memory holds, loaded once.
QByteArray demoTable(const QString& folder) {
    SimulatedDevice device({"--memory", KESTRIX_DEMO_MEMORY});
    if (!device.isRunning())
        return {};
    const QString file = folder + "/demo.csv";
    const CliRun load = runCli({"load", "--port", device.path(), "-o", file});
    return load.exitCode == kSuccess ? readFile(file) : QByteArray();
}

// Runs kestrix-cli in a network namespace of its own, where no name server
// can be reached; false when this system allows no such namespace.
bool runWithoutNetwork(const QStringList& arguments, CliRun& run) {
    QProcess probe;
    probe.start("unshare", {"-rn", "true"});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        return false;
    QProcess process;
    process.start("unshare", QStringList{"-rn", KESTRIX_CLI_EXECUTABLE} + arguments);
    run = finish(process);
    return true;
}

} // namespace

class CliNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        demo_ = demoTable(folder_.path());
        QVERIFY(!demo_.isEmpty());
    }

    void openFailuresNameTheAddress_data() {
        QTest::addColumn<int>("server");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("connection refused") << 0 << QStringList{"Connection refused"};
        QTest::newRow("connect time-out") << 1 << QStringList{"no answer within 3000 ms"};
        QTest::newRow("no RFC 2217")
            << 2 << QStringList{"does not speak RFC 2217", "use socket://127.0.0.1:"};
        QTest::newRow("baud rate refused")
            << 3 << QStringList{"refused the baud rate (asked for 9600, it answered 115200)"};
    }
    void openFailuresNameTheAddress() {
        QFETCH(int, server);
        QFETCH(QStringList, words);
        std::optional<FakePortServer> fake;
        std::optional<kestrix::testing::UnansweredListener> unanswered;
        QString url = "rfc2217://127.0.0.1:";
        if (server == 0) {
            url += QString::number(kestrix::testing::closedLoopbackPort());
        } else if (server == 1) {
            url += QString::number(unanswered.emplace().port());
        } else {
            FakePortServer::Behaviour behaviour;
            behaviour.kind =
                server == 2 ? FakePortServer::Kind::Chatty : FakePortServer::Kind::Rfc2217;
            if (server == 3)
                behaviour.answeredBaudRate = 115200;
            url = QString::fromStdString(fake.emplace(behaviour).url());
        }
        const QString output = folder_.path() + "/failed.csv";
        const CliRun run = runCli({"load", "--port", url, "-o", output});
        QCOMPARE(run.exitCode, kPortFailure);
        QVERIFY2(run.err.startsWith("kestrix-cli: Cannot open network port " + url.toUtf8() + ": "),
                 run.err.constData());
        for (const QString& word : words)
            QVERIFY2(run.err.contains(word.toUtf8()), run.err.constData());
        QVERIFY(!QFile::exists(output));
    }

    // A host name no name server can find; in a network namespace, so that
    // no lookup leaves this machine.
    void unknownHostIsNamed() {
        CliRun run;
        const QString url = "rfc2217://no-such-unit.invalid:4001";
        if (!runWithoutNetwork({"load", "--port", url}, run))
            QSKIP("this system allows no network namespace of our own (unshare -rn)");
        QCOMPARE(run.exitCode, kPortFailure);
        QVERIFY2(run.err.startsWith("kestrix-cli: Cannot open network port " + url.toUtf8() +
                                    ": host not found"),
                 run.err.constData());
    }

    void malformedAddressIsAUsageError_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("words");
        QTest::newRow("port 0") << "rfc2217://127.0.0.1:0"
                                << "the port 0, not one from 1 to 65535";
        QTest::newRow("bare IPv6") << "socket://::1:4000"
                                   << "without brackets";
    }
    void malformedAddressIsAUsageError() {
        QFETCH(QString, url);
        QFETCH(QString, words);
        for (const QStringList& arguments :
             {QStringList{"load", "--port", url}, QStringList{"ports", "bind", "3", url}}) {
            QTemporaryDir config;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("XDG_CONFIG_HOME", config.path());
            const CliRun run = runCli(arguments, environment);
            QCOMPARE(run.exitCode, kUsage);
            QVERIFY2(run.err.contains(words.toUtf8()) && run.err.contains(url.toUtf8()),
                     run.err.constData());
        }
    }

    // A device that starts empty takes the demonstration table through the
    // server, and load and verify find it there.
    void sendLoadAndVerifyThroughAServer_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("rfc2217") << int(FakePortServer::Kind::Rfc2217) << "rfc2217";
        QTest::newRow("socket") << int(FakePortServer::Kind::Raw) << "socket";
        // A URL's scheme is not case-sensitive.
        QTest::newRow("RFC2217") << int(FakePortServer::Kind::Rfc2217) << "RFC2217";
        QTest::newRow("Socket") << int(FakePortServer::Kind::Raw) << "Socket";
    }
    void sendLoadAndVerifyThroughAServer() {
        QFETCH(int, kind);
        QFETCH(QString, scheme);
        SimulatedDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        FakePortServer server(
            {.kind = FakePortServer::Kind(kind), .relayTo = device.path().toStdString()});
        const QString url = QString::fromStdString(server.url(scheme.toStdString()));
        const QString table = folder_.path() + "/demo.csv";
        const QString loaded = folder_.path() + "/loaded-" + scheme + ".csv";

        const CliRun send = runCli({"send", "--port", url, "-i", table});
        QVERIFY2(send.exitCode == kSuccess, send.err.constData());
        const CliRun load = runCli({"load", "--port", url, "-o", loaded});
        QVERIFY2(load.exitCode == kSuccess, load.err.constData());
        QCOMPARE(readFile(loaded), demo_);
        const CliRun verify = runCli({"verify", "--port", url, "-i", table});
        QVERIFY2(verify.exitCode == kSuccess, verify.err.constData());
        QCOMPARE(server.connections(), 3);
    }

    // The server goes away in the middle of a load: the line is lost, and no
    // file is written.
    void connectionDroppedMidLoad_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("rfc2217") << int(FakePortServer::Kind::Rfc2217) << "rfc2217";
        QTest::newRow("socket") << int(FakePortServer::Kind::Raw) << "socket";
    }
    void connectionDroppedMidLoad() {
        QFETCH(int, kind);
        QFETCH(QString, scheme);
        SimulatedDevice device({"--memory", KESTRIX_DEMO_MEMORY});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        FakePortServer server({.kind = FakePortServer::Kind(kind),
                               .relayTo = device.path().toStdString(),
                               .dropAfterDeviceBytes = 200});
        const QString output = folder_.path() + "/dropped.csv";
        const CliRun load =
            runCli({"load", "--port", QString::fromStdString(server.url(scheme.toStdString())),
                    "-o", output});
        QCOMPARE(load.exitCode, kDeviceFailure);
        QVERIFY2(load.err.contains("line lost"), load.err.constData());
        QVERIFY(!QFile::exists(output));
    }

    // A port server that sends 0xFF in the data undoubled, in front of a unit
    // whose entry 5 holds 0xFF in its text: over RFC 2217 the stream breaks
    // the telnet rules, and the load fails with the line's status and says
    // why, writes no file, and its history record is a failure that keeps
    // no image of the unit. A raw socket carries the same bytes as they are.
    void undoubledIacFailsTheLoad_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("rfc2217") << int(FakePortServer::Kind::Rfc2217) << "rfc2217";
        QTest::newRow("socket") << int(FakePortServer::Kind::Raw) << "socket";
    }
    void undoubledIacFailsTheLoad() {
        QFETCH(int, kind);
        QFETCH(QString, scheme);
        const QString memory = folder_.filePath("undoubled.txt");
        QVERIFY(writeFile(memory, "fault 0\nlevel1 0000000\nlevel2 0000000\n"
                                  "entry 4 4 1000004 000000004 \"Before\"\n"
                                  "entry 5 4 1000005 000000005 \"A\\xFFB\\xFF\\xFFC\\xFF\"\n"
                                  "entry 6 4 1000006 000000006 \"After\"\n"));
        SimulatedDevice device({"--memory", memory});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        FakePortServer server({.kind = FakePortServer::Kind(kind),
                               .relayTo = device.path().toStdString(),
                               .doublesIac = false});
        QTemporaryDir state;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_STATE_HOME", state.path());
        const QString output = folder_.filePath("undoubled-" + scheme + ".csv");

        const CliRun load =
            runCli({"load", "--port", QString::fromStdString(server.url(scheme.toStdString())),
                    "-o", output, "--unit", "Ward 3"},
                   environment);
        QList<QByteArray> history = readFile(state.filePath("kestrix/history.jsonl")).split('\n');
        history.removeAll(QByteArray());
        QCOMPARE(history.size(), 1);
        const QJsonObject record = QJsonDocument::fromJson(history.front()).object();
        if (scheme == "socket") {
            QVERIFY2(load.exitCode == kSuccess, load.err.constData());
            QVERIFY2(readFile(output).contains("\xC3\xBF"
                                               "B\xC3\xBF\xC3\xBF"
                                               "C\xC3\xBF,"),
                     readFile(output).constData());
            QVERIFY(readFile(output).contains("After"));
            QCOMPARE(record["outcome"].toString(), "success");
            return;
        }
        QCOMPARE(load.exitCode, kDeviceFailure);
        const QByteArray cause = "the port server broke the telnet rules (IAC followed by 0x42, "
                                 "which is no telnet command)";
        QVERIFY2(load.err.contains("kestrix-cli: line lost during the download: " + cause),
                 load.err.constData());
        QVERIFY(!QFile::exists(output));
        QCOMPARE(record["outcome"].toString(), "device");
        QCOMPARE(record["exit_status"].toInt(), kDeviceFailure);
        QVERIFY2(record["error"].toString().contains(QString::fromUtf8(cause)),
                 history.front().constData());
        QVERIFY(record["image_sha256"].isNull());
        QCOMPARE(QDir(state.filePath("kestrix/units")).entryList(QDir::Files), QStringList());
    }

    // Com 3 bound to a URL opens it, wherever a Com number is taken.
    void comNumberBoundToAnAddress() {
        SimulatedDevice device({"--memory", KESTRIX_DEMO_MEMORY});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        FakePortServer server({.relayTo = device.path().toStdString()});
        QTemporaryDir config;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        const QByteArray url = QByteArray::fromStdString(server.url());

        const CliRun bind = runCli({"ports", "bind", "3", url}, environment);
        QCOMPARE(bind.exitCode, kSuccess);
        QCOMPARE(bind.out, "Com 3 is bound to " + url + ".\n");
        QCOMPARE(bind.err, QByteArray());
        const CliRun load = runCli({"load", "--port", "3"}, environment);
        QVERIFY2(load.exitCode == kSuccess, load.err.constData());
        QCOMPARE(load.out, demo_);
    }

private:
    QTemporaryDir folder_;
    QByteArray demo_;
};

QTEST_GUILESS_MAIN(CliNetworkTest)
#include "tst_cli_network.moc"
