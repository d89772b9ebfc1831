// The port's own contract on a bare pseudo-terminal, with the test playing the
// device on the master side: the read time-outs, a read scheduled late, a
// hang-up, raw bytes both ways, the line settings it forces, purge, and the
// descriptor it holds.

#include "open_descriptors.h"
#include "pty_pair.h"
#include "serial_port_posix.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

using kestrix::LineRead;
using kestrix::ReadEnd;
using kestrix::SerialPort;
using kestrix::testing::openDescriptorCount;
using kestrix::testing::PtyPair;

namespace {

// Bytes the device sends after a pause.
struct Chunk {
    int delayMs = 0;
    QByteArray bytes;
};
using Schedule = QList<Chunk>;

std::vector<std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

QByteArray textOf(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(count));
}

std::vector<std::uint8_t> everyByteValue() {
    std::vector<std::uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

// Plays a schedule on the master side from a thread of its own; stops and
// joins on destruction. Each chunk is due its delay after the one before was
// due, not after it was sent, so that a thread that wakes late on a loaded
// machine catches up instead of stretching every later gap.
std::jthread playOnMaster(const PtyPair& pty, Schedule schedule) {
    return std::jthread([&pty, schedule](const std::stop_token& stop) {
        auto due = std::chrono::steady_clock::now();
        for (const Chunk& chunk : schedule) {
            due += std::chrono::milliseconds(chunk.delayMs);
            std::this_thread::sleep_until(due);
            if (stop.stop_requested())
                return;
            pty.send(bytesOf(chunk.bytes));
        }
    });
}

// A second descriptor on the slave side, opened before the port, to look at
// and change the terminal's settings and queue from outside the port.
class SlaveWatcher {
public:
    explicit SlaveWatcher(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)) {}
    ~SlaveWatcher() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SlaveWatcher(const SlaveWatcher&) = delete;
    SlaveWatcher& operator=(const SlaveWatcher&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    termios settings() const {
        termios settings{};
        tcgetattr(fd_, &settings);
        return settings;
    }
    void set(const termios& settings) const { tcsetattr(fd_, TCSANOW, &settings); }
    int waitingInput() const {
        int count = -1;
        ioctl(fd_, FIONREAD, &count);
        return count;
    }

private:
    int fd_;
};

} // namespace

Q_DECLARE_METATYPE(Schedule)
Q_DECLARE_METATYPE(ReadEnd)

class TestSerialPort : public QObject {
    Q_OBJECT

private slots:
    void readFollowsTheLineTimeouts_data();
    void readFollowsTheLineTimeouts();
    void readEndsAtTotalTimeoutWhileBytesKeepComing();
    void lateReadTakesTheBytesAlreadyWaiting_data();
    void lateReadTakesTheBytesAlreadyWaiting();
    void hangUpEndsTheReadAtOnce();
    void bytesPassUnchangedBothWays();
    void writeHandsOverMoreThanTheDriverHolds();
    void openSetsTheLineWhateverWasLeft();
    void purgeDropsWaitingInput();
    void purgeKeepsWhatTheFarEndHasNotRead();
    void closeReleasesTheDescriptor();
    void openRefusesWhatIsNoTerminal();
};

void TestSerialPort::readFollowsTheLineTimeouts_data() {
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<int>("requested");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<ReadEnd>("end");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    // Bounds are generous: the machine is noisy. What they tell apart is which
    // rule ended the read: complete (at once), interval (100 ms after the last
    // byte) or total (4000 ms).
    QTest::addRow("all bytes at once return at once")
        << Schedule{{0, "READY\r"}} << 6 << QByteArray("READY\r") << ReadEnd::Filled << 0 << 1000;
    QTest::addRow("more than asked returns only what was asked")
        << Schedule{{0, "READY\r\n>"}} << 6 << QByteArray("READY\r") << ReadEnd::Filled << 0
        << 1000;
    QTest::addRow("five of six bytes end at the interval")
        << Schedule{{0, "READY"}} << 6 << QByteArray("READY") << ReadEnd::Silence << 90 << 1500;
    QTest::addRow("a gap after the first bytes ends the read")
        << Schedule{{0, "RE"}, {2000, "ADY\r"}} << 6 << QByteArray("RE") << ReadEnd::Silence << 90
        << 1500;
    QTest::addRow("bytes closer than the interval keep the read going")
        << Schedule{{0, "R"}, {30, "E"}, {30, "A"}, {30, "D"}, {30, "Y"}, {30, "\r"}} << 6
        << QByteArray("READY\r") << ReadEnd::Filled << 140 << 2000;
    QTest::addRow("nothing arrives: the total time-out")
        << Schedule{} << 6 << QByteArray() << ReadEnd::Silence << 3900 << 7000;
}

void TestSerialPort::readFollowsTheLineTimeouts() {
    QFETCH(Schedule, schedule);
    QFETCH(int, requested);
    QFETCH(QByteArray, expected);
    QFETCH(ReadEnd, end);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    PtyPair pty;
    QVERIFY(pty.isOpen());
    SerialPort port;
    QVERIFY(!port.open(pty.path()));

    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(requested));
    QElapsedTimer clock;
    clock.start();
    const std::jthread device = playOnMaster(pty, schedule);
    const LineRead read = port.read(buffer);
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(textOf(buffer, read.count), expected);
    QCOMPARE(read.end, end);
    QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
}

// A line that never falls silent for the interval still ends the read at the
// total time-out (4000 ms). What is measured is the read's length, from its
// start to its return, while a byte comes every 10 ms for 12 s: the lower
// bound is tight, as a read that ends early (at the interval, or at once) is
// the fault it catches and a loaded machine only makes a read later; the
// upper bound is loose, but well below the 12 s after which a read that
// ignored the total time-out would end by silence. The short period leaves
// the device's thread 90 ms of lateness before the line would fall silent.
void TestSerialPort::readEndsAtTotalTimeoutWhileBytesKeepComing() {
    constexpr int kTotalTimeoutMs = 4000;
    constexpr int kPeriodMs = 10;
    constexpr int kBytes = 1200;
    PtyPair pty;
    QVERIFY(pty.isOpen());
    SerialPort port;
    QVERIFY(!port.open(pty.path()));
    Schedule trickle;
    for (int i = 0; i < kBytes; ++i)
        trickle.append({kPeriodMs, "x"});
    const std::jthread device = playOnMaster(pty, trickle);

    std::vector<std::uint8_t> buffer(kBytes);
    QElapsedTimer clock;
    clock.start();
    const std::size_t count = port.read(buffer).count;
    const qint64 elapsed = clock.elapsed();

    QVERIFY2(elapsed >= kTotalTimeoutMs - 100 && elapsed <= kTotalTimeoutMs * 2,
             qPrintable(QString::number(elapsed)));
    QVERIFY2(count > 10 && count < kBytes, qPrintable(QString::number(count)));
}

void TestSerialPort::lateReadTakesTheBytesAlreadyWaiting_data() {
    QTest::addColumn<int>("requested");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<ReadEnd>("end");

    QTest::addRow("a whole field waiting") << 7 << QByteArray("0012345") << ReadEnd::Filled;
    QTest::addRow("part of a field waiting") << 9 << QByteArray("0012345") << ReadEnd::Silence;
}

// The bytes have arrived, but the reader runs late: from its first look at the
// clock on, every deadline has already passed. Silence is a property of the
// line, so the read still takes what is waiting.
void TestSerialPort::lateReadTakesTheBytesAlreadyWaiting() {
    QFETCH(int, requested);
    QFETCH(QByteArray, expected);
    QFETCH(ReadEnd, end);
    PtyPair pty;
    QVERIFY(pty.isOpen());
    const SlaveWatcher watcher(pty.path());
    QVERIFY(watcher.isOpen());
    int looks = 0;
    SerialPort port([&looks] {
        const auto lateness = looks++ == 0 ? std::chrono::seconds(0) : std::chrono::seconds(10);
        return SerialPort::Clock::now() + lateness;
    });
    QVERIFY(!port.open(pty.path()));
    pty.send(bytesOf(expected));
    QTRY_COMPARE(watcher.waitingInput(), int(expected.size()));

    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(requested));
    QElapsedTimer clock;
    clock.start();
    const LineRead read = port.read(buffer);

    QCOMPARE(textOf(buffer, read.count), expected);
    QCOMPARE(read.end, end);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

// A device that goes away (the master side closes, as when an adapter is
// pulled out) ends a read at once, and every read after it.
void TestSerialPort::hangUpEndsTheReadAtOnce() {
    PtyPair pty;
    QVERIFY(pty.isOpen());
    SerialPort port;
    QVERIFY(!port.open(pty.path()));
    pty.send(bytesOf("RE"));
    std::vector<std::uint8_t> buffer(6);
    std::jthread device([&pty] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pty.hangUp();
    });
    QElapsedTimer clock;
    clock.start();

    const LineRead first = port.read(buffer);
    const LineRead second = port.read(buffer);

    QCOMPARE(textOf(buffer, first.count), QByteArray("RE"));
    QCOMPARE(first.end, ReadEnd::LineLost);
    QCOMPARE(second, (LineRead{0, ReadEnd::LineLost}));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestSerialPort::bytesPassUnchangedBothWays() {
    PtyPair pty;
    QVERIFY(pty.isOpen());
    SerialPort port;
    QVERIFY(!port.open(pty.path()));
    const std::vector<std::uint8_t> all = everyByteValue();

    // In: no CR to LF, no stripped bit, no signal on 0x03, no XON/XOFF taken.
    pty.send(all);
    std::vector<std::uint8_t> in(all.size());
    in.resize(port.read(in).count);
    QCOMPARE(in, all);

    // Out: no LF to CR LF, nothing added or dropped.
    port.write(all);
    QCOMPARE(pty.receive(all.size() + 1), all);
}

void TestSerialPort::writeHandsOverMoreThanTheDriverHolds() {
    PtyPair pty;
    QVERIFY(pty.isOpen());
    SerialPort port;
    QVERIFY(!port.open(pty.path()));
    std::vector<std::uint8_t> block(256 * 1024);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7 + i / 256);

    std::vector<std::uint8_t> arrived;
    {
        const std::jthread reader([&] { arrived = pty.receive(block.size()); });
        port.write(block);
    }
    QCOMPARE(arrived.size(), block.size());
    QVERIFY(arrived == block);
}

void TestSerialPort::openSetsTheLineWhateverWasLeft() {
    PtyPair pty;
    QVERIFY(pty.isOpen());
    const SlaveWatcher watcher(pty.path());
    QVERIFY(watcher.isOpen());
    // What another program might have left: another speed, 7E2, flow control
    // both ways, line editing, echo and output processing.
    termios left = watcher.settings();
    cfsetispeed(&left, B19200);
    cfsetospeed(&left, B19200);
    left.c_cflag = (left.c_cflag & ~(CSIZE | CLOCAL)) | CS7 | PARENB | CSTOPB | CRTSCTS;
    left.c_iflag |= IXON | IXOFF | ICRNL | ISTRIP;
    left.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    left.c_oflag |= OPOST | ONLCR;
    watcher.set(left);

    SerialPort port;
    QVERIFY(!port.open(pty.path()));
    const termios line = watcher.settings();

    QCOMPARE(cfgetispeed(&line), speed_t(B9600));
    QCOMPARE(cfgetospeed(&line), speed_t(B9600));
    QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(line.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    QCOMPARE(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), tcflag_t(0));
    QCOMPARE(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
    QCOMPARE(line.c_oflag & OPOST, tcflag_t(0));
}

void TestSerialPort::purgeDropsWaitingInput() {
    PtyPair pty;
    QVERIFY(pty.isOpen());
    const SlaveWatcher watcher(pty.path());
    QVERIFY(watcher.isOpen());
    SerialPort port;
    QVERIFY(!port.open(pty.path()));

    pty.send(bytesOf("stale"));
    QTRY_COMPARE(watcher.waitingInput(), 5);
    port.purge();
    QCOMPARE(watcher.waitingInput(), 0);

    pty.send(bytesOf("F"));
    std::vector<std::uint8_t> fresh(1);
    QCOMPARE(port.read(fresh), (LineRead{1, ReadEnd::Filled}));
    QCOMPARE(fresh.front(), std::uint8_t('F'));
}

// What the far end has not read waits in the pseudo-terminal, beyond the 4 KB
// that end's input takes in, until it reads: the next program's purge must
// leave it there. (8 KB: more than that input, less than the pseudo-terminal
// takes from a writer while nobody reads.)
void TestSerialPort::purgeKeepsWhatTheFarEndHasNotRead() {
    PtyPair pty;
    QVERIFY(pty.isOpen());
    const std::vector<std::uint8_t> written(8 * 1024, 'x');
    {
        SerialPort earlier;
        QVERIFY(!earlier.open(pty.path()));
        earlier.write(written);
    }
    SerialPort next;
    QVERIFY(!next.open(pty.path()));
    next.purge();
    QCOMPARE(pty.receive(written.size()).size(), written.size());
}

void TestSerialPort::closeReleasesTheDescriptor() {
    PtyPair pty;
    QVERIFY(pty.isOpen());
    const int before = openDescriptorCount();
    {
        SerialPort port;
        QVERIFY(!port.open(pty.path()));
        QCOMPARE(openDescriptorCount(), before + 1);
        port.close();
        QVERIFY(!port.isOpen());
        QCOMPARE(openDescriptorCount(), before);

        // A closed port reads nothing, at once, as a lost line.
        std::vector<std::uint8_t> buffer(6);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(port.read(buffer), (LineRead{0, ReadEnd::LineLost}));
        QVERIFY(clock.elapsed() < 1000);

        QVERIFY(!port.open(pty.path()));
        QCOMPARE(openDescriptorCount(), before + 1);
    }
    QCOMPARE(openDescriptorCount(), before); // the destructor closed it
}

void TestSerialPort::openRefusesWhatIsNoTerminal() {
    const int before = openDescriptorCount();
    SerialPort port;

    const std::optional<kestrix::PortError> error = port.open("/dev/null");

    QVERIFY(error.has_value());
    QCOMPARE(error->code, ENOTTY);
    QCOMPARE(QString::fromStdString(error->text), QString("Inappropriate ioctl for device"));
    QCOMPARE(error->path, std::string("/dev/null"));
    QVERIFY(!port.isOpen());
    QCOMPARE(openDescriptorCount(), before);
}

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serial_port.moc"
