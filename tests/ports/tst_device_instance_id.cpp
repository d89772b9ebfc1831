// The USB identity that Windows' device instance IDs of a port and of the
// devices it hangs from tell, as Windows lists them for the usual adapters.

#include "device_instance_id.h"

#include <QStringList>
#include <QTest>

// Checks how usbIdentityOfInstanceIds turns a list of instance IDs, the port's own first and then
// those of the devices above it, into one USB identity or none. Each row gives such a list and the
// text that identityText should make of the result, so both functions are checked together.
class DeviceInstanceIdTest : public QObject {
    Q_OBJECT

private slots:
    void identityOfAPort_data() {
        QTest::addColumn<QStringList>("ids");  // the port's first
        QTest::addColumn<QString>("identity"); // empty: none

        // The port's own ID says A12BCDEA, the USB device above it A12BCDE: the serial number
        // expected is the device's, without the last A.
        QTest::addRow("vendor driver's port, then its USB device")
            << QStringList{"FTDIBUS\\VID_0403+PID_6001+A12BCDEA\\0000",
                           "USB\\VID_0403&PID_6001\\A12BCDE", "USB\\ROOT_HUB30\\4&1B2&0&0"}
            << "usb:0403:6001:A12BCDE";
        QTest::addRow("port that is the USB device, IDs in upper case")
            << QStringList{"USB\\VID_2E8A&PID_000A\\E66038B7133F5F2C", "USB\\ROOT_HUB30\\4&1&0&0"}
            << "usb:2e8a:000a:E66038B7133F5F2C";
        // The last part, 5&2B4F3A1&0&3, is not taken for a serial number, so the identity ends
        // after the product ID.
        QTest::addRow("device without a serial number")
            << QStringList{"USB\\VID_1A86&PID_7523\\5&2B4F3A1&0&3"} << "usb:1a86:7523";
        QTest::addRow("interface of a composite device: the device above it")
            << QStringList{"USB\\VID_2341&PID_0043&MI_00\\6&3A1B&0&0000",
                           "USB\\VID_2341&PID_0043\\95530343"}
            << "usb:2341:0043:95530343";
        QTest::addRow("built-in port") << QStringList{"ACPI\\PNP0501\\1", "ACPI\\PNP0A08\\0"} << "";
        QTest::addRow("broken vendor ID") << QStringList{"USB\\VID_04G3&PID_6001\\A12"} << "";
        QTest::addRow("no IDs") << QStringList() << "";
    }
    void identityOfAPort() {
        QFETCH(QStringList, ids);
        QFETCH(QString, identity);
        std::vector<std::string> instanceIds;
        for (const QString& id : ids)
            instanceIds.push_back(id.toStdString());
        const auto found = kestrix::usbIdentityOfInstanceIds(instanceIds);
        // No identity becomes a null QString, which compares equal to the empty text in the table.
        QCOMPARE(found ? QString::fromStdString(kestrix::identityText(*found)) : QString(),
                 identity);
    }
};

QTEST_GUILESS_MAIN(DeviceInstanceIdTest)
#include "tst_device_instance_id.moc"
