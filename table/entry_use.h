#pragma once

#include "transmitter_table.h"

#include <vector>

namespace kestrix {

// What an entry is to a send, the one rule that the upload, the image a send
// leaves, the report, the grid's entries in use and the comparisons follow.
enum class EntryUse {
    // A send writes it: it has a text (blanks count) or is disabled.
    Sent,
    // A send skips it (enabled, empty text) though it holds an ID or a
    // capcode, as a unit programmed by another tool may.
    HeldNotSent,
    // A send skips it and it holds no ID, capcode or text: whatever rate or
    // pendant flag it has (the editor gives every entry it shows a rate) is
    // never written anywhere.
    Unused,
};

EntryUse entryUse(const TransmitterTable& table, int index);

// The indices at which before holds something (an ID, a capcode or a text)
// that a send of sent does not write, in index order. sent may be the image
// that a send leaves: the entries it writes are the ones that image sends.
std::vector<int> heldButNotWritten(const TransmitterTable& before, const TransmitterTable& sent);

} // namespace kestrix
