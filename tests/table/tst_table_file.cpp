/*
 * Checks the CSV file that holds a device image: its entry rows, its settings section and the
 * optional labels. Images are written and compared with files spelled out by hand, or read back
 * and compared with the image they came from. Other tests start from file text, as a spreadsheet
 * might save it or with one fault put in, and check the image read or the line and reason of the
 * error. Table texts are Windows-1252 bytes in memory and UTF-8 in the file, so the literals
 * differ between the two sides.
 */
#include "table_file.h"

#include <QTest>

#include <algorithm>
#include <string>

using namespace kestrix;

// Lets a whole file be a column of the data table as raw bytes. Some rows hold a zero byte or
// invalid UTF-8, which must reach the reader unchanged.
Q_DECLARE_METATYPE(std::string)

namespace {

// The length is passed along, so a zero byte inside the text does not cut the copy short.
QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The settings section of a valid file, after the entry rows.
const std::string kSettingsSection = "\r\n"
                                     "setting,value\r\n"
                                     "fault hours,0\r\n"
                                     "level 1,\r\n"
                                     "level 2,\r\n"
                                     "version 2.4,0\r\n";
const std::string kEntryHeader = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n";

// Repeats a piece of several bytes, such as a character of two UTF-8 bytes, which the fill
// constructor of std::string cannot do. A count of zero gives an empty string.
std::string repeated(const std::string& piece, int count) {
    std::string out;
    for (int time = 0; time < count; ++time)
        out += piece;
    return out;
}

// The members stand in the order of the file's columns after the index, so an entry in braces
// reads like its row. Members left out at the end mean no rate and both flags off.
struct Entry {
    std::string id;
    std::string capcode;
    std::string text; // Windows-1252 bytes
    std::int32_t rate = kRateNone;
    bool disabled = false;
    bool pendant = false;
};

// Sets all six fields, so a default in the entry also overwrites whatever the table held at that
// index.
void store(TransmitterTable& table, int index, const Entry& entry) {
    table.setTransmitterId(index, entry.id);
    table.setCapcode(index, entry.capcode);
    table.setText(index, entry.text);
    table.setRate(index, entry.rate);
    table.setDisabled(index, entry.disabled);
    table.setPendant(index, entry.pendant);
}

} // namespace

class TableFileTest : public QObject {
    Q_OBJECT

private slots:
    // The file as an installer's spreadsheet sees it, written out by hand.
    void writesTheDocumentedLayout() {
        // Entries left in their initial state get no row, so 0, 12 and 301 follow one another
        // directly. Entry 12 is quoted for its comma and its quotes, which are doubled, and entry
        // 301 for the blanks at its ends. Its byte 0xE9 becomes two bytes and 0x80, the euro sign,
        // three. Rate 3 has no word and is written as a digit.
        DeviceImage image;
        store(image.table, 0, {"1234567", "0012345", "Front door", kRateSlow});
        store(image.table, 12, {"70000", "12", "Kitchen, \"back\"", kRateFast, true});
        store(image.table, 301, {"", "", " \xE9\x80 ", 3, false, true});
        image.settings = {"12", "1234567", "", true};

        const std::string expected = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                                     "0,1234567,0012345,Front door,slow,0,0\r\n"
                                     "12,70000,12,\"Kitchen, \"\"back\"\"\",fast,1,0\r\n"
                                     "301,,,\" \xC3\xA9\xE2\x82\xAC \",3,0,1\r\n"
                                     "\r\n"
                                     "setting,value\r\n"
                                     "fault hours,12\r\n"
                                     "level 1,1234567\r\n"
                                     "level 2,\r\n"
                                     "version 2.4,1\r\n";
        // The comparison is byte for byte, so line ends, leading zeros and quoting are all part of
        // what is fixed here.
        QCOMPARE(bytesOf(writeTableFile(image)), bytesOf(expected));
    }

    // One awkward entry at a time: written and read back, the image is the same.
    void roundTripKeepsEveryByte_data() {
        // The ID and the capcode are passed as QString and turned into UTF-8 later, so rows keep
        // them to ASCII. The text is a QByteArray because its bytes above 0x7F are Windows-1252
        // and must not be converted on the way.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("capcode");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("pendant");
        QTest::addRow("quotes and commas")
            << 0 << "1,2"
            << "\"7\"" << QByteArray("\"a\",\"b\", c") << kRateMedium << false << false;
        QTest::addRow("leading and trailing blanks")
            << 1 << " 12 "
            << " " << QByteArray("  two blanks each side  ") << kRateSlow << false << false;
        // The width of 25 counts characters of the table, not bytes of the file. A check made on
        // the UTF-8 form would see 50 and refuse a text that fits.
        QTest::addRow("25 accented letters: 50 UTF-8 bytes")
            << 2 << ""
            << "" << QByteArray(25, '\xE9') << kRateFast << false << false;
        // The letter between the quotes has to be one that is no hex digit, or the compiler would
        // take it as part of the escape before it.
        QTest::addRow("euro, dashes, quotes of the 0x80 block")
            << 3 << ""
            << "" << QByteArray("\x80\x96\x93q\x94\x85") << kRateSlow << false << true;
        // Windows-1252 assigns no character to these five bytes, yet a table may hold them, so
        // they too need a form in the file that reads back to the same byte.
        QTest::addRow("undefined bytes of the code page")
            << 4 << ""
            << "" << QByteArray("\x81\x8D\x8F\x90\x9D") << kRateNone << true << false;
        QTest::addRow("a line feed and a tab inside the text")
            << 5 << ""
            << "" << QByteArray("one\ntwo\tx") << kRateSlow << false << false;
        // The entry has no ID, capcode, text or flag, but it must still get a row. Without one the
        // rate would come back as none.
        QTest::addRow("rate shown, nothing else (not an initial entry)")
            << 6 << ""
            << "" << QByteArray() << kRateSlow << false << false;
        QTest::addRow("a rate code only a device sends")
            << 7 << ""
            << "" << QByteArray("x") << 3 << false << true;
        QTest::addRow("a text that looks like a number or a rate word")
            << 8 << "0007"
            << "slow" << QByteArray("=1+2") << kRateSlow << false << false;
        // The capcode already fills its 7 characters. An apostrophe put in front of it in the file
        // must therefore not count towards the width when it is read.
        QTest::addRow("formulas in every text column")
            << 9 << "@SUM(1)"
            << "=1+2+34" << QByteArray("=cmd|' /C calc'!A0") << kRateSlow << false << false;
        QTest::addRow("negative numbers stay numbers")
            << 10 << "-1"
            << "-1" << QByteArray("+5") << kRateSlow << false << false;
        // These values begin with an apostrophe of their own, which must not be mistaken for one
        // added by the writer and dropped on reading.
        QTest::addRow("apostrophes in front")
            << 11 << "'-1"
            << "''" << QByteArray("'=x") << kRateSlow << false << false;
        // The reader drops an apostrophe before a digit in an ID or a capcode but keeps it in a
        // text. The same value therefore needs another apostrophe in the first column and none in
        // the text column to come back whole.
        QTest::addRow("apostrophes in front of a capcode and an ID")
            << 13 << "'0012345"
            << "''" << QByteArray("'0012345") << kRateSlow << false << false;
        // With carriage return and line feed among them, a byte written raw could end the row or
        // be changed as a line end, so the file must carry each in another form.
        QTest::addRow("every control byte a download can bring")
            << 12 << QString("1\x7f") << QString("\x1b\r\x04")
            << QByteArray("\x01\x02\x03\x04\x05\x06\r\n\t\x1b\x7f") << kRateSlow << false << false;
        // The ID has 8 characters, the capcode 7 and the text 25, the largest widths the reader
        // accepts, at the highest index.
        QTest::addRow("last index, flags on, full widths")
            << 309 << "16777215"
            << "1234567" << QByteArray(25, 'W') << kRateFast << true << true;
    }
    void roundTripKeepsEveryByte() {
        QFETCH(int, index);
        QFETCH(QString, id);
        QFETCH(QString, capcode);
        QFETCH(QByteArray, text);
        QFETCH(int, rate);
        QFETCH(bool, disabled);
        QFETCH(bool, pendant);
        DeviceImage image;
        store(
            image.table, index,
            {id.toStdString(), capcode.toStdString(), text.toStdString(), rate, disabled, pendant});
        // These settings are awkward too: a negative fault time, a level made of zeros that must
        // not shrink to one, and a level shorter than the full width.
        image.settings = {"-1", "0000000", "12", true};

        const DeviceImage back = readTableFile(writeTableFile(image));

        // The text is compared first because a failure then shows its bytes. The comparison of the
        // whole images after it also covers the settings and entries that should have stayed
        // untouched.
        QCOMPARE(bytesOf(std::string(back.table.text(index))), text);
        QVERIFY(back == image);
    }

    // Every byte the table can hold, in every column, across all 310 entries.
    void roundTripOfAFullTable() {
        // The counter runs on from column to column and entry to entry, so the bytes are not the
        // same in each row.
        DeviceImage image;
        int next = 1;
        // Every byte value but zero, which ends a text in the table.
        const auto bytes = [&next](std::size_t length) {
            // After 255 the counter goes back to 1, since 255 % 255 + 1 is 1, and zero is left
            // out.
            std::string out;
            while (out.size() < length) {
                out.push_back(static_cast<char>(next));
                next = next % 255 + 1;
            }
            return out;
        };
        // An entry takes 8 + 7 + 25 = 40 bytes, so each starts 40 values further round the 255. As
        // 40 and 255 share the factor 5, the starting values lie 5 apart and repeat after 51
        // entries. Even the capcode, 7 wide, thus meets every byte value. The rates run from 0 to
        // 9, so codes without a word occur as well.
        for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
            store(image.table, index,
                  {bytes(8), bytes(7), bytes(25), index % 10, index % 2 == 0, index % 3 == 0});
        image.settings = {"30", "1234567", "7654321", false};

        QVERIFY(readTableFile(writeTableFile(image)) == image);
    }

    // The cells as a spreadsheet or an editor sees them: control bytes as
    // their pictures, formulas behind an apostrophe.
    void writesCellsASpreadsheetShowsAsText_data() {
        // The text column holds the bytes in the table, the cell column the UTF-8 in the file,
        // with the CSV quotes where the cell needs them.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("cell");
        QTest::addRow("escape") << QByteArray("a\x1b[2J") << QByteArray("a\u241b[2J");
        // A control byte is shown by the character at U+2400 plus its value, so 0x0D becomes
        // U+240D. DEL is 0x7F and lies outside that run; its picture is U+2421.
        QTest::addRow("CR, LF, EOT, DEL")
            << QByteArray("\r\n\x04\x7f") << QByteArray("\u240d\u240a\u2404\u2421");
        // The tab is replaced by its picture, and the cell then begins with an ordinary character,
        // so it gets no apostrophe.
        QTest::addRow("a tab in front is a picture, no formula")
            << QByteArray("\t1") << QByteArray("\u24091");
        QTest::addRow("equals") << QByteArray("=cmd|' /C calc'!A0")
                                << QByteArray("'=cmd|' /C calc'!A0");
        QTest::addRow("at") << QByteArray("@SUM(A1)") << QByteArray("'@SUM(A1)");
        QTest::addRow("plus") << QByteArray("+1+2") << QByteArray("'+1+2");
        // A leading minus is guarded unless the whole text is a number: this one and a lone minus
        // get the apostrophe, while -1 stays as it is.
        QTest::addRow("minus and a word") << QByteArray("- Door") << QByteArray("'- Door");
        QTest::addRow("a negative number") << QByteArray("-1") << QByteArray("-1");
        QTest::addRow("a lone minus") << QByteArray("-") << QByteArray("'-");
        // The reader takes away one apostrophe before a formula. Without the second one this text
        // would come back as =1.
        QTest::addRow("an apostrophe before a formula") << QByteArray("'=1") << QByteArray("''=1");
        // The reader leaves an apostrophe before a letter alone, so adding one here would change
        // the text on its way back.
        QTest::addRow("an apostrophe before a word")
            << QByteArray("'front'") << QByteArray("'front'");
        // The apostrophe is added first and the CSV quotes are put round the result, so it stands
        // inside them.
        QTest::addRow("a formula with a comma, quoted for CSV as well")
            << QByteArray("=A1,B1") << QByteArray("\"'=A1,B1\"");
    }
    void writesCellsASpreadsheetShowsAsText() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, cell);
        DeviceImage image;
        image.table.setText(0, text.toStdString());
        // Only index 0 is filled, so its row directly follows the header.
        image.table.setRate(0, kRateSlow);

        const std::string file = writeTableFile(image);

        // Splitting at the line feed leaves the carriage return at the end of the row, which is
        // why it is part of the expected text. A line feed in the cell is written as a picture, so
        // element 1 is the whole row.
        QCOMPARE(bytesOf(file).split('\n').at(1), "0,,," + cell + ",slow,0,0\r");
        QCOMPARE(bytesOf(std::string(readTableFile(file).table.text(0))), text);
    }

    // What spreadsheets do to a file on saving it again still reads.
    void readsWhatASpreadsheetWritesBack() {
        // The sample differs from a written file in several ways at once: a byte order mark,
        // capital letters, bare line feeds, empty fields at the row ends, and a row of commas in
        // place of the blank line. The settings also come in another order, so they must be found
        // by name.
        const std::string file = "\xEF\xBB\xBF"
                                 "Index,Transmitter ID,Capcode,Text,Rate,Disabled,Pendant\n"
                                 "7,42,0012345,Caf\xC3\xA9,Medium,0,1,,\n"
                                 ",,,,,,\n"
                                 "Setting,Value,,,,,\n"
                                 "Version 2.4,1,,,,,\n"
                                 "fault hours,5\n"
                                 "level 2,123,,\n"
                                 "level 1,,,\n";
        const DeviceImage image = readTableFile(file);
        QCOMPARE(QString::fromStdString(std::string(image.table.transmitterId(7))), "42");
        QCOMPARE(bytesOf(std::string(image.table.text(7))), QByteArray("Caf\xE9"));
        QCOMPARE(image.table.rate(7), kRateMedium);
        QVERIFY(image.table.pendant(7));
        // Entry 8 has no row in the file, so it has to keep its initial state.
        QCOMPARE(image.table.rate(8), kRateNone);
        // The second pair of parentheses keeps the macro from taking the commas in the braces as
        // separators of its arguments. The values stand as fault hours, level 1, level 2 and
        // version 2.4.
        QVERIFY((image.settings == GlobalSettings{"5", "", "123", true}));
    }

    // A capcode or ID that a spreadsheet kept as text behind an apostrophe
    // reads without it; a text keeps an apostrophe before a letter or digit.
    void readsCodesSavedBehindAnApostrophe() {
        // One apostrophe at most is taken off each field: ''1 becomes '1 and ''=x becomes '=x. Row
        // 7 holds the same '0012345 as capcode and as text, and only the capcode loses its
        // apostrophe.
        const std::string file = kEntryHeader + "7,'0070000,'0012345,'0012345,slow,0,0\r\n"
                                                "8,''1,'-1,''=x,slow,0,0\r\n"
                                                "\r\n"
                                                "setting,value\r\n"
                                                "fault hours,0\r\n"
                                                "level 1,'0012345\r\n"
                                                "level 2,'-1\r\n"
                                                "version 2.4,0\r\n";
        const DeviceImage image = readTableFile(file);
        QCOMPARE(std::string(image.table.transmitterId(7)), std::string("0070000"));
        QCOMPARE(std::string(image.table.capcode(7)), std::string("0012345"));
        QCOMPARE(std::string(image.table.text(7)), std::string("'0012345"));
        QCOMPARE(std::string(image.table.transmitterId(8)), std::string("'1"));
        QCOMPARE(std::string(image.table.capcode(8)), std::string("-1"));
        QCOMPARE(std::string(image.table.text(8)), std::string("'=x"));
        // The levels in the settings section follow the rule for codes, not the one for texts.
        QCOMPARE(image.settings.level1, std::string("0012345"));
        QCOMPARE(image.settings.level2, std::string("-1"));
    }

    // Spreadsheets in locales with a decimal comma save CSV with semicolons;
    // the header row tells which separator a file uses.
    void readsSemicolonSeparatedFiles() {
        // The commas in this file are data: one stands in the quoted text and one in level 1. The
        // quoted text also holds a semicolon, which must not split it.
        const std::string file = "\xEF\xBB\xBF"
                                 "Index;Transmitter ID;Capcode;Text;Rate;Disabled;Pendant\r\n"
                                 "7;42;'0012345;\"Kitchen; back, left\";Medium;0;1;;\r\n"
                                 ";;;;;;\r\n"
                                 "Setting;Value\r\n"
                                 "fault hours;5\r\n"
                                 "level 1;1,2\r\n"
                                 "level 2;;\r\n"
                                 "version 2.4;1\r\n";
        try {
            // Under a semicolon header 1,2 is a single value, so it is refused as a number and not
            // split into 1 and an empty extra field.
            readTableFile(file);
            QFAIL("a level of 1,2 was accepted");
        } catch (const TableFileError& error) {
            QCOMPARE(error.line(), 6);
            QVERIFY2(QString::fromStdString(error.reason()).contains("\"1,2\" is not a number"),
                     error.what());
        }
        std::string good = file;
        // Only the faulty value is exchanged, so the rest of the file is shown to be valid and the
        // error above to come from that value alone.
        good.replace(good.find("1,2"), 3, "12");
        const DeviceImage image = readTableFile(good);
        QCOMPARE(std::string(image.table.capcode(7)), std::string("0012345"));
        QCOMPARE(std::string(image.table.text(7)), std::string("Kitchen; back, left"));
        QCOMPARE(image.table.rate(7), kRateMedium);
        QVERIFY(image.table.pendant(7));
        QVERIFY((image.settings == GlobalSettings{"5", "12", "", true}));
    }

    // Any fault rejects the file as a whole, naming its line and why.
    void rejectsABadFileWhole_data() {
        // The line is counted from 1 with the header row included. The reason is a part of the
        // message, so a row may leave out wording that does not matter to it.
        QTest::addColumn<std::string>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        const std::string good = "0,1,2,ok,slow,0,0\r\n";
        QTest::addRow("empty file") << std::string() << 1 << "is not the header";
        QTest::addRow("bad header")
            << "index,id,capcode,text,rate,disabled,pendant\r\n" + good + kSettingsSection << 1
            << "is not the header";
        QTest::addRow("index not a number")
            << kEntryHeader + good + "1a,,,x,slow,0,0\r\n" + kSettingsSection << 3
            << "index \"1a\" is not a number from 0 to 309";
        QTest::addRow("index beyond 309")
            << kEntryHeader + "310,,,x,slow,0,0\r\n" + kSettingsSection << 2
            << "index \"310\" is not a number from 0 to 309";
        QTest::addRow("negative index")
            << kEntryHeader + "-1,,,x,slow,0,0\r\n" + kSettingsSection << 2 << "index \"-1\"";
        QTest::addRow("duplicate index")
            << kEntryHeader + good + "5,,,x,slow,0,0\r\n0,,,y,fast,0,0\r\n" + kSettingsSection << 4
            << "index 0 appears a second time (first on line 2)";
        QTest::addRow("text of 26 characters")
            << kEntryHeader + "3,,," + std::string(26, 'a') + ",slow,0,0\r\n" + kSettingsSection
            << 2 << "longer than 25 characters";
        // Together with the 25 accented letters accepted in the round trip, this fixes the limit
        // in characters: 26 of them are refused, although each takes two bytes.
        QTest::addRow("26 accented characters")
            << kEntryHeader + "3,,," + repeated("\xC3\xA9", 26) + ",slow,0,0\r\n" + kSettingsSection
            << 2 << "longer than 25 characters";
        QTest::addRow("capcode of 8 characters")
            << kEntryHeader + "3,,12345678,x,slow,0,0\r\n" + kSettingsSection << 2
            << "capcode \"12345678\" is longer than 7 characters";
        QTest::addRow("ID of 9 characters")
            << kEntryHeader + "3,123456789,,x,slow,0,0\r\n" + kSettingsSection << 2
            << "transmitter id \"123456789\" is longer than 8 characters";
        // Positions count from 1 and include the blank: B, e, d and the blank are 1 to 4, so the
        // foreign character is the fifth.
        QTest::addRow("character outside Windows-1252, named and placed")
            << kEntryHeader + "3,,,Bed \xE7\x97\x85,slow,0,0\r\n" + kSettingsSection << 2
            << QString::fromUtf8("the text \"Bed \u75c5\" holds U+75C5 \"\u75c5\" (character 5), "
                                 "which a table text in Windows-1252 cannot hold");
        // The emoji takes four bytes in UTF-8 and two units in UTF-16 but counts as one character.
        // Of the two in the text the first is reported, at position 2.
        QTest::addRow("outside the BMP, one character")
            << kEntryHeader + "3,,,A\U0001F600B\U0001F600,slow,0,0\r\n" + kSettingsSection << 2
            << QString::fromUtf8("holds U+1F600 \"\U0001F600\" (character 2),");
        // The left-to-right mark would show nothing between quotes, so the message gives the code
        // point without the character.
        QTest::addRow("an invisible character by its code point only")
            << kEntryHeader + "3,,,ab\u200E,slow,0,0\r\n" + kSettingsSection << 2
            << "holds U+200E (character 3),";
        // The value is also far longer than a capcode may be, but the character that cannot be
        // held is reported before the length. The quoted part stops after 40 characters while the
        // position still counts the full value, 44 digits and then the 45th character.
        QTest::addRow("placed beyond the quote's 40 characters, in the capcode")
            << kEntryHeader + "3,," + std::string(44, '1') + "\u0100,x,slow,0,0\r\n" +
                   kSettingsSection
            << 2
            << QString::fromUtf8("the capcode \"") + QString(40, '1') + QChar(0x2026) +
                   QString::fromUtf8("\" holds U+0100 \"\u0100\" (character 45)");
        // The length of 18 is given because the literal holds a zero byte, at which the string
        // would otherwise end. It has to be changed together with the row.
        QTest::addRow("zero character")
            << kEntryHeader + std::string("3,,,a\0b,slow,0,0\r\n", 18) + kSettingsSection << 2
            << "the text \"a\\x00b\" holds U+0000 (character 2),";
        // The pictures are read back as the control bytes they stand for, so this one means a zero
        // character. It is refused as the real one is, since a zero would end the text in the
        // table.
        QTest::addRow("the picture of a zero character")
            << kEntryHeader + "3,,,a\u2400b,slow,0,0\r\n" + kSettingsSection << 2
            << QString::fromUtf8("the text \"a\u2400b\" holds U+0000 (character 2),");
        // Taken as commas the whole row would be one field and a bad index. The separator is
        // checked first so that the message names the actual cause.
        QTest::addRow("a row with semicolons under a header with commas")
            << kEntryHeader + good + "4;;;x;slow;0;0\r\n" + kSettingsSection << 3
            << "the row is separated by semicolons but the header row by commas";
        QTest::addRow("a row with commas under a header with semicolons")
            << "index;transmitter id;capcode;text;rate;disabled;pendant\r\n4,,,x,slow,0,0\r\n" +
                   kSettingsSection
            << 2 << "the row is separated by commas but the header row by semicolons";
        QTest::addRow("settings with semicolons in a file with commas")
            << kEntryHeader + good + "\r\nsetting;value\r\nfault hours;1\r\n"
            << 4 << "the row is separated by semicolons but the header row by commas";
        QTest::addRow("an escape sequence in a field, quoted")
            << kEntryHeader + "4,,,x,\x1b[2Jfast,0,0\r\n" + kSettingsSection << 2
            << "the rate \"\\x1b[2Jfast\" is neither";
        QTest::addRow("a long field, cut at 40 characters")
            << kEntryHeader + "4,,," + std::string(60, 'a') + ",slow,0,0\r\n" + kSettingsSection
            << 2
            << "the text \"" + QString(40, 'a') + QChar(0x2026) + "\" is longer than 25 characters";
        // A lone 0xE9 is the Windows-1252 form of the letter. In UTF-8 it would begin a sequence
        // of three bytes, and the comma after it cannot continue one.
        QTest::addRow("not UTF-8") << kEntryHeader + "3,,,Caf\xE9,slow,0,0\r\n" + kSettingsSection
                                   << 2 << "text is not valid UTF-8";
        QTest::addRow("bad rate") << kEntryHeader + good + "4,,,x,quick,0,0\r\n" + kSettingsSection
                                  << 3 << "rate \"quick\"";
        QTest::addRow("bad disabled flag") << kEntryHeader + "4,,,x,slow,2,0\r\n" + kSettingsSection
                                           << 2 << "disabled flag \"2\" is neither 0 nor 1";
        // A row that is too short is read as if its missing fields were empty, so the error
        // concerns the flag and not the number of fields.
        QTest::addRow("missing pendant flag")
            << kEntryHeader + "4,,,x,slow,0\r\n" + kSettingsSection << 2
            << "pendant flag \"\" is neither 0 nor 1";
        // The eighth field has content. Empty fields at the end are accepted, as the spreadsheet
        // sample above shows.
        QTest::addRow("too many fields")
            << kEntryHeader + "4,,,x,slow,0,0,extra\r\n" + kSettingsSection << 2
            << "more than 7 fields";
        QTest::addRow("unterminated quote")
            << kEntryHeader + good + "4,,,\"open,slow,0,0\r\n" + kSettingsSection << 3
            << "quoted field is never closed";
        QTest::addRow("characters after a closing quote")
            << kEntryHeader + "4,,,\"a\"b,slow,0,0\r\n" + kSettingsSection << 2
            << "characters follow the closing quote";
        QTest::addRow("quote inside a plain field")
            << kEntryHeader + "4,,,a\"b,slow,0,0\r\n" + kSettingsSection << 2
            << "quote stands inside a field that is not quoted";
        // There is no row to blame for something absent, so the last line of the file is named.
        QTest::addRow("no settings section") << kEntryHeader + good << 2 << "no settings section";
        QTest::addRow("fault time not a number")
            << kEntryHeader + good + "\r\nsetting,value\r\nfault hours,ten\r\n"
            << 5 << "fault time \"ten\" is not a whole number of hours";
        QTest::addRow("level with a letter")
            << kEntryHeader + "\r\nsetting,value\r\nfault hours,1\r\nlevel 1,12a\r\n"
            << 5 << "level 1 capcode \"12a\" is not a number";
        QTest::addRow("level of 8 digits")
            << kEntryHeader + "\r\nsetting,value\r\nfault hours,1\r\nlevel 2,12345678\r\n"
            << 5 << "longer than 7 characters";
        QTest::addRow("bad version switch")
            << kEntryHeader + "\r\nsetting,value\r\nversion 2.4,yes\r\n"
            << 4 << "version 2.4 flag \"yes\" is neither 0 nor 1";
        QTest::addRow("unknown setting") << kEntryHeader + kSettingsSection + "baud,9600\r\n"
                                         << 8 << "\"baud\" is not a setting";
        // The first level 1 is empty, yet it counts as given, so a second row is refused even
        // though the first held no value.
        QTest::addRow("setting given twice") << kEntryHeader + kSettingsSection + "level 1,5\r\n"
                                             << 8 << "\"level 1\" is given a second time";
        // All settings must be present. The absence is known only once the section ends, so the
        // last line, 6, is reported.
        QTest::addRow("setting missing")
            << kEntryHeader + "\r\nsetting,value\r\nfault hours,1\r\nlevel 1,\r\nlevel 2,\r\n"
            << 6 << "\"version 2.4\" is missing";
        QTest::addRow("line counted across a quoted line break")
            << kEntryHeader + "1,,,\"two\nlines\",slow,0,0\r\n2,,,x,slow,0,9\r\n" + kSettingsSection
            << 4 << "pendant flag \"9\"";
        const std::string labelled = kEntryHeader + kSettingsSection + "\r\nlabel,value\r\n";
        QTest::addRow("a label that is none") << labelled + "ward,3\r\n"
                                              << 10 << "\"ward\" is not a label (site or unit)";
        // Names are compared without regard to case, and the message uses the lower-case form.
        QTest::addRow("a label given twice") << labelled + "unit,3\r\nUnit,4\r\n"
                                             << 11 << "the label \"unit\" is given a second time";
        // Unlike a table text, a label may not hold a control character, even inside quotes. The
        // byte is written out in the message so that the message stays on one line.
        QTest::addRow("a line break in a label")
            << labelled + "site,\"St\nMary's\"\r\n"
            << 10 << "the site label \"St\\x0aMary's\" holds the control character U+000A";
        QTest::addRow("a label too long") << labelled + "unit," + std::string(81, 'u') + "\r\n"
                                          << 10 << "is longer than 80 characters";
        // A character can be valid UTF-8 and still be refused here. W, a, r, d, a blank, 3 and
        // another blank make seven, so it is character 8.
        QTest::addRow("a label with a character Windows-1252 lacks")
            << labelled + "site,St Mary's\r\nunit,Ward 3 \U0001F3E5\r\n"
            << 11
            << QString::fromUtf8("the unit label \"Ward 3 \U0001F3E5\" holds U+1F3E5 "
                                 "\"\U0001F3E5\" (character 8), which a label cannot hold: the "
                                 "report prints the characters of Windows-1252");
        QTest::addRow("a setting after the labels") << labelled + "unit,3\r\nfault hours,1\r\n"
                                                    << 11 << "\"fault hours\" is not a label";
        QTest::addRow("a setting missing before the labels")
            << kEntryHeader + "\r\nsetting,value\r\nfault hours,0\r\n\r\nlabel,value\r\n"
            << 6 << "the setting \"level 1\" is missing";
    }
    void rejectsABadFileWhole() {
        QFETCH(std::string, file);
        QFETCH(int, line);
        QFETCH(QString, reason);
        try {
            // No image is returned when the reader throws, so a caller cannot end up with a
            // half-read table.
            readTableFile(file);
            QFAIL("the file was accepted");
        } catch (const TableFileError& error) {
            QCOMPARE(error.line(), line);
            QVERIFY2(QString::fromStdString(error.reason()).contains(reason), error.what());
            // The full message begins with the same line number that line() returns, so the two
            // cannot drift apart unnoticed.
            QVERIFY(QString::fromUtf8(error.what()).startsWith(QString("line %1: ").arg(line)));
        }
    }

    // The site and unit labels come after the settings only when one is set,
    // guarded as a text cell is, and read back exactly; a file without them
    // reads as no labels and is written as before.
    void labelsTravelWithTheFile() {
        // The unlabelled file is kept as the base: each labelled file below must be exactly this
        // text with a section added at its end.
        DeviceImage image;
        store(image.table, 7, {"1", "2", "Bed 7", kRateSlow});
        const std::string plain = writeTableFile(image);
        QCOMPARE(bytesOf(writeTableFile(image, {})), bytesOf(plain));
        QCOMPARE(readLabelledTableFile(plain), (LabelledImage{image, {}}));

        // Labels are UTF-8 in memory, unlike the table's texts, so the euro sign is three bytes on
        // both sides. The first label needs an apostrophe for its equals sign and quoting for its
        // comma and quotes.
        const TableLabels labels{"=St Mary's, \"East\"", "Ward 3 \xE2\x82\xAC"};
        const std::string labelled = writeTableFile(image, labels);
        QCOMPARE(bytesOf(labelled), bytesOf(plain + "\r\n"
                                                    "label,value\r\n"
                                                    "site,\"'=St Mary's, \"\"East\"\"\"\r\n"
                                                    "unit,Ward 3 \xE2\x82\xAC\r\n"));
        QCOMPARE(readLabelledTableFile(labelled), (LabelledImage{image, labels}));
        // Reading without labels accepts a labelled file and gives the same image, so a caller
        // that does not want them need not treat such files apart.
        QCOMPARE(readTableFile(labelled), image);
        // Once one label is set both rows are written, the empty one without a value.
        QCOMPARE(bytesOf(writeTableFile(image, {"", "Ward 3"})),
                 bytesOf(plain + "\r\nlabel,value\r\nsite,\r\nunit,Ward 3\r\n"));
        // A row left out, in any case, with semicolons throughout.
        std::string semicolons = plain;
        // Exchanging every comma works only because no field of this image contains one. An entry
        // text with a comma would be altered here.
        std::replace(semicolons.begin(), semicolons.end(), ',', ';');
        QCOMPARE(readLabelledTableFile(semicolons + "\r\nLabel;Value\r\nUNIT;Ward 9\r\n").labels,
                 (TableLabels{"", "Ward 9"}));
        // The writer applies the reader's rules for labels and throws, so a control character or
        // one that Windows-1252 lacks does not end up in a file that would then be refused.
        QVERIFY_THROWS_EXCEPTION(TableFileError, writeTableFile(image, {"a\tb", ""}));
        QVERIFY_THROWS_EXCEPTION(TableFileError, writeTableFile(image, {"", "Bed \xE7\x97\x85"}));
    }

    // Settings that could never be read back are refused when writing.
    void refusesToWriteSettingsItCouldNotReadBack_data() {
        // The line is the one the bad setting would have had in the file, so it depends on how
        // many entry rows come before the settings.
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("faultHours");
        QTest::addColumn<QString>("level2");
        QTest::addColumn<int>("line");
        QTest::addRow("empty fault time") << 0 << ""
                                          << "" << 4;
        QTest::addRow("level 2 with a letter, after two entries") << 2 << "3"
                                                                  << "12a" << 8;
    }
    void refusesToWriteSettingsItCouldNotReadBack() {
        QFETCH(int, entries);
        QFETCH(QString, faultHours);
        QFETCH(QString, level2);
        QFETCH(int, line);
        DeviceImage image;
        // A text is enough to give an entry its row, so the loop adds exactly as many lines as the
        // data row asks for.
        for (int index = 0; index < entries; ++index)
            image.table.setText(index, "x");
        image.settings.faultHours = faultHours.toStdString();
        image.settings.level2 = level2.toStdString();
        try {
            writeTableFile(image);
            QFAIL("the settings were written");
        } catch (const TableFileError& error) {
            QCOMPARE(error.line(), line);
        }
    }
};

// Runs the tests without creating an application object, which reading and writing strings in
// memory does not need.
QTEST_APPLESS_MAIN(TableFileTest)
#include "tst_table_file.moc"
