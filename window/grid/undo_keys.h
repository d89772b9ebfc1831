#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace kestrix {

// Undo (Ctrl+Z) and Redo (Ctrl+Y, Ctrl+Shift+Z) anywhere in one window, edits
// included: their own undo of a line edit would undo only that edit's typing,
// while every change there is already the document's. Keys for which
// ownsKeys is true (a cell being edited) are left to the focused control.
class UndoKeys : public QObject {
    Q_OBJECT

public:
    UndoKeys(QWidget* window, std::function<void()> undo, std::function<void()> redo);

    void setOwnsKeys(std::function<bool()> ownsKeys) { ownsKeys_ = std::move(ownsKeys); }

    static bool isUndo(const QKeyEvent& key);
    static bool isRedo(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> undo_;
    std::function<void()> redo_;
    std::function<bool()> ownsKeys_;
};

} // namespace kestrix
