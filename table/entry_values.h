#pragma once

#include "transmitter_table.h"

#include <cstdint>
#include <string>

namespace kestrix {

// The six values of one entry of the transmitter table, as a value that can be
// kept apart from the table: what an edit changes and what undoing it restores.
struct EntryValues {
    std::int32_t rate = kRateNone;
    bool disabled = false;
    bool pendant = false;
    std::string capcode;
    std::string text;
    std::string transmitterId;

    static EntryValues of(const TransmitterTable& table, int index);

    // Stores every value into the entry at index; texts are cut to their buffers.
    void storeInto(TransmitterTable& table, int index) const;
    // Stores only the values that differ from previous, so that a change of the
    // entry made since (showing it, say) stays where this one did not touch.
    void storeChangesInto(TransmitterTable& table, int index, const EntryValues& previous) const;

    bool operator==(const EntryValues&) const = default;
};

} // namespace kestrix
