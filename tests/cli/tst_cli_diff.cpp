// kestrix-cli diff as an installer runs it, a process in a folder of table
// files: two files, a file from standard input, or the device on a port
// (kestrix-sim on a pseudo-terminal) against a file. One line for each field
// that differs, named as verify names it; status 0 when the two are the
// same, 5 when they differ, 6 for a file that cannot be read, 2 for a
// command line that is wrong, and the JSON object of every command.

#include "cli_json_output.h"
#include "cli_run.h"
#include "file_contents.h"
#include "simulated_device.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

using kestrix::testing::SimulatedDevice;

namespace {

// These byte arrays are built from one another when the program starts, in the order they stand in
// the file. kTable, the changed tables and kInvalid therefore have to stay below the pieces they
// join.
const QByteArray kHeader = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n";

// A table as a load writes it: three entries, and the settings.
const QByteArray kEntries = "0,70000,0012345,Front door,slow,0,0\r\n"
                            "5,258,1234567,\"Kitchen, \"\"back\"\"\",medium,0,1\r\n"
                            "309,16777215,0000001,Caf\xC3\xA9,fast,0,0\r\n";
// The leading line break makes the blank line that parts the entries from the settings. An unset
// level is an empty value here and seven zeros in kMemory.
const QByteArray kSettings = "\r\n"
                             "setting,value\r\n"
                             "fault hours,12\r\n"
                             "level 1,1234567\r\n"
                             "level 2,\r\n"
                             "version 2.4,1\r\n";
// This and kMemory have to describe the same table, because a load from the simulator is later
// compared with these bytes. In kMemory the transmitter id is three groups of three decimal
// digits, the highest byte first: 001 017 112 is 65536 + 4352 + 112 = 70000. The accented letter
// is the single byte E9 there and the UTF-8 pair C3 A9 here.
const QByteArray kTable = kHeader + kEntries + kSettings;

// The same table in the simulator's memory.
const QByteArray kMemory = "fault 12\n"
                           "level1 1234567\n"
                           "level2 0000000\n"
                           "entry 0 4 0012345 001017112 \"Front door\"\n"
                           "entry 5 6 1234567 000001002 \"Kitchen, \\x22back\\x22\"\n"
                           "entry 309 1 0000001 255255255 \"Caf\\xE9\"\n";

// Index 0 at rate medium, index 5 with another text, index 12 added.
const QByteArray kChangedEntries = kHeader +
                                   "0,70000,0012345,Front door,medium,0,0\r\n"
                                   "5,258,1234567,Kitchen\x1b[2J back,medium,0,1\r\n"
                                   "12,44,0000044,Hall,slow,1,0\r\n"
                                   "309,16777215,0000001,Caf\xC3\xA9,fast,0,0\r\n" +
                                   kSettings;
// The entries stay as they are; the fault hours go from 12 to 0 and level 2 from empty to 7654321,
// so exactly two fields differ. The zero has to be reported as "0", distinct from the empty level.
const QByteArray kChangedSettings = kHeader + kEntries +
                                    "\r\n"
                                    "setting,value\r\n"
                                    "fault hours,0\r\n"
                                    "level 1,1234567\r\n"
                                    "level 2,7654321\r\n"
                                    "version 2.4,1\r\n";
const QByteArray kInvalid = kHeader + "0,70000,0012345,Front door,quick,0,0\r\n" + kSettings;

// Seven lines: one for index 0, one for index 5, five for index 12. An entry that one side lacks
// is compared as empty texts, rate none and flags 0, so index 12 gets no pendant line: 0 equals 0.
// The escape byte must come out as the four characters \x1b, not as the raw byte, while quotes
// inside a text are printed unchanged.
const QByteArray kEntryLines =
    "index 0 rate: table.csv slow, entries.csv medium\n"
    "index 5 text: table.csv \"Kitchen, \"back\"\", entries.csv \"Kitchen\\x1b[2J back\"\n"
    "index 12 transmitter id: table.csv \"\", entries.csv \"44\"\n"
    "index 12 capcode: table.csv \"\", entries.csv \"0000044\"\n"
    "index 12 text: table.csv \"\", entries.csv \"Hall\"\n"
    "index 12 rate: table.csv none, entries.csv slow\n"
    "index 12 disabled: table.csv 0, entries.csv 1\n";

// The arguments with PORT replaced by the simulator's path.
QStringList onPort(QStringList arguments, const QString& port) {
    // The replacement works on substrings and respects case, so --port is left alone, but a file
    // name with PORT in it would be changed as well.
    arguments.replaceInStrings(QStringLiteral("PORT"), port);
    return arguments;
}

} // namespace

// Qt Test runs initTestCase first, then the other slots in the order declared, and calls
// comparesTwoImages once for each row of its _data function. The tests share one folder and add
// their own files to it, under names other than those written at the start.
class CliDiffTest : public QObject {
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip the test functions, so none runs against a folder
    // that lacks its tables.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // The list needs elements of one type. std::pair's deduction turns each name into a const
        // char*, so names of different lengths still fit together.
        for (const auto& [name, bytes] :
             {std::pair{"table.csv", kTable}, std::pair{"copy.csv", kTable},
              std::pair{"entries.csv", kChangedEntries},
              std::pair{"settings.csv", kChangedSettings}, std::pair{"invalid.csv", kInvalid},
              std::pair{"memory.txt", kMemory}})
            QVERIFY(writeFile(folder_.filePath(name), bytes));
    }

    // Each case: the command line (PORT for a simulator holding kMemory, none
    // when it holds no PORT), what goes to standard input, the exit status,
    // standard output whole, and how standard error ends.
    void comparesTwoImages_data() {
        // QFETCH looks these columns up by name and type, so both must agree with the fetches
        // below, and each row must stream its five values in this order.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("errEnd");

        QTest::addRow("the same: nothing printed")
            << QStringList{"diff", "table.csv", "copy.csv"} << QByteArray() << kSuccess
            << QByteArray() << QByteArray();
        QTest::addRow("differing entries, each entry's fields in the catalogue's order")
            << QStringList{"diff", "table.csv", "entries.csv"} << QByteArray() << kDataFailure
            << kEntryLines
            << QByteArray("kestrix-cli: table.csv differs from entries.csv in 7 fields\n");
        // The first argument is the left side of each line, whichever file that is; swapping the
        // arguments swaps the values.
        QTest::addRow("differing settings, the other way round")
            << QStringList{"diff", "settings.csv", "table.csv"} << QByteArray() << kDataFailure
            << QByteArray("fault hours: settings.csv \"0\", table.csv \"12\"\n"
                          "level 2: settings.csv \"7654321\", table.csv \"\"\n")
            << QByteArray("kestrix-cli: settings.csv differs from table.csv in 2 fields\n");
        // The dash makes the bytes of the input column the first table, and the messages call that
        // side "standard input" where a file would have its name.
        QTest::addRow("one side from standard input")
            << QStringList{"diff", "-", "settings.csv"} << kTable << kDataFailure
            << QByteArray("fault hours: standard input \"12\", settings.csv \"0\"\n"
                          "level 2: standard input \"\", settings.csv \"7654321\"\n")
            << QByteArray("standard input differs from settings.csv in 2 fields\n");
        QTest::addRow("a file that is not there")
            << QStringList{"diff", "table.csv", "missing.csv"} << QByteArray() << kFileFailure
            << QByteArray() << QByteArray("kestrix-cli: missing.csv: No such file or directory\n");
        QTest::addRow("no valid table file: its line and why")
            << QStringList{"diff", "invalid.csv", "table.csv"} << QByteArray() << kFileFailure
            << QByteArray()
            << QByteArray("kestrix-cli: invalid.csv: line 2: the rate \"quick\" is neither slow, "
                          "medium, fast, none nor a rate code\n");
        // Standard error is not empty here although nothing differs, because loading from the
        // device reports its progress there. The space before the line break is part of the
        // expected text.
        QTest::addRow("the device, the same as the file")
            << QStringList{"diff", "--port", "PORT", "table.csv"} << QByteArray() << kSuccess
            << QByteArray() << QByteArray("Data received from Device \n");
        // The device is the first side even though its file comes last on the command line. It is
        // "device" in the difference lines and "the device" in the closing message.
        QTest::addRow("the device against a file that differs")
            << QStringList{"diff", "--port", "PORT", "settings.csv"} << QByteArray() << kDataFailure
            << QByteArray("fault hours: device \"12\", settings.csv \"0\"\n"
                          "level 2: device \"\", settings.csv \"7654321\"\n")
            << QByteArray("Data received from Device \n"
                          "kestrix-cli: the device differs from settings.csv in 2 fields\n");
        QTest::addRow("the device against a file that cannot be read")
            << QStringList{"diff", "--port", "PORT", "missing.csv"} << QByteArray() << kFileFailure
            << QByteArray() << QByteArray("kestrix-cli: missing.csv: No such file or directory\n");
        QTest::addRow("one file without --port")
            << QStringList{"diff", "table.csv"} << QByteArray() << kUsage << QByteArray()
            << QByteArray("diff: expected two table files, or --port and one; got: table.csv\n"
                          "Try 'kestrix-cli diff --help'.\n");
        // The port is a plain 1 and not the placeholder, so no simulator is started for this row;
        // the extra file must be refused as a usage error.
        QTest::addRow("two files with --port")
            << QStringList{"diff", "--port", "1", "table.csv", "copy.csv"} << QByteArray() << kUsage
            << QByteArray()
            << QByteArray("diff: with --port, expected one table file; got: table.csv copy.csv\n"
                          "Try 'kestrix-cli diff --help'.\n");
        QTest::addRow("both from standard input")
            << QStringList{"diff", "-", "-"} << QByteArray() << kUsage << QByteArray()
            << QByteArray("diff: only one table file can come from standard input\n"
                          "Try 'kestrix-cli diff --help'.\n");
        QTest::addRow("a trace without a device")
            << QStringList{"diff", "table.csv", "copy.csv", "--trace", "t.trace"} << QByteArray()
            << kUsage << QByteArray()
            << QByteArray("diff: --trace needs --port\n"
                          "Try 'kestrix-cli diff --help'.\n");
    }
    void comparesTwoImages() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, errEnd);
        // Declared outside the block so that the simulator lives until the last check, and is
        // destroyed also when a failed check returns early.
        std::unique_ptr<SimulatedDevice> device;
        if (arguments.contains("PORT")) {
            device = std::make_unique<SimulatedDevice>(
                QStringList{"--memory", folder_.filePath("memory.txt")});
            QVERIFY2(device->isRunning(), qPrintable(device->errorText()));
            arguments = onPort(arguments, device->path());
        }

        // The process runs inside the folder, so the tables can be given by bare names and the
        // messages repeat those names, not a temporary path that changes with each run.
        const CliRun run = runCliIn(folder_.path(), arguments, input);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        // With a device, status texts come before the last line, so just the end is compared.
        QVERIFY2(run.err.endsWith(errEnd), run.err.constData());
        // Every byte array ends with an empty one, so the check above proves nothing for such a
        // row; this one demands that standard error be empty.
        if (errEnd.isEmpty())
            QCOMPARE(run.err, QByteArray());
        // A file that cannot be read is refused before the port opens.
        if (device && exitCode == kFileFailure) {
            // The missing text shows that no connection was announced, and the empty record below
            // that the simulator got no bytes.
            QVERIFY(!run.err.contains("Trying to connect"));
            QCOMPARE(device->received(), QByteArray());
        }
    }

    // With --port the device is loaded exactly as load loads it: the same
    // status texts, the same trace, the same failure of a port that does not
    // open.
    void theDeviceIsLoadedAsLoadLoadsIt() {
        // One simulator serves both runs, so the port path is the same in both and their standard
        // error can be compared byte for byte.
        SimulatedDevice device({"--memory", folder_.filePath("memory.txt")});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        const CliRun load = runCliIn(folder_.path(), {"load", "--port", device.path(), "-o",
                                                      "loaded.csv", "--trace", "load.trace"});
        QCOMPARE(load.exitCode, kSuccess);
        // This ties kMemory to kTable: what the simulator holds must be written as exactly these
        // bytes.
        QCOMPARE(readFile(folder_.filePath("loaded.csv")), kTable);
        const CliRun diff = runCliIn(folder_.path(), {"diff", "--port", device.path(), "loaded.csv",
                                                      "--trace", "diff.trace"});
        QCOMPARE(diff.exitCode, kSuccess);
        // This holds because the two sides are equal; a difference would add a closing line that
        // load does not print.
        QCOMPARE(diff.err, load.err);
        const QByteArray trace = readFile(folder_.filePath("diff.trace"));
        QVERIFY(trace.startsWith("# kestrix-cli diff on " + device.path().toUtf8() + "\n"));
        QVERIFY(trace.contains("---- the device's data arrived whole\n"));

        // Nothing creates no-tty, so opening it fails with error 2, no such file. The table has to
        // exist, since an unreadable one is refused before the port is tried and would give
        // another status.
        const CliRun lost =
            runCliIn(folder_.path(), {"diff", "--port", folder_.filePath("no-tty"), "table.csv"});
        QCOMPARE(lost.exitCode, kPortFailure);
        QVERIFY2(lost.err.contains("Cannot open serial port: Error 2 "), lost.err.constData());
        QCOMPARE(lost.out, QByteArray());
    }

    // --json: one object, with both sides, the port when the device is one,
    // the count of differing items and each difference with a and b.
    void jsonTellsBothSidesAndEachDifference() {
        const CliRun files =
            runCliIn(folder_.path(), {"diff", "table.csv", "entries.csv", "--json", "--quiet"});
        QCOMPARE(files.exitCode, kDataFailure);
        // The closing message is still expected under --quiet, and nothing besides it.
        QCOMPARE(files.err, QByteArray("kestrix-cli: table.csv differs from entries.csv in 7 "
                                       "fields\n"));
        const QJsonObject object = jsonOf(files);
        QCOMPARE(object["command"], QJsonValue("diff"));
        QCOMPARE(object["outcome"], QJsonValue("data"));
        QCOMPARE(object["exit_status"], QJsonValue(kDataFailure));
        QCOMPARE(object["error"], QJsonValue("table.csv differs from entries.csv in 7 fields"));
        QCOMPARE(object["a"], QJsonValue("table.csv"));
        QCOMPARE(object["b"], QJsonValue("entries.csv"));
        // Items are counted here, not fields: indexes 0, 5 and 12 make three, with seven differing
        // fields between them.
        QCOMPARE(object["differing_items"], QJsonValue(3));
        const QJsonArray differences = object["differences"].toArray();
        QCOMPARE(differences.size(), 7);
        // The second difference is the text of index 5. Its values carry the same quotes and the
        // same spelled-out \x1b as the plain lines. The extra parentheses keep the macro from
        // splitting its arguments at the commas inside the braces.
        QCOMPARE(differences[1].toObject(), (QJsonObject{{"index", 5},
                                                         {"field", "text"},
                                                         {"a", "\"Kitchen, \"back\"\""},
                                                         {"b", "\"Kitchen\\x1b[2J back\""}}));

        SimulatedDevice device({"--memory", folder_.filePath("memory.txt")});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        const CliRun same =
            runCliIn(folder_.path(), {"diff", "--json", "--port", device.path(), "table.csv"});
        QCOMPARE(same.exitCode, kSuccess);
        // The whole object is compared, so a key added to the output fails this test until it is
        // listed here. The error is present as null on success, and the record count is the three
        // entries of kMemory.
        QCOMPARE(jsonOf(same), (QJsonObject{{"command", "diff"},
                                            {"outcome", "success"},
                                            {"exit_status", 0},
                                            {"error", QJsonValue::Null},
                                            {"a", "device"},
                                            {"b", "table.csv"},
                                            {"port", device.path()},
                                            {"records_received", 3},
                                            {"differing_items", 0},
                                            {"differences", QJsonArray()},
                                            {"warnings", QJsonArray()}}));

        // A wrong command line must still produce a JSON object when --json is given.
        const CliRun usage = runCliIn(folder_.path(), {"diff", "--json", "table.csv"});
        QCOMPARE(usage.exitCode, kUsage);
        QCOMPARE(jsonOf(usage)["outcome"], QJsonValue("usage"));
    }

    void helpTellsBothForms() {
        const CliRun help = runCliIn(folder_.path(), {"diff", "--help"});
        QCOMPARE(help.exitCode, kSuccess);
        QVERIFY2(help.out.startsWith("Usage: kestrix-cli diff A B [OPTION]...\n"
                                     "       kestrix-cli diff --port N|PATH B [--trace FILE] "
                                     "[OPTION]...\n"),
                 help.out.constData());
        const CliRun overall = runCliIn(folder_.path(), {"--help"});
        QVERIFY(overall.out.contains("  diff         compare two table files, or the device "
                                     "with one\n"));
        // Status 5 is shared with verify, and the overall help has to name both commands.
        QVERIFY(overall.out.contains("  5  data: verify or diff found differences"));
    }

private:
    // Created with the test object, before initTestCase runs, and deleted with its contents when
    // that object is destroyed.
    QTemporaryDir folder_;
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CliDiffTest)
#include "tst_cli_diff.moc"
