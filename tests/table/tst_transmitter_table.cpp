#include "transmitter_table.h"

#include <QTest>

#include <stdexcept>
#include <string>

using kestrix::TransmitterTable;

class TransmitterTableTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty() {
        const TransmitterTable table;
        for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
            QCOMPARE(table.rate(index), 0);
            QVERIFY(!table.disabled(index));
            QVERIFY(!table.pendant(index));
            QVERIFY(table.capcode(index).empty());
            QVERIFY(table.text(index).empty());
            QVERIFY(table.transmitterId(index).empty());
        }
    }

    void clearEmptiesAFilledTable() {
        TransmitterTable table;
        table.setRate(309, 2);
        table.setDisabled(0, true);
        table.setPendant(150, true);
        table.setText(301, "Pendant");
        table.clear();
        QVERIFY(table == TransmitterTable{});
    }

    void storesFieldsAtTheirCapacity_data() {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("field");
        QTest::addRow("7-digit capcode kept whole")
            << QByteArray("1234567") << QByteArray("1234567") << 0;
        QTest::addRow("8th capcode character cut")
            << QByteArray("12345678") << QByteArray("1234567") << 0;
        QTest::addRow("25-character text kept whole")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY")
            << 1;
        QTest::addRow("26th text character cut") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                                 << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY") << 1;
        QTest::addRow("8-digit ID kept whole")
            << QByteArray("16777215") << QByteArray("16777215") << 2;
        QTest::addRow("9th ID character cut")
            << QByteArray("123456789") << QByteArray("12345678") << 2;
        QTest::addRow("text stops at an embedded zero byte")
            << QByteArray("AB\0CD", 5) << QByteArray("AB") << 1;
    }
    void storesFieldsAtTheirCapacity() {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, stored);
        QFETCH(int, field);
        TransmitterTable table;
        const std::string_view bytes(typed.constData(), static_cast<std::size_t>(typed.size()));
        const int index = 123;
        std::string_view result;
        switch (field) {
        case 0:
            table.setCapcode(index, bytes);
            result = table.capcode(index);
            break;
        case 1:
            table.setText(index, bytes);
            result = table.text(index);
            break;
        default:
            table.setTransmitterId(index, bytes);
            result = table.transmitterId(index);
        }
        QCOMPARE(QByteArray(result.data(), static_cast<qsizetype>(result.size())), stored);
        // The neighbours stay untouched.
        QVERIFY(table.capcode(index + 1).empty() && table.text(index - 1).empty());
    }

    void flagsAreZeroOrOne() {
        TransmitterTable table;
        table.setDisabled(7, true);
        table.setPendant(7, true);
        QVERIFY(table.disabled(7) && table.pendant(7));
        table.setDisabled(7, false);
        QVERIFY(!table.disabled(7) && table.pendant(7));
    }

    void refusesIndicesOutsideTheTable_data() {
        QTest::addColumn<int>("index");
        QTest::addRow("-1") << -1;
        QTest::addRow("310") << 310;
        QTest::addRow("400") << 400;
    }
    void refusesIndicesOutsideTheTable() {
        QFETCH(int, index);
        TransmitterTable table;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.setRate(index, 4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.setText(index, "x"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, (void)table.transmitterId(index));
        QVERIFY(!TransmitterTable::isIndex(index));
        QVERIFY(table == TransmitterTable{});
    }
};

QTEST_APPLESS_MAIN(TransmitterTableTest)
#include "tst_transmitter_table.moc"
