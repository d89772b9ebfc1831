#pragma once

#include <QChar>
#include <QObject>

class QWidget;

namespace kestrix {

// Turns the key presses of a control into a signal, one character at a time,
// before the control handles them: the counterpart of a key-press event. Enter
// arrives as the carriage return (13) from either Enter key. The control still
// gets every key as usual.
class KeyPressEvents : public QObject {
    Q_OBJECT

public:
    explicit KeyPressEvents(QWidget* control);

signals:
    void keyPressed(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kestrix
