#pragma once

#include <QList>

class QWidget;

namespace kestrix {

// Each control's help topic number sits in this dynamic property (set in the
// window's form); a control without it, or with 0, has no topic of its own.
inline constexpr char kHelpContextProperty[] = "helpContext";

// The help topic for F1: the first non-zero help context number found from the
// widget up through its parents; 0 when there is none.
int helpContextFor(const QWidget* widget);

// The distinct non-zero help context numbers of root and every widget inside
// it, in ascending order.
QList<int> helpContextsIn(const QWidget* root);

} // namespace kestrix
