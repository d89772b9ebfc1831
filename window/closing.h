#pragma once

class QWidget;

namespace kestrix {

class DeviceDocument;

// Closing the window: a transfer is never torn down mid-record, so closing
// waits for its end; changes that were neither sent nor saved are discarded
// only when the user says so.
class WindowClosing {
public:
    WindowClosing(QWidget* window, const DeviceDocument& document);

    // Whether a close asked for now goes ahead. While a transfer runs it does
    // not, and the window closes at the transfer's end; with unsaved changes
    // only when the user lets them go.
    bool allowsClose(bool transferRunning);
    // A transfer has ended: a close asked for while it ran is asked again.
    void transferEnded();

private:
    // True when the window may close: nothing unsaved, or the user lets it go.
    bool mayDiscardChanges();

    QWidget* window_;
    const DeviceDocument& document_;
    bool closeAfterTransfer_ = false;
};

} // namespace kestrix
