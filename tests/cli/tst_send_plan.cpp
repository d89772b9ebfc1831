// The checks and plan of a send that the window and kestrix-cli share: a
// setting that is no integer is refused before a record that would carry a
// control byte, and a plan lists the values the line changes.

#include "send_plan.h"

#include <QTest>

#include <string>
#include <variant>

using kestrix::DeviceImage;
using kestrix::SendPlan;
using kestrix::SendRefusal;

namespace {

// Feeds small images to planSend and checks which side of the returned variant comes back: a
// SendRefusal with its cause and message, or a SendPlan with converted settings, records and wire
// changes. This helper fills index 4 and gives it an ID too large for 24 bits, so that an accepted
// plan has one change to report. The text and the fault time are the two inputs the tests vary.
DeviceImage imageWithEntry(const std::string& text, const std::string& faultHours) {
    DeviceImage image;
    image.table.setText(4, text);
    image.table.setTransmitterId(4, "99999999");
    image.settings.faultHours = faultHours;
    return image;
}

} // namespace

class SendPlanTest : public QObject {
    Q_OBJECT

private slots:
    void refusesBeforeThePortOpens_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("faultHours");
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("message");
        // Both inputs are bad here, so the expected cause pins the order of the checks: the
        // setting is reported, not the 0x1B in the text.
        QTest::addRow("a setting first, even beside a control byte")
            << "Esc\x1b"
            << "12a" << int(SendRefusal::Cause::InvalidSetting)
            << "'12a' is not a valid integer value";
        QTest::addRow("a control byte in a text that would go out")
            << "Esc\x1b"
            << "12" << int(SendRefusal::Cause::ControlByte)
            << "index 4: the text holds the control character 0x1B";
    }
    void refusesBeforeThePortOpens() {
        QFETCH(QString, text);
        QFETCH(QString, faultHours);
        QFETCH(int, cause);
        QFETCH(QString, message);

        const auto planned =
            kestrix::planSend(imageWithEntry(text.toStdString(), faultHours.toStdString()));

        // get_if gives null when the variant holds a plan, and QVERIFY then leaves the function
        // before the pointer is used.
        const auto* refusal = std::get_if<SendRefusal>(&planned);
        QVERIFY(refusal);
        QCOMPARE(int(refusal->cause), cause);
        // Only the start is compared, so the message may go on after the expected words.
        QVERIFY2(QString::fromStdString(refusal->text).startsWith(message), refusal->text.c_str());
    }

    void aPlanHoldsTheRecordsSettingsAndChanges() {
        // The dollar sign marks a hexadecimal number: $1E is 16 plus 14, the 30 expected below.
        const auto planned = kestrix::planSend(imageWithEntry("Hall", "$1E"));

        const auto* plan = std::get_if<SendPlan>(&planned);
        QVERIFY(plan);
        QCOMPARE(plan->settings.faultHours, 30);
        QCOMPARE(plan->records.size(), std::size_t{1});
        QCOMPARE(plan->records.front().index, 4);
        QCOMPARE(plan->wireChanges.size(), std::size_t{1});
        // 99999999 cut to 24 bits is 16113919, or F5 E0 FF in hexadecimal. Those bytes are 245,
        // 224 and 255 in decimal, which side by side make 245224255.
        QCOMPARE(kestrix::wireChangeText(plan->wireChanges.front()),
                 std::string("index 4 transmitter ID \"99999999\" goes out as 245224255, the unit "
                             "will hold 16113919"));
    }
};

QTEST_GUILESS_MAIN(SendPlanTest)
#include "tst_send_plan.moc"
