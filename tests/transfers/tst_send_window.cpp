// Send To Device through the window: a mixed table end to end against
// kestrix-sim on a pseudo-terminal; the other cases against the simulator's
// device logic on an in-process line, which records every byte the device
// receives before the transfer ends. Expected bytes are written out by hand
// from the upload record layout.

#include "device_on_com1.h"
#include "file_contents.h"
#include "in_process_device.h"
#include "modal_box_catcher.h"
#include "window_controls.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

#include <string>

using kestrix::TransmitterTable;
using kestrix::testing::InProcessDevice;

namespace {

// One carriage return goes out ahead of the first record. The expected byte strings below start
// with it, so a length check has to count it as well.
const QByteArray kWakeUp("\r");

// The size is passed explicitly because a record may hold a zero byte, as the settings record does
// for a fault value of 0, and a QByteArray built from the pointer alone would end there. The
// literals are split after each hex escape, since a digit following directly would be read as part
// of the escape.
QByteArray bytes(const char* text, qsizetype size) {
    return QByteArray(text, size);
}

// The window's newest trace, which it keeps in $XDG_STATE_HOME/kestrix/traces.
QByteArray newestTrace() {
    // Newest means last by file name, so this holds as long as the names sort in the order the
    // traces were written. Without any trace the result is an empty array, which makes the
    // endsWith check of the caller fail instead of crashing on last().
    const QDir folder(qEnvironmentVariable("XDG_STATE_HOME") + "/kestrix/traces");
    const QStringList traces = folder.entryList({"*.trace"}, QDir::Files, QDir::Name);
    return traces.isEmpty() ? QByteArray() : readFile(folder.filePath(traces.last()));
}

// Only the text is set. Capcode and transmitter ID stay empty and go out as zeros, and the rate
// stays 0 until a send reaches the entry and makes it kRateSlow.
void fillCalls(TransmitterTable& table, int count) {
    for (int index = 0; index < count; ++index)
        table.setText(index, "Call " + std::to_string(index));
}

} // namespace

// In each case the device is declared before the window, so it is destroyed after it and outlives
// the line factory the window got from it. That factory has to be set before the click on Sendbut,
// or the window would open its own port instead.
class SendWindowTest : public QObject {
    Q_OBJECT

private slots:
    // No entry has a text or is disabled, so no entry record goes out. What remains is the wake-up
    // and one settings record of 17 bytes: 0x05, the digit 0, the fault value as one raw byte, and
    // two levels of seven digits each.
    void anEmptyTableSendsOnlyTheSettings() {
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));

        QVERIFY(runTransfer(window, "Sendbut"));

        QCOMPARE(statusText(window), QString("Done Sending to Device "));
        // clang-format off
        QCOMPARE(device.received(), kWakeUp + bytes("\x05" "0" "\x00" "0000000" "0000000", 17));
        // clang-format on
    }

    // The window reads numbers as the platform's conversions do, hexadecimal
    // after $, 0x or 0X included.
    void hexadecimalValuesGoOutAsTheirValues() {
        // 0x10 is 16 and goes out as 000000016, $1E is 30 and becomes the single byte 0x1E, and
        // 0X1e is 30 again but is written as the seven digits 0000030. An entry record is 25 bytes
        // plus its text, here 25 + 3 = 28.
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        window.document().table().setText(0, "Hex");
        window.document().table().setTransmitterId(0, "0x10");
        control<QLineEdit>(window, "FltTxt")->setText("$1E");
        control<QLineEdit>(window, "Lev1Txt")->setText("0X1e");

        QVERIFY(runTransfer(window, "Sendbut"));

        QCOMPARE(statusText(window), QString("Done Sending to Device "));
        // clang-format off
        QCOMPARE(device.received(), kWakeUp
            + bytes("\x01" "000" "\x02" "4" "0000000" "Hex" "\x04\r" "000000016\r", 28)
            + bytes("\x05" "0" "\x1E" "0000030" "0000000", 17));
        // clang-format on
    }

    // The transmitter ID goes out as its three bytes, high byte first, each as three decimal
    // digits: 70000 is 1 * 65536 + 17 * 256 + 112, hence 001017112. A capcode is filled with zeros
    // on the left to seven digits, so 123 becomes 0000123.
    void aMixedTableArrivesByteForByte() {
        // No line factory is set in this case, so the window opens the port itself and the bytes
        // really pass through the pseudo-terminal.
        auto device = deviceOnCom1(ports_);
        QVERIFY2(device->isRunning(), qPrintable(device->errorText()));
        TForm1 window;
        QVERIFY(showActive(window));
        TransmitterTable& table = window.document().table();
        table.setText(0, "Front door");
        table.setCapcode(0, "123");
        table.setTransmitterId(0, "70000");
        table.setRate(0, kestrix::kRateMedium);
        table.setPendant(0, true);
        // A disabled entry is sent even without a text: its record carries the digit 0, twelve
        // blanks as text and zeros for the numbers. Index 2 below is enabled and has no text, so
        // it gets no record at all.
        table.setDisabled(1, true);
        table.setCapcode(2, "5555555"); // enabled with an empty text: skipped
        table.setText(3, "Kitchen");
        // Only the leading digits of a capcode count, so 12ab goes out as 0000012, and an ID
        // without leading digits goes out as zero. Both differ from what was typed, which is what
        // brings up the warning box.
        table.setCapcode(3, "12ab");
        table.setTransmitterId(3, "abc");
        table.setText(309, "Closure 8");
        // The three setters act on the same entry one after the other. The record then carries the
        // digit 4 together with the text, and the rate checked at the end is 4 too, so changing
        // their order may change the expected bytes.
        table.setRate(309, kestrix::kRateFast);
        table.setDisabled(309, true);
        table.setPendant(309, true);
        control<QCheckBox>(window, "VersCk")->setChecked(true);
        control<QLineEdit>(window, "FltTxt")->setText("30");
        control<QLineEdit>(window, "Lev1Txt")->setText("7654321");

        // Both helpers have to exist before the click: the first collects the status texts as they
        // change, and the second answers the box that would otherwise hold up the send.
        const StatusTexts shown(window);
        const ModalBoxCatcher warning(QMessageBox::Ok); // Send: go ahead

        QVERIFY(runTransfer(window, "Sendbut"));

        QCOMPARE(warning.boxes().size(), 1); // index 3's capcode and ID go out changed
        QCOMPARE(shown.texts(), QStringList({"Trying to connect to device ", "Connected to device",
                                             "Processed ID 0", "Processed ID 1", "Processed ID 3",
                                             "Processed ID 309", "Done Sending to Device "}));
        // clang-format off
        const QByteArray expected = kWakeUp
            + bytes("\x01" "000" "\x02" "6" "0000123" "Front door" "\x04\r" "001017112\r", 35)
            + bytes("\x01" "001" "\x02" "0" "0000000" "            " "\x04\r" "000000000\r", 37)
            + bytes("\x01" "003" "\x02" "4" "0000012" "Kitchen" "\x04\r" "000000000\r", 32)
            + bytes("\x01" "309" "\x02" "4" "0000000" "Closure 8" "\x04\r" "000000000\r", 34)
            + bytes("\x05" "0" "\x1E" "7654321" "0000000", 17);
        // clang-format on
        QTRY_COMPARE(device->received(), expected); // the unanswered settings record comes last
        // The send writes back to the table: index 3 had no rate and now holds the slow one that
        // went out. The disabled entry and the skipped one keep 0, and the blanks sent for index 1
        // do not end up in its text.
        QCOMPARE(table.rate(0), kestrix::kRateMedium);
        QCOMPARE(table.rate(1), 0);
        QCOMPARE(table.rate(2), 0);
        QCOMPARE(table.rate(3), kestrix::kRateSlow);
        QCOMPARE(table.rate(309), 4);
        QVERIFY(table.text(1).empty());
    }

    // Each row hands the simulator a fault for index 7, which must lie within the ten entries
    // filled below. The two faults stop the send at the same record and show the same status text,
    // so only the cause tells them apart.
    void aRejectedRecordStopsTheSend_data() {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QString>("cause"); // the status bar's tooltip
        QTest::addRow("NAK at index 7")
            << QStringList{"--nak-index", "7"} << "the device rejected the record of index 7";
        QTest::addRow("silence at index 7") << QStringList{"--mute-index", "7"}
                                            << "the device did not answer the record of index 7";
    }
    void aRejectedRecordStopsTheSend() {
        QFETCH(QStringList, fault);
        QFETCH(QString, cause);
        InProcessDevice device(fault);
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        fillCalls(window.document().table(), 10);

        QVERIFY(runTransfer(window, "Sendbut"));

        QCOMPARE(statusText(window), QString("Error processing id 007"));
        QCOMPARE(statusBar(window)->toolTip(), cause);
        QVERIFY2(newestTrace().endsWith(" ---- " + cause.toUtf8() + "\n"),
                 newestTrace().right(200).constData()); // the trace says it too
        // The rate is filled in when a record is sent, not when it is acknowledged, so the failed
        // index 7 already has it while 8 and 9 are untouched.
        for (int index = 0; index < 10; ++index)
            QCOMPARE(window.document().table().rate(index), index <= 7 ? kestrix::kRateSlow : 0);
        const QByteArray received = device.received();
        // clang-format off
        const QByteArray lastRecord =
            bytes("\x01" "007" "\x02" "4" "0000000" "Call 7" "\x04\r" "000000000\r", 31);
        // clang-format on
        QVERIFY2(received.endsWith(lastRecord), received.toHex(' ').constData());
        // Indexes 0 to 7 all have one digit, so their eight records are equally long: 1 + 8 * 31 =
        // 249 bytes. An exact size also rules out a repeated record and a settings record after
        // the failure.
        QCOMPARE(received.size(), kWakeUp.size() + 8 * lastRecord.size());
        QCOMPARE(device.openLines(), 0);
    }

    // A setting that is no integer refuses the whole send, unlike a capcode such as 12ab in the
    // table, which goes out shortened after a warning.
    void anInvalidSettingSendsNothing() {
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        fillCalls(window.document().table(), 3);
        control<QLineEdit>(window, "Lev2Txt")->setText("12a");
        ModalBoxCatcher boxes;

        // A plain click, since no transfer starts here whose end could be waited for.
        QTest::mouseClick(control(window, "Sendbut"), Qt::LeftButton);

        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().front().text, QString("'12a' is not a valid integer value."));
        QVERIFY(!window.isTransferRunning());
        QCOMPARE(statusText(window), QString());
        // A rate still at 0 shows that the send did not begin to fill in the table before it
        // checked the settings.
        QCOMPARE(window.document().table().rate(0), 0);
        // No transfer runs, so none can still be on its way to the device.
        QCOMPARE(device.received(), QByteArray());
    }

    // Values that the line carries as something else are listed before the
    // port opens, as kestrix-cli warns of them; Cancel sends nothing, Send
    // sends as before.
    void valuesTheLineChangesAreListedFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("received");
        QTest::addRow("Cancel sends nothing") << int(QMessageBox::Cancel) << QByteArray();
        QTest::addRow("Send sends") << int(QMessageBox::Ok) << QByteArray("\r");
    }
    // The ID keeps its low three bytes: 99999999 is 5 * 16777216 + 16113919, and 16113919 has the
    // bytes 245, 224 and 255. The fault hours keep one byte, 260 - 256 = 4.
    void valuesTheLineChangesAreListedFirst() {
        QFETCH(int, answer);
        QFETCH(QByteArray, received);
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        fillCalls(window.document().table(), 2);
        window.document().table().setTransmitterId(1, "99999999");
        control<QLineEdit>(window, "FltTxt")->setText("260");
        const ModalBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
        const StatusTexts shown(window);

        QTest::mouseClick(control(window, "Sendbut"), Qt::LeftButton);

        QTRY_COMPARE(boxes.boxes().size(), 1);
        const ModalBoxCatcher::Box& box = boxes.boxes().front();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QVERIFY(box.plainText);
        QCOMPARE(box.text, QString("These values go out to the device as something other than "
                                   "they read:\n\n"
                                   "index 1 transmitter ID \"99999999\" goes out as 245224255, "
                                   "the unit will hold 16113919\n"
                                   "fault hours \"260\" goes out as 4, the unit will hold 4"));
        // After Send the transfer has to finish before the received bytes are read. After Cancel
        // not one status text may have appeared, not even the one about connecting.
        if (answer == QMessageBox::Ok)
            QTRY_COMPARE(statusText(window), QString("Done Sending to Device "));
        else
            QVERIFY(shown.texts().isEmpty());
        QVERIFY(device.received().startsWith(received));
        // Every array starts with an empty one, so the check above proves nothing for Cancel. This
        // one demands that nothing at all was received in that row.
        QCOMPARE(device.received().isEmpty(), received.isEmpty());
    }

    // The values are chosen to survive the trip unchanged. Capcodes have all seven digits, such as
    // 0010007 for index 7, and the IDs fit in three bytes: index 308 gives 15400000, below
    // 16777216.
    void whatIsSentLoadsBackTheSame() {
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 sender;
        sender.setLineFactory(device.lineFactory());
        // A reference, not a copy, so the comparison at the end sees the sender's table as the
        // send left it. The sender is therefore only hidden later and not destroyed.
        TransmitterTable& sent = sender.document().table();
        for (int index = 0; index < TransmitterTable::kEntryCount; index += 7) {
            sent.setText(index, "Round trip " + std::to_string(index));
            sent.setCapcode(index, "00" + std::to_string(10000 + index));
            sent.setTransmitterId(index, std::to_string(index * 50000));
            sent.setRate(index, index % 3 == 0 ? kestrix::kRateFast : kestrix::kRateMedium);
            sent.setPendant(index, index % 2 == 0);
        }
        control<QCheckBox>(sender, "VersCk")->setChecked(true);
        control<QLineEdit>(sender, "FltTxt")->setText("12");
        control<QLineEdit>(sender, "Lev1Txt")->setText("0000042");
        QVERIFY(showActive(sender));
        QVERIFY(runTransfer(sender, "Sendbut"));
        QCOMPARE(statusText(sender), QString("Done Sending to Device "));
        sender.hide();

        TForm1 loader;
        // The same device serves both windows, so the loader reads back what the sender stored in
        // it.
        loader.setLineFactory(device.lineFactory());
        QVERIFY(showActive(loader));
        QVERIFY(runTransfer(loader, "Loadbut"));

        QCOMPARE(statusText(loader), QString("Data received from Device "));
        QVERIFY(loader.document().table() == sent);
        QCOMPARE(control<QLineEdit>(loader, "FltTxt")->text(), QString("12"));
        QCOMPARE(control<QLineEdit>(loader, "Lev1Txt")->text(), QString("0000042"));
        // The second level was never filled in. It goes out as 0000000 and comes back as an empty
        // field, while the first level keeps its leading zeros.
        QCOMPARE(control<QLineEdit>(loader, "Lev2Txt")->text(), QString());
        QVERIFY(control<QCheckBox>(loader, "VersCk")->isChecked());
    }

private:
    // Needed by the cases on in-process lines too, since the window's traces are kept in its
    // private folder. It belongs to the test object and so outlives the windows of all cases.
    PortsFolder ports_;
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it, or its meta-object code would be missing at link time.
QTEST_MAIN(SendWindowTest)
#include "tst_send_window.moc"
