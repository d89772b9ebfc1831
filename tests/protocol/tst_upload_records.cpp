/*
 * Checks the way from a TransmitterTable and UploadSettings to the bytes of an upload. planUpload
 * picks the entries to send and encodes them, findUnsendableField looks for control characters
 * that would break the framing, and findWireChanges lists values that come back different from
 * what was entered. encodeUploadSettings and readUploadSettings handle the settings, as bytes and
 * from typed text. Most tests take a default Entry, change a field or two, put it into a fresh
 * table and compare with results written out by hand, so a change of the record layout has to be
 * made in these rows too.
 */
#include "number_text.h"
#include "upload_records.h"

#include <QTest>

#include <string>
#include <vector>

using namespace std::string_literals;
using kestrix::TransmitterTable;
using kestrix::UploadSettings;

namespace {

// A valid entry that goes out unchanged: enabled, Slow, with a full seven-digit capcode. The rows
// rely on these defaults in their expected bytes, so another default here changes nearly every
// record below.
struct Entry {
    int index = 7;
    int rate = 4;
    bool disabled = false;
    bool pendant = false;
    std::string capcode = "1234567";
    std::string text = "HELLO";
    // 258 is 1 * 256 + 2, so it goes out as 000001002. The differing bytes show that the high byte
    // comes first.
    std::string id = "258";
};

// Writes all the fields of the entry, defaults included, so nothing an index held before shines
// through. Other indices are not touched.
void put(TransmitterTable& table, const Entry& entry) {
    table.setRate(entry.index, entry.rate);
    table.setDisabled(entry.index, entry.disabled);
    table.setPendant(entry.index, entry.pendant);
    table.setCapcode(entry.index, entry.capcode);
    table.setText(entry.index, entry.text);
    table.setTransmitterId(entry.index, entry.id);
}

Entry withCapcode(std::string capcode) {
    Entry entry;
    entry.capcode = std::move(capcode);
    return entry;
}

Entry withId(std::string id) {
    Entry entry;
    entry.id = std::move(id);
    return entry;
}

Entry withText(std::string text) {
    Entry entry;
    entry.text = std::move(text);
    return entry;
}

// Takes the three values together because the rate digit depends on all of them.
Entry withRate(int rate, bool disabled, bool pendant) {
    Entry entry;
    entry.rate = rate;
    entry.disabled = disabled;
    entry.pendant = pendant;
    return entry;
}

Entry atIndex(int index) {
    Entry entry;
    entry.index = index;
    return entry;
}

// Copies by length, so a zero byte inside the string is kept. The expected literals need their s
// suffix for the same reason: without it the string would end at the first zero byte.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// "index field value > sent = held", or without the index for a setting.
QStringList described(const std::vector<kestrix::WireChange>& changes) {
    QStringList lines;
    // An entry change reads "7 rate 12 > 4 = slow"; a setting has no index and starts with its
    // field name. fromLatin1 turns each byte into one character, so no byte is lost to decoding.
    for (const kestrix::WireChange& change : changes)
        lines << (change.index ? QString("%1 ").arg(*change.index) : QString()) +
                     QString::fromStdString(std::string(kestrix::uploadFieldName(change.field))) +
                     ' ' + QString::fromLatin1(change.value) + " > " +
                     QString::fromLatin1(change.sent) + " = " + QString::fromLatin1(change.held);
    return lines;
}

} // namespace

// QFETCH passes the values through QVariant, which needs these types registered. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace, ahead of the first
// use.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(UploadSettings)

class UploadRecordsTest : public QObject {
    Q_OBJECT

private slots:
    // One entry in an otherwise empty table goes out as exactly one record.
    // Byte strings below keep each record field as a literal of its own, side by
    // side; the formatter would put every literal on a line of its own.
    // clang-format off
    void encodesEntry_data() {
        // A record is 0x01, three index digits, 0x02, the rate digit, seven capcode digits, the
        // text, 0x04 and CR, nine ID digits and CR: 25 bytes plus the text. The literals also have
        // to stay split for the compiler, since a hex escape takes every hex digit that follows:
        // "\x01" joined with "007" would be read as one number.
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<bool>("pendantsOnWire");
        QTest::addColumn<std::string>("record");
        QTest::addColumn<int>("rateAfter");

        // Capcode field.
        QTest::addRow("capcode 123")
            << withCapcode("123") << false
            << "\x01" "007" "\x02" "4" "0000123" "HELLO" "\x04\r" "000001002\r"s << 4;
        // A capcode without leading digits counts as 0 and is padded to seven places.
        QTest::addRow("empty capcode")
            << withCapcode("") << false
            << "\x01" "007" "\x02" "4" "0000000" "HELLO" "\x04\r" "000001002\r"s << 4;
        // Reading stops at the first character that is no digit, so 12ab gives 12 and not 0.
        QTest::addRow("capcode 12ab")
            << withCapcode("12ab") << false
            << "\x01" "007" "\x02" "4" "0000012" "HELLO" "\x04\r" "000001002\r"s << 4;
        // The cut is made at the right end: the eighth digit is dropped, not the first.
        QTest::addRow("capcode 12345678, held as its first seven")
            << withCapcode("12345678") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        // -1 is taken as an unsigned 32-bit number, 4294967295, and its ten digits are then cut to
        // seven.
        QTest::addRow("capcode -1: first seven digits of 4294967295")
            << withCapcode("-1") << false
            << "\x01" "007" "\x02" "4" "4294967" "HELLO" "\x04\r" "000001002\r"s << 4;
        // Leading blanks are skipped, and the blank after 42 ends the number.
        QTest::addRow("capcode after blanks")
            << withCapcode("  42 x") << false
            << "\x01" "007" "\x02" "4" "0000042" "HELLO" "\x04\r" "000001002\r"s << 4;

        // Transmitter ID field.
        QTest::addRow("ID 70000")
            << withId("70000") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "001017112\r"s << 4;
        // A text that is no integer gives ID 0, and the record still goes out.
        QTest::addRow("empty ID")
            << withId("") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000000000\r"s << 4;
        QTest::addRow("ID abc")
            << withId("abc") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000000000\r"s << 4;
        // The ID accepts hexadecimal with 0x or $, unlike the capcode, where the same text stops
        // at the x and gives 0.
        QTest::addRow("ID 0x10 is 16")
            << withId("0x10") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000000016\r"s << 4;
        QTest::addRow("ID $FFFFFF is the largest")
            << withId("$FFFFFF") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "255255255\r"s << 4;
        QTest::addRow("capcode 0x10 is read from its start: 0")
            << withCapcode("0x10") << false
            << "\x01" "007" "\x02" "4" "0000000" "HELLO" "\x04\r" "000001002\r"s << 4;
        // The whole ID has to be a number. 12ab gives 0 here, while as a capcode it gives 12.
        QTest::addRow("ID 12ab is no integer")
            << withId("12ab") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000000000\r"s << 4;
        // Only the low three bytes are sent. 16777216 is 2 to the power of 24, so all three are
        // zero.
        QTest::addRow("ID 16777216 loses bit 24")
            << withId("16777216") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000000000\r"s << 4;
        // 99999999 is 0x5F5E0FF. Its low three bytes F5, E0 and FF go out in decimal as 245, 224
        // and 255.
        QTest::addRow("ID 99999999")
            << withId("99999999") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "245224255\r"s << 4;
        // All bits of -1 are set, so each of the three bytes is 255.
        QTest::addRow("ID -1")
            << withId("-1") << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "255255255\r"s << 4;

        // Text and index.
        QTest::addRow("25-byte text: 50-byte record")
            << withText("ABCDEFGHIJKLMNOPQRSTUVWXY") << false
            << "\x01" "007" "\x02" "4" "1234567" "ABCDEFGHIJKLMNOPQRSTUVWXY" "\x04\r"
               "000001002\r"s
            << 4;
        // The text is neither trimmed nor padded; a single blank is enough for an entry to be
        // sent.
        QTest::addRow("text of blanks is sent")
            << withText("   ") << false
            << "\x01" "007" "\x02" "4" "1234567" "   " "\x04\r" "000001002\r"s << 4;
        QTest::addRow("index 309")
            << atIndex(309) << false
            << "\x01" "309" "\x02" "4" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        // Index 0 is an ordinary entry and is padded to three digits like the others.
        QTest::addRow("index 0")
            << atIndex(0) << false
            << "\x01" "000" "\x02" "4" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        // A disabled entry is sent even without a text, with 12 blanks in its place: 25 + 12 = 37
        // bytes. Its chosen rate 2 gives way to 0, on the line and in the rate kept afterwards.
        Entry disabledEmpty = withRate(2, true, false);
        disabledEmpty.text = "";
        QTest::addRow("disabled with empty text: 12 blanks, digit 0, 37 bytes")
            << disabledEmpty << false
            << "\x01" "007" "\x02" "0" "1234567" "            " "\x04\r" "000001002\r"s << 0;

        // Rate digit and the rate kept afterwards: rate, disabled, pendant.
        QTest::addRow("enabled, no rate chosen: Slow")
            << withRate(0, false, false) << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        QTest::addRow("disabled at Medium: digit 0")
            << withRate(2, true, false) << false
            << "\x01" "007" "\x02" "0" "1234567" "HELLO" "\x04\r" "000001002\r"s << 0;
        // The digit is 2 + 4 = 6. The rate kept afterwards has the 4 taken off again, so it stays
        // 2.
        QTest::addRow("pendant at Medium, pendants on the wire")
            << withRate(2, false, true) << true
            << "\x01" "007" "\x02" "6" "1234567" "HELLO" "\x04\r" "000001002\r"s << 2;
        // With pendants off the wire the flag adds nothing, and the digit is the plain rate.
        QTest::addRow("pendant at Medium, pendants not on the wire")
            << withRate(2, false, true) << false
            << "\x01" "007" "\x02" "2" "1234567" "HELLO" "\x04\r" "000001002\r"s << 2;
        // Disabled makes the rate 0, and the pendant adds its 4. A digit of 4 is not above the
        // offset, so it is kept whole as rate 4 and the chosen rate 1 is gone.
        QTest::addRow("disabled pendant, pendants on the wire: digit 4, keeps 4")
            << withRate(1, true, true) << true
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        QTest::addRow("disabled pendant, pendants not on the wire")
            << withRate(1, true, true) << false
            << "\x01" "007" "\x02" "0" "1234567" "HELLO" "\x04\r" "000001002\r"s << 0;
        QTest::addRow("pendant at Slow")
            << withRate(4, false, true) << true
            << "\x01" "007" "\x02" "8" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        QTest::addRow("pendant at Fast")
            << withRate(1, false, true) << true
            << "\x01" "007" "\x02" "5" "1234567" "HELLO" "\x04\r" "000001002\r"s << 1;
        // The missing rate becomes Slow first and the pendant's 4 is added after that: 4 + 4 = 8.
        // In the other order the digit would be 4.
        QTest::addRow("pendant with no rate chosen")
            << withRate(0, false, true) << true
            << "\x01" "007" "\x02" "8" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        // 5 + 4 = 9 is the highest sum that still fits one digit.
        QTest::addRow("downloaded code 5 as pendant: digit 9")
            << withRate(5, false, true) << true
            << "\x01" "007" "\x02" "9" "1234567" "HELLO" "\x04\r" "000001002\r"s << 5;
        // The rate kept afterwards follows from the digit alone: 5 is above 4, so 5 - 4 = 1 is
        // kept although the entry is no pendant.
        QTest::addRow("code 5 without pendant: digit 5, keeps 1")
            << withRate(5, false, false) << false
            << "\x01" "007" "\x02" "5" "1234567" "HELLO" "\x04\r" "000001002\r"s << 1;
        QTest::addRow("unknown code 3 goes out as it is")
            << withRate(3, false, false) << false
            << "\x01" "007" "\x02" "3" "1234567" "HELLO" "\x04\r" "000001002\r"s << 3;
        // The same rule as for digit 5: 7 - 4 = 3.
        QTest::addRow("code 7 fits one digit: digit 7, keeps 3")
            << withRate(7, false, false) << false
            << "\x01" "007" "\x02" "7" "1234567" "HELLO" "\x04\r" "000001002\r"s << 3;

        // Codes no digit can carry go out as if no rate were chosen.
        QTest::addRow("code 7 with the pendant's 4 would be 11: Slow")
            << withRate(7, false, true) << true
            << "\x01" "007" "\x02" "8" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        // 12 would take two digits and shift every later field of the record, so it is replaced by
        // Slow.
        QTest::addRow("code 12: Slow")
            << withRate(12, false, false) << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        QTest::addRow("code -3: Slow")
            << withRate(-3, false, false) << false
            << "\x01" "007" "\x02" "4" "1234567" "HELLO" "\x04\r" "000001002\r"s << 4;
        // Disabled is settled before the range of the code matters, so an unusable code still
        // gives 0 and not Slow.
        QTest::addRow("disabled with code 12: digit 0")
            << withRate(12, true, false) << false
            << "\x01" "007" "\x02" "0" "1234567" "HELLO" "\x04\r" "000001002\r"s << 0;
    }
    // clang-format on
    void encodesEntry() {
        QFETCH(Entry, entry);
        QFETCH(bool, pendantsOnWire);
        QFETCH(std::string, record);
        QFETCH(int, rateAfter);
        TransmitterTable table;
        put(table, entry);
        const auto planned = kestrix::planUpload(table, pendantsOnWire);
        // A failed QCOMPARE returns from the test, so planned[0] below is not reached with an
        // empty list.
        QCOMPARE(planned.size(), std::size_t{1});
        QCOMPARE(planned[0].index, entry.index);
        QCOMPARE(planned[0].bytes, bytesOf(record));
        QCOMPARE(planned[0].rateAfter, rateAfter);
    }

    // An entry of a new table is enabled and has no text, which is the one combination that is not
    // sent, even with pendants on the wire.
    void emptyTableSendsNoRecord() {
        QVERIFY(kestrix::planUpload(TransmitterTable{}, true).empty());
    }

    // Only an enabled entry with an empty text is skipped; the rest go out in
    // index order, and the table itself is left for the caller to update.
    void sendsEntriesWithSomethingToSendInOrder() {
        // The indices are filled out of order, so the expected order can only come from the index
        // and not from the order of the calls.
        TransmitterTable table;
        table.setText(309, "LAST");
        // This one has no text but is sent because it is disabled.
        table.setDisabled(150, true);
        table.setText(3, " ");
        table.setRate(4, 2); // enabled, empty text: skipped
        // A capcode alone does not get an entry sent; the text decides.
        table.setCapcode(5, "1234567");
        table.setText(0, "FIRST");
        const TransmitterTable before = table;

        const auto planned = kestrix::planUpload(table, false);
        std::vector<int> indices;
        for (const auto& record : planned)
            indices.push_back(record.index);
        QCOMPARE(indices, (std::vector<int>{0, 3, 150, 309}));
        QVERIFY(table == before);
    }

    // Every byte but zero in a text: only 0x01 to 0x1F and 0x7F stop a send.
    void findsEveryControlByteInAText() {
        // Each byte stands between two letters, so the search has to look inside the text and not
        // just at its ends. Bytes from 0x80 up must pass, also where char is signed and they turn
        // negative.
        for (int value = 1; value <= 0xFF; ++value) {
            TransmitterTable table;
            table.setText(42, std::string("A") + static_cast<char>(value) + "B");
            const auto found = kestrix::findUnsendableField(table);
            const bool control = value < 0x20 || value == 0x7F;
            // This check comes first because *found may be read only when a value is there. On a
            // failure the message shows the byte in hexadecimal.
            QVERIFY2(found.has_value() == control, qPrintable(QString::number(value, 16)));
            if (control)
                QCOMPARE(*found, (kestrix::UnsendableField{42, kestrix::UploadField::Text,
                                                           static_cast<std::uint8_t>(value)}));
        }
    }

    // The found column holds index, field and the byte as two hex digits, or nothing when the
    // entry itself has no control character.
    void findsTheFirstUnsendableField_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("found");
        QTest::addRow("a clean entry") << Entry{} << "";
        QTest::addRow("escape in a capcode") << withCapcode("12\x1b") << "7 capcode 1b";
        QTest::addRow("tab in a transmitter ID") << withId("1\t2") << "7 transmitter ID 09";
        // Two fields are bad here, and the text must be the one named, although the capcode comes
        // earlier in the record.
        Entry both = withText("a\rb");
        // Assigned as std::string here and below: a short literal assigned makes GCC 12
        // at -O3 warn falsely (-Wrestrict).
        both.capcode = "\x04"s;
        QTest::addRow("the text before the capcode") << both << "7 text 0d";
        // Enabled without a text, so the entry stays at home and its bad capcode must not stop the
        // upload.
        Entry notSent = withText("");
        notSent.capcode = "\x01"s;
        QTest::addRow("an entry that is not sent holds nothing back") << notSent << "";
        // The same entry, now disabled, goes out with blanks for its text, so the capcode counts
        // again.
        Entry disabled = notSent;
        disabled.disabled = true;
        QTest::addRow("a disabled entry is sent with blanks: its capcode counts")
            << disabled << "7 capcode 01";
    }
    void findsTheFirstUnsendableField() {
        QFETCH(Entry, entry);
        QFETCH(QString, found);
        TransmitterTable table;
        put(table, entry);
        // Index 300 holds an escape in every row. For an entry at index 7 with a bad byte, the
        // search must stop there; for a clean or unsent one it runs on to 300.
        table.setText(300, "\x1b later index"); // never the first
        // A clean text at a lower index, which the search has to pass over.
        table.setText(3, "clean");
        const auto field = kestrix::findUnsendableField(table);
        // A hit at 300 means that the entry of the row had nothing to report, so it becomes a null
        // QString, which compares equal to the empty text of the row. uploadFieldName needs no
        // namespace here because its argument's type belongs to kestrix. The byte is padded with a
        // zero, so a tab reads 09.
        const QString described =
            field && field->index != 300
                ? QString("%1 %2 %3")
                      .arg(field->index)
                      .arg(QString::fromStdString(std::string(uploadFieldName(field->field))))
                      .arg(field->byte, 2, 16, QChar('0'))
                : QString();
        QCOMPARE(described, found);
    }

    // The exact wording is pinned, with the byte in capitals as 0x1B. The message ends by saying
    // that nothing was sent, so the search has to run before the first byte of an upload goes out.
    void namesTheUnsendableField() {
        QCOMPARE(kestrix::unsendableFieldText({7, kestrix::UploadField::Capcode, 0x1B}),
                 std::string("index 7: the capcode holds the control character 0x1B, which the "
                             "device would take for part of the record's framing; nothing was "
                             "sent"));
    }

    // What the line carries in place of a value, by hand from the record layout.
    void findsValuesTheLineChanges_data() {
        // A line of changes gives the entered value, what is sent and what it is read back as. A
        // change counts by value, not by spelling: 12 going out as 0000012 is none, 12ab going out
        // the same way is one.
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<bool>("pendantsOnWire");
        QTest::addColumn<QStringList>("changes");
        QTest::addRow("capcode -1")
            << withCapcode("-1") << false << QStringList{"7 capcode -1 > 4294967 = 4294967"};
        QTest::addRow("capcode 12ab")
            << withCapcode("12ab") << false << QStringList{"7 capcode 12ab > 0000012 = 0000012"};
        QTest::addRow("capcode 12, padded only") << withCapcode("12") << false << QStringList();
        QTest::addRow("empty capcode and ID") << withId("") << false << QStringList();
        // The nine digits are three bytes, read back as one number: 255 * 65536 + 255 * 256 + 255
        // = 16777215.
        QTest::addRow("ID -1") << withId("-1") << false
                               << QStringList{"7 transmitter ID -1 > 255255255 = 16777215"};
        // Read back, this is 245 * 65536 + 224 * 256 + 255 = 16113919.
        QTest::addRow("ID 99999999")
            << withId("99999999") << false
            << QStringList{"7 transmitter ID 99999999 > 245224255 = 16113919"};
        QTest::addRow("ID 16777216") << withId("16777216") << false
                                     << QStringList{"7 transmitter ID 16777216 > 000000000 = 0"};
        // The largest value that three bytes hold, so nothing is lost; one more, as in the row
        // before, comes back as 0.
        QTest::addRow("ID 16777215, the largest") << withId("16777215") << false << QStringList();
        // Sent as 000000016, which is the same number in another spelling and therefore not
        // listed.
        QTest::addRow("ID 0x10 goes out as its value") << withId("0x10") << false << QStringList();
        QTest::addRow("ID $1000000 as its low three bytes")
            << withId("$1000000") << false
            << QStringList{"7 transmitter ID $1000000 > 000000000 = 0"};
        // The same text that is fine as an ID loses its value as a capcode, because reading stops
        // at the x.
        QTest::addRow("capcode 0x10 goes out as its leading 0")
            << withCapcode("0x10") << false << QStringList{"7 capcode 0x10 > 0000000 = 0000000"};
        QTest::addRow("ID 12ab, no number")
            << withId("12ab") << false << QStringList{"7 transmitter ID 12ab > 000000000 = 0"};
        QTest::addRow("rate 12 goes Slow")
            << withRate(12, false, false) << false << QStringList{"7 rate 12 > 4 = slow"};
        // 6 + 4 = 10 does not fit one digit, so the rate falls back to Slow and goes out as 4 + 4
        // = 8. The held part leaves out the pendant's 4 and names the rate.
        QTest::addRow("rate 6 of a pendant on the line: Slow and its 4")
            << withRate(6, false, true) << true << QStringList{"7 rate 6 > 8 = slow"};
        // Without the added 4 the code fits one digit and goes out as 6, so nothing is listed.
        QTest::addRow("rate 6 of a pendant, pendants not on the line")
            << withRate(6, false, true) << false << QStringList();
        // An unset rate always goes out as Slow, so this is no loss worth a line.
        QTest::addRow("rate 0 goes Slow, as a send does")
            << withRate(0, false, false) << false << QStringList();
        // The 0 replaces any rate of a disabled entry, so even the unusable 12 is not listed.
        QTest::addRow("a disabled entry goes with 0, as a send does")
            << withRate(12, true, false) << false << QStringList();
        // The capcode -1 would be listed if the entry went out; without a text it does not.
        Entry notSent = withText("");
        notSent.capcode = "-1";
        QTest::addRow("an entry that is not sent") << notSent << false << QStringList();
        // Rate, capcode and ID change together to fix the order of the lines. -5 is 4294967291
        // unsigned and is cut to the same seven digits as -1.
        Entry several = withCapcode("-5");
        several.id = "-1";
        several.rate = 10;
        QTest::addRow("in the order they go out")
            << several << false
            << QStringList{"7 rate 10 > 4 = slow", "7 capcode -5 > 4294967 = 4294967",
                           "7 transmitter ID -1 > 255255255 = 16777215"};
    }
    void findsValuesTheLineChanges() {
        QFETCH(Entry, entry);
        QFETCH(bool, pendantsOnWire);
        QFETCH(QStringList, changes);
        TransmitterTable table;
        put(table, entry);
        // Default settings add no lines, so the list holds just what the entry brings about.
        QCOMPARE(described(kestrix::findWireChanges(table, pendantsOnWire, UploadSettings{})),
                 changes);
    }

    // The fault hours travel as one byte and come back as a signed one, so -128 to 127 survive.
    // Levels are sent as seven digits, which makes 9999999 the largest that fits.
    void findsSettingsTheLineChanges_data() {
        QTest::addColumn<UploadSettings>("settings");
        QTest::addColumn<QStringList>("changes");
        QTest::addRow("fault 30, levels of seven digits")
            << UploadSettings{30, 9999999, 0} << QStringList();
        // 260 - 256 = 4 is all that is left in the byte.
        QTest::addRow("fault 260 as its low byte")
            << UploadSettings{260, 0, 0} << QStringList{"fault hours 260 > 4 = 4"};
        QTest::addRow("fault -1 as its low byte, read back as itself")
            << UploadSettings{-1, 0, 0} << QStringList();
        // The byte is 256 - 25 = 231, and read as signed it is -25 again, so there is nothing to
        // list.
        QTest::addRow("fault -25 as the byte 231, read back as itself")
            << UploadSettings{-25, 0, 0} << QStringList();
        QTest::addRow("fault -128, the lowest that comes back")
            << UploadSettings{-128, 0, 0} << QStringList();
        // -129 + 256 = 127: one below the signed range comes back at its upper end.
        QTest::addRow("fault -129 comes back positive")
            << UploadSettings{-129, 0, 0} << QStringList{"fault hours -129 > 127 = 127"};
        QTest::addRow("fault 127 comes back as itself")
            << UploadSettings{127, 0, 0} << QStringList();
        // The byte itself is right, but read as signed it is 200 - 256 = -56. The line shows both,
        // as sent and as held.
        QTest::addRow("fault 200 comes back negative")
            << UploadSettings{200, 0, 0} << QStringList{"fault hours 200 > 200 = -56"};
        QTest::addRow("fault 256 comes back as 0")
            << UploadSettings{256, 0, 0} << QStringList{"fault hours 256 > 0 = 0"};
        // Levels are cut like capcodes: -1 becomes 4294967295 and both keep their first seven
        // digits.
        QTest::addRow("negative and wide levels")
            << UploadSettings{0, -1, 12345678}
            << QStringList{"level 1 -1 > 4294967 = 4294967",
                           "level 2 12345678 > 1234567 = 1234567"};
    }
    void findsSettingsTheLineChanges() {
        QFETCH(UploadSettings, settings);
        QFETCH(QStringList, changes);
        // The table is empty, so each line comes from the settings and starts without an index.
        QCOMPARE(described(kestrix::findWireChanges(TransmitterTable{}, false, settings)), changes);
    }

    // clang-format off
    void encodesSettings_data() {
        // The settings record has a fixed 17 bytes: 0x05, the character 0, the fault hours and two
        // levels of seven digits. The fault hours are one raw byte, not decimal digits as in the
        // ID of an entry.
        QTest::addColumn<UploadSettings>("settings");
        QTest::addColumn<std::string>("record");
        QTest::addRow("fault 30, empty levels")
            << UploadSettings{30, 0, 0} << "\x05" "0" "\x1E" "0000000" "0000000"s;
        // The fault byte is a real zero in the middle of the record, so the length must come from
        // the string object and not from a terminator.
        QTest::addRow("fault 0, levels zero-padded")
            << UploadSettings{0, 1234567, 12345} << "\x05" "0" "\x00" "1234567" "0012345"s;
        QTest::addRow("fault -1 as its low byte")
            << UploadSettings{-1, 1, 2} << "\x05" "0" "\xFF" "0000001" "0000002"s;
        // 300 - 256 = 44, which is 0x2C. 99999999 has eight digits and loses its last one.
        QTest::addRow("fault 300 as its low byte, wide levels cut to seven")
            << UploadSettings{300, -1, 99999999} << "\x05" "0" "\x2C" "4294967" "9999999"s;
    }
    // clang-format on
    void encodesSettings() {
        QFETCH(UploadSettings, settings);
        QFETCH(std::string, record);
        QCOMPARE(kestrix::encodeUploadSettings(settings), bytesOf(record));
    }

    void readsSettings_data() {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QByteArray>("level1");
        QTest::addColumn<QByteArray>("level2");
        QTest::addColumn<UploadSettings>("expected");
        // An empty level counts as 0, but an empty fault is an error, as the rows of
        // rejectsSettings show.
        QTest::addRow("empty levels count 0")
            << QByteArray("30") << QByteArray() << QByteArray() << UploadSettings{30, 0, 0};
        QTest::addRow("all three given")
            << QByteArray("0") << QByteArray("1234567") << QByteArray("0012345")
            << UploadSettings{0, 1234567, 12345};
        // Leading blanks and a plus or minus sign are accepted in front of the digits.
        QTest::addRow("leading blanks and a sign") << QByteArray(" -1") << QByteArray("+5")
                                                   << QByteArray("  7") << UploadSettings{-1, 5, 7};
        // $ and 0x both work, with letters and prefix in either case: $1E and 0X1e are 30,
        // 0x12D687 is 1234567.
        QTest::addRow("hexadecimal in all three")
            << QByteArray("$1E") << QByteArray("0x12D687") << QByteArray("0X1e")
            << UploadSettings{30, 1234567, 30};
    }
    void readsSettings() {
        QFETCH(QByteArray, fault);
        QFETCH(QByteArray, level1);
        QFETCH(QByteArray, level2);
        QFETCH(UploadSettings, expected);
        QCOMPARE(kestrix::readUploadSettings(fault.toStdString(), level1.toStdString(),
                                             level2.toStdString()),
                 expected);
    }

    // The first text that is no integer is the one the error names.
    void rejectsSettings_data() {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QByteArray>("level1");
        QTest::addColumn<QByteArray>("level2");
        QTest::addColumn<QByteArray>("message");
        QTest::addRow("empty fault") << QByteArray() << QByteArray() << QByteArray()
                                     << QByteArray("'' is not a valid integer value");
        // The settings are strict where a capcode is not: 12a is refused as a whole instead of
        // being read as 12.
        QTest::addRow("Level 2 of 12a")
            << QByteArray("30") << QByteArray("1234567") << QByteArray("12a")
            << QByteArray("'12a' is not a valid integer value");
        // One blank is not an empty level, so it is parsed and refused, and the message quotes it
        // unchanged.
        QTest::addRow("Level 1 of one blank") << QByteArray("30") << QByteArray(" ") << QByteArray()
                                              << QByteArray("' ' is not a valid integer value");
        // Both texts are bad, and the message must name the fault, so it has to be read before the
        // levels.
        QTest::addRow("fault named before Level 1")
            << QByteArray("x") << QByteArray("y") << QByteArray()
            << QByteArray("'x' is not a valid integer value");
        // One more than 2147483647, the largest signed 32-bit value; it is refused and must not
        // wrap round to a negative number.
        QTest::addRow("fault beyond 32 bits")
            << QByteArray("2147483648") << QByteArray() << QByteArray()
            << QByteArray("'2147483648' is not a valid "
                          "integer value");
    }
    void rejectsSettings() {
        QFETCH(QByteArray, fault);
        QFETCH(QByteArray, level1);
        QFETCH(QByteArray, level2);
        QFETCH(QByteArray, message);
        try {
            kestrix::readUploadSettings(fault.toStdString(), level1.toStdString(),
                                        level2.toStdString());
            // Reached only when nothing was thrown. Without this line a call that accepts bad text
            // would pass the test.
            QFAIL("no ConversionError");
        } catch (const kestrix::ConversionError& error) {
            // The whole message is compared, so the quotes round the rejected text are part of
            // what callers get.
            QCOMPARE(QByteArray(error.what()), message);
        }
    }
};

// The test class keeps no state between its slots, so each test can also be run alone by its name.
QTEST_GUILESS_MAIN(UploadRecordsTest)
#include "tst_upload_records.moc"
