// What every transfer shares in the window: the port number, the failures of
// the connection, and a window that stays alive but takes no input meanwhile.
// The device is the simulator's device logic on an in-process line; a port
// that is missing is the real port's own failure.

#include "device_on_com1.h"
#include "in_process_device.h"
#include "modal_box_catcher.h"
#include "open_failure_findings.h"
#include "window_controls.h"
#include "window_in_language.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>

#include <cerrno>

using kestrix::testing::InProcessDevice;

// Cases that wait for transferFinished create their QSignalSpy before the click, because a spy
// only counts signals sent after its creation.
class TransferWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The port number is checked before anything is opened, so a wrong one ends in a message box
    // with neither a transfer nor a wake-up. A running device is attached all the same, so that an
    // attempt to connect would show in its received bytes.
    void aPortNumberThatIsNoIntegerOpensNothing() {
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        control<QLineEdit>(window, "Comtxt")->setText("a");
        ModalBoxCatcher boxes;

        QTest::mouseClick(control(window, "Loadbut"), Qt::LeftButton);

        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().front().text, QString("'a' is not a valid integer value."));
        QCOMPARE(boxes.boxes().front().title, QString("Kestrix"));
        QVERIFY(!window.isTransferRunning());
        // No transfer runs, so no wake-up can still be on its way to the device.
        QCOMPARE(device.received(), QByteArray());
    }

    // The missing rows expect error 2, ENOENT, from the system itself. The busy rows expect error
    // 16, EBUSY, which the in-process device is told to report. Load and send must word both
    // alike.
    void aPortThatWillNotOpenIsReportedInAMessageBox_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("heldElsewhere"); // else the real port finds nothing there
        QTest::addColumn<QString>("firstLine");
        const QString missing = "Cannot open serial port: Error 2 No such file or directory";
        const QString busy = "Cannot open serial port: Error 16 Device or resource busy";
        QTest::addRow("Load Data, missing") << QString("Loadbut") << false << missing;
        QTest::addRow("Send To Device, missing") << QString("Sendbut") << false << missing;
        QTest::addRow("Load Data, held elsewhere") << QString("Loadbut") << true << busy;
        QTest::addRow("Send To Device, held elsewhere") << QString("Sendbut") << true << busy;
    }
    void aPortThatWillNotOpenIsReportedInAMessageBox() {
        QFETCH(QString, button);
        QFETCH(bool, heldElsewhere);
        QFETCH(QString, firstLine);
        // QFile::link does not replace an existing file, and all rows share one ports folder, so
        // the link left by the row before has to go first. Its target does not exist, which makes
        // a real open fail with ENOENT.
        QFile::remove(ports_.port(2));
        QVERIFY(QFile::link("/nonexistent/ttyUSB9", ports_.port(2)));
        InProcessDevice device;
        // Set up for every row, but it takes effect only where the line factory is installed
        // below. Without the factory the window tries the real port and meets the dangling link.
        device.failOpens({kestrix::PortErrorKind::Busy, EBUSY, "Device or resource busy", {}});
        TForm1 window;
        if (heldElsewhere)
            window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        control<QLineEdit>(window, "Comtxt")->setText("2");
        ModalBoxCatcher boxes;
        QSignalSpy finished(&window, &TForm1::transferFinished);

        QTest::mouseClick(control(window, button.toLatin1().constData()), Qt::LeftButton);

        // The signal comes even when the connection was never made, so a caller waiting for the
        // end of a transfer is not left hanging by a failed open.
        QVERIFY(finished.wait(10000));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        const QStringList lines = boxes.boxes().front().text.split('\n');
        QCOMPARE(lines.value(0), firstLine);
        // The path named is the port's own link in the ports folder, not the target it points to.
        QCOMPARE(lines.value(1), "Port: " + ports_.port(2));
        QCOMPARE(boxes.boxes().front().title, QString("Kestrix"));
        QCOMPARE(statusText(window), QString());
    }

    // The box explains in German what kestrix-cli says in English; the
    // system's own words stay as the system gave them.
    void aPortThatWillNotOpenIsExplainedInGerman() {
        QFile::remove(ports_.port(2));
        QVERIFY(QFile::link("/nonexistent/ttyUSB9", ports_.port(2)));
        InProcessDevice device;
        const kestrix::PortError busy{
            kestrix::PortErrorKind::Busy, EBUSY, "Device or resource busy", {}};
        device.failOpens(busy);
        // Created before the window and destroyed after it, so the language is in place for the
        // window's whole life, including the texts it sets up while it is built.
        const WindowInLanguage german(QStringLiteral("de"));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        control<QLineEdit>(window, "Comtxt")->setText("2");
        ModalBoxCatcher boxes;
        QSignalSpy finished(&window, &TForm1::transferFinished);

        QTest::mouseClick(control(window, "Loadbut"), Qt::LeftButton);

        QVERIFY(finished.wait(10000));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        const QStringList lines = boxes.boxes().front().text.split('\n');
        QCOMPARE(lines.value(0), QString("Serielle Schnittstelle kann nicht geöffnet werden: "
                                         "Fehler 16 Device or resource busy"));
        QCOMPARE(lines.value(1), "Schnittstelle: " + ports_.port(2));
        // Whether a program is found that holds the port depends on the machine and on what this
        // user may see, so either finding is accepted.
        QVERIFY2(lines.value(2).startsWith("Kein für diesen Benutzer sichtbares Programm") ||
                     lines.value(2).startsWith("Ein anderes Programm hält die Schnittstelle: "),
                 qPrintable(lines.join('\n')));
        // The error given to the device has no path, while the box names the port. The path is
        // filled in here so that the English explanation is about the same port.
        kestrix::PortError tried = busy;
        tried.path = ports_.port(2).toStdString();
        const QStringList english =
            QString::fromStdString(kestrix::explainOpenFailure(tried)).split('\n');
        QCOMPARE(english.value(0),
                 QString("Cannot open serial port: Error 16 Device or resource busy"));
        // The findings may differ from run to run, so only their number is compared: the German
        // box must have as many lines as the English text.
        QCOMPARE(english.size(), lines.size());
    }

    // The wake-up is sent twice, and with no greeting after the second the load gives up. The
    // exact bytes show that no download command follows, and the count of open lines shows that
    // the port is released after a failure too.
    void aSilentDeviceEndsTheTransferWithThePortClosed() {
        InProcessDevice device({"--no-answer"});
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));

        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(statusText(window), QString("Error communicating with device"));
        QCOMPARE(device.received(), QByteArray("\r\r"));
        QCOMPARE(device.openLines(), 0);
    }

    // The line is held in the middle of the send, so the input below surely meets a running
    // transfer and does not depend on timing. Forty entries leave plenty to send after the first
    // acknowledgement.
    void theWindowStaysAliveButTakesNoInputDuringATransfer() {
        InProcessDevice device;
        QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
        TForm1 window;
        window.setLineFactory(device.lineFactory());
        QVERIFY(showActive(window));
        fillTexts(window, 40);
        auto* index = control<QLineEdit>(window, "IDtxt");
        QSignalSpy finished(&window, &TForm1::transferFinished);
        // The send stops after the greeting and the first record's ACK, until
        // released.
        device.holdLineAfterSending(kGreetingAndOneAck);

        // A plain click, because the test has to act while the transfer is still under way and
        // waits for its end only after the release.
        QTest::mouseClick(control(window, "Sendbut"), Qt::LeftButton);
        QTRY_VERIFY(statusText(window).startsWith("Processed ID "));
        QVERIFY(window.findChild<QProgressBar*>()->isVisible());
        QCOMPARE(device.openLines(), 1);
        QTest::keyClicks(index, "5");
        QTest::mouseClick(control(window, "Loadbut"), Qt::LeftButton);
        // The request to close is put off, not dropped: the window is still visible while the line
        // is held, and it is gone once the transfer has finished.
        window.close();

        QCOMPARE(index->text(), QString("0"));
        QVERIFY(window.isVisible());
        // All checks on the blocked input come before this line. After it the send runs to its
        // end, and the window takes input again.
        device.release();
        QVERIFY(finished.wait(30000));
        QCOMPARE(statusText(window), QString("Done Sending to Device "));
        QVERIFY(!window.isVisible());
        QCOMPARE(device.openLines(), 0);
        // The Load click was swallowed: no download command reached the device.
        QCOMPARE(device.received().count('\x03'), 0);
    }

private:
    // "READY" and CR, then one ACK.
    static constexpr std::size_t kGreetingAndOneAck = 7;

    // Sets the text alone, which is enough for an entry to be sent. The caller must keep the count
    // within the table, as no range is checked here.
    static void fillTexts(TForm1& window, int count) {
        for (int entry = 0; entry < count; ++entry)
            window.document().table().setText(entry, "Held call " + std::to_string(entry));
    }

    // The real port is looked up in this folder, and the tests replace its port 2 by a dangling
    // link. One folder serves all cases, so whatever a case puts there is still present in the
    // next.
    PortsFolder ports_;
};

QTEST_MAIN(TransferWindowTest)
#include "tst_transfer_window.moc"
