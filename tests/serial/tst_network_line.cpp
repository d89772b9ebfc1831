// The network line: the URLs it takes, the telnet stream it speaks, and the
// line against a fake port server on 127.0.0.1 that agrees, refuses, answers
// slowly, has no modem lines, or speaks no RFC 2217 at all.

#include "fake_port_server.h"
#include "network_address.h"
#include "network_line.h"
#include "recording_line.h"
#include "telnet_codec.h"
#include "wire_recorder.h"

#include <QTest>

#include <algorithm>
#include <array>

using kestrix::AddressProblem;
using kestrix::LineRead;
using kestrix::NetworkAddress;
using kestrix::NetworkLine;
using kestrix::PortErrorKind;
using kestrix::ReadEnd;
using kestrix::testing::FakePortServer;
namespace telnet = kestrix::telnet;

Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

namespace {

using Bytes = std::vector<std::uint8_t>;

// The settings a line asks a port server for, each as its payload.
const std::vector<Bytes> kExpectedSettings{
    {5, 8}, {5, 11}, {1, 0, 0, 0x25, 0x80}, {2, 8}, {3, 1}, {4, 1}, {5, 1},
};

QString failureText(const std::optional<kestrix::PortError>& failure) {
    return failure ? QString::fromStdString(failure->text) : QString();
}

} // namespace

class TestNetworkLine : public QObject {
    Q_OBJECT

private slots:
    // Each URL as it is parsed, and written again: the scheme in small
    // letters, whatever case it was given in.
    void validAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rfc2217");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("written");
        QTest::newRow("name") << "rfc2217://portserver.example:4001" << true << "portserver.example"
                              << 4001 << "rfc2217://portserver.example:4001";
        QTest::newRow("IPv4, raw")
            << "socket://127.0.0.1:1" << false << "127.0.0.1" << 1 << "socket://127.0.0.1:1";
        QTest::newRow("IPv6") << "rfc2217://[::1]:65535" << true << "::1" << 65535
                              << "rfc2217://[::1]:65535";
        QTest::newRow("IPv6 with IPv4 tail")
            << "socket://[::ffff:127.0.0.1]:7000" << false << "::ffff:127.0.0.1" << 7000
            << "socket://[::ffff:127.0.0.1]:7000";
        QTest::newRow("scheme in capitals") << "RFC2217://PortServer:4001" << true << "PortServer"
                                            << 4001 << "rfc2217://PortServer:4001";
        QTest::newRow("raw scheme in mixed case")
            << "Socket://10.0.0.7:4002" << false << "10.0.0.7" << 4002 << "socket://10.0.0.7:4002";
    }
    void validAddresses() {
        QFETCH(QString, text);
        QFETCH(bool, rfc2217);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, written);
        QVERIFY(kestrix::isNetworkAddress(text.toStdString()));
        const auto parsed = kestrix::parseNetworkAddress(text.toStdString());
        const auto* address = std::get_if<NetworkAddress>(&parsed);
        QVERIFY2(address, qPrintable(text));
        QCOMPARE(address->scheme == NetworkAddress::Scheme::Rfc2217, rfc2217);
        QCOMPARE(QString::fromStdString(address->host), host);
        QCOMPARE(int(address->port), port);
        QCOMPARE(QString::fromStdString(kestrix::addressText(*address)), written);
    }

    void invalidAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no port") << "rfc2217://host"
                                 << "has no port number";
        QTest::newRow("empty port") << "rfc2217://host:"
                                    << "has no port number";
        QTest::newRow("port 0") << "rfc2217://host:0"
                                << "the port 0, not one from 1 to 65535";
        QTest::newRow("port too large") << "socket://host:65536"
                                        << "not one from 1 to 65535";
        QTest::newRow("port huge") << "socket://host:99999999999999999999"
                                   << "not one from 1";
        QTest::newRow("port signed") << "socket://host:+80"
                                     << "no number from 1 to 65535";
        QTest::newRow("port with path") << "socket://host:80/x"
                                        << "no number from 1 to 65535";
        QTest::newRow("no host") << "rfc2217://:4000"
                                 << "has no host";
        QTest::newRow("user part") << "rfc2217://me@host:4000"
                                   << "no host name";
        QTest::newRow("blank in host") << "rfc2217://a b:4000"
                                       << "no host name";
        QTest::newRow("double dot") << "rfc2217://a..b:4000"
                                    << "no host name";
        QTest::newRow("bare IPv6") << "rfc2217://::1:4000"
                                   << "without brackets";
        QTest::newRow("unclosed IPv6") << "rfc2217://[::1:4000"
                                       << "closing ']'";
        QTest::newRow("IPv6 of letters") << "rfc2217://[zz::1]:4000"
                                         << "no IPv6 address";
        QTest::newRow("empty brackets") << "rfc2217://[]:4000"
                                        << "no IPv6 address";
        QTest::newRow("scheme in capitals, no port") << "SOCKET://host"
                                                     << "has no port number";
    }
    void invalidAddresses() {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QVERIFY(kestrix::isNetworkAddress(text.toStdString()));
        const auto parsed = kestrix::parseNetworkAddress(text.toStdString());
        const auto* refusal = std::get_if<AddressProblem>(&parsed);
        QVERIFY2(refusal, qPrintable(text));
        QVERIFY2(QString::fromStdString(refusal->text).contains(problem), refusal->text.c_str());
    }

    // However the stream is cut into chunks, the data and the commands come
    // out the same: a doubled 0xFF is one data byte, and a subnegotiation's
    // doubled 0xFF one byte of its payload.
    void telnetStreamSplitsIntoDataAndCommands() {
        const Bytes stream{'a',  0xFF, 0xFF, 'b', 0xFF, 0xF1, 'c',  0xFF, 0xFB, 0x01,
                           0xFF, 0xFA, 44,   101, 0xFF, 0xFF, 0xFF, 0xF0, 'd'};
        const Bytes data{'a', 0xFF, 'b', 'c', 'd'};
        const std::vector<telnet::Command> commands{{telnet::kWill, 1, {}},
                                                    {telnet::kSubBegin, 44, {101, 0xFF}}};
        for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
            telnet::Decoder decoder;
            telnet::Decoder::Output output;
            for (std::size_t at = 0; at < stream.size(); at += chunk)
                decoder.feed(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)),
                             output);
            QCOMPARE(output.data, data);
            QVERIFY2(output.commands == commands, qPrintable(QString::number(chunk)));
        }
        QCOMPARE(telnet::escaped(Bytes{1, 0xFF, 2}), (Bytes{1, 0xFF, 0xFF, 2}));
    }

    // A stream that breaks the telnet rules, however it is cut into chunks,
    // gives the data and commands before the breach, nothing after it, and
    // the breach; a later feed adds nothing and reports it again.
    void telnetStreamThatBreaksTheRules_data() {
        QTest::addColumn<Bytes>("stream");
        QTest::addColumn<Bytes>("data");
        QTest::addColumn<int>("commands");
        QTest::addColumn<int>("kind"); // -1: no breach
        QTest::addColumn<int>("byte");
        using Kind = telnet::Violation::Kind;
        // Data 0xFF that a server sent undoubled, then a letter, EOT, NUL.
        QTest::newRow("IAC then a letter") << Bytes{'A', 0xFF, 'B', 0xFF, 0xFF, 'C', 0xFF}
                                           << Bytes{'A'} << 0 << int(Kind::NoCommand) << int('B');
        QTest::newRow("IAC then EOT") << Bytes{'x', 0xFF, 0xFB, 1, 'y', 0xFF, 0x04, 'z'}
                                      << Bytes{'x', 'y'} << 1 << int(Kind::NoCommand) << 0x04;
        QTest::newRow("IAC then NUL")
            << Bytes{0xFF, 0x00} << Bytes{} << 0 << int(Kind::NoCommand) << 0x00;
        QTest::newRow("IAC then EOR, an option's command never agreed")
            << Bytes{'a', 0xFF, 0xEF} << Bytes{'a'} << 0 << int(Kind::NoCommand) << 0xEF;
        QTest::newRow("IAC SE outside a subnegotiation")
            << Bytes{'a', 0xFF, 0xF0, 'b'} << Bytes{'a'} << 0 << int(Kind::StraySubEnd) << 0xF0;
        QTest::newRow("a command inside a subnegotiation")
            << Bytes{'a', 0xFF, 0xFA, 44, 107, 0xFF, 'B', 0xFF, 0xF0, 'c'} << Bytes{'a'} << 0
            << int(Kind::CommandInSub) << int('B');
        Bytes longest{0xFF, 0xFA, 44};
        longest.insert(longest.end(), telnet::kLongestSubnegotiation - 1, 'x');
        longest.insert(longest.end(), {0xFF, 0xFF, 0xFF, 0xF0, 'd'});
        QTest::newRow("the longest subnegotiation, 0xFF doubled in it")
            << longest << Bytes{'d'} << 1 << -1 << 0;
        Bytes tooLong{0xFF, 0xFA, 44};
        tooLong.resize(3 + telnet::kLongestSubnegotiation + 1, 'x');
        tooLong.insert(tooLong.end(), {0xFF, 0xF0, 'd'});
        QTest::newRow("a subnegotiation one byte too long")
            << tooLong << Bytes{} << 0 << int(Kind::LongSubnegotiation) << 0;
        QTest::newRow("two-byte commands are no breach")
            << Bytes{'a', 0xFF, 0xF1, 'b', 0xFF, 0xF9, 'c', 0xFF, 0xF3} << Bytes{'a', 'b', 'c'} << 0
            << -1 << 0;
    }
    void telnetStreamThatBreaksTheRules() {
        QFETCH(Bytes, stream);
        QFETCH(Bytes, data);
        QFETCH(int, commands);
        QFETCH(int, kind);
        QFETCH(int, byte);
        const std::optional<telnet::Violation> violation =
            kind < 0 ? std::nullopt
                     : std::optional(
                           telnet::Violation{telnet::Violation::Kind(kind), std::uint8_t(byte)});
        for (const std::size_t chunk :
             {std::size_t(1), std::size_t(2), std::size_t(5), stream.size()}) {
            telnet::Decoder decoder;
            telnet::Decoder::Output output;
            for (std::size_t at = 0; at < stream.size(); at += chunk)
                decoder.feed(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)),
                             output);
            QCOMPARE(output.data, data);
            QCOMPARE(int(output.commands.size()), commands);
            QVERIFY2(output.violation == violation, qPrintable(QString::number(chunk)));
            telnet::Decoder::Output later;
            decoder.feed(Bytes{'e', 'f'}, later);
            QCOMPARE(later.violation, violation);
            QCOMPARE(later.data, (violation ? Bytes{} : Bytes{'e', 'f'}));
        }
    }

    // The open agrees on the options and sets the line; what is sent and
    // received crosses with 0xFF doubled on the wire, and the telnet commands
    // the server puts among the data stay out of it.
    void rfc2217CarriesEveryByte() {
        FakePortServer server({.interleavesCommands = true});
        NetworkLine line;
        QCOMPARE(failureText(line.open(server.url())), QString());
        QVERIFY(line.takeNotes().empty());
        QCOMPARE(server.settingsReceived(), kExpectedSettings);

        const Bytes sent{0x01, 0xFF, 0x02, 0xFF, 0xFF, 0x03};
        line.write(sent);
        std::array<std::uint8_t, 6> echoed{};
        const LineRead read = line.read(echoed);
        QCOMPARE(read.end, ReadEnd::Filled);
        QCOMPARE(Bytes(echoed.begin(), echoed.end()), sent);
        QCOMPARE(server.dataReceived(), sent);
        const auto serverGot = [&server](const Bytes& bytes) {
            const Bytes raw = server.rawReceived();
            return std::search(raw.begin(), raw.end(), bytes.begin(), bytes.end()) != raw.end();
        };
        QVERIFY(serverGot({0x01, 0xFF, 0xFF, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x03}));
        // The server offered the echo option among the data: it is refused,
        // once the server's offer has come in, while the data was read.
        QTRY_VERIFY_WITH_TIMEOUT(serverGot({0xFF, telnet::kDont, 1}), 2000);
        line.close();
    }

    // A raw socket carries the bytes as they are: nothing is negotiated.
    void socketCarriesBytesAsTheyAre() {
        FakePortServer server({.kind = FakePortServer::Kind::Raw});
        NetworkLine line;
        QCOMPARE(failureText(line.open(server.url("socket"))), QString());
        const Bytes sent{0xFF, 0xFA, 0x00};
        line.write(sent);
        std::array<std::uint8_t, 3> echoed{};
        QCOMPARE(line.read(echoed).end, ReadEnd::Filled);
        QCOMPARE(Bytes(echoed.begin(), echoed.end()), sent);
        QCOMPARE(server.rawReceived(), sent);
    }

    // A server slow to answer is waited for, within the negotiation's bound.
    void slowAnswersAreWaitedFor() {
        FakePortServer server({.answerDelay = std::chrono::milliseconds(150)});
        NetworkLine line;
        QCOMPARE(failureText(line.open(server.url())), QString());
        QCOMPARE(server.settingsReceived(), kExpectedSettings);
    }

    // A port without modem lines does not answer DTR and RTS: the line goes
    // on and the trace says so.
    void missingModemLinesAreNotedInTheTrace() {
        FakePortServer server({.answersModemLines = false});
        NetworkLine network;
        kestrix::WireRecorder recorder;
        kestrix::RecordingLine line(network, recorder);
        QCOMPARE(failureText(line.open(server.url())), QString());
        QStringList notes;
        for (const auto& event : recorder.events())
            if (event.kind == kestrix::WireRecorder::Kind::Note)
                notes << QString::fromLatin1(reinterpret_cast<const char*>(event.bytes.data()),
                                             qsizetype(event.bytes.size()));
        QCOMPARE(notes.size(), 2);
        QVERIFY2(notes[0].startsWith("DTR not set") && notes[1].startsWith("RTS not set"),
                 qPrintable(notes.join('\n')));
    }

    void refusalsNameWhatWasRefused_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answeredBaudRate");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("answersSettings");
        QTest::addColumn<Bytes>("greeting");
        QTest::newRow("baud rate refused")
            << int(FakePortServer::Kind::Rfc2217) << 4800
            << QStringList{"refused the baud rate", "asked for 9600", "4800"} << true << Bytes{};
        QTest::newRow("not telnet")
            << int(FakePortServer::Kind::Chatty) << 0
            << QStringList{"does not speak RFC 2217", "sent data", "use socket://127.0.0.1:"}
            << true << Bytes{};
        QTest::newRow("no answer")
            << int(FakePortServer::Kind::Silent) << 0
            << QStringList{"does not speak RFC 2217", "did not answer", "use socket://"} << true
            << Bytes{};
        QTest::newRow("settings unanswered")
            << int(FakePortServer::Kind::Rfc2217) << 0
            << QStringList{"did not acknowledge the baud rate, the data bits, the parity, the "
                           "stop bits, the flow control within 3000 ms"}
            << false << Bytes{};
        QTest::newRow("telnet rules broken")
            << int(FakePortServer::Kind::Rfc2217) << 0
            << QStringList{"does not speak RFC 2217 (it broke the telnet rules: IAC followed by "
                           "0x04, which is no telnet command)",
                           "use socket://"}
            << true << Bytes{0xFF, 0x04};
    }
    void refusalsNameWhatWasRefused() {
        QFETCH(int, kind);
        QFETCH(int, answeredBaudRate);
        QFETCH(QStringList, words);
        QFETCH(bool, answersSettings);
        QFETCH(Bytes, greeting);
        FakePortServer::Behaviour behaviour{.kind = FakePortServer::Kind(kind)};
        behaviour.answersSettings = answersSettings;
        behaviour.greeting = greeting;
        if (answeredBaudRate != 0)
            behaviour.answeredBaudRate = std::uint32_t(answeredBaudRate);
        FakePortServer server(behaviour);
        NetworkLine line;
        const auto failure = line.open(server.url());
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortErrorKind::Network);
        QCOMPARE(QString::fromStdString(failure->path), QString::fromStdString(server.url()));
        for (const QString& word : words)
            QVERIFY2(failureText(failure).contains(word), failure->text.c_str());
        QVERIFY(!line.isOpen());
    }

    // A server that sends 0xFF in the data undoubled: the data before it is
    // read, then the line is lost for good, and it says why, to the trace
    // too. A raw socket takes the same bytes as they are.
    void undoubledIacLosesTheLine() {
        FakePortServer server({.doublesIac = false});
        NetworkLine network;
        kestrix::WireRecorder recorder;
        kestrix::RecordingLine line(network, recorder);
        QCOMPARE(failureText(line.open(server.url())), QString());
        QCOMPARE(line.lossCause(), std::nullopt);
        line.write(Bytes{'A', 0xFF, 'B', 'C'});
        std::array<std::uint8_t, 4> echoed{};
        QCOMPARE(line.read(echoed), (LineRead{1, ReadEnd::LineLost}));
        QCOMPARE(echoed[0], std::uint8_t('A'));
        line.write(Bytes{'D'});
        QCOMPARE(line.read(std::span(echoed).first(1)), (LineRead{0, ReadEnd::LineLost}));
        const QString cause = QString::fromStdString(line.lossCause().value_or(""));
        QVERIFY2(cause.contains("broke the telnet rules (IAC followed by 0x42, which is no "
                                "telnet command)"),
                 qPrintable(cause));
        QCOMPARE(server.dataReceived(), (Bytes{'A', 0xFF, 'B', 'C'}));
        QStringList notes;
        for (const auto& event : recorder.events())
            if (event.kind == kestrix::WireRecorder::Kind::Note)
                notes << QString::fromLatin1(reinterpret_cast<const char*>(event.bytes.data()),
                                             qsizetype(event.bytes.size()));
        QVERIFY2(notes.size() == 1 && notes[0].startsWith(cause), qPrintable(notes.join('\n')));
        line.close();
        QVERIFY(line.lossCause());
        // The next open starts afresh.
        QCOMPARE(failureText(line.open(server.url())), QString());
        QCOMPARE(line.lossCause(), std::nullopt);
    }

    // A purge asks the server to drop what it holds from the device, and
    // drops what has arrived here.
    void purgeDropsWhatArrived() {
        FakePortServer server({});
        NetworkLine line;
        QCOMPARE(failureText(line.open(server.url())), QString());
        line.write(Bytes{'x', 'y'});
        std::array<std::uint8_t, 1> first{};
        QCOMPARE(line.read(first).end, ReadEnd::Filled); // 'y' has come too, or is on its way
        QTest::qWait(50);
        line.purge();
        std::array<std::uint8_t, 1> rest{};
        QCOMPARE(line.readWithin(rest, std::chrono::milliseconds(100)).count, std::size_t(0));
        // The purge is not answered before the line goes on: the server takes
        // it in its own time.
        QTRY_COMPARE(server.settingsReceived().back(), (Bytes{12, 1}));
    }
};

QTEST_GUILESS_MAIN(TestNetworkLine)
#include "tst_network_line.moc"
