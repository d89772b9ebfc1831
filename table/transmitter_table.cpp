/*
 * Zeroes the table for the constructor and guards the subscript of each per-entry accessor.
 */
#include "transmitter_table.h"

#include <stdexcept>
#include <string>

namespace kestrix {

void TransmitterTable::clear() {
    RateTbl.fill(0);
    DisTbl.fill(0);
    PendTbl.fill(0);
    for (auto& buffer : CapTbl)
        buffer.fill('\0');
    for (auto& buffer : MsgTbl)
        buffer.fill('\0');
    for (auto& buffer : XmitTbl)
        buffer.fill('\0');
}

std::size_t TransmitterTable::checked(int index) {
    // Tested while still signed: -1 throws here, whereas the cast alone would make it a huge
    // subscript.
    if (!isIndex(index))
        throw std::out_of_range("transmitter index " + std::to_string(index) +
                                " is outside 0..309");
    return static_cast<std::size_t>(index);
}

} // namespace kestrix
