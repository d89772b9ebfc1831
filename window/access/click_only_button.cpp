/*
 * Builds a push button that its parent owns and deletes, so the caller may drop the returned
 * pointer; geometry is relative to that parent.
 */
#include "click_only_button.h"

#include <QPushButton>

namespace kestrix {

QPushButton* addClickOnlyButton(QWidget* parent, const QString& caption, const QString& name,
                                const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

} // namespace kestrix
