// What every transfer shares in the window: the port number, the failures of
// the connection, and a window that stays alive but takes no input meanwhile.

#include "device_on_com1.h"
#include "modal_box_catcher.h"
#include "window_controls.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>

class TransferWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aPortNumberThatIsNoIntegerOpensNothing() {
        auto device = deviceOnCom1(ports_);
        QVERIFY2(device->isRunning(), qPrintable(device->errorText()));
        TForm1 window;
        QVERIFY(showActive(window));
        control<QLineEdit>(window, "Comtxt")->setText("a");
        ModalBoxCatcher boxes;

        QTest::mouseClick(control(window, "Loadbut"), Qt::LeftButton);

        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().front().text, QString("'a' is not a valid integer value."));
        QCOMPARE(boxes.boxes().front().title, QString("Kestrix"));
        QVERIFY(!window.isTransferRunning());
        QTest::qWait(200); // a wake-up would have reached the device by now
        QCOMPARE(device->received(), QByteArray());
    }

    void aPortThatWillNotOpenIsReportedInAMessageBox_data() {
        QTest::addColumn<QString>("button");
        QTest::addRow("Load Data") << QString("Loadbut");
        QTest::addRow("Send To Device") << QString("Sendbut");
    }
    void aPortThatWillNotOpenIsReportedInAMessageBox() {
        QFETCH(QString, button);
        QFile::remove(ports_.port(2));
        QVERIFY(QFile::link("/nonexistent/ttyUSB9", ports_.port(2)));
        TForm1 window;
        QVERIFY(showActive(window));
        control<QLineEdit>(window, "Comtxt")->setText("2");
        ModalBoxCatcher boxes;
        QSignalSpy finished(&window, &TForm1::transferFinished);

        QTest::mouseClick(control(window, button.toLatin1().constData()), Qt::LeftButton);

        QVERIFY(finished.wait(10000));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        const QStringList lines = boxes.boxes().front().text.split('\n');
        QCOMPARE(lines.value(0),
                 QString("Cannot open serial port: Error 2 No such file or directory"));
        QCOMPARE(lines.value(1), "Port: " + ports_.port(2));
        QCOMPARE(boxes.boxes().front().title, QString("Kestrix"));
        QCOMPARE(statusText(window), QString());
    }

    void aSilentDeviceEndsTheTransferWithThePortClosed() {
        auto device = deviceOnCom1(ports_, {"--no-answer"});
        QVERIFY2(device->isRunning(), qPrintable(device->errorText()));
        TForm1 window;
        QVERIFY(showActive(window));

        QVERIFY(runTransfer(window, "Loadbut"));

        QCOMPARE(statusText(window), QString("Error communicating with device"));
        QTRY_COMPARE(device->received(), QByteArray("\r\r"));
        QCOMPARE(descriptorsOpenOn(device->path()), 0);
    }

    void theWindowStaysAliveButTakesNoInputDuringATransfer() {
        auto device = deviceOnCom1(ports_, {"--pace"});
        QVERIFY2(device->isRunning(), qPrintable(device->errorText()));
        TForm1 window;
        QVERIFY(showActive(window));
        fillTexts(window, 40); // about two seconds of records at 9600 baud
        auto* index = control<QLineEdit>(window, "IDtxt");
        QSignalSpy finished(&window, &TForm1::transferFinished);

        QTest::mouseClick(control(window, "Sendbut"), Qt::LeftButton);
        QTRY_VERIFY(statusText(window).startsWith("Processed ID "));
        QVERIFY(window.findChild<QProgressBar*>()->isVisible());
        QCOMPARE(descriptorsOpenOn(device->path()), 1);
        QTest::keyClicks(index, "5");
        QTest::mouseClick(control(window, "Loadbut"), Qt::LeftButton);
        window.close();

        QCOMPARE(index->text(), QString("0"));
        QVERIFY(window.isVisible());
        QVERIFY(finished.wait(30000));
        QCOMPARE(statusText(window), QString("Done Sending to Device "));
        QVERIFY(!window.isVisible());
        QCOMPARE(descriptorsOpenOn(device->path()), 0);
        // The Load click was swallowed: no download command reached the device.
        QCOMPARE(device->received().count('\x03'), 0);
    }

private:
    static void fillTexts(TForm1& window, int count) {
        for (int entry = 0; entry < count; ++entry)
            window.table().setText(entry, "Paced call " + std::to_string(entry));
    }

    PortsFolder ports_;
};

QTEST_MAIN(TransferWindowTest)
#include "tst_transfer_window.moc"
