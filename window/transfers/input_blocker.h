#pragma once

#include <QObject>

#include <vector>

class QWidget;

namespace kestrix {

// While it exists, keyboard and mouse input to some windows (their buttons'
// shortcuts included) is swallowed and the application shows a busy cursor;
// the windows still paint, and message boxes of their own still take input.
// Used while a transfer holds the serial port.
class InputBlocker : public QObject {
    Q_OBJECT

public:
    explicit InputBlocker(std::vector<QWidget*> windows);
    ~InputBlocker() override;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    std::vector<QWidget*> windows_;
};

} // namespace kestrix
