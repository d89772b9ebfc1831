// Verify... through the window, against the simulator's device logic on an
// in-process line: the device is programmed by the window's own Send, then
// the window's table is changed in two entries, so that the device differs
// from it there and nowhere else.

#include "device_on_com1.h"
#include "in_process_device.h"
#include "verdict_catcher.h"
#include "window_controls.h"

#include <QLineEdit>

#include <string>

using kestrix::TransmitterTable;
using kestrix::testing::InProcessDevice;

namespace {

// Gives each index a text and a capcode of its own, so that a row in the verdict can be traced to
// its entry: index 5 gets "Call 5" and "123455". With a count of 10 the capcodes have six digits,
// and the device reports them with a leading zero, as "0123455".
void fillCalls(TransmitterTable& table, int count) {
    for (int index = 0; index < count; ++index) {
        table.setText(index, "Call " + std::to_string(index));
        table.setCapcode(index, "12345" + std::to_string(index));
    }
}

// A window whose table the device holds: it has just sent it.
bool sendCalls(TForm1& window, InProcessDevice& device) {
    // Set before the click on Sendbut, so that the transfer runs on the in-process line.
    window.setLineFactory(device.lineFactory());
    fillCalls(window.document().table(), 10);
    control<QLineEdit>(window, "Lev1Txt")->setText("7654321");
    // runTransfer is also true for a transfer that ended in an error, so the status text has to
    // confirm the send. The trailing space is part of that text.
    return showActive(window) && runTransfer(window, "Sendbut") &&
           statusText(window) == "Done Sending to Device ";
}

} // namespace

// Each test, and each data row, starts its own device and window, so no table or line state
// carries over from one to the next.
class VerifyWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aDeviceThatHoldsTheWindowMatches() {
        // Declared before the window, so it is destroyed after it and outlives the line factory
        // the window was given.
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        QVERIFY(sendCalls(window, device));
        // Both catchers start after the send and before the verify, so the exact list of status
        // texts below holds the verify's alone.
        const VerdictCatcher verdict;
        const StatusTexts shown(window);

        QVERIFY(runTransfer(window, "Verifybut"));

        QCOMPARE(shown.texts(), QStringList({"Trying to connect to device ", "Connected to Device ",
                                             "Device matches the window "}));
        QCOMPARE(verdict.shown(), 1);
        QCOMPARE(verdict.message(), QString("The device matches the window."));
        // The verify has to close its line once the verdict is out.
        QCOMPARE(device.openLines(), 0);
    }

    void twoDifferingEntriesAreListedAndTheWindowKeepsItsTable() {
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        QVERIFY(sendCalls(window, device));
        // The index is chosen first, so the text typed next belongs to entry 3.
        control<QLineEdit>(window, "IDtxt")->setText("3");
        control<QLineEdit>(window, "Msgtxt")->setText("Kitchen"); // as typed: unsaved
        TransmitterTable& table = window.document().table();
        table.setCapcode(5, "7777777");
        table.setRate(5, kestrix::kRateFast);
        // Taken after the last edit: comparing with it later shows that the verify did not load
        // the device's data into the window.
        const kestrix::DeviceImage before = window.document().image();
        const VerdictCatcher verdict;
        const StatusTexts shown(window);

        QVERIFY(runTransfer(window, "Verifybut"));

        QCOMPARE(shown.texts(), QStringList({"Trying to connect to device ", "Connected to Device ",
                                             "Device differs: 2 entries "}));
        // Three rows but two entries, as index 5 differs in both capcode and rate.
        QCOMPARE(verdict.rows(), QList<QStringList>({{"3", "text", "\"Kitchen\"", "\"Call 3\""},
                                                     {"5", "capcode", "\"7777777\"", "\"0123455\""},
                                                     {"5", "rate", "fast", "slow"}}));
        QCOMPARE(window.document().image(), before);
        QVERIFY(window.document().hasUnsavedChanges());
        QCOMPARE(control<QLineEdit>(window, "Msgtxt")->text(), QString("Kitchen"));
    }

    // The verdict counts entries, in the singular for one; two differing
    // fields of one entry are one entry.
    void verdictCountsDifferingEntries_data() {
        QTest::addColumn<int>("changedEntries");
        QTest::addColumn<QString>("verdict");
        QTest::addRow("none") << 0 << "Device matches the window ";
        QTest::addRow("one") << 1 << "Device differs: 1 entry ";
        QTest::addRow("two") << 2 << "Device differs: 2 entries ";
    }
    void verdictCountsDifferingEntries() {
        QFETCH(int, changedEntries);
        QFETCH(QString, verdict);
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        QVERIFY(sendCalls(window, device));
        TransmitterTable& table = window.document().table();
        // Two fields change in each entry, so 2 changed entries give 4 rows while the status still
        // says 2.
        for (int index = 0; index < changedEntries; ++index) {
            table.setCapcode(index, "7777777");
            table.setText(index, "Changed");
        }
        const VerdictCatcher catcher;

        QVERIFY(runTransfer(window, "Verifybut"));

        QCOMPARE(statusText(window), verdict);
        QCOMPARE(catcher.rows().size(), 2 * changedEntries);
    }

    // A verify that cannot read the whole device says so as a load does and
    // shows no verdict.
    void aVerifyThatFailsShowsNoVerdict() {
        // No send comes first: the read breaks off before there is anything to compare.
        InProcessDevice device({"--silent-after-download"});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        const VerdictCatcher verdict;
        const StatusTexts shown(window);

        // True although the verify fails; the outcome shows only in the status texts.
        QVERIFY(runTransfer(window, "Verifybut"));

        QCOMPARE(shown.texts(), QStringList({"Trying to connect to device ", "Connected to Device ",
                                             "Error receiving data "}));
        QCOMPARE(verdict.shown(), 0);
        QCOMPARE(device.openLines(), 0);
    }

private:
    // No test names it: it works by existing, and as a member it outlives the windows the tests
    // create.
    PortsFolder ports_;
};

QTEST_MAIN(VerifyWindowTest)
#include "tst_verify_window.moc"
