// The window's document on its own, without a widget: which changes leave it
// with unsaved changes, which leave it clean, and the table rules that showing
// an entry applies.

#include "device_document.h"

#include <QTest>

#include <functional>

using kestrix::DeviceDocument;
using kestrix::DeviceImage;
using kestrix::DownloadRecord;
using kestrix::DownloadSettings;

using Change = std::function<void(DeviceDocument&)>;
Q_DECLARE_METATYPE(Change)

namespace {

// Every kind of change the window forwards from one of its controls.
void addEveryControlChange() {
    QTest::addColumn<Change>("change");
    QTest::addRow("rate") << Change([](DeviceDocument& d) { d.setRate(3, kestrix::kRateFast); });
    QTest::addRow("disabled") << Change([](DeviceDocument& d) { d.setDisabled(3, true); });
    QTest::addRow("pendant") << Change([](DeviceDocument& d) { d.setPendant(3, true); });
    QTest::addRow("capcode") << Change([](DeviceDocument& d) { d.setCapcode(3, "1234567"); });
    QTest::addRow("text") << Change([](DeviceDocument& d) { d.setText(3, "Front door"); });
    QTest::addRow("transmitter ID")
        << Change([](DeviceDocument& d) { d.setTransmitterId(3, "70000"); });
    QTest::addRow("fault time") << Change([](DeviceDocument& d) { d.setFaultHours("12"); });
    QTest::addRow("level 1") << Change([](DeviceDocument& d) { d.setLevel1("1234567"); });
    QTest::addRow("level 2") << Change([](DeviceDocument& d) { d.setLevel2("7654321"); });
    QTest::addRow("version 2.4") << Change([](DeviceDocument& d) { d.setVersion24(true); });
}

DownloadRecord pendantRecord(int index) {
    return {index, 6, "0001234", "Bed 4", "70000"};
}

// A document the user has just edited.
void editSomething(DeviceDocument& document) {
    document.setText(0, "Edited");
}

} // namespace

class DeviceDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void aChangeByTheUserIsUnsaved_data() { addEveryControlChange(); }
    void aChangeByTheUserIsUnsaved() {
        QFETCH(Change, change);
        DeviceDocument document;
        QVERIFY(!document.hasUnsavedChanges());
        change(document);
        QVERIFY(document.hasUnsavedChanges());
    }

    // Showing an entry stores what its controls show: a trimmed text, a rate
    // of 0 as slow. The window must not ask about that when it closes.
    void aChangeWhileTheWindowShowsTheDocumentIsNotTheUsers_data() { addEveryControlChange(); }
    void aChangeWhileTheWindowShowsTheDocumentIsNotTheUsers() {
        QFETCH(Change, change);
        DeviceDocument document;
        {
            const auto outer = document.display();
            {
                const auto nested = document.display();
                change(document);
            }
            change(document); // still inside the outer display
        }
        QVERIFY(!document.hasUnsavedChanges());
        change(document);
        QVERIFY(document.hasUnsavedChanges());
    }

    void whatTheProgramStoresIsNotTheUsers() {
        DeviceDocument document;
        document.storeDownloaded(pendantRecord(5));
        document.storeDownloaded(DownloadSettings{12, "1234567", ""});
        document.recordSent({7, {}, kestrix::kRateSlow});
        document.inheritRate(8);
        document.rateToShow(9);
        QVERIFY(!document.hasUnsavedChanges());
    }

    void completedWorkLeavesNothingUnsaved_data() {
        QTest::addColumn<Change>("end");
        QTest::addColumn<bool>("unsavedAfter");
        QTest::addRow("complete load")
            << Change([](DeviceDocument& d) { d.loadEnded(true); }) << false;
        QTest::addRow("load ended early")
            << Change([](DeviceDocument& d) { d.loadEnded(false); }) << true;
        QTest::addRow("complete send")
            << Change([](DeviceDocument& d) { d.sendEnded(true); }) << false;
        QTest::addRow("send stopped")
            << Change([](DeviceDocument& d) { d.sendEnded(false); }) << true;
        QTest::addRow("saved") << Change([](DeviceDocument& d) { d.saved(); }) << false;
        QTest::addRow("opened") << Change([](DeviceDocument& d) { d.open(DeviceImage{}); })
                                << false;
    }
    void completedWorkLeavesNothingUnsaved() {
        QFETCH(Change, end);
        QFETCH(bool, unsavedAfter);
        DeviceDocument document;
        editSomething(document);
        end(document);
        QCOMPARE(document.hasUnsavedChanges(), unsavedAfter);
    }

    void openingReplacesTheWholeImage() {
        DeviceDocument document;
        editSomething(document);
        DeviceImage image;
        image.table.setText(9, "Kitchen");
        image.table.setDisabled(9, true);
        image.settings = {"30", "1234567", "7654321", true};
        document.open(image);
        QCOMPARE(document.image(), image);
    }

    // A pendant's rate digit carries 4 more than the rate; it ticks the
    // version switch, which a later record without a pendant never clears. A
    // setting that did not arrive keeps its text.
    void aLoadStoresRecordsAndSettingsAsTheyArrive() {
        DeviceDocument document;
        document.setLevel2("7654321");
        document.storeDownloaded(pendantRecord(5));
        document.storeDownloaded(DownloadRecord{6, 1, "0000042", "Hall", "12"});
        document.storeDownloaded(DownloadSettings{-1, "1234567", std::nullopt});
        const kestrix::TransmitterTable& table = document.table();
        QCOMPARE(table.rate(5), kestrix::kRateMedium);
        QVERIFY(table.pendant(5));
        QCOMPARE(std::string(table.text(5)), std::string("Bed 4"));
        QCOMPARE(table.rate(6), kestrix::kRateFast);
        QVERIFY(!table.pendant(6));
        QCOMPARE(document.settings(), (kestrix::GlobalSettings{"-1", "1234567", "7654321", true}));
    }

    void aSendLeavesEachIndexWithTheRateItWentOutWith() {
        DeviceDocument document;
        document.table().setRate(7, kestrix::kRateNone);
        document.recordSent({7, {}, kestrix::kRateSlow});
        QCOMPARE(document.table().rate(7), kestrix::kRateSlow);
    }

    // An entry without a rate takes the rate of the index below, except at
    // indices 0 and 1; an entry with one keeps it.
    void selectingAnEntryInheritsTheRateBelow_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<std::int32_t>("ownRate");
        QTest::addColumn<std::int32_t>("rateAfter");
        QTest::addRow("unset entry") << 5 << kestrix::kRateNone << kestrix::kRateFast;
        QTest::addRow("entry with a rate") << 5 << kestrix::kRateMedium << kestrix::kRateMedium;
        QTest::addRow("index 1") << 1 << kestrix::kRateNone << kestrix::kRateNone;
        QTest::addRow("index 2") << 2 << kestrix::kRateNone << kestrix::kRateFast;
    }
    void selectingAnEntryInheritsTheRateBelow() {
        QFETCH(int, index);
        QFETCH(std::int32_t, ownRate);
        QFETCH(std::int32_t, rateAfter);
        DeviceDocument document;
        document.table().setRate(index - 1, kestrix::kRateFast);
        document.table().setRate(index, ownRate);
        document.inheritRate(index);
        QCOMPARE(document.table().rate(index), rateAfter);
    }

    void showingAnEntryWithoutARateMakesItSlowForGood() {
        DeviceDocument document;
        QCOMPARE(document.rateToShow(4), kestrix::kRateSlow);
        QCOMPARE(document.table().rate(4), kestrix::kRateSlow);
        document.table().setRate(5, 3); // a code only a device can bring stays
        QCOMPARE(document.rateToShow(5), 3);
    }
};

QTEST_APPLESS_MAIN(DeviceDocumentTest)
#include "tst_device_document.moc"
