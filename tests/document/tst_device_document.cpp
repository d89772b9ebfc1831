// The window's document on its own, without a widget: which changes leave it
// with unsaved changes, which leave it clean, the table rules that showing an
// entry applies, the undo history and what observers are told.

#include "device_document.h"

#include <QTest>

#include <functional>

using kestrix::DeviceDocument;
using kestrix::DeviceImage;
using kestrix::DownloadRecord;
using kestrix::DownloadSettings;

using kestrix::DocumentChange;
using kestrix::EntryValues;

using Change = std::function<void(DeviceDocument&)>;
Q_DECLARE_METATYPE(Change)

namespace {

// Every kind of change the window forwards from one of its controls.
void addEveryControlChange() {
    QTest::addColumn<Change>("change");
    QTest::addRow("rate") << Change(
        [](DeviceDocument& d) { d.setEntryField(3, kestrix::kRateField, kestrix::kRateFast); });
    QTest::addRow("disabled") << Change(
        [](DeviceDocument& d) { d.setEntryField(3, kestrix::kDisabledField, true); });
    QTest::addRow("pendant") << Change(
        [](DeviceDocument& d) { d.setEntryField(3, kestrix::kPendantField, true); });
    QTest::addRow("capcode") << Change(
        [](DeviceDocument& d) { d.setEntryField(3, kestrix::kCapcodeField, "1234567"); });
    QTest::addRow("text") << Change(
        [](DeviceDocument& d) { d.setEntryField(3, kestrix::kTextField, "Front door"); });
    QTest::addRow("transmitter ID") << Change(
        [](DeviceDocument& d) { d.setEntryField(3, kestrix::kTransmitterIdField, "70000"); });
    QTest::addRow("fault time") << Change(
        [](DeviceDocument& d) { d.setSetting(kestrix::kFaultHoursSetting, "12"); });
    QTest::addRow("level 1") << Change(
        [](DeviceDocument& d) { d.setSetting(kestrix::kLevel1Setting, "1234567"); });
    QTest::addRow("level 2") << Change(
        [](DeviceDocument& d) { d.setSetting(kestrix::kLevel2Setting, "7654321"); });
    QTest::addRow("version 2.4") << Change(
        [](DeviceDocument& d) { d.setSetting(kestrix::kVersion24Setting, true); });
}

DownloadRecord pendantRecord(int index) {
    return {index, 6, "0001234", "Bed 4", "70000"};
}

// Every change a document tells, in order.
class ChangeLog : public kestrix::DocumentObserver {
public:
    explicit ChangeLog(DeviceDocument& document) : document_(document) {
        document_.addObserver(this);
    }
    ~ChangeLog() { document_.removeObserver(this); }
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    void documentChanged(const DocumentChange& change) override { changes.push_back(change); }
    void unsavedStateChanged(bool unsaved) override { unsavedStates.push_back(unsaved); }

    std::vector<DocumentChange> changes;
    std::vector<bool> unsavedStates;

private:
    DeviceDocument& document_;
};

EntryValues entryWithText(const std::string& text) {
    EntryValues entry;
    entry.rate = kestrix::kRateFast;
    entry.capcode = "1234567";
    entry.text = text;
    return entry;
}

// A document the user has just edited.
void editSomething(DeviceDocument& document) {
    document.setEntryField(0, kestrix::kTextField, "Edited");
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

    void whatTheProgramStoresIsNotTheUsers() {
        DeviceDocument document;
        document.loadStarted();
        document.storeDownloaded(pendantRecord(5));
        document.storeDownloaded(DownloadSettings{12, "1234567", ""});
        document.recordSent({7, {}, kestrix::kRateSlow});
        document.table().setText(9, " trimmed ");
        document.inheritRate(8);
        document.rateToShow(9);
        QCOMPARE(document.textToShow(9), "trimmed");
        QVERIFY(!document.hasUnsavedChanges());
        QVERIFY(!document.canUndo());
    }

    void completedWorkLeavesNothingUnsaved_data() {
        QTest::addColumn<Change>("end");
        QTest::addColumn<bool>("unsavedAfter");
        QTest::addRow("complete load") << Change([](DeviceDocument& d) {
            d.loadStarted();
            d.loadEnded(true);
        }) << false;
        QTest::addRow("load ended early") << Change([](DeviceDocument& d) {
            d.loadStarted();
            d.loadEnded(false);
        }) << true;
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

    // Observers hear of the unsaved state each time it changes, once: the
    // first edit makes it, further edits say nothing, completed work ends it.
    void observersHearWhenTheUnsavedStateChanges_data() {
        completedWorkLeavesNothingUnsaved_data();
    }
    void observersHearWhenTheUnsavedStateChanges() {
        QFETCH(Change, end);
        QFETCH(bool, unsavedAfter);
        DeviceDocument document;
        ChangeLog log(document);
        editSomething(document);
        document.setEntryField(1, kestrix::kCapcodeField, "1234567");
        end(document);
        const std::vector<bool> told =
            unsavedAfter ? std::vector<bool>{true} : std::vector<bool>{true, false};
        QCOMPARE(log.unsavedStates, told);
    }

    // Undo and redo across the saved state are heard each way; the rules of
    // showing an entry, which are no edits, are not.
    void undoAndRedoAcrossTheSavedStateAreHeard() {
        DeviceDocument document;
        ChangeLog log(document);
        document.rateToShow(3);
        document.textToShow(3);
        QVERIFY(log.unsavedStates.empty());
        editSomething(document);
        document.saved();
        document.setEntryField(2, kestrix::kTextField, "After the save");
        document.undo();
        document.undo();
        document.redo();
        QCOMPARE(log.unsavedStates, (std::vector<bool>{true, false, true, false, true, false}));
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
        document.setSetting(kestrix::kLevel2Setting, "7654321");
        document.loadStarted();
        document.storeDownloaded(pendantRecord(5));
        document.storeDownloaded(DownloadRecord{6, 1, "0000042", "Hall", "12"});
        document.storeDownloaded(DownloadSettings{-1, "1234567", std::nullopt});
        const kestrix::TransmitterTable& table = document.table();
        QCOMPARE(table.rate(5), kestrix::kRateMedium);
        QVERIFY(table.pendant(5));
        QCOMPARE(std::string(table.text(5)), "Bed 4");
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

    // Every kind of edit is undone to the image before it and redone to the
    // image after it; undone back to the saved state, nothing is unsaved.
    void everyEditIsUndoneAndRedone_data() { addEveryControlChange(); }
    void everyEditIsUndoneAndRedone() {
        QFETCH(Change, change);
        DeviceDocument document;
        const DeviceImage before = document.image();
        change(document);
        const DeviceImage after = document.image();
        QVERIFY(document.undo());
        QCOMPARE(document.image(), before);
        QVERIFY(!document.hasUnsavedChanges());
        QVERIFY(!document.undo());
        QVERIFY(document.redo());
        QCOMPARE(document.image(), after);
        QVERIFY(document.hasUnsavedChanges());
        QVERIFY(!document.redo());
    }

    // Consecutive typing in one field is one step; another field, another
    // entry or a click starts the next.
    void typingInOneFieldIsOneStep() {
        DeviceDocument document;
        for (const char* typed : {"B", "Be", "Bed", "Bed 4"})
            document.setEntryField(4, kestrix::kTextField, typed);
        document.setEntryField(4, kestrix::kCapcodeField, "1");
        document.setEntryField(4, kestrix::kCapcodeField, "12");
        document.setEntryField(5, kestrix::kTextField, "x");
        document.setEntryField(5, kestrix::kRateField, kestrix::kRateFast);
        document.setEntryField(5, kestrix::kRateField, kestrix::kRateMedium);
        for (int step = 0; step < 2; ++step)
            QVERIFY(document.undo());
        QCOMPARE(document.table().text(5), std::string_view("x"));
        QCOMPARE(document.table().rate(5), kestrix::kRateNone);
        QVERIFY(document.undo());
        QCOMPARE(document.table().capcode(4), std::string_view("12"));
        QVERIFY(document.undo());
        QCOMPARE(document.table().capcode(4), std::string_view());
        QCOMPARE(document.table().text(4), std::string_view("Bed 4"));
        QVERIFY(document.undo());
        QCOMPARE(document.table().text(4), std::string_view());
        QVERIFY(!document.canUndo());
    }

    void severalEntriesAreOneStep() {
        DeviceDocument document;
        document.setEntries({{10, entryWithText("Ten")}, {11, entryWithText("Eleven")}});
        QCOMPARE(document.table().text(11), std::string_view("Eleven"));
        QVERIFY(document.undo());
        QVERIFY(document.image() == DeviceImage{});
        QVERIFY(!document.canUndo());
    }

    // Values taken from another image, entries and a setting alike: one
    // step, unsaved; undone, the image before comes back whole.
    void takingAnotherImageIsOneStep() {
        DeviceDocument document;
        document.setEntryField(2, kestrix::kTextField, "Kept");
        document.saved();
        const DeviceImage before = document.image();
        DeviceImage image = before;
        image.table.setText(7, "Taken");
        image.table.setRate(8, kestrix::kRateMedium);
        image.settings.faultHours = "12";
        ChangeLog log(document);
        document.setImage(image);
        QCOMPARE(document.image(), image);
        QVERIFY(document.hasUnsavedChanges());
        QCOMPARE(log.changes.size(), std::size_t(1));
        QCOMPARE(log.changes[0].entries, (std::vector<int>{7, 8}));
        QVERIFY(log.changes[0].settings);
        QVERIFY(document.undo());
        QCOMPARE(document.image(), before);
        QVERIFY(!document.hasUnsavedChanges());
        QVERIFY(document.undo());
        QVERIFY(!document.canUndo());
        document.setImage(document.image()); // nothing changes: no step, nothing told
        QVERIFY(!document.canUndo());
        QCOMPARE(log.changes.size(), std::size_t(3));
    }

    // The saved state is where the flag clears, from either side; an edit
    // after undoing past it makes it unreachable.
    void theSavedStateClearsTheFlagFromEitherSide() {
        DeviceDocument document;
        document.setEntryField(1, kestrix::kTextField, "one");
        document.saved();
        document.setEntryField(2, kestrix::kTextField, "two");
        QVERIFY(document.undo());
        QVERIFY(!document.hasUnsavedChanges());
        QVERIFY(document.undo());
        QVERIFY(document.hasUnsavedChanges());
        QVERIFY(document.redo());
        QVERIFY(!document.hasUnsavedChanges());
        QVERIFY(document.undo());
        document.setEntryField(3, kestrix::kTextField, "three");
        QVERIFY(!document.canRedo());
        QVERIFY(document.undo());
        QVERIFY(document.hasUnsavedChanges());
        QCOMPARE(document.table().text(1), std::string_view());
    }

    // Typing on after a save starts a step of its own, so that undoing it
    // comes back to what was saved.
    void typingAfterASaveIsANewStep() {
        DeviceDocument document;
        document.setEntryField(1, kestrix::kTextField, "on");
        document.saved();
        document.setEntryField(1, kestrix::kTextField, "one");
        QVERIFY(document.undo());
        QCOMPARE(document.table().text(1), std::string_view("on"));
        QVERIFY(!document.hasUnsavedChanges());
    }

    // A send starts a new history: nothing before it is undone. The unsaved
    // state stays as it was until it completes.
    void aSendStartsANewHistory() {
        DeviceDocument document;
        editSomething(document);
        document.recordSent({7, {}, kestrix::kRateSlow});
        QVERIFY(!document.canUndo());
        QVERIFY(document.hasUnsavedChanges());
    }

    // After a complete load the table holds what the device sent and nothing
    // else: an index it did not send is empty, and an entry it sent keeps no
    // flag of what the window held there before.
    void aCompleteLoadHoldsOnlyWhatTheDeviceSent() {
        DeviceDocument document;
        document.setEntries({{0, entryWithText("Unit A")}, {5, entryWithText("Typed")}});
        document.setEntryField(0, kestrix::kPendantField, true);
        document.setEntryField(0, kestrix::kDisabledField, true);
        document.loadStarted();
        document.storeDownloaded(DownloadRecord{0, 4, "0000042", "Hall", "12"});
        document.storeDownloaded(DownloadRecord{1, 2, "0000043", "Bed 1", "13"});
        document.loadEnded(true);
        QCOMPARE(EntryValues::of(document.table(), 5), EntryValues{});
        QVERIFY(!document.table().pendant(0) && !document.table().disabled(0));
        QCOMPARE(document.table().text(0), std::string_view("Hall"));
        QCOMPARE(document.table(), document.downloaded().table);
        QVERIFY(!document.hasUnsavedChanges());
    }

    // A load that ends early keeps the entries that arrived and every other
    // one as it was.
    void aLoadThatEndsEarlyKeepsWhatArrived() {
        DeviceDocument document;
        document.setEntries({{0, entryWithText("Unit A")}, {5, entryWithText("Typed")}});
        document.loadStarted();
        document.storeDownloaded(DownloadRecord{1, 2, "0000043", "Bed 1", "13"});
        document.loadEnded(false);
        QCOMPARE(document.table().text(0), std::string_view("Unit A"));
        QCOMPARE(document.table().text(1), std::string_view("Bed 1"));
        QCOMPARE(document.table().text(5), std::string_view("Typed"));
        QVERIFY(document.hasUnsavedChanges());
    }

    // What a load that ends early brought is the device's, not the user's:
    // a document with nothing unsaved still has nothing unsaved.
    void aLoadThatEndsEarlyLeavesTheUnsavedStateAsItWas() {
        DeviceDocument document;
        document.loadStarted();
        document.storeDownloaded(pendantRecord(1));
        document.loadEnded(false);
        QVERIFY(!document.hasUnsavedChanges());
        QVERIFY(document.canUndo());
    }

    // A load, complete or not, is one step: undone, the image before it
    // comes back with its edits; redone, the load's image, as it was saved.
    void aLoadIsOneUndoableStep_data() {
        QTest::addColumn<bool>("complete");
        QTest::addRow("complete") << true;
        QTest::addRow("ended early") << false;
    }
    void aLoadIsOneUndoableStep() {
        QFETCH(bool, complete);
        DeviceDocument document;
        document.setEntries({{0, entryWithText("Unit A")}, {5, entryWithText("Typed")}});
        const DeviceImage before = document.image();
        document.loadStarted();
        document.storeDownloaded(pendantRecord(1));
        document.storeDownloaded(DownloadSettings{12, "1234567", ""});
        document.loadEnded(complete);
        const DeviceImage loaded = document.image();
        QVERIFY(document.undo());
        QCOMPARE(document.image(), before);
        QVERIFY(document.hasUnsavedChanges());
        QVERIFY(document.redo());
        QCOMPARE(document.image(), loaded);
        QCOMPARE(document.hasUnsavedChanges(), !complete);
        QVERIFY(document.undo());
        QVERIFY(document.undo());
        QCOMPARE(EntryValues::of(document.table(), 0), EntryValues{});
    }

    // Opening is one step: undone, the image before comes back, unsaved.
    void openingIsOneUndoableStep() {
        DeviceDocument document;
        editSomething(document);
        const DeviceImage before = document.image();
        DeviceImage image;
        image.table.setText(9, "Kitchen");
        image.settings.level1 = "1234567";
        document.open(image);
        QVERIFY(document.undo());
        QCOMPARE(document.image(), before);
        QVERIFY(document.hasUnsavedChanges());
        QVERIFY(document.redo());
        QCOMPARE(document.image(), image);
        QVERIFY(!document.hasUnsavedChanges());
    }

    // Undoing restores what the step changed, not what showing the entry
    // changed since: the text stays trimmed when only the rate is undone.
    void undoLeavesWhatShowingChangedSince() {
        DeviceDocument document;
        document.table().setText(3, " Hall ");
        document.setEntryField(3, kestrix::kRateField, kestrix::kRateMedium);
        QCOMPARE(document.textToShow(3), "Hall");
        QVERIFY(document.undo());
        QCOMPARE(document.table().rate(3), kestrix::kRateNone);
        QCOMPARE(document.table().text(3), std::string_view("Hall"));
    }

    // Observers hear of each change once, with the entries and settings it
    // touched; a value set again, a rule with nothing to do, or a record sent
    // with the rate its entry holds tells nothing.
    void observersAreToldWhatChanged() {
        DeviceDocument document;
        ChangeLog log(document);
        document.setEntryField(4, kestrix::kCapcodeField, "123");
        document.setEntryField(4, kestrix::kCapcodeField, "123");
        document.setSetting(kestrix::kLevel1Setting, "7");
        document.setEntries({{1, entryWithText("a")}, {2, entryWithText("b")}});
        document.rateToShow(1);
        document.textToShow(1);
        document.undo();
        document.loadStarted();
        document.storeDownloaded(pendantRecord(5));
        document.recordSent({5, {}, document.table().rate(5)}); // sent as it is held
        document.recordSent({6, {}, kestrix::kRateFast});
        QCOMPARE(log.changes.size(), std::size_t(6));
        QCOMPARE(log.changes[0].entries, std::vector<int>{4});
        QVERIFY(!log.changes[0].settings);
        QVERIFY(log.changes[1].entries.empty() && log.changes[1].settings);
        QCOMPARE(log.changes[2].entries, (std::vector<int>{1, 2}));
        QCOMPARE(log.changes[3].entries, (std::vector<int>{2, 1}));
        QCOMPARE(log.changes[4].entries, std::vector<int>{5});
        QVERIFY(log.changes[4].settings); // the pendant ticks the version switch
        QCOMPARE(log.changes[5].entries, std::vector<int>{6});
    }
};

QTEST_APPLESS_MAIN(DeviceDocumentTest)
#include "tst_device_document.moc"
