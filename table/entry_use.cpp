/*
 * Sorts a table entry into sent, held or unused by its fields, and lists what one table holds that
 * a send of another leaves out.
 */
#include "entry_use.h"

namespace kestrix {

EntryUse entryUse(const TransmitterTable& table, int index) {
    if (table.disabled(index) || !table.text(index).empty())
        return EntryUse::Sent;
    // Only enabled entries with an empty text get this far, so this test must come second.
    if (!table.transmitterId(index).empty() || !table.capcode(index).empty())
        return EntryUse::HeldNotSent;
    return EntryUse::Unused;
}

std::vector<int> heldButNotWritten(const TransmitterTable& before, const TransmitterTable& sent) {
    std::vector<int> indices;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
        if (entryUse(before, index) != EntryUse::Unused && entryUse(sent, index) != EntryUse::Sent)
            indices.push_back(index);
    return indices;
}

} // namespace kestrix
