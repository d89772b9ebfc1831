#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace kestrix {

// A button added to the window's fixed layout at geometry, named for tests and
// help. It takes focus by a click only and is not a tab stop, so that the tab
// order of the controls around it stays as it is.
QPushButton* addClickOnlyButton(QWidget* parent, const QString& caption, const QString& name,
                                const QRect& geometry);

} // namespace kestrix
