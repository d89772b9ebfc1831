#pragma once

#include "transfer_event.h"

#include <QString>

class QProgressBar;
class QStatusBar;

namespace kestrix {

struct PortError;

// What a transfer shows the user in the window's status bar: every event's
// status text in the window's language, a progress bar of the entries through so far, the latest
// event in full words as the status bar's tooltip, and the box of a port that
// would not open. The bar and the tooltip follow once a batch of the
// transfer's posted work.
class TransferStatus {
public:
    explicit TransferStatus(QStatusBar* statusBar);

    // A new transfer: no entry through yet, and the bar on show.
    void start();
    void end();

    void show(const TransferEvent& event);
    // More words after the latest event's, for the tooltip: as shown, in
    // the window's language, and as recorded, in English.
    void addDetail(const QString& shown, const QString& recorded);
    // One more record of a download is through.
    void countRecord();
    // The entries through a send so far.
    void setThrough(int entries);
    // A text that ends the transfer in place of its events' last: shown in
    // the window's language, recorded in English.
    void showVerdict(const QString& shown, const QString& recorded);
    // The box of a port that would not open; the status bar keeps its text.
    void showOpenFailure(const PortError& error);

    // The status text of this transfer and the latest event in full words, in
    // English, as the history records them: for a port that would not open,
    // no status text and the box's words.
    QString recordedText() const { return recordedText_; }
    QString recordedDetail() const { return recordedDetail_; }

    // Brings the entries through and the latest event to the screen.
    void showProgress();

private:
    // Wide enough for a bar that reads at a glance, narrow enough to leave
    // the status text its room.
    static constexpr int kProgressWidth = 160;

    QStatusBar* statusBar_;
    QProgressBar* progress_;
    int entriesThrough_ = 0;
    QString recordedText_;
    QString latestDetail_;
    QString recordedDetail_;
};

} // namespace kestrix
