/*
 * Keeps the steps in one list with position_ as the number of them in effect: those before it can
 * be undone, those from it on redone. The saved state is a position too, so moving back to it
 * makes the document count as saved again.
 */
#include "edit_history.h"

#include <utility>

namespace kestrix {

bool EditHistory::mergesWithLast(const EditStep& step) const {
    if (!step.mergeKey || position_ == 0 || saved_ == position_)
        return false;
    return steps_[position_ - 1].mergeKey == step.mergeKey;
}

void EditHistory::record(EditStep step) {
    steps_.resize(position_);
    // A saved position beyond this one lay among the dropped steps. Saved at 3 and undone to 1,
    // the history would otherwise take a new third step for the saved state.
    if (saved_ && *saved_ > position_)
        saved_.reset();
    if (mergesWithLast(step)) {
        EditStep& last = steps_.back();
        for (std::size_t entry = 0; entry < step.entries.size(); ++entry)
            last.entries[entry].after = std::move(step.entries[entry].after);
        if (step.settings)
            last.settings->after = std::move(step.settings->after);
        return;
    }
    steps_.push_back(std::move(step));
    ++position_;
}

const EditStep& EditHistory::undo() {
    return steps_[--position_];
}

const EditStep& EditHistory::redo() {
    return steps_[position_++];
}

void EditHistory::restart() {
    const bool saved = isAtSaved();
    steps_.clear();
    position_ = 0;
    saved_ = saved ? std::optional<std::size_t>(0) : std::nullopt;
}

void storeSettingChanges(GlobalSettings& settings, const GlobalSettings& to,
                         const GlobalSettings& from) {
    if (to.faultHours != from.faultHours)
        settings.faultHours = to.faultHours;
    if (to.level1 != from.level1)
        settings.level1 = to.level1;
    if (to.level2 != from.level2)
        settings.level2 = to.level2;
    if (to.version24 != from.version24)
        settings.version24 = to.version24;
}

} // namespace kestrix
