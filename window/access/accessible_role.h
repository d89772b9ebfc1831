#pragma once

#include <QAccessible>

class QWidget;

namespace kestrix {

// Gives a widget that Qt exposes only as a generic container (a frame, a
// plain widget) the role that tells assistive technology what it is: a panel
// of related fields as a grouping, a spoken message as a notification. The
// widget keeps its name and description from accessibleName and
// accessibleDescription.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace kestrix
