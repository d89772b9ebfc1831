/*
 * Checks the transmitter table and the rules that decide which of its entries a send writes. The
 * first tests cover the table itself: its empty state, field capacities, flags and index range.
 * The later ones build tables with fill() and pass them to entryUse() and heldButNotWritten().
 * Each test starts from its own new table, so no state passes between tests or rows.
 */
#include "entry_use.h"
#include "transmitter_table.h"

#include <QStringList>
#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

using kestrix::EntryUse;
using kestrix::TransmitterTable;

namespace {

// An entry with the values named in what: "text", "blank text", "id",
// "capcode", "rate", "pendant", "disabled".
void fill(TransmitterTable& table, int index, const QStringList& what) {
    // The words are compared whole, so "blank text" does not also count as "text". A word that
    // matches none of these sets nothing and raises no error, so a misspelt one leaves the entry
    // as it was.
    if (what.contains("text"))
        table.setText(index, "Door");
    if (what.contains("blank text"))
        table.setText(index, " ");
    if (what.contains("id"))
        table.setTransmitterId(index, "4711");
    if (what.contains("capcode"))
        table.setCapcode(index, "0012345");
    if (what.contains("rate"))
        table.setRate(index, kestrix::kRateMedium);
    if (what.contains("pendant"))
        table.setPendant(index, true);
    if (what.contains("disabled"))
        table.setDisabled(index, true);
}

} // namespace

// Makes EntryUse known to Qt's metatype system, so that it can be a column of test data. The macro
// has to stand outside every namespace, hence its place after the unnamed one.
Q_DECLARE_METATYPE(EntryUse)

class TransmitterTableTest : public QObject {
    Q_OBJECT

private slots:
    // A new table must read as zero, false or empty at each index, because other tests use
    // TransmitterTable{} as their reference for an empty one.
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
        // Spreads different fields over distant entries, including the first (0) and the last
        // (309), so a clear that missed an end of the table or one of these fields would show in
        // the comparison.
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
        // Selects the setter and getter below: 0 is the capcode, 1 the text, and any other value
        // the transmitter ID.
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
        // The length 5 is given explicitly so that the zero byte and the "CD" behind it really
        // reach the setter. Only "AB" may be read back.
        QTest::addRow("text stops at an embedded zero byte")
            << QByteArray("AB\0CD", 5) << QByteArray("AB") << 1;
    }
    void storesFieldsAtTheirCapacity() {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, stored);
        QFETCH(int, field);
        TransmitterTable table;
        const std::string_view bytes(typed.constData(), static_cast<std::size_t>(typed.size()));
        // An index well inside the table, so that the entries on both sides exist and can be
        // checked.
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
        // Clearing one flag must leave the other set, which shows that the two are stored
        // independently.
        table.setDisabled(7, false);
        QVERIFY(!table.disabled(7) && table.pendant(7));
    }

    void refusesIndicesOutsideTheTable_data() {
        QTest::addColumn<int>("index");
        // -1 and 310 are the nearest indices outside the valid range 0 to 309, and 400 lies
        // clearly beyond it.
        QTest::addRow("-1") << -1;
        QTest::addRow("310") << 310;
        QTest::addRow("400") << 400;
    }
    void refusesIndicesOutsideTheTable() {
        QFETCH(int, index);
        TransmitterTable table;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.setRate(index, 4));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.setText(index, "x"));
        // The reader must throw as well as the setters. The cast to void discards the result on
        // purpose.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, (void)table.transmitterId(index));
        // isIndex() answers false where the accessors throw, so a caller can test an index first.
        // The comparison after it shows that a refused write changed nothing.
        QVERIFY(!TransmitterTable::isIndex(index));
        QVERIFY(table == TransmitterTable{});
    }

    // A send writes an entry with a text (blanks count) or a disabled one;
    // it skips the rest, and of those an ID or a capcode is held, a rate or
    // a pendant flag alone is nothing.
    void aSendWritesAnEntryWithATextOrDisabled_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<EntryUse>("use");
        QTest::addRow("empty") << QStringList{} << EntryUse::Unused;
        // A rate does not make an entry used, so an entry that was merely displayed is not
        // reported as held.
        QTest::addRow("a rate alone, as showing it gives")
            << QStringList{"rate"} << EntryUse::Unused;
        QTest::addRow("a rate and a pendant flag")
            << QStringList{"rate", "pendant"} << EntryUse::Unused;
        QTest::addRow("an ID without a text") << QStringList{"id", "rate"} << EntryUse::HeldNotSent;
        QTest::addRow("a capcode without a text")
            << QStringList{"capcode"} << EntryUse::HeldNotSent;
        QTest::addRow("a text") << QStringList{"text"} << EntryUse::Sent;
        QTest::addRow("blanks are a text") << QStringList{"blank text"} << EntryUse::Sent;
        // The disabled flag is enough for an entry to be written, even with no text. With an ID as
        // well, the result is still Sent and not HeldNotSent.
        QTest::addRow("disabled without a text") << QStringList{"disabled"} << EntryUse::Sent;
        QTest::addRow("disabled with an ID") << QStringList{"disabled", "id"} << EntryUse::Sent;
    }
    void aSendWritesAnEntryWithATextOrDisabled() {
        QFETCH(QStringList, values);
        QFETCH(EntryUse, use);
        TransmitterTable table;
        fill(table, 7, values);
        QCOMPARE(kestrix::entryUse(table, 7), use);
        // Only entry 7 was filled, so its neighbour must still count as unused.
        QCOMPARE(kestrix::entryUse(table, 8), EntryUse::Unused);
    }

    // What the table before held at an index (an ID, a capcode or a text)
    // that a send of the table after does not write.
    void heldEntriesThatASendDoesNotWrite() {
        // An index is reported when the table before held an ID, a capcode or a text there and the
        // table after does not send that entry. What the table after holds there is no reason to
        // leave it out: entries 2 and 3 still carry an ID and are reported.
        TransmitterTable before;
        fill(before, 1, {"text"});          // written again: not named
        fill(before, 2, {"id", "capcode"}); // held, skipped again
        fill(before, 3, {"text"});          // its text cleared: skipped now
        fill(before, 4, {"rate"});          // nothing held
        fill(before, 5, {"capcode"});       // disabled now: written
        // The table after leaves this entry empty. It is reported all the same, and as the last
        // index it also shows that the search reaches the end of the table.
        fill(before, 309, {"id"});
        TransmitterTable after;
        fill(after, 1, {"text"});
        fill(after, 2, {"id", "capcode"});
        fill(after, 3, {"id", "rate"});
        // The capcode is gone, but the disabled flag makes a send write the entry, so 5 is not
        // reported.
        fill(after, 5, {"disabled"});
        // Filled only in the table after. Nothing was held there before, so 6 is not reported.
        fill(after, 6, {"text"});
        // The vectors are compared element by element, so the indices must come in ascending order
        // and without repeats.
        QCOMPARE(kestrix::heldButNotWritten(before, after), (std::vector<int>{2, 3, 309}));
        // With an empty table before, nothing can be left over, whatever the table after contains.
        QCOMPARE(kestrix::heldButNotWritten(TransmitterTable{}, after), std::vector<int>{});
    }
};

QTEST_APPLESS_MAIN(TransmitterTableTest)
#include "tst_transmitter_table.moc"
