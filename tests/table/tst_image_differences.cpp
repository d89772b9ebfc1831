/*
 * Checks the comparison of two device images and the taking over of chosen differences from one
 * into the other. The first test starts from a filled image, changes a copy of it by a function
 * from the data row, and compares the differences, written out as lines, with those the row
 * expects. The second feeds the differences found back into the function that applies them, and
 * checks which fields moved by comparing the images again. The expected lines are compared as an
 * ordered list, so the order of entries and fields is tested too.
 */
#include "image_differences.h"

#include <QStringList>
#include <QTest>

#include <functional>

using namespace std::string_literals;
using kestrix::DeviceImage;
using kestrix::FieldDifference;

namespace {

// A change made to the device's copy of an image.
using Change = std::function<void(DeviceImage&)>;

// The image the device was expected to hold: a few filled entries and settings.
DeviceImage filledImage() {
    // Entry 301 gets a text and a pendant flag but no rate, so emptying the table yields no rate
    // line for it. The data rows spell out these values, so a change here has to be carried into
    // their expected lines.
    DeviceImage image;
    image.table.setRate(5, kestrix::kRateSlow);
    image.table.setCapcode(5, "1234567");
    image.table.setText(5, "Front door");
    image.table.setTransmitterId(5, "4711");
    image.table.setPendant(301, true);
    image.table.setText(301, "Caf\xe9");
    image.settings.faultHours = "12";
    image.settings.level1 = "7654321";
    return image;
}

// A difference as one line of the table below: "index|field|expected|device",
// with "-" for a setting's missing index.
QString written(const FieldDifference& difference) {
    // A setting has no index, and an index of 0 is a real entry, so the missing one is tested on
    // the optional and not on its value.
    const QString index = difference.index ? QString::number(*difference.index) : "-";
    return QStringList{index, QString::fromStdString(difference.field),
                       QString::fromStdString(difference.expected),
                       QString::fromStdString(difference.device)}
        .join('|');
}

QStringList written(const std::vector<FieldDifference>& differences) {
    QStringList lines;
    for (const FieldDifference& difference : differences)
        lines << written(difference);
    return lines;
}

} // namespace

// Lets a function object be a column of the data table, so each row can carry its own change.
Q_DECLARE_METATYPE(Change)

class ImageDifferencesTest : public QObject {
    Q_OBJECT

private slots:
    // Within one entry the expected lines follow the order transmitter id, capcode, text, rate,
    // disabled, pendant. The item count is kept apart from the number of lines, because several
    // fields of one entry make one item.
    void findsWhatDiffers_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("differences");
        QTest::addColumn<int>("itemCount");

        QTest::addRow("the same image: no differences")
            << Change([](DeviceImage&) {}) << QStringList() << 0;
        // Six lines but two items: four fields of entry 5 and two of entry 301.
        QTest::addRow("an emptied table: every filled field, two entries")
            << Change([](DeviceImage& device) { device.table.clear(); })
            << QStringList{"5|transmitter id|\"4711\"|\"\"", "5|capcode|\"1234567\"|\"\"",
                           "5|text|\"Front door\"|\"\"",     "5|rate|slow|none",
                           "301|text|\"Caf\u00e9\"|\"\"",    "301|pendant|1|0"}
            << 2;
        QTest::addRow("two fields of one entry count once") << Change([](DeviceImage& device) {
            device.table.setRate(5, kestrix::kRateMedium);
            device.table.setText(5, "Back door");
        }) << QStringList{"5|text|\"Front door\"|\"Back door\"", "5|rate|slow|medium"}
                                                            << 1;
        QTest::addRow("a disabled entry")
            << Change([](DeviceImage& device) { device.table.setDisabled(0, true); })
            << QStringList{"0|disabled|0|1"} << 1;
        // Settings have no entry to be grouped under, so three changed settings are three items.
        QTest::addRow("each setting counts once")
            << Change([](DeviceImage& device) {
                   // Assigned as std::string here and below: a short literal assigned
                   // makes GCC 12 at -O3 warn falsely (-Wrestrict).
                   device.settings.faultHours = "0"s;
                   device.settings.level2 = "111";
                   device.settings.version24 = true;
               })
            << QStringList{"-|fault hours|\"12\"|\"0\"", "-|level 2|\"\"|\"111\"",
                           "-|version 2.4|0|1"}
            << 3;
        // The changes are made in the reverse of the expected order, so the result shows that the
        // order comes from the comparison: 5, then 309, then the setting.
        QTest::addRow("entries in index order, then the settings")
            << Change([](DeviceImage& device) {
                   device.settings.level1 = "1"s;
                   device.table.setTransmitterId(309, "9");
                   device.table.setRate(5, kestrix::kRateFast);
               })
            << QStringList{"5|rate|slow|fast", "309|transmitter id|\"\"|\"9\"",
                           "-|level 1|\"7654321\"|\"1\""}
            << 3;
        // The device's text holds the single byte 0x1b, while the expected line holds a backslash,
        // an x and two digits. In the C++ literal the bracket ends the hex escape, as it is no hex
        // digit.
        QTest::addRow("a control byte is written out, not passed on")
            << Change([](DeviceImage& device) { device.table.setText(5, "Front\x1b[2J door"); })
            << QStringList{"5|text|\"Front door\"|\"Front\\x1b[2J door\""} << 1;
        // The filled image has slow at entry 5, which has a word, while code 3 has none and
        // appears as the bare digit.
        QTest::addRow("a rate code without a word stays its number")
            << Change([](DeviceImage& device) { device.table.setRate(5, 3); })
            << QStringList{"5|rate|slow|3"} << 1;
        // The byte 0xe8 in the table becomes U+00E8 in the line, so the texts can be compared with
        // UTF-8 literals.
        QTest::addRow("a code page text shown as UTF-8")
            << Change([](DeviceImage& device) { device.table.setText(301, "Caf\xe8"); })
            << QStringList{"301|text|\"Caf\u00e9\"|\"Caf\u00e8\""} << 1;
        // The editor gives every entry it shows a rate: on an entry that no
        // send writes, a rate or a pendant flag is no difference, while an ID
        // or a capcode held there is.
        QTest::addRow("a rate or pendant where no send writes the entry")
            << Change([](DeviceImage& device) {
                   // Entries 11 to 13 are untouched in the filled image, so neither side has
                   // anything there that would make a send write them.
                   device.table.setRate(11, kestrix::kRateMedium);
                   device.table.setRate(12, kestrix::kRateFast);
                   device.table.setPendant(13, true);
               })
            << QStringList() << 0;
        // The ID gives a line of its own but does not make the entry one that is sent, so the
        // change from none to medium goes unreported.
        QTest::addRow("an ID held but not sent differs, its rate does not")
            << Change([](DeviceImage& device) {
                   device.table.setTransmitterId(11, "42");
                   device.table.setRate(11, kestrix::kRateMedium);
               })
            << QStringList{"11|transmitter id|\"\"|\"42\""} << 1;
        // The flag is set before the rate here, yet the rate line comes first, as fields keep
        // their fixed order.
        QTest::addRow("a disabled entry without a text is sent: its rate differs")
            << Change([](DeviceImage& device) {
                   device.table.setDisabled(12, true);
                   device.table.setRate(12, kestrix::kRateMedium);
               })
            << QStringList{"12|rate|none|medium", "12|disabled|0|1"} << 1;
        // The device's entry has lost its text, but the expected image still has one. It is enough
        // that one of the two sends the entry for the rate to be compared.
        QTest::addRow("one image sends the entry: its rate differs")
            << Change([](DeviceImage& device) {
                   device.table.setText(5, "");
                   device.table.setRate(5, kestrix::kRateMedium);
               })
            << QStringList{"5|text|\"Front door\"|\"\"", "5|rate|slow|medium"} << 1;
    }
    void findsWhatDiffers() {
        QFETCH(Change, change);
        QFETCH(QStringList, differences);
        QFETCH(int, itemCount);
        // The device's image starts as a copy, so a difference that the row's change did not make
        // would show up as an extra line.
        const DeviceImage expected = filledImage();
        DeviceImage device = expected;
        change(device);

        const std::vector<FieldDifference> found = kestrix::imageDifferences(expected, device);
        // The lines are compared before the count, so a wrong field is shown by name and not just
        // as a wrong number.
        QCOMPARE(written(found), differences);
        QCOMPARE(kestrix::differingItemCount(found), itemCount);
    }

    // Taking every difference makes the images the same; taking some takes
    // exactly those fields, each by the catalogue, and nothing beside them.
    void takingDifferencesTakesExactlyTheirFields() {
        // The two images differ in eight fields: four of entry 5, the disabled flag of entry 7 and
        // three settings. Entry 301 is made equal on purpose, so it must yield nothing.
        const DeviceImage mine = filledImage();
        DeviceImage other;
        other.table.setRate(5, kestrix::kRateFast);
        other.table.setText(5, "Back door");
        other.table.setDisabled(7, true);
        other.table.setPendant(301, true);
        other.table.setText(301, "Caf\xe9");
        other.settings.faultHours = "3"s;
        other.settings.version24 = true;
        const std::vector<FieldDifference> all = kestrix::imageDifferences(mine, other);
        // The whole images are compared, so a field that the comparison had overlooked would stay
        // different here and fail the test.
        QCOMPARE(kestrix::withFieldsTaken(mine, other, all), other);

        std::vector<FieldDifference> chosen;
        for (const FieldDifference& difference : all)
            if (difference.field == "rate" || difference.field == "disabled" ||
                difference.field == "version 2.4")
                chosen.push_back(difference);
        // Guards the names used in the filter above: were a field renamed, fewer than three would
        // be chosen and the checks below would test less than they seem to.
        QCOMPARE(chosen.size(), std::size_t(3));
        const DeviceImage taken = kestrix::withFieldsTaken(mine, other, chosen);
        // Of the eight differences three were taken, so exactly the other five must remain, still
        // in their order.
        QStringList left = written(kestrix::imageDifferences(taken, other));
        QCOMPARE(left, QStringList({"5|transmitter id|\"4711\"|\"\"", "5|capcode|\"1234567\"|\"\"",
                                    "5|text|\"Front door\"|\"Back door\"",
                                    "-|fault hours|\"12\"|\"3\"", "-|level 1|\"7654321\"|\"\""}));
        // The remaining differences show only that these fields agree with the other image, so
        // their values are checked directly as well.
        QCOMPARE(taken.table.rate(5), kestrix::kRateFast);
        QVERIFY(taken.table.disabled(7));
        QVERIFY(taken.settings.version24);

        // A field or an index that the catalogue or the table does not know.
        const DeviceImage unchanged =
            kestrix::withFieldsTaken(mine, other,
                                     {{5, "colour", "\"a\"", "\"b\""},
                                      {310, "text", "\"\"", "\"x\""},
                                      {std::nullopt, "volume", "1", "2"}});
        // The table's last index is 309, so 310 lies just past its end. Such differences are
        // passed over without an error and change nothing.
        QCOMPARE(unchanged, mine);
    }
};

// The test class is defined in this source file, so the moc output has to be included after it for
// its slots to be linked in.
QTEST_MAIN(ImageDifferencesTest)
#include "tst_image_differences.moc"
