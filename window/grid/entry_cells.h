#pragma once

#include "entry_fields.h"
#include "entry_values.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace kestrix {

// The columns of the grid of all entries: the index, then the fields of the
// entry catalogue in its order.
inline constexpr int kIndexColumn = 0;
inline constexpr int kGridColumnCount = 1 + static_cast<int>(kEntryFields.size());

// The field a column other than the index shows.
const EntryField& fieldOf(int column);
// A column of an entry's text (an ID, a capcode, a text): what Find looks
// through and Delete clears.
bool isTextColumn(int column);
bool isTickColumn(int column);
bool isRateColumn(int column);
// The rate words in the window's language, Slow, Medium and Fast, in that
// order: the items a rate cell offers.
QStringList rateWords();
// What the widest cell of the column may read, for its width.
QString widestCellText(int column);

// A column's title in the window's language, and as written, in English.
QString columnTitle(int column);
QString englishColumnTitle(int column);
QStringList columnTitles();

// The index with what it stands for, in the window's language: "301 XEP
// pendant", "302 Contact closure 1"; any other index as its number.
QString shownIndexCaption(int index);

// A cell's value as the grid edits and copies it: the index as its number,
// texts decoded from the table's code page, the rate as Slow, Medium or Fast
// in the window's language (no rate yet shows as Slow, as the entry editor
// shows it; a code only a device can bring as its number), flags as 0 or 1.
QString cellText(const EntryValues& entry, int index, int column);

// The column's values are typed (texts, rate, flags); the index is not.
bool isEditable(int column);
// The longest text the entry editor takes in the column's edit; 0 for a
// column without an edit of its own.
int typedLengthLimit(int column);

// The entry with one cell set from text by the entry editor's rules: a text
// no longer than its edit takes, stored in Windows-1252 with '?' for a
// character it cannot hold; a rate, a flag as the editor's items and boxes
// offer them, a rate's word in the window's language or in English. The reason in words when the
// editor would refuse the value.
std::variant<EntryValues, QString> withCell(EntryValues entry, int column, const QString& text);

// The message that names a refused cell: where, what and why.
QString refusedCellText(int index, int column, const QString& value, const QString& reason);

} // namespace kestrix
