#pragma once

#include "tform1.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// A control of the window by its name; a window without it cannot be tested at all.
template <typename Control = QWidget> Control* control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QLatin1String(name));
    if (!found)
        qFatal("the window has no %s named %s", Control::staticMetaObject.className(), name);
    return found;
}

// The window on screen and active, so that focus and keys behave as for a user.
inline bool showActive(TForm1& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}
