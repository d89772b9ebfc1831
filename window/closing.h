#pragma once

#include <functional>

class QWidget;

namespace kestrix {

class DeviceDocument;

// Saves the table as Save Table... does: asks for the file and writes it.
// False when the user cancels the file dialog or the save fails, which it
// has then reported.
using TableSaver = std::function<bool()>;

// Closing the window: a transfer is never torn down mid-record, so closing
// waits for its end; changes that were neither sent nor saved are saved first
// or discarded, as the user says, and otherwise keep the window open.
class WindowClosing {
public:
    WindowClosing(QWidget* window, const DeviceDocument& document, TableSaver save);

    // Whether a close asked for now goes ahead. While a transfer runs it does
    // not, and the window closes at the transfer's end; with unsaved changes
    // only once they are saved or the user lets them go.
    bool allowsClose(bool transferRunning);
    // A transfer has ended: a close asked for while it ran is asked again.
    void transferEnded();

private:
    // True when the window may close: nothing unsaved, the changes saved, or
    // the user lets them go. A save that is cancelled or fails keeps the
    // window open with its changes.
    bool settleUnsavedChanges();

    QWidget* window_;
    const DeviceDocument& document_;
    TableSaver save_;
    bool closeAfterTransfer_ = false;
};

} // namespace kestrix
