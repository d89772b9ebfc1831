#pragma once

#include <string>
#include <string_view>

namespace kestrix {

// How a table file writes its values into cells so that a spreadsheet or an
// editor shows them as they are and changes nothing, and how it reads them
// back to exactly the same bytes.

// A text with every control character (U+0001 to U+001F and U+007F) written
// as its picture from the Unicode block Control Pictures: ESC as U+241B,
// CR as U+240D, DEL as U+2421. No table text can hold a picture itself (the
// table's code page has none), so the pictures read back without doubt.
std::u16string withControlPictures(std::u16string_view text);

// The reverse: every control picture (U+2400 to U+241F, U+2421) as its
// control character, NUL included; anything else as it is.
std::u16string withoutControlPictures(std::u16string_view text);

// A cell that a spreadsheet would take for a formula (it begins with = + - @,
// a tab or a carriage return) gets an apostrophe in front, so that the
// spreadsheet shows it as text. A whole number with its sign ("-1", "+5") is
// a number, not a formula, and stays as it is. A cell that begins with an
// apostrophe followed by one of those characters or by another apostrophe
// gets one too, so that unguardedCell can tell the two apart.
std::string guardedCell(std::string_view text);

// The text that guardedCell made a cell from: a cell that begins with an
// apostrophe followed by = + - @, a tab, a carriage return or an apostrophe
// loses its first apostrophe; any other cell is the text itself.
std::string unguardedCell(std::string_view cell);

// The cells of capcodes and transmitter IDs, which a spreadsheet takes for
// numbers and whose leading zeros it keeps only behind an apostrophe
// ('0012345): a cell that begins with an apostrophe always loses it on
// reading, so guardedCodeCell writes one more in front of every such text
// (''x for 'x), besides guarding formulas as guardedCell does.
std::string guardedCodeCell(std::string_view text);
std::string unguardedCodeCell(std::string_view cell);

} // namespace kestrix
