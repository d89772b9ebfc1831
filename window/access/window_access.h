#pragma once

class QWidget;

namespace kestrix {

// What the window needs beyond its layout to be used with a screen reader and
// the keyboard alone: shortcuts for the buttons that Tab passes by (Open
// Table... Ctrl+O, Save Table... Ctrl+S, Port... Ctrl+P, Verify... Ctrl+R),
// each named in the button's accessible description; the central panel
// exposed as the grouping of the entry's fields; the transfer's progress bar
// and the status bar's size grip named; and every status text announced as
// it appears.
void makeWindowAccessible(QWidget* window);

} // namespace kestrix
