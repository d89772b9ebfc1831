#pragma once

#include <QObject>

class QWidget;

namespace kestrix {

// While it exists, keyboard and mouse input to one window (its buttons'
// shortcuts included) is swallowed and the
// window shows a busy cursor; the window still paints, and message boxes of
// its own still take input. Used while a transfer holds the serial port.
class InputBlocker : public QObject {
    Q_OBJECT

public:
    explicit InputBlocker(QWidget* window);
    ~InputBlocker() override;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QWidget* window_;
};

} // namespace kestrix
