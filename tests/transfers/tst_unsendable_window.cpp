// Send To Device refuses a table with a control byte in a field that would
// go out: the device would take it for framing. An error box names the index
// and the field, and nothing reaches the device.

#include "device_on_com1.h"
#include "modal_box_catcher.h"
#include "window_controls.h"

class UnsendableWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aControlByteSendsNothing_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("capcode");
        QTest::addColumn<QString>("says");
        QTest::addRow("escape in a text")
            << 12 << QByteArray("Door\x1b[2J") << QByteArray("1234567")
            << "index 12: the text holds the control character 0x1B";
        QTest::addRow("EOT in the capcode of the last index")
            << 309 << QByteArray("Door") << QByteArray("12\x04")
            << "index 309: the capcode holds the control character 0x04";
    }
    void aControlByteSendsNothing() {
        QFETCH(int, index);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, capcode);
        QFETCH(QString, says);
        auto device = deviceOnCom1(ports_);
        QVERIFY2(device->isRunning(), qPrintable(device->errorText()));
        TForm1 window;
        QVERIFY(showActive(window));
        window.document().table().setText(0, "Front door");
        window.document().table().setText(index, text.toStdString());
        window.document().table().setCapcode(index, capcode.toStdString());
        ModalBoxCatcher boxes;

        QTest::mouseClick(control(window, "Sendbut"), Qt::LeftButton);

        QTRY_COMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.boxes().front().text.startsWith(says),
                 qPrintable(boxes.boxes().front().text));
        QCOMPARE(boxes.boxes().front().icon, QMessageBox::Critical);
        QVERIFY(!window.isTransferRunning());
        QCOMPARE(statusText(window), QString());
        QCOMPARE(window.document().table().rate(0), 0); // no record was planned as sent
        QTest::qWait(200); // nothing may reach the device, not even a late wake-up
        QCOMPARE(device->received(), QByteArray());
    }

private:
    PortsFolder ports_;
};

QTEST_MAIN(UnsendableWindowTest)
#include "tst_unsendable_window.moc"
