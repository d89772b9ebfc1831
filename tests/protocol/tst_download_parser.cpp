/*
 * Checks that a download stream is turned into the right list of records and settings, and into
 * the right ending. The rows of readsStream_data pair bursts of bytes with expected events. They
 * are used twice: readsStream goes through readDownload on a MemorySource, and
 * anyChunkingGivesTheSameDownload feeds the same bursts to the parser in chunks. The remaining
 * tests watch the reading itself: LoggingSource notes how many bytes each read asks for, and the
 * source tells what was left unread or loses its line. The printing helpers at the top serve only
 * the messages of failed comparisons.
 */
#include "chunked_download.h"
#include "download_parser.h"
#include "memory_stream.h"

#include <QTest>

#include <algorithm>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

using namespace std::string_literals;
using kestrix::DownloadEnd;
using kestrix::DownloadRecord;
using kestrix::DownloadSettings;
using kestrix::testing::feedInChunks;

namespace kestrix {

using DownloadEvent = std::variant<DownloadRecord, DownloadSettings>;
using EventList = std::vector<DownloadEvent>;

std::string describe(const DownloadRecord& record) {
    std::ostringstream text;
    text << "record{" << record.index << ", " << record.rateDigit << ", '" << record.capcode
         << "', '" << record.text << "', '" << record.transmitterId << "'}";
    return text.str();
}

// An absent value prints as a bare none, while an empty string prints as two quotes. That keeps a
// capcode that never arrived apart from one that arrived and was emptied. The int8_t branch casts
// because a stream would print the value as a character: 30 would come out as a control code.
template <typename T> std::string describeOptional(const std::optional<T>& value) {
    std::ostringstream text;
    if (!value)
        text << "none";
    else if constexpr (std::is_same_v<T, std::int8_t>)
        text << static_cast<int>(*value);
    else
        text << "'" << *value << "'";
    return text.str();
}

std::string describe(const DownloadSettings& settings) {
    return "settings{" + describeOptional(settings.faultHours) + ", " +
           describeOptional(settings.level1) + ", " + describeOptional(settings.level2) + "}";
}

// Lets QCOMPARE print the events on a mismatch.
char* toString(const EventList& events) {
    // The element types belong to kestrix, so argument-dependent lookup finds this overload there
    // even though the list itself is a standard vector. In another namespace Qt Test would miss it
    // and print no values.
    std::string text;
    for (const DownloadEvent& event : events)
        text += std::visit([](const auto& value) { return describe(value); }, event) + " ";
    // Qt Test releases the returned text with delete[], so it must be a heap copy such as qstrdup
    // makes, not a pointer into the local string.
    return qstrdup(text.c_str());
}

// The numeric value of the ending is the index into the names, so their order must follow the
// enum's numbering. An ending added to the enum needs its name here too, or the index reads past
// the array.
char* toString(DownloadEnd end) {
    static const char* const names[] = {"Complete",  "Aborted",     "Silent",
                                        "RecordCut", "SettingsCut", "LineLost"};
    return qstrdup(names[static_cast<int>(end)]);
}

} // namespace kestrix

using Events = kestrix::EventList;
using Bursts = std::vector<std::string>;
// addColumn and QFETCH look these types up in Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand at global scope, outside kestrix and the unnamed namespace.
Q_DECLARE_METATYPE(Bursts)
Q_DECLARE_METATYPE(Events)
Q_DECLARE_METATYPE(kestrix::DownloadEnd)
Q_DECLARE_METATYPE(std::vector<std::size_t>)

namespace {

// Collects what the parser reports, in order.
class CollectedEvents : public kestrix::DownloadEvents {
public:
    // Both kinds of event go into one list, so a settings record that arrives between two records
    // is also compared in that place.
    void record(const DownloadRecord& record) override { events.push_back(record); }
    void settings(const DownloadSettings& settings) override { events.push_back(settings); }
    Events events;
};

// Copies by iterator, so zero bytes inside the string are kept. The conversion to an unsigned byte
// turns '\xFF' into 0xFF even where char is signed.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Each string becomes one burst, and the border between two bursts acts as a silence on the line.
// Where a row splits its strings is therefore part of the test.
kestrix::MemorySource lineOf(const Bursts& bursts) {
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const std::string& burst : bursts)
        bytes.push_back(bytesOf(burst));
    return kestrix::MemorySource(std::move(bytes));
}

// A download record from its fields as they stand on the wire: SOH, index,
// rate digit, capcode, text, CR, the ID groups, and a trailing byte.
std::string wireRecord(const std::string& index, const std::string& rate,
                       const std::string& capcode, const std::string& text,
                       const std::string& idGroups) {
    // Nothing is padded or checked here: the caller must pass 3 index bytes, 1 rate byte, 7
    // capcode bytes and 9 ID bytes, or the later fields shift. The final T is the trailing byte,
    // whose value the parser does not judge.
    return "\x01"s + index + rate + capcode + text + "\r" + idGroups + "T";
}

// A download settings record: ENQ, an unused byte, the fault byte, both levels.
std::string wireSettings(char fault, const std::string& level1, const std::string& level2) {
    // Building a string of one character keeps a fault byte of zero in the stream. No trailing
    // byte follows Level 2, unlike in a download record, so the next record may open directly
    // after it.
    return "\x05"s + "0" + std::string(1, fault) + level1 + level2;
}

// The id is the decimal text of the number built from the three groups, without leading zeros: the
// groups 000 000 001 are expected as "1".
DownloadRecord record(int index, int rate, const std::string& capcode, const std::string& text,
                      const std::string& id) {
    return DownloadRecord{index, rate, capcode, text, id};
}

// For a level, nullopt means that the field did not arrive whole, and an empty string means that
// it arrived but is no usable capcode. The rows rely on this difference.
DownloadSettings settings(std::optional<std::int8_t> fault, std::optional<std::string> level1,
                          std::optional<std::string> level2) {
    return DownloadSettings{fault, std::move(level1), std::move(level2)};
}

// The letters A to Y, the longest text a record carries. A Z added behind it is thus the 26th
// byte.
const std::string kText25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";

// Enough random chunkings of each stream to meet chunks across every field
// boundary, few enough to run in a moment.
constexpr int kRandomChunkings = 40;
// The longest chunk a random chunking draws; a stream's whole length is
// tried on its own.
constexpr std::size_t kLongestRandomChunk = 16;

// An empty burst stays in the result, so feedInChunks still gives the parser a silence for it.
std::vector<std::vector<std::uint8_t>> bytesOf(const Bursts& bursts) {
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const std::string& burst : bursts)
        bytes.push_back(bytesOf(burst));
    return bytes;
}

// A ByteSource that logs the size of every read it is asked for.
class LoggingSource : public kestrix::ByteSource {
public:
    explicit LoggingSource(kestrix::ByteSource& inner) : inner_(inner) {}
    kestrix::LineRead read(std::span<std::uint8_t> buffer) override {
        // Logged before the read is passed on, so a read that brings nothing is counted as well.
        // The silence tests depend on that.
        requested.push_back(buffer.size());
        return inner_.read(buffer);
    }
    std::vector<std::size_t> requested;

private:
    // Held by reference: the inner source must outlive the logger.
    kestrix::ByteSource& inner_;
};

} // namespace

// Qt Test calls a slot ending in _data first, to fill a table, and then runs the slot of the same
// name without the ending once for each row.
class DownloadParserTest : public QObject {
    Q_OBJECT

private slots:
    // Byte strings below keep each record field as a literal of its own, side by
    // side; the formatter would put every literal on a line of its own.
    // clang-format off
    void readsStream_data() {
        // Two tests fetch these columns by name, readsStream and anyChunkingGivesTheSameDownload,
        // so a renamed or retyped column must be changed in both.
        QTest::addColumn<Bursts>("line");
        QTest::addColumn<Events>("expected");
        QTest::addColumn<DownloadEnd>("end");

        const std::string first = wireRecord("000", "4", "1111111", "FIRST", "000000001");
        const DownloadRecord firstRead = record(0, 4, "1111111", "FIRST", "1");
        const std::string second = wireRecord("309", "2", "2222222", "LAST", "000000002");
        const DownloadRecord secondRead = record(309, 2, "2222222", "LAST", "2");

        // Ends of the stream.
        QTest::addRow("only the end byte") << Bursts{"\x04"} << Events{} << DownloadEnd::Complete;
        // A burst without bytes: no record has been opened, so the ending is Silent and not
        // RecordCut.
        QTest::addRow("nothing after the command")
            << Bursts{""} << Events{} << DownloadEnd::Silent;
        QTest::addRow("records, then silence")
            << Bursts{first} << Events{firstRead} << DownloadEnd::Silent;
        // The end byte behind the abort byte changes nothing, as the first of the two decides the
        // ending.
        QTest::addRow("abort byte after some records")
            << Bursts{first + second + "\xFF" + "\x04"} << Events{firstRead, secondRead}
            << DownloadEnd::Aborted;
        // The s suffix is needed because these literals hold zero bytes. As plain C strings they
        // would end at the first zero, and the bytes after it would never be tested.
        QTest::addRow("bytes that open no record are skipped")
            << Bursts{"\r\n\x00\x02\x03\x06"s + first + "\r\n\x00"s + second + "\x04"}
            << Events{firstRead, secondRead} << DownloadEnd::Complete;
        // The first 0x04 is consumed as the record's trailing byte and the second ends the
        // download. The literals are split because a hex escape takes in every hex digit that
        // follows: "\x01" joined to "0074" would be one oversized escape.
        QTest::addRow("trailing byte with the value of the end byte")
            << Bursts{"\x01" "0074" "1234567" "A\r" "000000007" "\x04" "\x04"}
            << Events{record(7, 4, "1234567", "A", "7")} << DownloadEnd::Complete;

        // Rate digits and numbers read leniently.
        QTest::addRow("rate digits 6, 4 and 0")
            << Bursts{wireRecord("001", "6", "0000001", "P", "000000000") +
                      wireRecord("002", "4", "0000002", "S", "000000000") +
                      wireRecord("003", "0", "0000003", "N", "000000000") + "\x04"}
            << Events{record(1, 6, "0000001", "P", "0"), record(2, 4, "0000002", "S", "0"),
                      record(3, 0, "0000003", "N", "0")}
            << DownloadEnd::Complete;
        QTest::addRow("rate that is no digit reads as 0")
            << Bursts{wireRecord("005", "R", "1234567", "X", "000000000") + "\x04"}
            << Events{record(5, 0, "1234567", "X", "0")} << DownloadEnd::Complete;
        // The number is read from the front as far as it goes: " 12" gives 12, "+13" gives 13 and
        // "14z" gives 14.
        QTest::addRow("index with leading blank, sign and trailing letter")
            << Bursts{wireRecord(" 12", "1", "1234567", "X", "000000000") +
                      wireRecord("+13", "1", "1234567", "Y", "000000000") +
                      wireRecord("14z", "1", "1234567", "Z", "000000000") + "\x04"}
            << Events{record(12, 1, "1234567", "X", "0"), record(13, 1, "1234567", "Y", "0"),
                      record(14, 1, "1234567", "Z", "0")}
            << DownloadEnd::Complete;
        // Only the report is dropped. The remaining fields are still consumed up to the trailing
        // byte, which leaves the parser exactly at the start of the next record.
        QTest::addRow("index 400 and -01 are read whole and skipped")
            << Bursts{wireRecord("400", "4", "1234567", "HIGH", "000000001") +
                      wireRecord("-01", "4", "1234567", "LOW", "000000001") + second + "\x04"}
            << Events{secondRead} << DownloadEnd::Complete;
        // The parser does not merge duplicates. A receiver that overwrites by index ends up with
        // the later record.
        QTest::addRow("same index twice, both in order")
            << Bursts{wireRecord("042", "1", "1111111", "OLD", "000000001") +
                      wireRecord("042", "2", "2222222", "NEW", "000000002") + "\x04"}
            << Events{record(42, 1, "1111111", "OLD", "1"), record(42, 2, "2222222", "NEW", "2")}
            << DownloadEnd::Complete;

        // Transmitter ID groups.
        QTest::addRow("ID groups 000 001 002")
            << Bursts{wireRecord("010", "4", "1234567", "X", "000001002") + "\x04"}
            << Events{record(10, 4, "1234567", "X", "258")} << DownloadEnd::Complete;
        // The groups weigh 65536, 256 and 1: 255 * 65536 + 255 * 256 + 255 = 16777215.
        QTest::addRow("ID groups 255 255 255")
            << Bursts{wireRecord("010", "4", "1234567", "X", "255255255") + "\x04"}
            << Events{record(10, 4, "1234567", "X", "16777215")} << DownloadEnd::Complete;
        QTest::addRow("ID groups 000 000 000")
            << Bursts{wireRecord("010", "4", "1234567", "X", "000000000") + "\x04"}
            << Events{record(10, 4, "1234567", "X", "0")} << DownloadEnd::Complete;
        // A group is not cut down to a byte, so it carries into the next: 300 * 65536 + 300 * 256
        // + 300 = 19737900, and three times 999 gives 999 * 65793 = 65727207.
        QTest::addRow("ID groups above 255 count in full")
            << Bursts{wireRecord("010", "4", "1234567", "X", "300300300") +
                      wireRecord("011", "4", "1234567", "Y", "999999999") + "\x04"}
            << Events{record(10, 4, "1234567", "X", "19737900"),
                      record(11, 4, "1234567", "Y", "65727207")}
            << DownloadEnd::Complete;
        // Three groups of -1 give -(65536 + 256 + 1) = -65793. In the second record "  1" reads 1,
        // "a2 " starts with no number and reads 0, and "+03" reads 3, so the ID is 65536 + 0 + 3 =
        // 65539.
        QTest::addRow("ID groups with signs, blanks and letters")
            << Bursts{wireRecord("010", "4", "1234567", "X", "-01-01-01") +
                      wireRecord("011", "4", "1234567", "Y", "  1a2 +03") + "\x04"}
            << Events{record(10, 4, "1234567", "X", "-65793"),
                      record(11, 4, "1234567", "Y", "65539")}
            << DownloadEnd::Complete;

        // Capcode and text.
        QTest::addRow("capcode taken as it comes")
            << Bursts{wireRecord("020", "4", "12 a\r-0", "X", "000000000") + "\x04"}
            << Events{record(20, 4, "12 a\r-0", "X", "0")} << DownloadEnd::Complete;
        QTest::addRow("25-character text")
            << Bursts{wireRecord("020", "4", "1234567", kText25, "000000003") + "\x04"}
            << Events{record(20, 4, "1234567", kText25, "3")} << DownloadEnd::Complete;
        QTest::addRow("empty text")
            << Bursts{wireRecord("020", "4", "1234567", "", "000000003") + "\x04"}
            << Events{record(20, 4, "1234567", "", "3")} << DownloadEnd::Complete;
        QTest::addRow("text with blanks kept untrimmed")
            << Bursts{wireRecord("020", "4", "1234567", "  A B  ", "000000003") + "\x04"}
            << Events{record(20, 4, "1234567", "  A B  ", "3")} << DownloadEnd::Complete;
        // The Z must be consumed although it is not kept. Left in the stream it would shift the
        // groups to Z00, 000 and 100, and the ID would read 100 instead of 258.
        QTest::addRow("26th text byte that is no CR is dropped, the ID follows")
            << Bursts{"\x01" "0204" "1234567" + kText25 + "Z" + "000001002" + "T" + "\x04"}
            << Events{record(20, 4, "1234567", kText25, "258")} << DownloadEnd::Complete;

        // Download settings records.
        QTest::addRow("escalation capcodes 0000000 and one with a letter are emptied")
            << Bursts{wireSettings('\x1E', "0000000", "12a4567") + "\x04"}
            << Events{settings(30, "", "")} << DownloadEnd::Complete;
        // The fault byte 0 is a real value here and must not be taken for a missing one.
        QTest::addRow("escalation capcodes with leading zeros shown whole")
            << Bursts{wireSettings('\x00', "0000001", "0123456") + "\x04"}
            << Events{settings(0, "0000001", "0123456")} << DownloadEnd::Complete;
        // Between records 0xFF aborts the download. At this place it is data and is read as a
        // signed byte.
        QTest::addRow("fault byte 0xFF reads -1")
            << Bursts{wireSettings('\xFF', "1234567", "7654321") + "\x04"}
            << Events{settings(-1, "1234567", "7654321")} << DownloadEnd::Complete;
        QTest::addRow("escalation capcode with a blank is emptied")
            << Bursts{wireSettings('\x05', " 123456", "123456 ") + "\x04"}
            << Events{settings(5, "", "")} << DownloadEnd::Complete;
        QTest::addRow("settings between records")
            << Bursts{first + wireSettings('\x01', "1111111", "2222222") + second + "\x04"}
            << Events{firstRead, settings(1, "1111111", "2222222"), secondRead}
            << DownloadEnd::Complete;

        // Records cut short: what came before stays reported.
        QTest::addRow("record cut in its index")
            << Bursts{first + "\x01" "30"} << Events{firstRead} << DownloadEnd::RecordCut;
        QTest::addRow("record cut before its rate digit")
            << Bursts{first + "\x01" "309"} << Events{firstRead} << DownloadEnd::RecordCut;
        QTest::addRow("record cut in its capcode")
            << Bursts{first + "\x01" "3094" "123456"} << Events{firstRead}
            << DownloadEnd::RecordCut;
        QTest::addRow("record cut in its text")
            << Bursts{first + "\x01" "3094" "1234567" "HEL"} << Events{firstRead}
            << DownloadEnd::RecordCut;
        // The lone fourth digit is taken as a short group at the first silence. The third group
        // then gets nothing, and that cuts the record. In the chunked run this takes two silences,
        // which is why feedInChunks repeats the silence at the end.
        QTest::addRow("record cut in its ID")
            << Bursts{first + "\x01" "3094" "1234567" "HELLO\r" "0000"} << Events{firstRead}
            << DownloadEnd::RecordCut;
        // A record is reported only once its trailing byte has arrived, so even a complete ID is
        // not enough.
        QTest::addRow("record without its trailing byte")
            << Bursts{first + "\x01" "3094" "1234567" "HELLO\r" "000000001"} << Events{firstRead}
            << DownloadEnd::RecordCut;
        QTest::addRow("skipped index cut short ends the download too")
            << Bursts{first + "\x01" "4004" "1234567" "HELLO\r" "000000001"}
            << Events{firstRead} << DownloadEnd::RecordCut;
        // Unlike a cut record, a cut settings record is still reported with the fields that
        // arrived whole. The three digits of Level 1 are dropped and leave it absent, not empty.
        QTest::addRow("settings cut in Level 1")
            << Bursts{"\x05" "0" "\x07" "123"} << Events{settings(7, std::nullopt, std::nullopt)}
            << DownloadEnd::SettingsCut;
        QTest::addRow("settings cut in Level 2 keep fault and Level 1")
            << Bursts{"\x05" "0" "\x07" "1234567" "765"}
            << Events{settings(7, "1234567", std::nullopt)} << DownloadEnd::SettingsCut;
        // Even without a single field the settings event comes, with nothing in it, before the
        // ending.
        QTest::addRow("settings without a fault byte")
            << Bursts{"\x05"} << Events{settings(std::nullopt, std::nullopt, std::nullopt)}
            << DownloadEnd::SettingsCut;

        // The line falls silent inside a record and comes back.
        QTest::addRow("index split by a silence ends the download")
            << Bursts{"\x01" "30", "94" "1234567" "A\r" "000000001" "T" "\x04"} << Events{}
            << DownloadEnd::RecordCut;
        QTest::addRow("silence inside the text ends the record")
            << Bursts{"\x01" "0304" "1234567" "HE", "LLO\r" "000000001" "T" "\x04"}
            << Events{} << DownloadEnd::RecordCut;
        // No byte of the second group came before the silence, so there is nothing to read as a
        // number. The next row differs in that part of its group had arrived.
        QTest::addRow("silence before an ID group ends the record")
            << Bursts{"\x01" "0304" "1234567" "A\r" "001", "000002" "T" "\x04"}
            << Events{} << DownloadEnd::RecordCut;
        // The first group is "00" and reads 0. The next burst gives 100 and 000, so the ID is 100
        // * 256 = 25600. The 2 then serves as the trailing byte, the T opens no record and is
        // skipped, and 0x04 ends the download.
        QTest::addRow("ID group cut by a silence reads what arrived")
            << Bursts{"\x01" "0304" "1234567" "A\r" "00", "1000002" "T" "\x04"}
            << Events{record(30, 4, "1234567", "A", "25600")} << DownloadEnd::Complete;
        QTest::addRow("silence for the fault byte ends the settings record")
            << Bursts{"\x05" "0", "1234567" "7654321" "\x04"}
            << Events{settings(std::nullopt, std::nullopt, std::nullopt)}
            << DownloadEnd::SettingsCut;
    }
    // clang-format on
    void readsStream() {
        QFETCH(Bursts, line);
        QFETCH(Events, expected);
        QFETCH(DownloadEnd, end);
        kestrix::MemorySource source = lineOf(line);
        CollectedEvents events;
        // A failed QCOMPARE returns from the test, so with a wrong ending the events are not
        // compared.
        QCOMPARE(kestrix::readDownload(source, events), end);
        QCOMPARE(events.events, expected);
    }

    // Every way of splitting the same stream into chunks, one byte at a time,
    // any fixed size, random sizes or all at once, gives the same records and
    // the same end as reading it field by field.
    void anyChunkingGivesTheSameDownload_data() { readsStream_data(); }
    void anyChunkingGivesTheSameDownload() {
        QFETCH(Bursts, line);
        QFETCH(Events, expected);
        QFETCH(DownloadEnd, end);
        // Starts at 1 so that the row with one empty burst still gets a pass.
        std::size_t longest = 1;
        for (const std::string& burst : line)
            longest = std::max(longest, burst.size());
        // At the largest size each burst goes in whole. Larger sizes would add nothing, because
        // feedInChunks limits a chunk to what is left of the burst.
        for (std::size_t size = 1; size <= longest; ++size) {
            CollectedEvents events;
            QCOMPARE(feedInChunks(bytesOf(line), events, [size] { return size; }),
                     std::optional(end));
            QCOMPARE(events.events, expected);
        }
        std::mt19937 random(static_cast<std::uint32_t>(qHash(QTest::currentDataTag())));
        // The lower bound must stay at 1: a chunk of size 0 would hand the parser nothing, and the
        // loop in feedInChunks would not move on.
        std::uniform_int_distribution<std::size_t> sizes(1, kLongestRandomChunk);
        for (int chunking = 0; chunking < kRandomChunkings; ++chunking) {
            CollectedEvents events;
            // The generator is captured by reference, so its state carries on from chunk to chunk
            // and from pass to pass, and the passes draw different sizes.
            QCOMPARE(feedInChunks(bytesOf(line), events, [&] { return sizes(random); }),
                     std::optional(end));
            QCOMPARE(events.events, expected);
        }
    }

    // The parser must leave whatever follows the end or abort byte unread.
    // clang-format off
    void stopsAtTheEndByte_data() {
        QTest::addColumn<Bursts>("line");
        QTest::addRow("end byte") << Bursts{"\x04" "\x01" "0004"};
        QTest::addRow("abort byte") << Bursts{"\x01" "0004" "1234567" "A\r" "000000000" "T"
                                              "\xFF" "\x01" "0004"};
    }
    // clang-format on
    void stopsAtTheEndByte() {
        QFETCH(Bursts, line);
        kestrix::MemorySource source = lineOf(line);
        CollectedEvents events;
        kestrix::readDownload(source, events);
        // In both rows the bytes behind the stopping byte are SOH, three index digits and a rate
        // digit, which makes five.
        QCOMPARE(source.unread(), std::size_t{5});
    }

    // One read per field and one per text byte: a read never asks for bytes
    // beyond the field, so nothing of the next record is taken early.
    // clang-format off
    void readsFieldByField() {
        kestrix::MemorySource source(
            bytesOf("\x01" "0014" "1234567" "AB\r" "000000001" "T" "\x05" "0" "\x01" "1234567"
                    "7654321" "\x04"));
        LoggingSource logging(source);
        CollectedEvents events;
        QCOMPARE(kestrix::readDownload(logging, events), DownloadEnd::Complete);
        // The three ones after the 7 are A, B and CR, the three threes are the ID groups, and the
        // last one is the trailing byte. In the settings the ones are ENQ, the unused byte and the
        // fault byte.
        const std::vector<std::size_t> expected{1, 3, 1, 7, 1, 1, 1, 3, 3, 3, 1, // record
                                                1, 1, 1, 7, 7,                   // settings
                                                1};                              // end byte
        QCOMPARE(logging.requested, expected);
    }

    // A text that never meets its CR stops after 26 reads; the ID follows.
    void textReadsAtMost26Bytes() {
        // Of the 30 X, 26 go to the text. The other four and the five zeros fill the groups XXX,
        // X00 and 000, so T falls on the trailing byte and 0x04 on the end byte.
        kestrix::MemorySource source(bytesOf("\x01" "0014" "1234567" + std::string(30, 'X') + "00000T\x04"));
        LoggingSource logging(source);
        CollectedEvents events;
        kestrix::readDownload(logging, events);
        std::vector<std::size_t> expected{1, 3, 1, 7};
        expected.insert(expected.end(), 26, 1);
        // Three ID groups, the trailing byte and the end byte.
        expected.insert(expected.end(), {3, 3, 3, 1, 1});
        QCOMPARE(logging.requested, expected);
    }

    // Once a read inside a record has brought nothing, it waited out its whole
    // time-out: no further read is made, so a cut record fails after one
    // time-out rather than one per field still due.
    void silenceInsideARecordEndsItAtOnce_data() {
        QTest::addColumn<Bursts>("line");
        QTest::addColumn<std::vector<std::size_t>>("reads");
        // The last number of each list is the read that brings nothing: here the one after A and
        // B, in the ID row the one for the second group, in the settings row the one for the
        // unused byte.
        QTest::addRow("in the text") << Bursts{"\x01" "0014" "1234567" "AB"}
                                     << std::vector<std::size_t>{1, 3, 1, 7, 1, 1, 1};
        QTest::addRow("in the ID") << Bursts{"\x01" "0014" "1234567" "AB\r" "001"}
                                   << std::vector<std::size_t>{1, 3, 1, 7, 1, 1, 1, 3, 3};
        QTest::addRow("in the settings") << Bursts{"\x05"} << std::vector<std::size_t>{1, 1};
    }
    void silenceInsideARecordEndsItAtOnce() {
        QFETCH(Bursts, line);
        QFETCH(std::vector<std::size_t>, reads);
        kestrix::MemorySource source = lineOf(line);
        LoggingSource logging(source);
        CollectedEvents events;
        kestrix::readDownload(logging, events);
        QCOMPARE(logging.requested, reads);
    }

    // A lost line ends the download at once, wherever it happens; what came
    // before stays reported.
    void lostLineEndsTheDownload_data() {
        // There is no column for the ending, because the test expects LineLost for each row.
        QTest::addColumn<Bursts>("line");
        QTest::addColumn<Events>("expected");
        const std::string first = "\x01" "0014" "1234567" "AB\r" "000000001" "T";
        const DownloadRecord firstRead = record(1, 4, "1234567", "AB", "1");
        QTest::addRow("between records") << Bursts{first} << Events{firstRead};
        QTest::addRow("in a record's capcode") << Bursts{first + "\x01" "0024" "12"}
                                               << Events{firstRead};
        QTest::addRow("in a record's text") << Bursts{first + "\x01" "0024" "1234567" "A"}
                                            << Events{firstRead};
        // The same bytes end as SettingsCut in readsStream_data, where the line only falls silent.
        // Here too the fault byte is reported before the download ends.
        QTest::addRow("in the settings") << Bursts{"\x05" "0" "\x07" "123"}
                                         << Events{settings(7, std::nullopt, std::nullopt)};
    }
    void lostLineEndsTheDownload() {
        QFETCH(Bursts, line);
        QFETCH(Events, expected);
        kestrix::MemorySource source = lineOf(line);
        // Must come before the download is read: it makes the line fail after the last burst
        // instead of falling silent.
        source.loseLineAtEnd();
        CollectedEvents events;
        QCOMPARE(kestrix::readDownload(source, events), DownloadEnd::LineLost);
        QCOMPARE(events.events, expected);
    }
    // clang-format on
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(DownloadParserTest)
#include "tst_download_parser.moc"
