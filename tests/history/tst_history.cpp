// The history's store: SHA-256 against the standard's test vectors, records
// that read back as written, lines of several writers that never mix, a torn
// last line skipped and reported once, a write onto a full disk that leaves
// the history as it was, and the hash and changes of device images. Reading
// it: times at and beyond the reach of the clock, a pipe or a device in the
// history's place refused at once, lines longer than any record skipped in
// bounded memory by both readers, and a reading that stops when asked.

#include "file_contents.h"
#include "file_read.h"
#include "file_size_limit.h"
#include "forked_runs.h"
#include "history_from_end.h"
#include "history_json.h"
#include "history_log.h"
#include "history_output.h"
#include "history_time.h"
#include "image_record.h"
#include "line_append.h"
#include "scoped_environment.h"
#include "sha256.h"
#include "unit_images.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>

using namespace kestrix;
using kestrix::testing::allForkedSucceed;
using kestrix::testing::FileSizeLimit;
using kestrix::testing::forkedExitStatus;

namespace {

// A record with every member set, its texts as hostile as a file can make them.
HistoryRecord fullRecord(int number) {
    HistoryRecord record;
    record.time = "2026-12-16T13:03:22.123Z";
    record.utcOffset = "+01:00";
    record.action = "send";
    record.outcome = "device";
    record.exitStatus = 4;
    record.error = "the device rejected the record of index 5";
    record.program = "kestrix-cli";
    record.kestrixVersion = "3.1.0";
    record.account = "anna";
    record.technician = "Anna \"B\" \xC3\xA9";
    record.machine = "bench-7";
    record.comNumber = 3;
    record.portPath = "/dev/serial/by-id/usb-FTDI";
    record.adapter = HistoryAdapter{"0403", "6001", "A12"};
    record.site = "St Mary's";
    // The number makes the unit differ from record to record, which the tests of several writers,
    // of filters and of stopping use to tell records apart. For 3 the text is "Ward 3" followed by
    // an escape byte and "[2J", so a control character, which JSON allows only as an escape, has
    // to survive the way out and back.
    record.unit = "Ward " + std::to_string(number) + "\x1b[2J";
    record.recordsSent = 12;
    record.recordsAccepted = 5;
    record.imageSha256 = std::string(64, 'a');
    record.filePath = "/home/anna/device.csv";
    record.fileSha256 = std::string(64, 'b');
    record.previousImageSha256 = std::string(64, 'c');
    // The three bytes after "Bed" are the UTF-8 form of U+241B, the visible symbol for escape. A
    // change holds that symbol and not the byte 0x1b itself, as imageHashAndChanges expects of
    // imageChanges for the same two texts. The second change has no index because it belongs to a
    // setting and not to a table entry.
    record.changes = std::vector<HistoryChange>{{5, "text", "Kitchen", "Bed\xE2\x90\x9B"},
                                                {std::nullopt, "fault hours", "12", "0"}};
    record.unwritten = std::vector<int>{11, 309};
    return record;
}

// Two images made here differ at most in the text of index 5; rate, capcode and fault hours are
// the same for each call. A test can therefore name the exact list of changes it expects after
// altering one more value.
DeviceImage imageWithText(const std::string& text) {
    DeviceImage image;
    image.table.setText(5, text);
    image.table.setRate(5, kRateSlow);
    image.table.setCapcode(5, "0012345");
    image.settings.faultHours = "12";
    return image;
}

std::filesystem::path pathOf(const QString& path) {
    return path.toStdString();
}

// Puts raw bytes at the end, past appendHistoryRecord and its rules, so that a test can leave a
// line without its end or of a chosen length. Append mode creates the file if there is none. A
// write that takes fewer bytes than given counts as failed.
bool appendToFile(const std::filesystem::path& file, const std::string& bytes) {
    QFile out(QString::fromStdString(file.string()));
    return out.open(QIODevice::Append) &&
           out.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

// Adds count zero bytes at the end of a file without writing them: a hole
// of a sparse file, which takes neither disk nor time to make.
bool appendHole(const std::filesystem::path& file, std::uintmax_t count) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::filesystem::resize_file(file, size + count, error);
    return !error;
}

// The largest resident size this process has had, in bytes.
long long peakResidentBytes() {
    rusage usage{};
    // Linux gives ru_maxrss in units of 1024 bytes, hence the factor below. The value is a
    // high-water mark that does not fall when memory is given back, so a test has to take it
    // before and after the work and compare the two.
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// A record's line exactly length bytes long, its error text padded.
std::string recordLineOfLength(std::size_t length) {
    // The line holds little more than the time and action a record needs, and the padding goes
    // into the error text, which has no fixed length. The length does not count a line end, and it
    // must be at least that of start and end together: the subtraction is unsigned and would wrap
    // below that.
    const std::string start =
        R"({"version":1,"time":"2026-12-16T13:03:22.123Z","action":"load","error":")";
    const std::string end = "\"}";
    return start + std::string(length - start.size() - end.size(), 'x') + end;
}

// Every record and skipped line of the history, read from its end as the
// window reads it: the records' lengths, newest first, the damaged lines
// skipped, and whether the last line was one.
struct ReadBack {
    // Lengths are those of the lines without their line ends: lineLimitIsTheSameForBothReaders
    // compares them with the sizes of texts to which it adds the "\n" itself.
    std::vector<std::uint64_t> lengths;
    long long damaged = 0;
    bool tornLast = false;
};

ReadBack readFromEnd(const std::filesystem::path& file) {
    HistoryFromEnd fromEnd(file);
    ReadBack read;
    // One call of readBack brings only a part of the file, so the loop goes on until the start is
    // reached. The damaged lines add up over the parts, and tornLast is kept once it has been
    // seen, since a later part, further from the end, would otherwise clear it.
    while (!fromEnd.reachedStart()) {
        const HistoryLinesFound found = fromEnd.readBack();
        for (const HistoryLinePlace& place : found.records)
            read.lengths.push_back(place.length);
        read.damaged += found.damaged;
        read.tornLast = read.tornLast || found.tornLast;
    }
    return read;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data first fills the
// rows for the test of the same name. Tests that need a file make it in a temporary folder of
// their own, so none depends on what another wrote. Work that might wait without end, or whose
// peak memory is measured, runs in a forked process.
class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void sha256MatchesTheStandardVectors_data();
    void sha256MatchesTheStandardVectors();
    void recordsReadBackAsWritten();
    void portsReadBackAsWritten_data();
    void portsReadBackAsWritten();
    void laterVersionsAndDamagedLines();
    void severalWritersNeverMixTheirLines();
    void tornLastLineIsSkippedAndReportedOnce();
    void fullDiskLeavesTheHistoryAsItWas();
    void unwritableHistoryIsAProblemNotACrash();
    void filtersTakeTheRecordsAsked();
    void momentsOfSinceAndUntil();
    void recordTimesWithinTheClocksReach_data();
    void recordTimesWithinTheClocksReach();
    void pipesAndDevicesAreRefusedAtOnce_data();
    void pipesAndDevicesAreRefusedAtOnce();
    void lineLimitIsTheSameForBothReaders_data();
    void lineLimitIsTheSameForBothReaders();
    void endlessLineIsSkippedInBoundedMemory();
    void readingEndsWhenAskedToStop();
    void imageHashAndChanges();
    void unitImagesAreFoundByLabelsThenPort();
    void csvIsGuardedAgainstFormulas();
};

void HistoryTest::sha256MatchesTheStandardVectors_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QByteArray>("digest");
    QTest::addRow("empty")
        << QByteArray() << 1
        << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::addRow("abc") << QByteArray("abc") << 1
                         << QByteArray(
                                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 448 bits are 56 bytes. SHA-256 adds one marker byte and an 8-byte length, and 56 + 1 + 8 =
    // 65 no longer fits a block of 64, so the padding alone spills into a second block.
    QTest::addRow("448 bits")
        << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq") << 1
        << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 112 bytes fill one block and 48 bytes of the next; with the 9 bytes of marker and length
    // that makes 57, so here the padding still fits the block the text ends in.
    QTest::addRow("896 bits")
        << QByteArray(
               "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklm"
               "nopqrlmnopqrsmnopqrstnopqrstu")
        << 1 << QByteArray("cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    // A million a, given in pieces of 1000 bytes that straddle the blocks.
    QTest::addRow("a million a")
        << QByteArray(1000, 'a') << 1000
        << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

void HistoryTest::sha256MatchesTheStandardVectors() {
    QFETCH(QByteArray, input);
    QFETCH(int, repeat);
    QFETCH(QByteArray, digest);
    // One object takes all the pieces, so the digest covers input repeated as often as the row
    // says, and not the last piece alone.
    Sha256 hash;
    for (int at = 0; at < repeat; ++at)
        hash.update(input.toStdString());
    const std::string expected = digest.toStdString();
    QCOMPARE(hexDigest(hash.finish()), expected);
    // sha256Hex takes the whole text in one call. Only where the row has a single piece is that
    // the text the digest belongs to.
    if (repeat == 1)
        QCOMPARE(sha256Hex(input.toStdString()), expected);
}

void HistoryTest::recordsReadBackAsWritten() {
    const HistoryRecord record = fullRecord(3);
    // fullRecord sets no version, so the 2 at the start of this line is the one a new record
    // carries. The text of the line is checked beside the round trip because reader and writer
    // could agree on a changed format and still pass: version and time come first, unwritten last.
    const std::string line = historyRecordLine(record);
    QVERIFY(line.find('\n') == std::string::npos);
    QVERIFY(line.starts_with("{\"version\":2,\"time\":\"2026-12-16T13:03:22.123Z\""));
    QVERIFY(line.ends_with(",\"unwritten\":[11,309]}"));
    QCOMPARE(readHistoryRecordLine(line), std::optional<HistoryRecord>(record));
    QCOMPARE(historyRecordTime(line), std::optional<std::string_view>(record.time));

    // Only time and action are set here. Members without a value are written as null and not left
    // out, and null has to read back as no value, or the comparison at the end would fail.
    HistoryRecord bare;
    bare.time = record.time;
    bare.action = "open";
    const std::string bareLine = historyRecordLine(bare);
    QVERIFY(bareLine.find("\"port\":null") != std::string::npos);
    QVERIFY(bareLine.find("\"changes\":null") != std::string::npos);
    QVERIFY(bareLine.find("\"unwritten\":null") != std::string::npos);
    QCOMPARE(readHistoryRecordLine(bareLine), std::optional<HistoryRecord>(bare));

    // A record of version 1, written before unwritten was: read whole, with none.
    const auto first = readHistoryRecordLine(
        R"({"version":1,"time":"2026-12-16T13:03:22.123Z","action":"send","outcome":"success",)"
        R"("previous_image_sha256":"e804","changes":[{"index":0,"field":"text","old":"A","new":"B"}]})");
    // The record keeps the version it was written with and is not raised to the current one. A
    // missing unwritten reads as no value, which is not the same as an empty list.
    QVERIFY(first.has_value());
    QCOMPARE(first->version, 1);
    QVERIFY(first->changes && first->changes->size() == 1);
    QVERIFY(!first->unwritten);
}

// The port member with any of its parts given: what is written reads back.
void HistoryTest::portsReadBackAsWritten_data() {
    QTest::addColumn<int>("comNumber"); // 0: none
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("adapter");
    // The rows give the parts together, one by one and not at all, since a port must be written as
    // soon as one part is there. A row with only an adapter would lose it if the writer looked at
    // the Com number or the path alone.
    QTest::addRow("Com number, path and adapter") << 3 << "/dev/ttyUSB0" << true;
    QTest::addRow("Com number alone") << 3 << "" << false;
    QTest::addRow("path alone") << 0 << "/dev/ttyUSB0" << false;
    QTest::addRow("adapter alone") << 0 << "" << true;
    QTest::addRow("no port") << 0 << "" << false;
}

void HistoryTest::portsReadBackAsWritten() {
    QFETCH(int, comNumber);
    QFETCH(QString, path);
    QFETCH(bool, adapter);
    HistoryRecord record;
    record.time = "2026-12-16T13:03:22.123Z";
    record.action = "load";
    // The Com number is optional in the record, and a test column holds a plain int, so 0 leaves
    // the member unset. Were 0 stored, the row would test a port with number 0 and not one without
    // a number.
    if (comNumber != 0)
        record.comNumber = comNumber;
    record.portPath = path.toStdString();
    if (adapter)
        record.adapter = HistoryAdapter{"0403", "6001", ""};
    QCOMPARE(readHistoryRecordLine(historyRecordLine(record)),
             std::optional<HistoryRecord>(record));
}

void HistoryTest::laterVersionsAndDamagedLines() {
    // A later version may bring members this reader does not know. The unknown one here holds a
    // nested array and object and stands before unit, so the reader must pass over the whole value
    // to find "Ward 3" after it. The version read stays 3.
    const auto later = readHistoryRecordLine(
        R"({"version":3,"time":"2030-01-01T00:00:00.000Z","action":"load","new member":[1,{"x":null}],"unit":"Ward 3"})");
    QVERIFY(later.has_value());
    QCOMPARE(later->version, 3);
    QCOMPARE(later->unit, std::string("Ward 3"));
    // The line itself is given as the failure message, so a failing run names which one was taken
    // for a record.
    for (const char* damaged :
         {"", "{", "{\"version\":1,\"time\":\"2026", "[1,2]", "{\"version\":1,\"action\":\"load\"}",
          "{\"version\":0,\"time\":\"t\",\"action\":\"load\"}", "{\"version\":1.5}",
          "{\"version\":1,\"time\":\"a\xff\",\"action\":\"load\"}", "not json"})
        QVERIFY2(!readHistoryRecordLine(damaged), damaged);
}

void HistoryTest::severalWritersNeverMixTheirLines() {
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    constexpr int kWriters = 4;
    constexpr int kRecords = 40;
    // Records of up to 200 KB each, far beyond what one write of a pipe keeps whole.
    QVERIFY(allForkedSucceed(kWriters, [&file](int writer) {
        for (int at = 0; at < kRecords; ++at) {
            // Each record gets a number of its own: writer 2 gives 2000 to 2039. This holds while
            // kRecords stays at 1000 or below; above that two writers would share units and the
            // count of distinct units would come out too small.
            HistoryRecord record = fullRecord(writer * 1000 + at);
            // The factor spreads the lengths without a random source, so each run writes the same
            // ones: record 0 has an empty error, record 1 one of 7919 bytes, record 25 one of
            // 197975, and record 26 wraps round to 5894. Short and long writes thus meet in the
            // file.
            record.error = std::string(static_cast<std::size_t>((at * 7919) % 200000), 'x');
            if (appendHistoryRecord(file, record))
                return 1;
        }
        return 0;
    }));
    const HistoryReading reading = readHistory(file, {});
    // The skipped lines are compared first because their messages tell most about a mixed line.
    // The counts then show that no record is missing and that there is one line end for each.
    QCOMPARE(reading.skipped, std::vector<std::string>());
    QCOMPARE(static_cast<int>(reading.entries.size()), kWriters * kRecords);
    QCOMPARE(static_cast<int>(readFile(QString::fromStdString(file.string())).count('\n')),
             kWriters * kRecords);
    // The right number of entries could still hold one record twice and lack another; the set of
    // units rules that out.
    std::set<std::string> units;
    for (const HistoryEntry& entry : reading.entries)
        units.insert(entry.record.unit);
    QCOMPARE(static_cast<int>(units.size()), kWriters * kRecords);
}

void HistoryTest::tornLastLineIsSkippedAndReportedOnce() {
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    QVERIFY(!appendHistoryRecord(file, fullRecord(1)));
    QVERIFY(!appendHistoryRecord(file, fullRecord(2)));
    // 150 bytes end well inside the record, and no line end follows, which is what a write cut
    // short leaves behind.
    const std::string torn = historyRecordLine(fullRecord(3)).substr(0, 150);
    QVERIFY(appendToFile(file, torn));

    HistoryReading reading = readHistory(file, {});
    QCOMPARE(reading.entries.size(), std::size_t{2});
    QCOMPARE(reading.skipped,
             std::vector<std::string>{
                 "line 3, the last, is incomplete (a write was cut short) and is skipped"});

    // The next record stands on a line of its own after the torn one.
    QVERIFY(!appendHistoryRecord(file, fullRecord(4)));
    reading = readHistory(file, {});
    QCOMPARE(reading.entries.size(), std::size_t{3});
    QCOMPARE(reading.entries.back().record, fullRecord(4));
    QCOMPARE(reading.skipped,
             std::vector<std::string>{"line 3 holds no history record and is skipped"});
}

void HistoryTest::fullDiskLeavesTheHistoryAsItWas() {
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    QVERIFY(!appendHistoryRecord(file, fullRecord(1)));
    const QByteArray before = readFile(QString::fromStdString(file.string()));
    HistoryRecord large = fullRecord(2);
    // The error text alone is 65536 bytes, while the limit below leaves room for 4096 more. The
    // append can therefore start but not finish, and a first part may already be in the file when
    // the write fails.
    large.error = std::string(64 * 1024, 'x');
    std::optional<FileProblem> problem;
    {
        const FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 4096);
        problem = appendHistoryRecord(file, large);
    }
    QVERIFY(problem.has_value());
    QVERIFY2(problem->text().find("cannot be written: File too large") != std::string::npos,
             problem->text().c_str());
    // Comparing every byte shows that no part of the failed record stays behind. A piece left at
    // the end would be reported as a torn line by the next reading.
    QCOMPARE(readFile(QString::fromStdString(file.string())), before);
}

void HistoryTest::unwritableHistoryIsAProblemNotACrash() {
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    // A directory under the history's name cannot be opened for writing by any user, whereas a
    // file without write permission would still open for root.
    std::filesystem::create_directory(file);
    const auto problem = appendHistoryRecord(file, fullRecord(1));
    QVERIFY(problem.has_value());
    // Appending hands its problem back as a value, while reading throws. A history that does not
    // exist is no error for the reader: it is an empty one, as before the first record.
    QCOMPARE(problem->path, file);
    QVERIFY_THROWS_EXCEPTION(kestrix::FileReadError, readHistory(file, {}));
    QVERIFY(readHistory(pathOf(folder.path()) / "none.jsonl", {}).entries.empty());
}

void HistoryTest::filtersTakeTheRecordsAsked() {
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    // The times sit on both sides of midnight and exactly on it, so that a bound taken the wrong
    // way changes a count below.
    const char* times[] = {"2026-12-15T23:59:59.999Z", "2026-12-16T00:00:00.000Z",
                           "2026-12-16T12:00:00.000Z", "2026-12-17T00:00:00.000Z"};
    for (int at = 0; at < 4; ++at) {
        HistoryRecord record = fullRecord(at);
        record.time = times[at];
        record.action = at % 2 == 0 ? "load" : "verify";
        record.comNumber = at + 1;
        QVERIFY(!appendHistoryRecord(file, record));
    }
    // Each count starts from a fresh filter and sets only what it tests, so no condition carries
    // over from one line to the next.
    auto count = [&file](const std::function<void(HistoryFilter&)>& set) {
        HistoryFilter filter;
        set(filter);
        return static_cast<int>(readHistory(file, filter).entries.size());
    };
    QCOMPARE(count([](HistoryFilter&) {}), 4);
    // since takes in its own moment and until leaves it out. From midnight of the 16th there are
    // three records, the one at that very moment among them; before midnight of the 17th there are
    // three as well, without the one at it; both bounds together leave two.
    QCOMPARE(count([](HistoryFilter& f) { f.since = "2026-12-16T00:00:00.000Z"; }), 3);
    QCOMPARE(count([](HistoryFilter& f) { f.until = "2026-12-17T00:00:00.000Z"; }), 3);
    QCOMPARE(count([](HistoryFilter& f) {
                 f.since = "2026-12-16T00:00:00.000Z";
                 f.until = "2026-12-17T00:00:00.000Z";
             }),
             2);
    QCOMPARE(count([](HistoryFilter& f) { f.comNumber = 2; }), 1);
    // The unit stored is "Ward 3" with an escape sequence after it, so this finds it only if case
    // is ignored and a part of the unit is enough.
    QCOMPARE(count([](HistoryFilter& f) { f.unitText = "WARD 3"; }), 1);
    QCOMPARE(count([](HistoryFilter& f) { f.action = "verify"; }), 2);
    // Conditions are joined by "and": Com 2 belongs to the second record, which is a verify, so
    // asking for its load finds nothing although each condition alone matches some record.
    QCOMPARE(count([](HistoryFilter& f) {
                 f.comNumber = 2;
                 f.action = "load";
             }),
             0);
}

void HistoryTest::momentsOfSinceAndUntil() {
    // An offset is taken away to reach UTC: 14:03:22 at +01:00 is 13:03:22, and 00:30 at -02:30
    // below is 03:00. Seconds may be missing and a blank may replace the T in what a user asks
    // for, which isRecordTime does not accept in a record.
    QCOMPARE(historyMoment("2026-12-16T14:03:22+01:00", false),
             std::optional<std::string>("2026-12-16T13:03:22.000Z"));
    QCOMPARE(historyMoment("2026-12-16 14:03Z", false),
             std::optional<std::string>("2026-12-16T14:03:00.000Z"));
    QCOMPARE(historyMoment("2026-12-16T00:30-02:30", false),
             std::optional<std::string>("2026-12-16T03:00:00.000Z"));
    {
        // A date without an offset is read in the local zone, so the zone is fixed for these
        // lines. The C library keeps the zone it last read, so tzset has to follow the change of
        // TZ, and once more after the block for the tests that come later.
        const kestrix::testing::ScopedEnvironment zone("TZ", "UTC");
        tzset();
        QCOMPARE(historyMoment("2026-12-16", false),
                 std::optional<std::string>("2026-12-16T00:00:00.000Z"));
        // With true, a bare date means the end of that day, given as the start of the next one. As
        // until leaves out its own moment, "until 2026-12-16" then takes in the whole day. The
        // line below carries this over the end of a year.
        QCOMPARE(historyMoment("2026-12-16", true),
                 std::optional<std::string>("2026-12-17T00:00:00.000Z"));
        QCOMPARE(historyMoment("2026-12-31", true),
                 std::optional<std::string>("2027-01-01T00:00:00.000Z"));
    }
    tzset();
    for (const char* wrong :
         {"", "yesterday", "2026-13-01", "2026-02-30", "2026-12-16T25:00", "2026-12-16Z",
          "2026-12-16T10:00+1", "2026-12-16T10:00:00 ", "16.12.2026", "2999-12-31", "1969-12-31"})
        QVERIFY2(!historyMoment(wrong, false), wrong);
    // The record's own offset decides what is shown, not the zone of the machine that runs this:
    // 23:30 with +01:30 is 01:00 on the next day, and 00:30 with -05:00 is 19:30 on the day
    // before.
    QCOMPARE(recordedLocalTime("2026-12-16T23:30:00.000Z", "+01:30"),
             std::string("2026-12-17 01:00:00 +01:30"));
    QCOMPARE(recordedLocalTime("2026-12-16T00:30:00.000Z", "-05:00"),
             std::string("2026-12-15 19:30:00 -05:00"));
}

// A record's time is shown on the clock where it was written; a time that no
// system clock can have given (nanoseconds from 1970 reach from 1677 to 2262)
// or that is no UTC time as records hold it makes the line no record, and is
// never shown as some other date.
void HistoryTest::recordTimesWithinTheClocksReach_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("shown"); // empty: no record
    QTest::addRow("first moment") << "1678-01-01T00:00:00.000Z"
                                  << "+00:00"
                                  << "1678-01-01 00:00:00 +00:00";
    // The limit is checked on the UTC time and not on the one shown. This record is taken although
    // its local date falls in 1677, while a UTC time in 1677 is refused below.
    QTest::addRow("first moment, west") << "1678-01-01T00:00:00.000Z"
                                        << "-05:00"
                                        << "1677-12-31 19:00:00 -05:00";
    QTest::addRow("last moment, east") << "2261-12-31T23:59:59.999Z"
                                       << "+14:00"
                                       << "2262-01-01 13:59:59 +14:00";
    QTest::addRow("without a fraction") << "2026-12-16T13:03:22Z"
                                        << "+01:00"
                                        << "2026-12-16 14:03:22 +01:00";
    QTest::addRow("before 1678") << "1677-12-31T23:59:59.999Z"
                                 << "+00:00"
                                 << "";
    // The limits are whole years. A signed 64-bit count of nanoseconds reaches to 11 April 2262,
    // yet all of 2262 is refused, so that a time still inside the year is treated like one beyond
    // the clock.
    QTest::addRow("from 2262") << "2262-01-01T00:00:00.000Z"
                               << "+00:00"
                               << "";
    QTest::addRow("beyond the clock") << "2262-04-12T00:00:00.000Z"
                                      << "+00:00"
                                      << "";
    QTest::addRow("year 9999") << "9999-12-31T23:59:59.999Z"
                               << "+01:00"
                               << "";
    QTest::addRow("year 0") << "0000-01-01T00:00:00.000Z"
                            << "-01:00"
                            << "";
    QTest::addRow("year 1600") << "1600-06-01T12:00:00.000Z"
                               << "+00:00"
                               << "";
    QTest::addRow("no Z") << "2026-12-16T13:03:22.123"
                          << "+01:00"
                          << "";
    QTest::addRow("a blank for T") << "2026-12-16 13:03:22.123Z"
                                   << "+01:00"
                                   << "";
    QTest::addRow("no seconds") << "2026-12-16T13:03Z"
                                << "+01:00"
                                << "";
    QTest::addRow("February 30") << "2026-02-30T13:03:22.123Z"
                                 << "+01:00"
                                 << "";
    QTest::addRow("hour 24") << "2026-12-16T24:00:00.000Z"
                             << "+01:00"
                             << "";
    QTest::addRow("a bare fraction") << "2026-12-16T13:03:22.Z"
                                     << "+01:00"
                                     << "";
}

void HistoryTest::recordTimesWithinTheClocksReach() {
    QFETCH(QString, time);
    QFETCH(QString, offset);
    QFETCH(QString, shown);
    HistoryRecord record = fullRecord(1);
    record.time = time.toStdString();
    record.utcOffset = offset.toStdString();
    // Writing does not check the time; it is the reader that refuses the line. That is why
    // appendHistoryRecord below also succeeds for a record that cannot be read back.
    const auto read = readHistoryRecordLine(historyRecordLine(record));
    QCOMPARE(read.has_value(), !shown.isEmpty());
    QCOMPARE(isRecordTime(record.time), !shown.isEmpty());
    // No time is shown as another: the text itself stands where it cannot be.
    QCOMPARE(recordedLocalTime(record.time, record.utcOffset),
             shown.isEmpty() ? record.time : shown.toStdString());
    if (read)
        QCOMPARE(historyTable({*read}).find(shown.toStdString()) != std::string::npos, true);

    // Read from the file, such a line is skipped and said so, by both readers.
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    QVERIFY(!appendHistoryRecord(file, record));
    QVERIFY(!appendHistoryRecord(file, fullRecord(2)));
    const HistoryReading reading = readHistory(file, {});
    QCOMPARE(reading.entries.size(), std::size_t{read ? 2u : 1u});
    QCOMPARE(reading.skipped,
             read ? std::vector<std::string>()
                  : std::vector<std::string>{"line 1 holds no history record and is skipped"});
    // A filter by time that passes over lines unparsed says it all the same.
    HistoryFilter beforeEveryRecord;
    // Only the skipped lines are compared here and not the entries, because the rows from 1678 lie
    // before this moment and pass the filter.
    beforeEveryRecord.until = "1700-01-01T00:00:00.000Z";
    QCOMPARE(readHistory(file, beforeEveryRecord).skipped, reading.skipped);
    // The bad line counts as damaged but not as torn: it has its line end, and a good record
    // follows it.
    const ReadBack back = readFromEnd(file);
    QCOMPARE(back.damaged, read ? 0 : 1);
    QVERIFY(!back.tornLast);
}

// Opening a named pipe for reading waits for a writer, which may never come,
// and a device such as /dev/zero never ends: the history is a regular file,
// as it is written, and anything else is refused at once. Each reading runs
// in a process of its own that an alarm ends, should it wait.
void HistoryTest::pipesAndDevicesAreRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("a named pipe without a writer") << "fifo";
    QTest::addRow("a link to /dev/zero") << "zero";
    QTest::addRow("a link to /dev/null") << "null";
}

void HistoryTest::pipesAndDevicesAreRefusedAtOnce() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    if (kind == "fifo")
        QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
    else
        std::filesystem::create_symlink("/dev/" + kind.toStdString(), file);
    // Ended by an alarm should it wait, or read on without end.
    const auto withinSeconds = [](const std::function<int()>& body) {
        // The alarm is set inside the forked process, where its signal ends only that process. A
        // reading that waits thus never reaches its return, and the test program goes on.
        return forkedExitStatus([&body] {
            ::alarm(5);
            return body();
        });
    };
    // The body returns an exit status, since a forked process cannot report through QCOMPARE: 0
    // for a refusal with exactly this problem, 2 for another problem, 1 if nothing was thrown.
    const auto refused = [&file](const std::function<void()>& read) {
        try {
            read();
        } catch (const FileReadError& error) {
            return error.problem() == FileProblem{file, "is no regular file"} ? 0 : 2;
        }
        return 1;
    };
    QCOMPARE(withinSeconds([&] { return refused([&file] { readHistory(file, {}); }); }), 0);
    // The constructor alone must refuse the file, before readBack is ever called.
    QCOMPARE(withinSeconds([&] { return refused([&file] { HistoryFromEnd fromEnd(file); }); }), 0);
    // Reading a single line at a known place does not throw for such a file; it gives no line.
    QCOMPARE(withinSeconds([&file] { return readHistoryLineAt(file, {0, 10}) ? 1 : 0; }), 0);
}

// A record's line is never longer than kHistoryLineLimit: the reader from
// the start and the one from the end read such a line, and both skip one
// byte longer.
void HistoryTest::lineLimitIsTheSameForBothReaders_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("read");
    // The limit counts the bytes of the line without its line end, as recordLineOfLength does.
    QTest::addRow("the longest line") << int{kHistoryLineLimit} << true;
    QTest::addRow("one byte longer") << int{kHistoryLineLimit + 1} << false;
}

void HistoryTest::lineLimitIsTheSameForBothReaders() {
    QFETCH(int, length);
    QFETCH(bool, read);
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    const std::string first = historyRecordLine(fullRecord(1));
    const std::string last = historyRecordLine(fullRecord(3));
    QVERIFY(appendToFile(file, first + "\n" + recordLineOfLength(static_cast<std::size_t>(length)) +
                                   "\n" + last + "\n"));

    const HistoryReading reading = readHistory(file, {});
    QCOMPARE(reading.entries.size(), std::size_t{read ? 3u : 2u});
    QCOMPARE(reading.skipped,
             read ? std::vector<std::string>()
                  : std::vector<std::string>{
                        "line 2 is longer than any record (over 1 MiB) and is skipped"});
    const ReadBack back = readFromEnd(file);
    // The reader from the end meets the last line first, so the lengths come in the reverse order
    // of the file. Without the long line the two records around it must both still be found.
    const std::vector<std::uint64_t> expected =
        read ? std::vector<std::uint64_t>{last.size(), static_cast<std::uint64_t>(length),
                                          first.size()}
             : std::vector<std::uint64_t>{last.size(), first.size()};
    QCOMPARE(back.lengths, expected);
    QCOMPARE(back.damaged, read ? 0 : 1);
    QVERIFY(!back.tornLast);
}

// A "line" of 64 MiB of zero bytes, as a damaged disk or a copy gone wrong
// leaves, between two records: both readers skip it and read the records
// around it, holding no more of it than a line's limit (the peak memory
// grows by some 9 MB, measured in a process of its own).
void HistoryTest::endlessLineIsSkippedInBoundedMemory() {
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    QVERIFY(!appendHistoryRecord(file, fullRecord(1)));
    QVERIFY(appendHole(file, std::uintmax_t{64} << 20));
    // The line end closes the run of zeros, which makes it a whole line of its own between the two
    // records and not a torn last one.
    QVERIFY(appendToFile(file, "\n"));
    QVERIFY(!appendHistoryRecord(file, fullRecord(2)));
    // Half the length of the line: a reader that held all 64 MiB at once would go over it, while
    // one that holds no more than a line's limit stays well below.
    constexpr long long kMostMemory = 32 << 20;
    QCOMPARE(forkedExitStatus([&file] {
                 const long long before = peakResidentBytes();
                 const HistoryReading reading = readHistory(file, {});
                 // Each step has an exit status of its own, so a failure names its cause: 1 for
                 // the reader from the start, 2 for the one from the end, 3 for too much memory.
                 // The peak is taken again only after both have run.
                 if (reading.entries.size() != 2 || reading.skipped.size() != 1)
                     return 1;
                 if (readFromEnd(file).lengths.size() != 2)
                     return 2;
                 return peakResidentBytes() - before < kMostMemory ? 0 : 3;
             }),
             0);
}

// A reading asked to stop ends where it stands: within a long line at the
// next piece read, and between records at the next line.
void HistoryTest::readingEndsWhenAskedToStop() {
    QTemporaryDir folder;
    const std::filesystem::path file = pathOf(folder.path()) / "history.jsonl";
    QVERIFY(!appendHistoryRecord(file, fullRecord(1)));
    QVERIFY(!appendHistoryRecord(file, fullRecord(2)));
    QVERIFY(appendHole(file, std::uintmax_t{64} << 20));
    QVERIFY(appendToFile(file, "\n"));
    QVERIFY(!appendHistoryRecord(file, fullRecord(3)));

    std::vector<std::string> units;
    int asked = 0;
    int stopAt = 0;
    // The functions hold references to the list and both counters, so one sink serves all three
    // readings; units and asked have to be reset before each further one. Each question adds to
    // asked, and the answer is yes from question number stopAt on.
    const HistorySink sink{
        .record = [&units](std::string_view,
                           HistoryRecord&& record) { units.push_back(record.unit); },
        .skipped = [](const std::string&) {},
        .stopped = [&asked, &stopAt] { return ++asked >= stopAt; }};
    stopAt = 1;
    // scanHistory gives false when it was stopped and true when it came to the end. The very first
    // question is answered with yes and the first record has still arrived, so the question comes
    // after a record is handed over.
    QVERIFY(!scanHistory(file, {}, sink));
    QCOMPARE(units, std::vector<std::string>{fullRecord(1).unit});
    units.clear();
    asked = 0;
    // The fifth question falls after the second record and before the third, while the 64 MiB line
    // is being passed over. That asked is exactly 5 shows that nothing more is asked once the
    // answer was yes.
    stopAt = 5;
    QVERIFY(!scanHistory(file, {}, sink));
    QCOMPARE(units.size(), std::size_t{2});
    QCOMPARE(asked, 5);
    units.clear();
    asked = 0;
    // A number the reading does not reach, so it runs to the end: the long line is skipped and the
    // third record behind it is found.
    stopAt = 1 << 30;
    QVERIFY(scanHistory(file, {}, sink));
    QCOMPARE(units.size(), std::size_t{3});
}

void HistoryTest::imageHashAndChanges() {
    const DeviceImage before = imageWithText("Kitchen");
    DeviceImage after = imageWithText("Bed\x1b");
    after.settings.faultHours = "0";
    // The hash depends on the values alone: two images built apart from the same text give the
    // same one.
    QCOMPARE(imageSha256(before), imageSha256(imageWithText("Kitchen")));
    QCOMPARE(imageSha256(before).size(), std::size_t{64});
    QVERIFY(imageSha256(before) != imageSha256(after));
    DeviceImage unwritable = before;
    // "twelve" is not a number of hours, and an image that cannot be written gets an empty text as
    // its hash. A caller has to expect that instead of 64 digits.
    unwritable.settings.faultHours = "twelve";
    QCOMPARE(imageSha256(unwritable), std::string());

    // Table entries come before settings, and only values that differ are listed, so the rate and
    // capcode of index 5 do not appear.
    const std::vector<HistoryChange> expected{{5, "text", "Kitchen", "Bed\xE2\x90\x9B"},
                                              {std::nullopt, "fault hours", "12", "0"}};
    QCOMPARE(imageChanges(before, after), expected);
    QVERIFY(imageChanges(after, after).empty());
    QCOMPARE(historyChangeText(expected[0]),
             std::string("index 5 text: \"Kitchen\" -> \"Bed\xE2\x90\x9B\""));
}

void HistoryTest::unitImagesAreFoundByLabelsThenPort() {
    QTemporaryDir folder;
    const UnitImages images(pathOf(folder.path()) / "units");
    const auto byPort = UnitImages::keysOf("", "", "usb:0403:6001:A12");
    // Labels and port each give a key, hence two. The unit can then be found by either one, as the
    // lookup with labels and no port further down does.
    const auto labelled = UnitImages::keysOf("St Mary's", "Ward 3", "usb:0403:6001:A12");
    const auto otherUnit = UnitImages::keysOf("St Mary's", "Ward 4", "");
    QCOMPARE(labelled.size(), std::size_t{2});
    QVERIFY(!images.previous(byPort));
    QVERIFY(!images.keep(byPort, imageWithText("one")));
    // Labelled since: found by its port, then kept under its labels too.
    QCOMPARE(images.previous(labelled), std::optional<DeviceImage>(imageWithText("one")));
    QVERIFY(!images.keep(labelled, imageWithText("two")));
    QCOMPARE(images.previous(UnitImages::keysOf("St Mary's", "Ward 3", "")),
             std::optional<DeviceImage>(imageWithText("two")));
    // The same site is not enough: another unit there must not be given the image of Ward 3.
    QVERIFY(!images.previous(otherUnit));
}

void HistoryTest::csvIsGuardedAgainstFormulas() {
    HistoryRecord record = fullRecord(1);
    // A spreadsheet takes a cell that starts with "=" as a formula, so the export puts an
    // apostrophe before it. The unit below tests the other rule: a comma or a quote puts the cell
    // in quotes and doubles the quotes inside.
    record.site = "=cmd|' /C calc'!A0";
    record.unit = "Ward, \"3\"";
    const std::string csv = historyCsv({record});
    QVERIFY(csv.starts_with("time (UTC),UTC offset,action,outcome,"));
    QVERIFY(csv.find(",'=cmd|' /C calc'!A0,\"Ward, \"\"3\"\"\",") != std::string::npos);
    QVERIFY(csv.find("index 5 text: \"\"Kitchen\"\" -> ") != std::string::npos);
    QVERIFY(csv.find(",changes,unwritten\r\n") != std::string::npos);
    // The list 11, 309 is joined by a blank, so it stays one cell without quotes. It is the last
    // column, and each row ends in "\r\n".
    QVERIFY(csv.find(",11 309\r\n") != std::string::npos);
    const std::string table = historyTable({record});
    QVERIFY(table.find("Com 3 /dev/serial/by-id/usb-FTDI usb:0403:6001:A12") != std::string::npos);
    QVERIFY(table.find("2026-12-16 14:03:22 +01:00") != std::string::npos);
    QVERIFY(table.find('\x1b') == std::string::npos);
}

QTEST_APPLESS_MAIN(HistoryTest)
#include "tst_history.moc"
