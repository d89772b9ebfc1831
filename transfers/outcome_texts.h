#pragma once

#include "phrase.h"
#include "transfer_event.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

// The context under which the window finds the status texts' translations.
inline constexpr char kStatusTextContext[] = "kestrix::TransferStatus";

// A status text in its two parts: the words, marked for translation, and the
// index that some of them end with, which no translation changes.
struct StatusWords {
    std::string_view words;
    std::string index;
};
StatusWords statusWords(const TransferEvent& event);
// The words with their index, in English.
std::string englishText(const StatusWords& words);

// The status text of an event, as the window's status bar shows it in English
// and the command line prints it; the same words everywhere, trailing blanks
// included.
std::string statusText(const TransferEvent& event);

// The event in words that say more, for the command line's error messages,
// the trace and the window's progress tooltip: which record, and why the
// device did not take it ("the device rejected the record of index 7"). The
// phrase, for the window to show in its language; the English text.
Phrase detailPhrase(const TransferEvent& event);
std::string detailText(const TransferEvent& event);

// What a complete send says of the indices at which the unit's last image
// held something that it did not write (HistoryRecord::unwritten): a unit is
// taken to forget such an entry, but it may keep it, and the next load would
// then show it again.
// "the send did not write indices 11, 12, which the unit's last image held; the
// unit may still hold them"
Phrase unwrittenPhrase(const std::vector<int>& indices);

} // namespace kestrix
