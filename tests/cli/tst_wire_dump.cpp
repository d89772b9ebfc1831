// The text of a recorded transfer, and what the port reports to its recorder.

#include "pty_pair.h"
#include "recording_line.h"
#include "serial_port_posix.h"
#include "wire_dump.h"
#include "wire_recorder.h"

#include <QTest>

#include <array>
#include <string>
#include <vector>

using namespace kestrix;
using namespace std::chrono_literals;
using Event = WireRecorder::Event;
using Kind = WireRecorder::Kind;

namespace {

// Covers both ends of tracing: formatWireDump turning hand-made events into text, and
// RecordingLine producing events from real traffic on a pseudo-terminal. The first two tests build
// their events with chunk, shortRead and purge, so times are fixed and the text can be compared
// exactly. The last one has real times and checks kinds, bytes, counts and order instead. This
// helper serves the kinds that carry bytes, notes included.
Event chunk(Kind kind, WireRecorder::Clock::duration at, std::vector<std::uint8_t> bytes) {
    Event event;
    event.kind = kind;
    event.at = at;
    event.bytes = std::move(bytes);
    return event;
}

// asked, got and waited are filled for this kind alone; the bytes stay empty, since those that did
// arrive belong to a separate Received event.
Event shortRead(WireRecorder::Clock::duration at, std::size_t asked, std::size_t got,
                WireRecorder::Clock::duration waited) {
    Event event;
    event.kind = Kind::ShortRead;
    event.at = at;
    event.asked = asked;
    event.got = got;
    event.waited = waited;
    return event;
}

Event purge(WireRecorder::Clock::duration at) {
    Event event;
    event.kind = Kind::Purged;
    event.at = at;
    return event;
}

} // namespace

class WireDumpTest : public QObject {
    Q_OBJECT

private slots:
    void dumpShowsEachEventAsItsLine();
    void longChunkGoesOnWithoutATime();
    void portReportsEveryByteAndShortRead();
};

void WireDumpTest::dumpShowsEachEventAsItsLine() {
    // Times are given in microseconds and printed as milliseconds with three decimals, so 110412us
    // shows as 110.412. They are not shifted to make the first event zero.
    const std::vector<Event> events = {
        chunk(Kind::Sent, 110412us, {0x0D}),
        chunk(Kind::Received, 111020us, {'R', 'E', 'A', 'D', 'Y', 0x0D}),
        purge(111021us),
        chunk(Kind::Sent, 111500us, {0x03}),
        chunk(Kind::Received, 112000us, {0x01, '0', '0', '7', ' ', 0x7F, 0xE9}),
        shortRead(4215307us, 6, 5, 101ms),
        chunk(Kind::Note, 4215400us, {'c', 'u', 't'}),
    };
    // In the right-hand column 0x01, 0x7F and 0xE9 become dots while a real blank stays a blank,
    // giving ".007 ..". The bytes of a note are printed as text, without a hex column.
    const std::string expected =
        "# load on /dev/pts/9\n"
        "+   110.412 PC>  0d                                               .\n"
        "+   111.020 <DEV 52 45 41 44 59 0d                                READY.\n"
        "+   111.021 ---- queues cleared\n"
        "+   111.500 PC>  03                                               .\n"
        "+   112.000 <DEV 01 30 30 37 20 7f e9                             .007 ..\n"
        "+  4215.307 <DEV read of 6 returned 5 after 101 ms: time-out\n"
        "+  4215.400 ---- cut\n";
    QCOMPARE(formatWireDump(events, "load on /dev/pts/9"), expected);
}

void WireDumpTest::longChunkGoesOnWithoutATime() {
    // Eighteen bytes, two more than a line holds: the first sixteen end with the "o" of "Front",
    // and the last two go on a second line that repeats the direction but not the time.
    std::vector<std::uint8_t> record = {0x01, '0', '0', '5', 0x02, '4', '0', '0', '1',
                                        '2',  '3', '4', '5', 'F',  'r', 'o', 'n', 't'};
    const std::string expected =
        "# send\n"
        "+     2.000 PC>  01 30 30 35 02 34 30 30 31 32 33 34 35 46 72 6f  .005.40012345Fro\n"
        "            PC>  6e 74                                            nt\n";
    QCOMPARE(formatWireDump({chunk(Kind::Sent, 2ms, record)}, "send"), expected);
}

// Against a bare pseudo-terminal pair: what crosses the recording line reaches
// the recorder in order, a read that falls silent is marked short, one that
// meets a hang-up is marked as a lost line, and the port used without the
// recording line records nothing.
void WireDumpTest::portReportsEveryByteAndShortRead() {
    testing::PtyPair pair;
    QVERIFY2(pair.isOpen(), "no pseudo-terminal");
    SerialPort port;
    WireRecorder recorder;
    RecordingLine line(port, recorder);
    // open returns a value that tests false on success.
    QVERIFY(!line.open(pair.path()));

    const std::vector<std::uint8_t> command = {0x03};
    line.write(command);
    QCOMPARE(pair.receive(1), command);
    pair.send({'A', 'B'});
    // One byte more than was sent, so the read has to wait for a third that does not come and ends
    // on the time-out with two.
    std::array<std::uint8_t, 3> buffer{};
    QCOMPARE(line.read(buffer).count, std::size_t{2});
    line.purge();
    // Goes to the port directly, past the recording line. Were it recorded, there would be six
    // events instead of five.
    port.write(command);
    pair.hangUp();
    // Nothing is left to read after the hang-up, so the count is 0 and no Received event is added.
    QCOMPARE(line.read(buffer), (LineRead{0, ReadEnd::LineLost}));

    const std::vector<Event> events = recorder.events();
    // Sent, Received, ShortRead, Purged and LineLost. The one read that fell silent accounts for
    // two of them: its bytes, then its shortfall.
    QCOMPARE(events.size(), std::size_t{5});
    QCOMPARE(events[0].kind, Kind::Sent);
    QCOMPARE(events[0].bytes, command);
    QCOMPARE(events[1].kind, Kind::Received);
    QCOMPARE(events[1].bytes, (std::vector<std::uint8_t>{'A', 'B'}));
    QCOMPARE(events[2].kind, Kind::ShortRead);
    QCOMPARE(events[2].asked, std::size_t{3});
    QCOMPARE(events[2].got, std::size_t{2});
    // The port gives up after this much silence, so the recorded wait cannot be shorter. No upper
    // limit is checked, as a busy machine may take longer.
    QVERIFY(events[2].waited >= SerialPort::kReadIntervalTimeout);
    QCOMPARE(events[3].kind, Kind::Purged);
    QCOMPARE(events[4].kind, Kind::LineLost);
    QVERIFY(events[0].at <= events[1].at && events[1].at <= events[2].at);
    QVERIFY(formatWireDump(events, "load").ends_with(": line lost\n"));
}

QTEST_GUILESS_MAIN(WireDumpTest)
#include "tst_wire_dump.moc"
