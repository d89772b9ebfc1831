#pragma once

#include "grid_clipboard.h"

#include <QString>

namespace kestrix {

// What the first row of a block pasted into the grid is.
enum class FirstRow {
    // Every cell is a column title, the grid's (in the window's language or
    // in English) or a table file's, in any case: the row is skipped.
    KnownTitles,
    // No cell of it that lands in a column of numbers (the index, an ID, a
    // capcode, a tick) holds a digit: it reads as titles, but not all of them
    // are known, so the paste is refused rather than guessed at.
    UnknownTitles,
    Data,
};

// The first row of a block of more than one row pasted from firstColumn on;
// a block of one row is data unless it is all known titles.
FirstRow firstRowOf(const CellBlock& block, int firstColumn);

// Why a block whose first row reads as unknown titles is refused.
QString unknownTitlesText(const QStringList& row);

} // namespace kestrix
