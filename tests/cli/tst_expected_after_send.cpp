// The image a load brings back right after a send: every normalisation of the
// send, written out by hand here from the record layouts.

#include "expected_after_send.h"
#include "number_text.h"

#include <QTest>

#include <string>

using namespace kestrix;

namespace {

// Builds a DeviceImage by hand, passes it through expectedAfterSend and compares the result with
// values written out in data rows. The entry tests fill one table index through imageWithEntry and
// use onlyEntryOf to show that no other index was touched, while the settings tests fill the
// settings directly. Qt Test runs a slot once for each row its _data partner adds, and the slot
// fetches the columns by name. Each run builds its own image, so rows share no state and may be
// added in any order.
constexpr int kIndex = 7;

// The image with one entry at kIndex and default settings.
DeviceImage imageWithEntry(bool disabled, bool pendant, bool version24, int rate,
                           const std::string& capcode, const std::string& text,
                           const std::string& id) {
    // Whatever is not set here keeps its default, so the fault time and both Levels have to
    // convert as they stand: an empty fault time, for one, would end in a ConversionError before
    // the entry could be compared.
    DeviceImage image;
    image.table.setDisabled(kIndex, disabled);
    image.table.setPendant(kIndex, pendant);
    image.table.setRate(kIndex, rate);
    image.table.setCapcode(kIndex, capcode);
    image.table.setText(kIndex, text);
    image.table.setTransmitterId(kIndex, id);
    image.settings.version24 = version24;
    return image;
}

// An empty table but for the entry at kIndex of `from`.
TransmitterTable onlyEntryOf(const TransmitterTable& from) {
    // The entry is copied field by field, so comparing the result with its source can differ only
    // outside this index. It says nothing about whether the entry itself is right; the caller has
    // to check that separately.
    TransmitterTable table;
    table.setRate(kIndex, from.rate(kIndex));
    table.setDisabled(kIndex, from.disabled(kIndex));
    table.setPendant(kIndex, from.pendant(kIndex));
    table.setCapcode(kIndex, from.capcode(kIndex));
    table.setText(kIndex, from.text(kIndex));
    table.setTransmitterId(kIndex, from.transmitterId(kIndex));
    return table;
}

} // namespace

// Qt Test calls the private slots as test functions and treats a slot ending in _data as the row
// source of its namesake, so the two names must be kept in step.
class ExpectedAfterSendTest : public QObject {
    Q_OBJECT

private slots:
    void entryComesBackAsSent_data();
    void entryComesBackAsSent();
    void skippedEntryComesBackEmpty();
    void settingsComeBackAsLoaded_data();
    void settingsComeBackAsLoaded();
    void invalidSettingIsRefused_data();
    void invalidSettingIsRefused();
};

void ExpectedAfterSendTest::entryComesBackAsSent_data() {
    // Seven input columns come first, then six expected ones. Each row streams its values in
    // exactly this order and with matching types, so a column added or moved here means changing
    // every row and the QFETCH list below.
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("pendant");
    QTest::addColumn<bool>("version24");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("capcode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("expectedRate");
    QTest::addColumn<bool>("expectedPendant");
    QTest::addColumn<bool>("expectedDisabled");
    QTest::addColumn<QString>("expectedCapcode");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedId");

    // Rate 0 on an enabled entry comes back as 4. The ID 70000 is below 16777216, so it fits 24
    // bits and returns unchanged.
    QTest::addRow("enabled without a rate goes Slow, capcode padded, ID in decimal")
        << false << false << false << 0 << "123"
        << "Front door"
        << "70000" << 4 << false << false << "0000123"
        << "Front door"
        << "70000";
    // A disabled entry is sent even without text, unlike an enabled one. Its rate 2 is lost and
    // comes back as 0, and the empty text returns as 12 blanks, not as an empty string.
    QTest::addRow("disabled without text: 12 blanks, rate 0, capcode and ID zero")
        << true << false << false << 2 << ""
        << ""
        << "" << 0 << false << true << "0000000"
        << "            "
        << "0";
    QTest::addRow("disabled with text: rate 0") << true << false << false << 2 << "1234567"
                                                << "Hall"
                                                << "258" << 0 << false << true << "1234567"
                                                << "Hall"
                                                << "258";
    // 16777216 is 2 to the power of 24, so its low 24 bits are all zero and the ID returns as 0.
    // Capcode "12ab" stops at the "a" and gives 12, padded to seven digits. The pendant flag
    // survives because version24 is set.
    QTest::addRow("pendant on the wire; capcode read to its first non-digit; ID above 24 bits")
        << false << true << true << 2 << "12ab"
        << "Pendant"
        << "16777216" << 2 << true << false << "0000012"
        << "Pendant"
        << "0";
    // With version24 off the pendant flag is dropped. The ID keeps its remainder: 99999999 less 5
    // times 16777216 is 16113919.
    QTest::addRow("pendant not on the wire; ID cut to 24 bits")
        << false << true << false << 2 << ""
        << "Pendant"
        << "99999999" << 2 << false << false << "0000000"
        << "Pendant"
        << "16113919";
    // Pendant and disabled cannot both survive here: the pair comes back as a plain enabled entry
    // with rate 4, whatever the rate was before. Compare the first row, where 4 results from rate
    // 0.
    QTest::addRow("disabled pendant on the wire: digit 4 reads back enabled Slow, no pendant")
        << true << true << true << 1 << "7"
        << "X"
        << "255" << 4 << false << false << "0000007"
        << "X"
        << "255";
    QTest::addRow("a hexadecimal ID comes back as its decimal value")
        << false << false << false << 4 << "1"
        << "Hex"
        << "0x10" << 4 << false << false << "0000001"
        << "Hex"
        << "16";
    // One blank counts as text, so this enabled entry is not skipped. The ID "12x" becomes 0 as a
    // whole, whereas a capcode with trailing letters keeps its leading digits.
    QTest::addRow("a text of blanks is sent; an ID that is no number goes as 0")
        << false << false << false << 1 << " "
        << " "
        << "12x" << 1 << false << false << "0000000"
        << " "
        << "0";
}

void ExpectedAfterSendTest::entryComesBackAsSent() {
    // QFETCH looks a column up by this name and type, so both must agree with the addColumn calls.
    QFETCH(bool, disabled);
    QFETCH(bool, pendant);
    QFETCH(bool, version24);
    QFETCH(int, rate);
    QFETCH(QString, capcode);
    QFETCH(QString, text);
    QFETCH(QString, id);
    QFETCH(int, expectedRate);
    QFETCH(bool, expectedPendant);
    QFETCH(bool, expectedDisabled);
    QFETCH(QString, expectedCapcode);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedId);

    const DeviceImage sent =
        imageWithEntry(disabled, pendant, version24, rate, capcode.toStdString(),
                       text.toStdString(), id.toStdString());
    const DeviceImage back = expectedAfterSend(sent);

    QCOMPARE(back.table.rate(kIndex), expectedRate);
    QCOMPARE(back.table.pendant(kIndex), expectedPendant);
    QCOMPARE(back.table.disabled(kIndex), expectedDisabled);
    // fromLatin1 turns each byte into one character, so no byte sequence can be merged or replaced
    // before the comparison.
    QCOMPARE(QString::fromLatin1(back.table.capcode(kIndex)), expectedCapcode);
    QCOMPARE(QString::fromLatin1(back.table.text(kIndex)), expectedText);
    QCOMPARE(QString::fromLatin1(back.table.transmitterId(kIndex)), expectedId);
    // The version24 setting does not simply return as it was sent: it follows the pendant flag
    // that comes back. In the disabled pendant row it goes in true and is expected false.
    QCOMPARE(back.settings.version24, expectedPendant);
    // The fields of this entry were compared above, so a mismatch here points to another index
    // having been filled.
    QVERIFY(back.table == onlyEntryOf(back.table)); // nothing else arrives
}

// An enabled entry without text is never sent: whatever else it holds, the
// device has nothing at that index after a send.
void ExpectedAfterSendTest::skippedEntryComesBackEmpty() {
    // Every other field is given a value that would show up if the entry went out. The ID 16777215
    // is the largest that fits 24 bits, so it could not pass for an empty one by being cut to 0.
    const DeviceImage sent =
        imageWithEntry(false, true, true, kRateMedium, "5555555", "", "16777215");
    QVERIFY(expectedAfterSend(sent).table == TransmitterTable());
}

void ExpectedAfterSendTest::settingsComeBackAsLoaded_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("level1");
    QTest::addColumn<QString>("level2");
    QTest::addColumn<QString>("expectedFault");
    QTest::addColumn<QString>("expectedLevel1");
    QTest::addColumn<QString>("expectedLevel2");

    // An empty Level is allowed and stays empty, while an empty fault time is refused further
    // down.
    QTest::addRow("empty Level 1 stays empty, short Level 2 padded") << "30"
                                                                     << ""
                                                                     << "12345"
                                                                     << "30"
                                                                     << ""
                                                                     << "0012345";
    QTest::addRow("Level 0 is no capcode") << "0"
                                           << "0"
                                           << "1234567"
                                           << "0"
                                           << ""
                                           << "1234567";
    // 200 does not fit a signed byte, so it reads back as 200 minus 256, which is -56. A Level of
    // seven zeros has the value 0 and therefore returns empty, as "0" does.
    QTest::addRow("fault byte read back signed; 0000000 is no capcode") << "200"
                                                                        << "7654321"
                                                                        << "0000000"
                                                                        << "-56"
                                                                        << "7654321"
                                                                        << "";
    // As an unsigned 32-bit number -1 is 4294967295, and the seven characters of a capcode keep
    // its first seven digits, 4294967. The leading blank and the plus sign are accepted and do not
    // come back.
    QTest::addRow("signs and blanks; a negative Level as its unsigned form") << " 5"
                                                                             << "+12"
                                                                             << "-1"
                                                                             << "5"
                                                                             << "0000012"
                                                                             << "4294967";
}

void ExpectedAfterSendTest::settingsComeBackAsLoaded() {
    QFETCH(QString, fault);
    QFETCH(QString, level1);
    QFETCH(QString, level2);
    QFETCH(QString, expectedFault);
    QFETCH(QString, expectedLevel1);
    QFETCH(QString, expectedLevel2);

    DeviceImage sent;
    // The braces fill the settings by position: fault time, Level 1, Level 2, then version24.
    // Reordering the members of the struct would swap values here without a compile error among
    // the three strings.
    sent.settings = {fault.toStdString(), level1.toStdString(), level2.toStdString(), false};
    const GlobalSettings back = expectedAfterSend(sent).settings;
    QCOMPARE(QString::fromStdString(back.faultHours), expectedFault);
    QCOMPARE(QString::fromStdString(back.level1), expectedLevel1);
    QCOMPARE(QString::fromStdString(back.level2), expectedLevel2);
}

void ExpectedAfterSendTest::invalidSettingIsRefused_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("level2");
    // Settings are stricter than table entries: trailing letters are cut from a capcode, but here
    // they make the conversion throw. The fault time "0" is valid, so Level 2 must be the cause.
    QTest::addRow("Level 2 of 12a") << "0"
                                    << "12a";
    // Level 2 is empty as well, which is allowed, so the exception can only stem from the fault
    // time.
    QTest::addRow("empty fault time") << ""
                                      << "";
}

void ExpectedAfterSendTest::invalidSettingIsRefused() {
    QFETCH(QString, fault);
    QFETCH(QString, level2);
    DeviceImage sent;
    sent.settings.faultHours = fault.toStdString();
    sent.settings.level2 = level2.toStdString();
    // Passes only if exactly this call throws a ConversionError; returning normally or throwing an
    // unrelated type fails the row.
    QVERIFY_THROWS_EXCEPTION(ConversionError, expectedAfterSend(sent));
}

QTEST_GUILESS_MAIN(ExpectedAfterSendTest)
#include "tst_expected_after_send.moc"
