/*
 * Checks how storeDownloadRecord writes one received record into a TransmitterTable. Each test
 * builds its own table, seeds the state it wants to see kept or overwritten, stores one or two
 * records and reads the result back through the getters or by comparing whole tables. The rate
 * digit drives most of it: it carries the rate and the pendant mark together, and with the text it
 * settles the disabled flag. The returned bool tells whether the record marked its entry as a
 * pendant.
 */
#include "download_store.h"

#include <QTest>

#include <string>

using kestrix::DownloadRecord;
using kestrix::TransmitterTable;

class DownloadStoreTest : public QObject {
    Q_OBJECT

private slots:
    // A digit above 4 is the rate plus 4 for a pendant: 6 gives rate 2, sets the flag and returns
    // true. Digits 0 to 4 are stored as they are and leave the flag alone, which is why digit 4 is
    // tried with the flag both set and clear.
    void storesRateAndPendant_data() {
        QTest::addColumn<int>("rateDigit");
        QTest::addColumn<bool>("pendantBefore");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("pendant");
        QTest::addColumn<bool>("marksPendant");
        QTest::addRow("digit 6: Medium pendant") << 6 << false << 2 << true << true;
        QTest::addRow("digit 5: Fast pendant") << 5 << false << 1 << true << true;
        QTest::addRow("digit 8: Slow pendant") << 8 << false << 4 << true << true;
        QTest::addRow("digit 9: code 5 kept as it comes") << 9 << false << 5 << true << true;
        QTest::addRow("digit 4 keeps a pendant flag set") << 4 << true << 4 << true << false;
        QTest::addRow("digit 4 keeps a pendant flag clear") << 4 << false << 4 << false << false;
        QTest::addRow("digit 0: no rate chosen") << 0 << true << 0 << true << false;
        QTest::addRow("digit 3: unknown code stored") << 3 << false << 3 << false << false;
    }
    void storesRateAndPendant() {
        QFETCH(int, rateDigit);
        QFETCH(bool, pendantBefore);
        QFETCH(int, rate);
        QFETCH(bool, pendant);
        QFETCH(bool, marksPendant);
        TransmitterTable table;
        table.setPendant(17, pendantBefore);
        // Rate 1 is seeded so that a stored 0 is seen as a write and not as an untouched entry.
        table.setRate(17, 1);
        const DownloadRecord record{17, rateDigit, "1234567", "TEXT", "258"};
        QCOMPARE(kestrix::storeDownloadRecord(table, record), marksPendant);
        QCOMPARE(table.rate(17), rate);
        QCOMPARE(table.pendant(17), pendant);
    }

    // The disabled flag follows the rate digit, as a send writes it: no rate
    // with a text is a disabled entry, a rate an enabled one. No rate and no
    // text says nothing; such an entry is never sent.
    void storesTheDisabledFlagFromTheRate_data() {
        QTest::addColumn<int>("rateDigit");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("disabledBefore");
        QTest::addColumn<bool>("disabled");
        QTest::addRow("digit 0 with a text disables")
            << 0 << QByteArray("Broken door") << false << true;
        // Blanks count as a text here. Only a text of length zero leaves the flag alone, as the
        // next rows show from both starting values.
        QTest::addRow("digit 0 with the blanks of no text disables")
            << 0 << QByteArray("            ") << false << true;
        QTest::addRow("digit 0 without a text keeps enabled")
            << 0 << QByteArray() << false << false;
        QTest::addRow("digit 0 without a text keeps disabled") << 0 << QByteArray() << true << true;
        QTest::addRow("digit 4 enables") << 4 << QByteArray("Lobby") << true << false;
        QTest::addRow("digit 2 without a text enables") << 2 << QByteArray() << true << false;
        QTest::addRow("digit 6, a pendant, enables") << 6 << QByteArray("Pendant") << true << false;
    }
    void storesTheDisabledFlagFromTheRate() {
        QFETCH(int, rateDigit);
        QFETCH(QByteArray, text);
        QFETCH(bool, disabledBefore);
        QFETCH(bool, disabled);
        TransmitterTable table;
        table.setDisabled(17, disabledBefore);
        table.setDisabled(18, true);

        kestrix::storeDownloadRecord(
            table, DownloadRecord{17, rateDigit, "1234567", text.toStdString(), "1"});

        QCOMPARE(table.disabled(17), disabled);
        // The comparison is strict because 4 itself is a plain rate: digit 4 stays 4, while digit
        // 6 becomes 2.
        QCOMPARE(table.rate(17), rateDigit > kestrix::kPendantOffset
                                     ? rateDigit - kestrix::kPendantOffset
                                     : rateDigit);
        QVERIFY(table.disabled(18)); // another index keeps its flag
    }

    // Capcode, text and ID land as received; the other indices stay as they were.
    void storesTextsAsReceivedAndNothingElse() {
        TransmitterTable table;
        table.setDisabled(300, true);
        table.setText(300, "NEIGHBOUR");
        // The copy is taken before the store, so comparing the whole tables also shows a write to
        // a wrong index or field.
        TransmitterTable expected = table;

        // Letters, outer blanks and a minus sign must survive: nothing is trimmed or parsed on the
        // way in.
        const DownloadRecord record{301, 2, "12a 4-6", "  XEP pendant  ", "-6513507"};
        QVERIFY(!kestrix::storeDownloadRecord(table, record));

        expected.setRate(301, 2);
        expected.setCapcode(301, "12a 4-6");
        expected.setText(301, "  XEP pendant  ");
        expected.setTransmitterId(301, "-6513507");
        QVERIFY(table == expected);
    }

    void laterRecordForAnIndexWins() {
        TransmitterTable table;
        kestrix::storeDownloadRecord(table, DownloadRecord{42, 6, "1111111", "OLD", "1"});
        // The empty text must replace "OLD"; it is stored like any other text.
        kestrix::storeDownloadRecord(table, DownloadRecord{42, 1, "2222222", "", "0"});
        QCOMPARE(table.rate(42), 1);
        QVERIFY(table.pendant(42)); // a digit below 5 never clears the flag
        QCOMPARE(table.capcode(42), std::string_view("2222222"));
        QVERIFY(table.text(42).empty());
        QCOMPARE(table.transmitterId(42), std::string_view("0"));
    }
};

// The tests need no GUI application. The moc include has to follow the class, because a class with
// Q_OBJECT is defined in this source file itself.
QTEST_GUILESS_MAIN(DownloadStoreTest)
#include "tst_download_store.moc"
