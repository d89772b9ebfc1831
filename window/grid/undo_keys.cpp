/*
 * Catches the undo and redo keys of one window before its controls see them and calls the function
 * given for each. The filter sits on the application, since one on the window would not see keys
 * sent to its child widgets.
 */
#include "undo_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kestrix {

namespace {

bool isKey(const QKeyEvent& key, Qt::Key code, Qt::KeyboardModifiers modifiers) {
    // Modifiers must match exactly, the keypad's aside, so Ctrl+Shift+Z is redo and not also undo.
    return key.key() == code && (key.modifiers() & ~Qt::KeypadModifier) == modifiers;
}

} // namespace

UndoKeys::UndoKeys(QWidget* window, std::function<void()> undo, std::function<void()> redo)
    : QObject(window), window_(window), undo_(std::move(undo)), redo_(std::move(redo)) {
    qApp->installEventFilter(this);
}

bool UndoKeys::isUndo(const QKeyEvent& key) {
    return isKey(key, Qt::Key_Z, Qt::ControlModifier);
}

bool UndoKeys::isRedo(const QKeyEvent& key) {
    return isKey(key, Qt::Key_Y, Qt::ControlModifier) ||
           isKey(key, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// A line edit claims these keys through ShortcutOverride and then takes the
// key press; both are taken here first, before any control of the window.
bool UndoKeys::eventFilter(QObject* target, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !target->isWidgetType() ||
        static_cast<QWidget*>(target)->window() != window_ || (ownsKeys_ && ownsKeys_()))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool undo = isUndo(key);
    if (!undo && !isRedo(key))
        return false;
    // Accepting the override makes Qt send the key as a normal press instead of firing a shortcut;
    // the step runs on that press, once.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    (undo ? undo_ : redo_)();
    return true;
}

} // namespace kestrix
