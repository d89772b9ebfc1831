/*
 * Filters the events of the whole application for as long as the object lives and swallows the
 * user's input to one window. The constructor sets the filter and the override cursor, and the
 * destructor takes both back.
 */
#include "input_blocker.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace kestrix {
namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBlocker::InputBlocker(QWidget* window) : window_(window) {
    qApp->installEventFilter(this);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

InputBlocker::~InputBlocker() {
    QGuiApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* target, QEvent* event) {
    // Events for objects that are no widgets, such as the native window behind a widget, pass
    // here.
    if (!isUserInput(event->type()) || !target->isWidgetType())
        return false;
    // window() stops at the nearest top-level widget, so a message box counts as its own window
    // even when window_ is its parent.
    return static_cast<QWidget*>(target)->window() == window_;
}

} // namespace kestrix
