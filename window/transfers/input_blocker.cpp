/*
 * Swallows user input to a given set of top-level windows for as long as the object lives. The
 * constructor installs it as a filter on the whole application, and eventFilter then picks out the
 * input events whose target lies in one of those windows.
 */
#include "input_blocker.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <utility>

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

InputBlocker::InputBlocker(std::vector<QWidget*> windows) : windows_(std::move(windows)) {
    qApp->installEventFilter(this);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

// Override cursors form a stack, so this restore must match the one set in the constructor.
InputBlocker::~InputBlocker() {
    QGuiApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* target, QEvent* event) {
    // The cast below relies on this check: an application-wide filter also sees events for objects
    // that are no widgets.
    if (!isUserInput(event->type()) || !target->isWidgetType())
        return false;
    // window() gives the nearest top-level widget, so a button counts as its window, while a
    // dialog counts as itself and keeps its input.
    const QWidget* window = static_cast<QWidget*>(target)->window();
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

} // namespace kestrix
