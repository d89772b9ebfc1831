#pragma once

#include "device_image.h"
#include "entry_values.h"
#include "table_labels.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrix {

// One entry as an edit found it and left it.
struct EntryStep {
    int index = 0;
    EntryValues before;
    EntryValues after;
};

// The global settings as an edit found and left them.
struct SettingsStep {
    GlobalSettings before;
    GlobalSettings after;
};

// The site and unit labels as an edit found and left them.
struct LabelsStep {
    TableLabels before;
    TableLabels after;
};

// What one typed field is: consecutive edits of the same field of the same
// entry (or setting) merge into one step, so that a word typed is undone at once.
struct MergeKey {
    // The field's or setting's name in the catalogue.
    std::string_view field;
    // The entry's index; kSettingsIndex for a setting.
    int index = 0;
    bool operator==(const MergeKey&) const = default;
};

inline constexpr int kSettingsIndex = -1;

// One undoable edit: every entry it changed, the settings and the labels if
// it changed them.
struct EditStep {
    std::vector<EntryStep> entries;
    std::optional<SettingsStep> settings;
    std::optional<MergeKey> mergeKey;
    std::optional<LabelsStep> labels = std::nullopt;
};

// The undo history of a document: the steps done, the position between the
// steps undone and those that can be redone, and the position at which the
// document was last saved (none when that state cannot be reached again).
class EditHistory {
public:
    // Records a step after the current position, dropping the steps that
    // could be redone. A step whose merge key matches the last one's joins it,
    // unless the document was saved right after that last step.
    void record(EditStep step);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // The step to undo or redo, the position moved past it. Only when possible.
    const EditStep& undo();
    const EditStep& redo();

    // The document as it stands now is saved.
    void markSaved() { saved_ = position_; }
    bool isAtSaved() const { return saved_ == position_; }

    // Forgets every step; the saved state stays reachable only if it is now.
    void restart();

private:
    bool mergesWithLast(const EditStep& step) const;

    std::vector<EditStep> steps_;
    std::size_t position_ = 0;
    std::optional<std::size_t> saved_ = 0;
};

// Stores only the settings that differ between from and to into settings.
void storeSettingChanges(GlobalSettings& settings, const GlobalSettings& to,
                         const GlobalSettings& from);

} // namespace kestrix
