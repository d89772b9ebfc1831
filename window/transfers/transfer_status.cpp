#include "transfer_status.h"

#include "error_box.h"
#include "open_failure_findings.h"
#include "outcome_texts.h"
#include "translated_phrase.h"
#include "transmitter_table.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <vector>

namespace kestrix {

TransferStatus::TransferStatus(QStatusBar* statusBar)
    : statusBar_(statusBar), progress_(new QProgressBar(statusBar)) {
    progress_->setRange(0, TransmitterTable::kEntryCount);
    progress_->setMaximumWidth(kProgressWidth);
    progress_->setTextVisible(false);
    progress_->hide();
    statusBar_->addPermanentWidget(progress_);
}

// Until its first event, a transfer has no status text of its own: the one
// on show belongs to an earlier action, and is never recorded as this one's.
void TransferStatus::start() {
    entriesThrough_ = 0;
    recordedText_.clear();
    latestDetail_.clear();
    recordedDetail_.clear();
    showProgress();
    progress_->show();
}

void TransferStatus::end() {
    progress_->hide();
}

// Every event's status text is shown, in order; the index that ends some of
// them stays as it is in every language.
void TransferStatus::show(const TransferEvent& event) {
    const StatusWords words = statusWords(event);
    statusBar_->showMessage(
        QCoreApplication::translate(kStatusTextContext, std::string(words.words).c_str()) +
        QString::fromStdString(words.index));
    recordedText_ = QString::fromStdString(englishText(words));
    const Phrase detail = detailPhrase(event);
    latestDetail_ = translatedPhrase(detail);
    recordedDetail_ = QString::fromStdString(detail.text());
}

void TransferStatus::addDetail(const QString& shown, const QString& recorded) {
    latestDetail_ += shown;
    recordedDetail_ += recorded;
}

void TransferStatus::countRecord() {
    entriesThrough_ = std::min(entriesThrough_ + 1, TransmitterTable::kEntryCount);
}

void TransferStatus::setThrough(int entries) {
    entriesThrough_ = entries;
}

// The verdict's own box says it all: no detail stays behind in the tooltip.
void TransferStatus::showVerdict(const QString& shown, const QString& recorded) {
    statusBar_->showMessage(shown);
    recordedText_ = recorded;
    latestDetail_.clear();
    recordedDetail_.clear();
}

// The status bar keeps the text of an earlier action; the record takes the
// box's words as kestrix-cli gives them, noted before the box waits for its
// OK.
void TransferStatus::showOpenFailure(const PortError& error) {
    const std::vector<Phrase> explanation = openFailureExplanation(error);
    recordedText_.clear();
    recordedDetail_ = QString::fromStdString(linesText(explanation));
    showMessageBox(statusBar_->window(), translatedLines(explanation));
}

// The tooltip stays after the transfer, so that the status text's cause can
// still be read ("the device did not answer the record of index 7"). A
// progress bar repaints itself at once on a new value; held back, it paints
// with the status text in the window's next paint, once.
void TransferStatus::showProgress() {
    progress_->setUpdatesEnabled(false);
    progress_->setValue(entriesThrough_);
    progress_->setUpdatesEnabled(true);
    progress_->update();
    statusBar_->setToolTip(latestDetail_);
}

} // namespace kestrix
