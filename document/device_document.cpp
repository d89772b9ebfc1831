#include "device_document.h"

#include "image_download.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace kestrix {

namespace {

// Indices 0 and 1 never take their rate from the index below.
constexpr int kFirstInheritingIndex = 2;
// Blanks and control characters: what showing a text trims from its ends.
constexpr unsigned char kLastTrimmedByte = ' ';

bool trimmed(char byte) {
    return static_cast<unsigned char>(byte) <= kLastTrimmedByte;
}

std::string_view withoutBlankEnds(std::string_view text) {
    while (!text.empty() && trimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && trimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

// The step that typing into the field of the entry at index (or into the
// setting) joins; none for a click.
template <typename Field> std::optional<MergeKey> typingKey(const Field& field, int index) {
    if (!isTyped(field))
        return std::nullopt;
    return MergeKey{field.name, index};
}

// The step that turns the image from into to: each entry that differs and
// the settings if they differ.
EditStep stepBetween(const DeviceImage& from, const DeviceImage& to) {
    EditStep step;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
        EntryValues before = EntryValues::of(from.table, index);
        EntryValues after = EntryValues::of(to.table, index);
        if (after != before)
            step.entries.push_back({index, std::move(before), std::move(after)});
    }
    if (to.settings != from.settings)
        step.settings = SettingsStep{from.settings, to.settings};
    return step;
}

// What a step tells the observers.
DocumentChange changeOf(const EditStep& step) {
    DocumentChange change{{}, step.settings.has_value(), step.labels.has_value()};
    for (const EntryStep& entry : step.entries)
        change.entries.push_back(entry.index);
    return change;
}

} // namespace

void DeviceDocument::addObserver(DocumentObserver* observer) {
    observers_.push_back(observer);
}

void DeviceDocument::removeObserver(DocumentObserver* observer) {
    std::erase(observers_, observer);
}

// An observer may remove itself while told: each is told only while it is
// still an observer.
void DeviceDocument::tellObservers(const std::function<void(DocumentObserver&)>& tell) {
    const std::vector<DocumentObserver*> observers = observers_;
    for (DocumentObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            tell(*observer);
}

void DeviceDocument::notify(const DocumentChange& change) {
    if (!change.empty())
        tellObservers([&](DocumentObserver& observer) { observer.documentChanged(change); });
    tellUnsavedState();
}

void DeviceDocument::tellUnsavedState() {
    const bool unsaved = hasUnsavedChanges();
    if (unsaved == toldUnsaved_)
        return;
    toldUnsaved_ = unsaved;
    tellObservers([unsaved](DocumentObserver& observer) { observer.unsavedStateChanged(unsaved); });
}

// The table stores the value as it holds it (a text cut to its buffer), and
// the entry as it then stands is what the step keeps.
void DeviceDocument::setEntryField(int index, const EntryField& field, FieldValue value) {
    EntryValues before = EntryValues::of(image_.table, index);
    EntryValues edited = before;
    setFieldValue(field, edited, std::move(value));
    edited.storeChangesInto(image_.table, index, before);
    EntryValues after = EntryValues::of(image_.table, index);
    if (after == before)
        return;
    history_.record(
        {{{index, std::move(before), std::move(after)}}, std::nullopt, typingKey(field, index)});
    notify({{index}, false});
}

void DeviceDocument::setSetting(const SettingField& setting, FieldValue value) {
    GlobalSettings before = image_.settings;
    setFieldValue(setting, image_.settings, std::move(value));
    if (image_.settings == before)
        return;
    history_.record(
        {{}, SettingsStep{std::move(before), image_.settings}, typingKey(setting, kSettingsIndex)});
    notify({{}, true});
}

void DeviceDocument::setEntries(const std::vector<std::pair<int, EntryValues>>& entries) {
    EditStep step;
    DocumentChange change;
    for (const auto& [index, values] : entries) {
        EntryValues before = EntryValues::of(image_.table, index);
        values.storeInto(image_.table, index);
        EntryValues after = EntryValues::of(image_.table, index);
        if (after == before)
            continue;
        step.entries.push_back({index, std::move(before), std::move(after)});
        change.entries.push_back(index);
    }
    if (change.empty())
        return;
    history_.record(std::move(step));
    notify(change);
}

// Undoing goes back through a step's entries, so that an entry changed twice
// in it ends as it began.
void DeviceDocument::apply(const EditStep& step, bool forward) {
    DocumentChange change;
    const auto applyEntry = [&](const EntryStep& entry) {
        const EntryValues& to = forward ? entry.after : entry.before;
        const EntryValues& from = forward ? entry.before : entry.after;
        to.storeChangesInto(image_.table, entry.index, from);
        change.entries.push_back(entry.index);
    };
    if (forward)
        std::for_each(step.entries.begin(), step.entries.end(), applyEntry);
    else
        std::for_each(step.entries.rbegin(), step.entries.rend(), applyEntry);
    if (step.settings) {
        const SettingsStep& settings = *step.settings;
        storeSettingChanges(image_.settings, forward ? settings.after : settings.before,
                            forward ? settings.before : settings.after);
        change.settings = true;
    }
    if (step.labels) {
        labels_ = forward ? step.labels->after : step.labels->before;
        change.labels = true;
    }
    notify(change);
}

bool DeviceDocument::undo() {
    if (!history_.canUndo())
        return false;
    apply(history_.undo(), false);
    return true;
}

bool DeviceDocument::redo() {
    if (!history_.canRedo())
        return false;
    apply(history_.redo(), true);
    return true;
}

void DeviceDocument::inheritRate(int index) {
    TransmitterTable& table = image_.table;
    if (index < kFirstInheritingIndex || table.rate(index) != kRateNone ||
        table.rate(index - 1) == kRateNone)
        return;
    table.setRate(index, table.rate(index - 1));
    notify({{index}, false});
}

std::int32_t DeviceDocument::rateToShow(int index) {
    TransmitterTable& table = image_.table;
    if (table.rate(index) == kRateNone) {
        table.setRate(index, kRateSlow);
        notify({{index}, false});
    }
    return table.rate(index);
}

std::string DeviceDocument::textToShow(int index) {
    TransmitterTable& table = image_.table;
    const std::string text(withoutBlankEnds(table.text(index)));
    if (text != table.text(index)) {
        table.setText(index, text);
        notify({{index}, false});
    }
    return text;
}

std::int32_t DeviceDocument::shownRate(int index) const {
    const std::int32_t rate = image_.table.rate(index);
    return rate == kRateNone ? kRateSlow : rate;
}

DocumentChange DeviceDocument::replaceImage(const DeviceImage& image, const TableLabels& labels) {
    EditStep step = stepBetween(image_, image);
    if (labels != labels_)
        step.labels = LabelsStep{labels_, labels};
    DocumentChange change = changeOf(step);
    image_ = image;
    labels_ = labels;
    if (!change.empty())
        history_.record(std::move(step));
    return change;
}

void DeviceDocument::setImage(const DeviceImage& image) {
    notify(replaceImage(image, labels_));
}

void DeviceDocument::setLabels(const TableLabels& labels) {
    notify(replaceImage(image_, labels));
}

void DeviceDocument::open(const DeviceImage& image, const TableLabels& labels) {
    const DocumentChange change = replaceImage(image, labels);
    history_.markSaved();
    notify(change);
}

void DeviceDocument::saved() {
    history_.markSaved();
    tellUnsavedState();
}

void DeviceDocument::loadStarted() {
    beforeLoad_ = image_;
    downloaded_ = DeviceImage{};
}

// The record is stored into the device's own image first, so that the entry
// in the window becomes what the device sent, none of its earlier values left.
void DeviceDocument::storeDownloaded(const DownloadRecord& record) {
    ImageDownload(downloaded_).record(record);
    DocumentChange change;
    if (downloaded_.settings.version24 && !image_.settings.version24) {
        image_.settings.version24 = true;
        change.settings = true;
    }
    if (TransmitterTable::isIndex(record.index)) {
        EntryValues::of(downloaded_.table, record.index).storeInto(image_.table, record.index);
        change.entries.push_back(record.index);
    }
    notify(change);
}

void DeviceDocument::storeDownloaded(const DownloadSettings& settings) {
    ImageDownload(downloaded_).settings(settings);
    const GlobalSettings before = image_.settings;
    ImageDownload(image_).settings(settings);
    notify({{}, image_.settings != before});
}

// A device sends every entry it holds: after a complete download, an index it
// did not send holds nothing on the device, and so nothing in the window.
// What a load that ends early stored came from the device too, so it leaves
// the unsaved state as it was: only the user's own work is unsaved.
void DeviceDocument::loadEnded(bool complete) {
    const bool savedBefore = !hasUnsavedChanges();
    DocumentChange emptied;
    for (int index = 0; complete && index < TransmitterTable::kEntryCount; ++index) {
        const EntryValues sent = EntryValues::of(downloaded_.table, index);
        if (EntryValues::of(image_.table, index) == sent)
            continue;
        sent.storeInto(image_.table, index);
        emptied.entries.push_back(index);
    }
    if (EditStep step = stepBetween(beforeLoad_, image_); !step.entries.empty() || step.settings)
        history_.record(std::move(step));
    if (complete || savedBefore)
        history_.markSaved();
    notify(emptied);
}

// Most records go out with the rate their entry holds: only a changed rate is
// news to the views.
void DeviceDocument::recordSent(const PlannedRecord& record) {
    history_.restart();
    if (image_.table.rate(record.index) == record.rateAfter)
        return;
    image_.table.setRate(record.index, record.rateAfter);
    notify({{record.index}, false});
}

void DeviceDocument::sendEnded(bool done) {
    if (done)
        history_.markSaved();
    tellUnsavedState();
}

} // namespace kestrix
