/*
 * Fills every entry with the same capcode, ID and rate, so only the numbered text tells entries
 * apart.
 */
#include "full_table.h"

namespace kestrix::bench {

std::string entryText(int index) {
    std::string text = "Room " + std::to_string(index) + " call point ABCDEFGHIJKLMNOP";
    // Cuts the filler: index 0 keeps ABCDEFG, index 309 only ABCDE.
    text.resize(25);
    return text;
}

TransmitterTable fullTable() {
    TransmitterTable table;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
        table.setText(index, entryText(index));
        table.setCapcode(index, "1234567");
        table.setTransmitterId(index, "70000");
        table.setRate(index, kRateMedium);
    }
    return table;
}

} // namespace kestrix::bench
