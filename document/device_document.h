#pragma once

#include "device_image.h"
#include "document_observer.h"
#include "download_parser.h"
#include "edit_history.h"
#include "entry_fields.h"
#include "entry_values.h"
#include "table_labels.h"
#include "upload_records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrix {

// The device image that the window edits: the transmitter table, the global
// settings, the history of the user's edits with undo and redo, and whether
// the image differs from the last complete load or send, save or open. Its
// observers (the views) are told of every change. Plain C++, so that it is
// tested without widgets.
class DeviceDocument {
public:
    DeviceDocument() = default;
    DeviceDocument(const DeviceDocument&) = delete;
    DeviceDocument& operator=(const DeviceDocument&) = delete;

    const DeviceImage& image() const { return image_; }
    const TransmitterTable& table() const { return image_.table; }
    // For changes made by the program as a whole (a test filling the table):
    // none of them counts as the user's, none is undone, no observer is told.
    TransmitterTable& table() { return image_.table; }
    const GlobalSettings& settings() const { return image_.settings; }
    // The site and unit labels of the table: a table file's, or the user's.
    // The device never holds them, so a load or send leaves them as they are.
    const TableLabels& labels() const { return labels_; }

    // The image differs from the last complete load or send, save or open by
    // the user's edits: undoing back to that state leaves nothing unsaved.
    bool hasUnsavedChanges() const { return !history_.isAtSaved(); }

    void addObserver(DocumentObserver* observer);
    void removeObserver(DocumentObserver* observer);

    // The user's edits, each one undo step. A value equal to the one held
    // changes nothing and makes no step. Typing in one field makes one step of
    // consecutive edits of that field.
    // The value is of the field's kind (see FieldValue).
    void setEntryField(int index, const EntryField& field, FieldValue value);
    void setSetting(const SettingField& setting, FieldValue value);
    // The site and unit labels, both at once: one undo step.
    void setLabels(const TableLabels& labels);
    // Several entries at once (a paste, a range edit): one undo step.
    void setEntries(const std::vector<std::pair<int, EntryValues>>& entries);
    // The whole image at once (values taken from a compared file): every entry
    // and the settings that change, one undo step.
    void setImage(const DeviceImage& image);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Undoes or redoes one step; false when there is none.
    bool undo();
    bool redo();

    // The rules of showing an entry in the entry editor, which change the
    // table without being the user's edits. Selecting an entry: one without a
    // rate takes the rate of the index below, so that a rate chosen once
    // carries on down the list (indices 0 and 1 never inherit).
    void inheritRate(int index);
    // No rate yet means slow, and from now on the entry holds it. Returns the
    // rate code to show.
    std::int32_t rateToShow(int index);
    // The text without the blanks and control characters at its ends, which
    // from now on the entry holds. Returns the text to show.
    std::string textToShow(int index);
    // The rate code a view shows without storing anything: slow for no rate.
    std::int32_t shownRate(int index) const;

    // A table file: opening replaces the whole image and the labels, as one
    // undo step; saving records that the image is kept. Either leaves nothing
    // unsaved.
    void open(const DeviceImage& image, const TableLabels& labels = {});
    void saved();

    // A load is one undo step: loadStarted() remembers the image as it was.
    // Each record replaces its entry whole and the settings are stored as
    // they arrive. A complete load leaves every index that the device did not
    // send empty, so that the table holds the device's programming and
    // nothing else, and leaves nothing unsaved; a load that ends early keeps
    // what arrived and the unsaved state as it was. Undoing either brings
    // back the image as it was before.
    void loadStarted();
    void storeDownloaded(const DownloadRecord& record);
    void storeDownloaded(const DownloadSettings& settings);
    void loadEnded(bool complete);
    // What the last load brought, stored into an empty image: the device's
    // programming as kestrix-cli load writes it, before any rule of showing.
    const DeviceImage& downloaded() const { return downloaded_; }

    // A send gives each index its normalised rate code as its record goes out,
    // and starts a new undo history. A send that completes leaves nothing unsaved.
    void recordSent(const PlannedRecord& record);
    void sendEnded(bool done);

private:
    void apply(const EditStep& step, bool forward);
    // Makes image and labels the document's, recording one undo step of what
    // changes; returns what changed, for the observers.
    DocumentChange replaceImage(const DeviceImage& image, const TableLabels& labels);
    void tellObservers(const std::function<void(DocumentObserver&)>& tell);
    // Tells the observers of a change, then of a change of the unsaved state.
    void notify(const DocumentChange& change);
    void tellUnsavedState();

    DeviceImage image_;
    TableLabels labels_;
    DeviceImage beforeLoad_;
    DeviceImage downloaded_;
    EditHistory history_;
    std::vector<DocumentObserver*> observers_;
    // The unsaved state the observers were last told of.
    bool toldUnsaved_ = false;
};

} // namespace kestrix
