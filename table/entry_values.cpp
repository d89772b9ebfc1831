#include "entry_values.h"

namespace kestrix {

EntryValues EntryValues::of(const TransmitterTable& table, int index) {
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

void EntryValues::storeChangesInto(TransmitterTable& table, int index,
                                   const EntryValues& previous) const {
    if (rate != previous.rate)
        table.setRate(index, rate);
    if (disabled != previous.disabled)
        table.setDisabled(index, disabled);
    if (pendant != previous.pendant)
        table.setPendant(index, pendant);
    if (capcode != previous.capcode)
        table.setCapcode(index, capcode);
    if (text != previous.text)
        table.setText(index, text);
    if (transmitterId != previous.transmitterId)
        table.setTransmitterId(index, transmitterId);
}

} // namespace kestrix
