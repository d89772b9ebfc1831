/*
 * Watches a control's key presses through an event filter and emits them as characters, without
 * consuming one.
 */
#include "key_press_events.h"

#include <QKeyEvent>
#include <QWidget>

namespace kestrix {
namespace {

constexpr char16_t kCarriageReturn = u'\r';

} // namespace

KeyPressEvents::KeyPressEvents(QWidget* control) : QObject(control) {
    control->installEventFilter(this);
}

bool KeyPressEvents::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    // Both Enter keys return here, so the loop below can't report Enter again from the event's own
    // text.
    if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
        emit keyPressed(QChar(kCarriageReturn));
        return false;
    }
    for (const QChar unit : press->text())
        emit keyPressed(unit);
    return false;
}

} // namespace kestrix
