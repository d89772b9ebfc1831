// The catalogue's values: each field and setting reads and takes its own
// value and no other, and an entry stored back into the table changes only
// the fields that differ.

#include "entry_fields.h"

#include <QTest>

#include <stdexcept>
#include <variant>

using kestrix::EntryField;
using kestrix::EntryValues;
using kestrix::FieldValue;
using kestrix::GlobalSettings;
using kestrix::SettingField;

namespace {

// No text here may be empty: otherValue() cuts off the first character, and substr(1) throws on an
// empty string. The rate must differ from kRateFast, which otherValue() gives for the rate.
EntryValues filledEntry() {
    return {kestrix::kRateMedium, false, true, "1234567", "Front door", "4711"};
}

// An empty text works here, because otherValue() for settings appends instead of cutting: ""
// becomes "9" and "12" becomes "129".
GlobalSettings filledSettings() {
    return {"12", "7654321", "", false};
}

// A value of the field's kind that the filled entry does not hold, and that
// fits the table: a text one character shorter.
FieldValue otherValue(const EntryField& field, const EntryValues& entry) {
    switch (field.kind) {
    case kestrix::FieldKind::Text:
        return (entry.*field.text).substr(1);
    case kestrix::FieldKind::Rate:
        return kestrix::kRateFast;
    case kestrix::FieldKind::Flag:
        break;
    }
    return !(entry.*field.flag);
}

FieldValue otherValue(const SettingField& field, const GlobalSettings& settings) {
    if (field.kind == kestrix::SettingKind::Flag)
        return !(settings.*field.flag);
    return settings.*field.text + "9";
}

} // namespace

// Three of the tests loop over the catalogues themselves, so a field added there is covered
// without a new test, as long as otherValue() gives a different value for it.
class EntryFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void eachFieldTakesOnlyItsOwnValue() {
        for (const EntryField& field : kestrix::kEntryFields) {
            const EntryValues before = filledEntry();
            EntryValues entry = before;
            const FieldValue value = otherValue(field, before);
            kestrix::setFieldValue(field, entry, value);
            QVERIFY2(kestrix::fieldValue(field, entry) == value, field.name.data());
            // Setting and reading go through the same descriptor, so one that points at another
            // field's member would pass the check above; it shows up here, as a change in that
            // other field. Both loops refer to elements of one catalogue, so addresses tell them
            // apart.
            for (const EntryField& other : kestrix::kEntryFields)
                if (&other != &field)
                    QVERIFY2(kestrix::fieldValue(other, entry) ==
                                 kestrix::fieldValue(other, before),
                             other.name.data());
        }
    }

    void eachSettingTakesOnlyItsOwnValue() {
        for (const SettingField& setting : kestrix::kSettingFields) {
            const GlobalSettings before = filledSettings();
            GlobalSettings settings = before;
            const FieldValue value = otherValue(setting, before);
            kestrix::setFieldValue(setting, settings, value);
            QVERIFY2(kestrix::fieldValue(setting, settings) == value, setting.name.data());
            for (const SettingField& other : kestrix::kSettingFields)
                if (&other != &setting)
                    QVERIFY2(kestrix::fieldValue(other, settings) ==
                                 kestrix::fieldValue(other, before),
                             other.name.data());
        }
    }

    void aValueOfAnotherKindIsRefused() {
        EntryValues entry = filledEntry();
        QVERIFY_THROWS_EXCEPTION(std::bad_variant_access,
                                 kestrix::setFieldValue(kestrix::kRateField, entry, "fast"));
        QVERIFY_THROWS_EXCEPTION(std::bad_variant_access,
                                 kestrix::setFieldValue(kestrix::kTextField, entry, true));
        GlobalSettings settings;
        QVERIFY_THROWS_EXCEPTION(std::bad_variant_access,
                                 kestrix::setFieldValue(kestrix::kVersion24Setting, settings, "1"));
        // Holds only if both refused calls threw before they wrote anything.
        QCOMPARE(entry, filledEntry());
    }

    // What changed in the table since previous was read (a text trimmed on
    // show, say) stays, for every field the stored entry did not change.
    void storingChangesLeavesTheOtherFields() {
        for (const EntryField& field : kestrix::kEntryFields) {
            kestrix::TransmitterTable table;
            const EntryValues previous = filledEntry();
            previous.storeInto(table, 7);
            EntryValues changed = previous;
            kestrix::setFieldValue(field, changed, otherValue(field, previous));
            EntryValues sinceThen = previous;
            // The table's later state differs from previous in every field except the one under
            // test. For the rate, changed holds kRateFast with the old texts and flags, while
            // sinceThen keeps kRateMedium with shortened texts and turned flags. The result must
            // be kRateFast with the shortened texts and turned flags; storing changed whole would
            // bring the old ones back.
            for (const EntryField& other : kestrix::kEntryFields)
                if (&other != &field)
                    kestrix::setFieldValue(other, sinceThen, otherValue(other, previous));
            sinceThen.storeInto(table, 7);
            changed.storeChangesInto(table, 7, previous);
            EntryValues expected = sinceThen;
            kestrix::copyField(field, expected, changed);
            QCOMPARE(EntryValues::of(table, 7), expected);
        }
    }
};

// No application object is created, so a test added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(EntryFieldsTest)
#include "tst_entry_fields.moc"
