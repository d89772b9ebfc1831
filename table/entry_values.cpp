/*
 * Copies one entry out of the table and back, either whole or only in the fields that differ from
 * an earlier copy.
 */
#include "entry_values.h"

#include "entry_fields.h"

namespace kestrix {

EntryValues EntryValues::of(const TransmitterTable& table, int index) {
    // These go by position and must follow the member order; two swapped flags or texts would
    // still compile.
    return {table.rate(index),
            table.disabled(index),
            table.pendant(index),
            std::string(table.capcode(index)),
            std::string(table.text(index)),
            std::string(table.transmitterId(index))};
}

void EntryValues::storeInto(TransmitterTable& table, int index) const {
    table.setRate(index, rate);
    table.setDisabled(index, disabled);
    table.setPendant(index, pendant);
    table.setCapcode(index, capcode);
    table.setText(index, text);
    table.setTransmitterId(index, transmitterId);
}

// The entry as it stands, with the fields that this changed from previous.
void EntryValues::storeChangesInto(TransmitterTable& table, int index,
                                   const EntryValues& previous) const {
    // Starting from the table's current entry keeps later changes: if rate is 0 here and in
    // previous but 4 in the table, the 4 stays.
    EntryValues stored = of(table, index);
    for (const EntryField& field : kEntryFields)
        if (fieldValue(field, *this) != fieldValue(field, previous))
            copyField(field, stored, *this);
    stored.storeInto(table, index);
}

} // namespace kestrix
