#include "window_access.h"

#include "accessible_role.h"
#include "live_announcement.h"

#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>

#include <array>

namespace kestrix {
namespace {

struct ButtonShortcut {
    const char* button;
    QKeySequence keys;
};

// None of these is a key that an edit of the window takes for itself.
const std::array<ButtonShortcut, 5> kButtonShortcuts = {{
    {"OpenTablebut", QKeySequence(Qt::CTRL | Qt::Key_O)},
    {"SaveTablebut", QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"Portbut", QKeySequence(Qt::CTRL | Qt::Key_P)},
    {"Verifybut", QKeySequence(Qt::CTRL | Qt::Key_R)},
    {"Tablebut", QKeySequence(Qt::CTRL | Qt::Key_T)},
}};

// The button is pressed from anywhere in the window and keeps out of the tab
// order; assistive technology finds the keys in its press action and its
// description.
void addShortcut(QWidget* window, const ButtonShortcut& shortcut) {
    auto* button = window->findChild<QPushButton*>(QLatin1String(shortcut.button));
    if (!button)
        return;
    button->setShortcut(shortcut.keys);
    button->setAccessibleDescription(
        QCoreApplication::translate("kestrix::WindowAccess", "%1 Shortcut %2.")
            .arg(button->accessibleDescription(),
                 shortcut.keys.toString(QKeySequence::NativeText)));
}

// A screen reader reads out a progress bar's value now and then by itself.
void describeProgress(QStatusBar* statusBar) {
    if (auto* progress = statusBar->findChild<QProgressBar*>()) {
        progress->setAccessibleName(
            QCoreApplication::translate("kestrix::WindowAccess", "Transfer progress"));
        progress->setAccessibleDescription(QCoreApplication::translate(
            "kestrix::WindowAccess", "The entries through so far of a load, a verify or a send."));
    }
}

// The status bar's corner that resizes the window: Qt exposes it with no
// name and no role a screen reader knows.
void describeSizeGrip(QStatusBar* statusBar) {
    if (auto* grip = statusBar->findChild<QSizeGrip*>()) {
        grip->setObjectName(QStringLiteral("SizeGrip"));
        grip->setAccessibleName(
            QCoreApplication::translate("kestrix::WindowAccess", "Resize window"));
        grip->setAccessibleDescription(QCoreApplication::translate(
            "kestrix::WindowAccess", "Drag to make the window larger or smaller."));
        setAccessibleRole(grip, QAccessible::Grip);
    }
}

} // namespace

void makeWindowAccessible(QWidget* window) {
    for (const ButtonShortcut& shortcut : kButtonShortcuts)
        addShortcut(window, shortcut);
    if (auto* panel = window->findChild<QWidget*>(QStringLiteral("Panel1")))
        setAccessibleRole(panel, QAccessible::Grouping);
    if (auto* statusBar = window->findChild<QStatusBar*>(QStringLiteral("StatusBar1"))) {
        announceStatusTexts(statusBar);
        describeProgress(statusBar);
        describeSizeGrip(statusBar);
    }
}

} // namespace kestrix
