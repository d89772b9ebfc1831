#pragma once

#include "action_record.h"
#include "line_factory.h"
#include "load_transfer.h"
#include "transfer_runner.h"
#include "transfer_status.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QStatusBar;
class QWidget;

namespace kestrix {

class DeviceDocument;
class HistoryRecorder;
class InputBlocker;

// How a transfer ended: Port when the port would not open or the device did
// not greet, Device when the device broke off or refused a record, else
// Success.
Outcome transferOutcome(const ConnectResult& connection, bool done);

// Load Data, Send To Device and Verify... in the window. Each transfer runs on
// a worker thread so that the window keeps painting and shows progress over a
// slow line; everything a transfer changes in the document and the status bar
// is posted back and done on the window's thread, in batches at the screen's
// pace and in the order the line delivered it. Input to the windows to block
// is blocked until the transfer has ended and its port is closed. What a
// handler throws before the transfer starts goes to the caller; what posted
// work throws is shown in the window's error box.
class WindowTransfers : public QObject {
    Q_OBJECT

public:
    // The transfers of window, with its document, on the port that the Com
    // Port number in comPort leads to, reported in statusBar; each one ends
    // with its record in the history through recorder.
    WindowTransfers(QWidget* window, DeviceDocument& document, QLineEdit* comPort,
                    QStatusBar* statusBar, HistoryRecorder& recorder);
    ~WindowTransfers() override;

    void setLineFactory(LineFactory factory) { makeLine_ = std::move(factory); }
    // The windows a transfer blocks, asked afresh at each start.
    void setWindowsToBlock(std::function<std::vector<QWidget*>()> windows) {
        windowsToBlock_ = std::move(windows);
    }

    // True from a transfer button's click until its transfer has ended.
    bool isRunning() const { return runner_.isRunning(); }

    void load();
    void send();
    // Reads the device into a scratch image and shows how it differs from the
    // window's image, which it leaves as it is (verify.cpp).
    void verify();
    // Adds the Verify... button, which verifies, to the window's central
    // widget (verify_button.cpp).
    void addVerifyButton(QWidget* centralWidget);

signals:
    // The transfer has started and input is blocked.
    void started();
    // A complete load has left the table as the device holds it: the moment
    // to show the current entry and back up what the device sent.
    void loadCompleted();
    // The transfer has ended, its port is closed and input is open again.
    void finished();

private:
    // The port of a transfer of action (load, send, verify).
    std::optional<std::filesystem::path> portForTransfer(const char* action);
    // The notes of a transfer on port that the record starts from.
    ActionNotes notesFor(const char* action, const std::filesystem::path& port) const;
    // Adds the record of a transfer that has ended, with the status text and
    // its detail as the window shows them. Returns what the recorder returns.
    std::vector<int> record(ActionNotes notes);
    // The tooltip names the indices that a complete send did not write.
    void tellUnwritten(const std::vector<int>& indices);
    void start(TransferRunner::Job job);
    void end();
    void endLoad(const LoadResult& result);

    QWidget* window_;
    DeviceDocument& document_;
    QLineEdit* comPort_;
    TransferStatus status_;
    HistoryRecorder& recorder_;
    std::unique_ptr<InputBlocker> inputBlock_;
    std::function<std::vector<QWidget*>()> windowsToBlock_;
    LineFactory makeLine_;
    // Last, so that its destructor waits for a transfer before anything it
    // posts to goes away.
    TransferRunner runner_;
};

} // namespace kestrix
