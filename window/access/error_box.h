#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace kestrix {

// The application title: the caption of every message box the program shows.
inline constexpr char kApplicationTitle[] = "Kestrix";

// The text of the error box: the message, with a full stop appended when it is
// not empty and its last character's code is above that of the full stop (so
// letters, digits and colons get one; '.', '!', ')' and blanks do not).
QString errorBoxText(const QString& message);

// The error box: modal, titled with the application title, an error icon and
// one OK button.
void showErrorBox(QWidget* parent, const QString& message);

// A plain message box: modal, titled with the application title, no icon and
// one OK button, the text shown as it is.
void showMessageBox(QWidget* parent, const QString& text);

// The same with a warning icon: a file that could not be read or written.
void showWarningBox(QWidget* parent, const QString& text);

// Runs one event handler to its end. Qt cannot carry an exception through its
// event loop, so whatever the handler throws is reported in the error box here
// and the program goes on: a standard exception with its message, anything
// else with an empty one.
template <typename Handler> void runGuarded(QWidget* parent, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showErrorBox(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(parent, QString());
    }
}

} // namespace kestrix
