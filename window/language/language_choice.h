#pragma once

class QWidget;

namespace kestrix {

// A small row for the window's language setting: "Language:", a list of the
// system's language, English and every language the window is translated
// into (each named in its own language), and a note that a change takes
// effect at the next start. Choosing keeps the setting at once; a setting
// that cannot be written is shown in the error box and changes nothing.
QWidget* makeLanguageChoice(QWidget* parent);

} // namespace kestrix
