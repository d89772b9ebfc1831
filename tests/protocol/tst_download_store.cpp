#include "download_store.h"

#include <QTest>

#include <string>

using kestrix::DownloadRecord;
using kestrix::TransmitterTable;

class DownloadStoreTest : public QObject {
    Q_OBJECT

private slots:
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
        table.setRate(17, 1);
        const DownloadRecord record{17, rateDigit, "1234567", "TEXT", "258"};
        QCOMPARE(kestrix::storeDownloadRecord(table, record), marksPendant);
        QCOMPARE(table.rate(17), rate);
        QCOMPARE(table.pendant(17), pendant);
    }

    // Capcode, text and ID land as received; the disabled flag and the other
    // indices stay as they were.
    void storesTextsAsReceivedAndNothingElse() {
        TransmitterTable table;
        table.setDisabled(301, true);
        table.setText(300, "NEIGHBOUR");
        TransmitterTable expected = table;

        const DownloadRecord record{301, 2, "12a 4-6", "  XEP pendant  ", "-6513507"};
        QVERIFY(!kestrix::storeDownloadRecord(table, record));

        expected.setRate(301, 2);
        expected.setCapcode(301, "12a 4-6");
        expected.setText(301, "  XEP pendant  ");
        expected.setTransmitterId(301, "-6513507");
        QVERIFY(table == expected);
        QVERIFY(table.disabled(301));
    }

    void laterRecordForAnIndexWins() {
        TransmitterTable table;
        kestrix::storeDownloadRecord(table, DownloadRecord{42, 6, "1111111", "OLD", "1"});
        kestrix::storeDownloadRecord(table, DownloadRecord{42, 1, "2222222", "", "0"});
        QCOMPARE(table.rate(42), 1);
        QVERIFY(table.pendant(42)); // a digit below 5 never clears the flag
        QCOMPARE(table.capcode(42), std::string_view("2222222"));
        QVERIFY(table.text(42).empty());
        QCOMPARE(table.transmitterId(42), std::string_view("0"));
    }
};

QTEST_GUILESS_MAIN(DownloadStoreTest)
#include "tst_download_store.moc"
