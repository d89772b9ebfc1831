// The connection sequence: who connects, in what time, with which status
// texts and wake-up bytes, against the simulator's device logic on an
// in-process line with virtual time; and through the real port against
// kestrix-sim on a pseudo-terminal, the ports folder, ports that will not open
// and that no descriptor outlives a case.

#include "device_connection.h"
#include "in_process_device.h"
#include "open_descriptors.h"
#include "outcome_texts.h"
#include "port_path.h"
#include "serial_port_posix.h"
#include "simulated_device.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

using kestrix::connectDevice;
using kestrix::ConnectOutcome;
using kestrix::SerialPort;
using kestrix::testing::InProcessDevice;
using kestrix::testing::openDescriptorCount;
using kestrix::testing::SimulatedDevice;

namespace fs = std::filesystem;

// Drives connectDevice over scripted in-process lines and over the real SerialPort, then compares
// the outcome, the reported texts, the bytes the device received and whether the line is still
// open. Line wrappers and event receivers at the top supply leftover bytes, recordings or an
// exception, and the holder classes keep a port busy from this process or another one. A slot with
// a _data partner runs once per row of that table. In-process cases can check exact times because
// their clock is virtual, while cases on the real port count descriptors before and after. The
// declaration below lets ConnectOutcome serve as a column of those tables.
Q_DECLARE_METATYPE(kestrix::ConnectOutcome)

namespace {

// The in-process line takes any path; this one only shows up in messages.
const fs::path kInProcessPath = "/dev/ttyKX0";

// The trailing blanks here and in kConnected belong to the expected text, as whole strings are
// compared. These are the texts of a load; a send ends in "Connected to device", with a small d
// and no blank.
const QString kTrying = "Trying to connect to device ";
const QString kConnected = "Connected to Device ";
const QString kNoGreeting = "Error communicating with device";

// Keeps the status texts in the order they were reported. Tests compare the whole list, so an
// extra, missing or reordered text fails as well as a wrong one.
class RecordedEvents : public kestrix::LinkEvents {
public:
    void report(const kestrix::TransferEvent& event) override {
        texts << QString::fromStdString(kestrix::statusText(event));
    }
    QStringList texts;
};

// The detail of every event, as the trace notes it.
class RecordedDetails : public kestrix::LinkEvents {
public:
    void report(const kestrix::TransferEvent& event) override {
        texts << QString::fromStdString(kestrix::detailText(event));
    }
    QStringList texts;
};

// A line to the device on which bytes of an earlier transfer are still
// arriving: the next reads of either kind take them first, as many as their
// buffer holds. A negative count never ends.
class LineStillArriving final : public kestrix::SerialLine {
public:
    // Takes ownership of the real line. Opening does not touch the leftover count, so the stale
    // bytes are there for the first read after open.
    LineStillArriving(std::unique_ptr<kestrix::SerialLine> line, qint64 leftover)
        : line_(std::move(line)), leftover_(leftover) {}

    std::optional<kestrix::PortError> open(const fs::path& path) override {
        return line_->open(path);
    }
    bool isOpen() const override { return line_->isOpen(); }
    kestrix::LineRead read(std::span<std::uint8_t> buffer) override {
        // The real line is not read until the leftover count reaches exactly 0. From then on every
        // read goes through, so the greeting arrives behind the stale bytes and never mixed with
        // them in one buffer.
        return leftover_ != 0 ? takeLeftover(buffer) : line_->read(buffer);
    }
    kestrix::LineRead readWithin(std::span<std::uint8_t> buffer,
                                 std::chrono::milliseconds wait) override {
        return leftover_ != 0 ? takeLeftover(buffer) : line_->readWithin(buffer, wait);
    }
    void write(std::span<const std::uint8_t> bytes) override { line_->write(bytes); }
    bool drain() override { return line_->drain(); }
    void purge() override { line_->purge(); } // what arrives later is not in the queue yet
    void pause(std::chrono::milliseconds duration) override { line_->pause(duration); }
    void close() override { line_->close(); }

private:
    // With 3000 bytes left and a buffer of 2000, the first call returns 2000 and Filled, the
    // second 1000 and Silence. Both callers check for a count other than 0 first. A negative count
    // fills the buffer on every call and is never reduced.
    kestrix::LineRead takeLeftover(std::span<std::uint8_t> buffer) {
        const auto count =
            leftover_ < 0 ? buffer.size() : std::min(buffer.size(), std::size_t(leftover_));
        // A run of one digit can never contain the greeting word, so stale bytes cannot pass for
        // an answer.
        std::fill_n(buffer.begin(), count, std::uint8_t{'7'});
        if (leftover_ > 0)
            leftover_ -= static_cast<qint64>(count);
        // A short read reports silence at once, without moving the virtual clock. A leftover that
        // exactly fills the buffer ends as Filled, and the silence then has to come from the real
        // line.
        return {count,
                count == buffer.size() ? kestrix::ReadEnd::Filled : kestrix::ReadEnd::Silence};
    }

    std::unique_ptr<kestrix::SerialLine> line_;
    qint64 leftover_;
};

// A window that fails while showing the connected text.
class FailingEvents : public kestrix::LinkEvents {
public:
    // Lets the events before Connected pass, so the exception is thrown when the line is already
    // open and the device has greeted.
    void report(const kestrix::TransferEvent& event) override {
        if (std::holds_alternative<kestrix::event::Connected>(event))
            throw std::runtime_error("status bar gone");
    }
};

// Points XDG_CONFIG_HOME at a private folder for the life of the object.
class PrivateConfig {
public:
    // The old value is saved in the initializer list, before the body overwrites the variable.
    PrivateConfig() : old_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    }
    // Runs before the members are destroyed, so the variable no longer names the folder when
    // QTemporaryDir removes it.
    ~PrivateConfig() { qputenv("XDG_CONFIG_HOME", old_); }
    PrivateConfig(const PrivateConfig&) = delete;
    PrivateConfig& operator=(const PrivateConfig&) = delete;

    // Only builds the path. The temporary folder starts empty, so a test that puts a link here
    // itself must create the directories first.
    fs::path portsFolder() const {
        return fs::path(folder_.path().toStdString()) / "kestrix/ports";
    }

private:
    QTemporaryDir folder_;
    QByteArray old_;
};

// Something else that holds the device until it is destroyed.
class DeviceHolder {
public:
    // Destroying the holder is the only way to release the device, and tests do it through a base
    // pointer, so the destructor has to be virtual.
    virtual ~DeviceHolder() = default;
};

class PortHolder : public DeviceHolder {
public:
    // SerialPort::open returns an error or nothing, so an empty result means the port is now held.
    bool open(const fs::path& path) { return !port_.open(path); }

private:
    SerialPort port_;
};

// Another program with an exclusive lock on the device, taken as our port
// class takes it. --no-fork keeps the lock in the one process that kill() ends.
class ProcessHolder : public DeviceHolder {
public:
    // flock runs the command only once it has the lock, so reading "held" proves the device is
    // locked. With --nonblock a lock taken elsewhere makes flock exit at once, no such line
    // arrives and the result is false. The exec lets sleep replace the shell, so the process that
    // owns the lock keeps its id.
    bool start(const fs::path& path) {
        process_.start("flock", {"--exclusive", "--nonblock", "--no-fork",
                                 QString::fromStdString(path.string()), "--command",
                                 "echo held; exec sleep 600"});
        return process_.waitForReadyRead(kHolderStartMs) && process_.readLine() == "held\n";
    }
    // Waits for the process to end, because the lock goes with it and the test opens the port
    // right after dropping the holder.
    ~ProcessHolder() override {
        process_.kill();
        process_.waitForFinished(kHolderStartMs);
    }

private:
    static constexpr int kHolderStartMs = 10000;
    QProcess process_;
};

// Returns null when the device could not be held, which the caller must check. Any kind other than
// "port" starts the external process.
std::unique_ptr<DeviceHolder> holdDevice(const QString& kind, const fs::path& path) {
    if (kind == "port") {
        auto holder = std::make_unique<PortHolder>();
        return holder->open(path) ? std::move(holder) : nullptr;
    }
    auto holder = std::make_unique<ProcessHolder>();
    return holder->start(path) ? std::move(holder) : nullptr;
}

} // namespace

class TestDeviceConnection : public QObject {
    Q_OBJECT

private slots:
    void greetingJudgement_data();
    void greetingJudgement();
    void wakeUp_data();
    void wakeUp();
    void longGreetingLeavesTheRestQueued();
    void drainsWhatIsStillArriving_data();
    void drainsWhatIsStillArriving();
    void connectsThroughThePortsFolderAgainAndAgain();
    void missingPortFailsToOpen_data();
    void missingPortFailsToOpen();
    void portHeldElsewhereIsRefused_data();
    void portHeldElsewhereIsRefused();
    void failureWhileHeldClosesThePort();
};

// The accepted rows have exactly six bytes with READY unbroken and in capitals, at the start or
// the end. Each refused row breaks the length, the case or the word.
void TestDeviceConnection::greetingJudgement_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");

    QTest::addRow("word then CR") << QByteArray("READY\r") << true;
    QTest::addRow("word then prompt") << QByteArray("READY>") << true;
    QTest::addRow("LF then word") << QByteArray("\nREADY") << true;
    QTest::addRow("word alone, five bytes") << QByteArray("READY") << false;
    // Refused for its length alone. A device that sends more than six bytes still connects, since
    // connecting judges only the first six; see longGreetingLeavesTheRestQueued.
    QTest::addRow("seven bytes") << QByteArray("READY\r\n") << false;
    QTest::addRow("lower case") << QByteArray("ready\r") << false;
    QTest::addRow("word cut at the end") << QByteArray("\r\nREAD") << false;
    QTest::addRow("letters apart") << QByteArray("READ Y") << false;
    QTest::addRow("nothing") << QByteArray() << false;
}

void TestDeviceConnection::greetingJudgement() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    const std::vector<std::uint8_t> bytes(reply.begin(), reply.end());
    QCOMPARE(kestrix::isDeviceGreeting(bytes), accepted);
}

// One CR is expected for each attempt, and there are at most two. The status texts do not show a
// second attempt: each row has a single trying text and one result.
void TestDeviceConnection::wakeUp_data() {
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<int>("lostAfterBytes"); // the device's bytes before the line goes; -1: never
    QTest::addColumn<ConnectOutcome>("outcome");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QByteArray>("wakeUpBytes");
    QTest::addColumn<int>("virtualMs");

    const QStringList connected{kTrying, kConnected};
    const QStringList refused{kTrying, kNoGreeting};
    // Times: each attempt pauses 110 ms; a short reply ends its read 100 ms
    // after the last byte, silence after 4000 ms.
    QTest::addRow("greets at once")
        << QStringList() << -1 << ConnectOutcome::Connected << connected << QByteArray("\r") << 110;
    // The first attempt costs 110 + 4000 ms of silence. The second pauses 110 ms and its six bytes
    // fill the read without further waiting, which makes 4220 ms.
    QTest::addRow("answers only the second wake-up")
        << QStringList{"--answer-second-wakeup"} << -1 << ConnectOutcome::Connected << connected
        << QByteArray("\r\r") << 110 + 4000 + 110;
    // Five bytes leave the read one short, so each attempt waits another 100 ms for the sixth: 2 *
    // 210 = 420 ms.
    QTest::addRow("five-byte greeting never connects")
        << QStringList{"--short-greeting"} << -1 << ConnectOutcome::NoGreeting << refused
        << QByteArray("\r\r") << 2 * (110 + 100);
    // Six bytes fill the read, so a wrong word costs only the pauses, 220 ms for both attempts.
    QTest::addRow("six bytes without the word")
        << QStringList{"--wrong-greeting"} << -1 << ConnectOutcome::NoGreeting << refused
        << QByteArray("\r\r") << 2 * 110;
    QTest::addRow("no answer") << QStringList{"--no-answer"} << -1 << ConnectOutcome::NoGreeting
                               << refused << QByteArray("\r\r") << 2 * (110 + 4000);
    // A lost line is not woken a second time.
    QTest::addRow("line lost inside the greeting")
        << QStringList() << 5 << ConnectOutcome::LineLost << refused << QByteArray("\r") << 110;
}

void TestDeviceConnection::wakeUp() {
    QFETCH(QStringList, simArguments);
    QFETCH(int, lostAfterBytes);
    QFETCH(ConnectOutcome, outcome);
    QFETCH(QStringList, statuses);
    QFETCH(QByteArray, wakeUpBytes);
    QFETCH(int, virtualMs);
    InProcessDevice device(simArguments);
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    // Has to be set before connecting, because the greeting is sent during the call. A count of 0
    // would be a valid limit, which is why -1 stands for never.
    if (lostAfterBytes >= 0)
        device.loseLineAfterSending(static_cast<std::size_t>(lostAfterBytes));
    RecordedEvents events;

    {
        const std::unique_ptr<kestrix::SerialLine> line = device.makeLine();
        const auto result =
            connectDevice(*line, kInProcessPath, kestrix::TransferKind::Load, events);
        QCOMPARE(result.outcome, outcome);
        // Checked while the line object still exists, so a closed line here was closed by
        // connectDevice and not by a destructor.
        QCOMPARE(line->isOpen(), outcome == ConnectOutcome::Connected);
        QCOMPARE(device.elapsed().count(), virtualMs);
    }
    QCOMPARE(events.texts, statuses);
    QCOMPARE(device.received(), wakeUpBytes);
    // Past the end of the block the line is destroyed, so even the connected rows must leave
    // nothing open.
    QCOMPARE(device.openLines(), 0);
}

void TestDeviceConnection::longGreetingLeavesTheRestQueued() {
    InProcessDevice device({"--long-greeting"});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    RecordedEvents events;
    const std::unique_ptr<kestrix::SerialLine> line = device.makeLine();
    QVERIFY(connectDevice(*line, kInProcessPath, kestrix::TransferKind::Load, events).connected());

    std::vector<std::uint8_t> rest(8);
    // The buffer has room for eight bytes but is cut to the count read, so the comparison also
    // shows that nothing beyond LF and the prompt was queued.
    rest.resize(line->read(rest).count);
    QCOMPARE(rest, (std::vector<std::uint8_t>{'\n', '>'}));
    QCOMPARE(device.received(), QByteArray("\r"));
}

void TestDeviceConnection::drainsWhatIsStillArriving_data() {
    QTest::addColumn<qint64>("leftover"); // bytes still arriving; -1: they never end
    QTest::addColumn<ConnectOutcome>("outcome");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QByteArray>("wakeUpBytes");

    const QString trying = "trying to connect to the device";
    const QString connected = "connected to the device";
    // Reads from the endless line take no virtual time, so the expected total rests on a limit in
    // chunks: one full chunk for each quiet period that fits into the longest drain. With the 20 s
    // and 110 ms named in the texts below, the integer division gives 181 chunks.
    const qint64 mostDrained =
        static_cast<qint64>(kestrix::kLongestDrain / kestrix::kQuietBeforeWakeUp) *
        static_cast<qint64>(kestrix::kDrainChunk);
    QTest::addRow("a quiet line: nothing to tell")
        << qint64(0) << ConnectOutcome::Connected << QStringList{trying, connected}
        << QByteArray("\r");
    // The drained count appears in the detail text, so a lost or doubly counted chunk fails the
    // row. The single CR shows that the wake-up was sent once, after the drain.
    QTest::addRow("the rest of a download: drained, then the wake-up")
        << qint64(3000) << ConnectOutcome::Connected
        << QStringList{trying,
                       "dropped 3000 bytes still arriving from an earlier transfer, until the "
                       "line had been quiet for 110 ms",
                       connected}
        << QByteArray("\r");
    // The empty byte array is the point of this row: no CR may go out while something else is
    // still sending.
    QTest::addRow("a line that never falls quiet: given up, never woken")
        << qint64(-1) << ConnectOutcome::LineBusy
        << QStringList{trying,
                       QString("dropped %1 bytes still arriving from an earlier transfer, and the "
                               "line did not fall quiet within 20 s")
                           .arg(mostDrained),
                       "the line never fell quiet: something keeps sending on it"}
        << QByteArray();
}

void TestDeviceConnection::drainsWhatIsStillArriving() {
    QFETCH(qint64, leftover);
    QFETCH(ConnectOutcome, outcome);
    QFETCH(QStringList, details);
    QFETCH(QByteArray, wakeUpBytes);
    InProcessDevice device;
    RecordedDetails events;
    {
        LineStillArriving line(device.makeLine(), leftover);
        const auto result =
            connectDevice(line, kInProcessPath, kestrix::TransferKind::Load, events);
        QCOMPARE(result.outcome, outcome);
        // A busy line must be closed by connectDevice itself, as the wrapper is still alive here.
        QCOMPARE(line.isOpen(), outcome == ConnectOutcome::Connected);
    }
    QCOMPARE(events.texts, details);
    QCOMPARE(device.received(), wakeUpBytes);
    QCOMPARE(device.openLines(), 0);
}

void TestDeviceConnection::connectsThroughThePortsFolderAgainAndAgain() {
    const PrivateConfig config;
    const fs::path link = config.portsFolder() / "com1";
    SimulatedDevice device({"--link", QString::fromStdString(link.string())});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    // Taken after the simulator has started, so the descriptors that its process and pipes need
    // here are part of the baseline.
    const int before = openDescriptorCount();

    // Each transfer opens and closes the port; the device stays on the line.
    for (int transfer = 0; transfer < 3; ++transfer) {
        RecordedEvents events;
        // Declared inside the loop so that its destructor closes the port before the next round
        // opens it.
        SerialPort port;
        QVERIFY(connectDevice(port, kestrix::portPath(1), kestrix::TransferKind::Send, events)
                    .connected());
        QCOMPARE(events.texts, (QStringList{kTrying, "Connected to device"}));
    }
    QCOMPARE(openDescriptorCount(), before);
    // The simulator runs beside the test and its record may lag behind, hence the retry. Three
    // connections with one CR each make three bytes.
    QTRY_COMPARE(device.received(), QByteArray("\r\r\r"));

    QVERIFY(device.stop());
    // symlink_status looks at the link itself. Following it would also report a link left dangling
    // as absent, and the check would pass wrongly.
    QVERIFY(!fs::exists(fs::symlink_status(link)));
}

void TestDeviceConnection::missingPortFailsToOpen_data() {
    QTest::addColumn<QString>("entry"); // what the ports folder holds for the port
    QTest::addColumn<int>("number");

    QTest::addRow("port 0") << "" << 0;
    QTest::addRow("link to a device that is gone") << "dangling" << 3;
    QTest::addRow("no link, no serial device") << "" << 99;
}

void TestDeviceConnection::missingPortFailsToOpen() {
    QFETCH(QString, entry);
    QFETCH(int, number);
    const PrivateConfig config;
    if (entry == "dangling") {
        fs::create_directories(config.portsFolder());
        fs::create_symlink("/dev/pts/no-such-terminal",
                           config.portsFolder() / ("com" + std::to_string(number)));
    }
    const fs::path path = kestrix::portPath(number);
    // Without a link the path may name a real serial port of the machine, and opening that would
    // not give the expected error.
    if (entry.isEmpty() && fs::exists(path))
        QSKIP("this machine has a device there");
    const int before = openDescriptorCount();
    RecordedEvents events;
    SerialPort port;

    const auto result = connectDevice(port, path, kestrix::TransferKind::Load, events);

    QCOMPARE(result.outcome, ConnectOutcome::OpenFailed);
    QCOMPARE(result.openError.kind, kestrix::PortErrorKind::NotFound);
    QCOMPARE(result.openError.code, ENOENT);
    QCOMPARE(QString::fromStdString(result.openError.text), QString("No such file or directory"));
    QCOMPARE(result.openError.path, path.string());
    // No trying text either: a port that does not open is told through the result alone, with no
    // event.
    QVERIFY(events.texts.isEmpty());
    QVERIFY(!port.isOpen());
    QCOMPARE(openDescriptorCount(), before);
}

void TestDeviceConnection::portHeldElsewhereIsRefused_data() {
    QTest::addColumn<QString>("holder"); // "port": our port class; "process": another program
    QTest::addColumn<bool>("throughSecondLink");

    QTest::addRow("same path, held by a port") << "port" << false;
    QTest::addRow("second link to the device, held by a port") << "port" << true;
    QTest::addRow("same path, held by another process") << "process" << false;
    QTest::addRow("second link to the device, held by another process") << "process" << true;
}

void TestDeviceConnection::portHeldElsewhereIsRefused() {
    QFETCH(QString, holder);
    QFETCH(bool, throughSecondLink);
    const QTemporaryDir links;
    SimulatedDevice device({"--link", links.filePath("first")});
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    const fs::path first = links.filePath("first").toStdString();
    const fs::path second = links.filePath("second").toStdString();
    // Points straight at the device and not at the first link, so the rows with a second link pass
    // only if the hold applies to the device rather than to the path used.
    fs::create_symlink(device.path().toStdString(), second);

    std::unique_ptr<DeviceHolder> held = holdDevice(holder, first);
    QVERIFY(held);
    // Counted once the device is held, because a holder of the "port" kind has its descriptor in
    // this very process.
    const int whileHeld = openDescriptorCount();
    RecordedEvents events;
    {
        SerialPort port;
        const auto result = connectDevice(port, throughSecondLink ? second : first,
                                          kestrix::TransferKind::Load, events);
        QCOMPARE(result.outcome, ConnectOutcome::OpenFailed);
        QCOMPARE(result.openError.kind, kestrix::PortErrorKind::Busy);
        QCOMPARE(result.openError.code, EBUSY);
        QCOMPARE(QString::fromStdString(result.openError.text), QString("Device or resource busy"));
        QVERIFY(events.texts.isEmpty());
        QVERIFY(!port.isOpen());
    }
    QCOMPARE(openDescriptorCount(), whileHeld);

    // Once the holder lets go, the port opens and the device answers.
    held.reset();
    // A fresh baseline, since dropping a holder in this process lowers the count and the earlier
    // number no longer fits.
    const int released = openDescriptorCount();
    SerialPort port;
    QVERIFY(connectDevice(port, second, kestrix::TransferKind::Load, events).connected());
    // Closed by hand because the descriptors are counted before the port goes out of scope.
    port.close();
    QCOMPARE(openDescriptorCount(), released);
}

void TestDeviceConnection::failureWhileHeldClosesThePort() {
    InProcessDevice device;
    QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
    FailingEvents events;
    const std::unique_ptr<kestrix::SerialLine> line = device.makeLine();

    // The exception from the event receiver has to reach the caller with its type intact;
    // connectDevice may neither swallow it nor turn it into an outcome.
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        connectDevice(*line, kInProcessPath, kestrix::TransferKind::Load, events));

    // The line is still owned by this test, so only connectDevice can have closed it while the
    // exception passed through.
    QVERIFY(!line->isOpen());
    QCOMPARE(device.openLines(), 0);
}

// No widgets are used here, so the test gets a core application and needs no display.
QTEST_GUILESS_MAIN(TestDeviceConnection)
#include "tst_device_connection.moc"
