// Load Data and Send To Device. Each transfer runs on a worker thread so that
// the window keeps painting and shows progress over a slow line; everything a
// transfer changes in the document and the controls is posted back and done
// here, on the window's thread, in batches at the screen's pace and in the
// order the line delivered it. Input to the window is blocked until the
// transfer has ended and its port is closed.

#include "tform1.h"

#include "input_blocker.h"
#include "number_text.h"
#include "open_failure_findings.h"
#include "outcome_texts.h"
#include "port_resolution.h"
#include "send_plan.h"
#include "send_transfer.h"
#include "send_warnings.h"
#include "transfer_relay.h"
#include "ui_tform1.h"

#include <QProgressBar>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <variant>

using namespace kestrix;

namespace {

std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

// A load's records and settings, stored and shown in the order they arrived.
class TForm1::LoadRelay final : public Relay<LoadEvents> {
public:
    using Relay::Relay;

    void record(const DownloadRecord& record) override {
        post_([window = &window_, record] { window->storeDownloadedRecord(record); });
    }
    void settings(const DownloadSettings& settings) override {
        post_([window = &window_, settings] { window->storeDownloadedSettings(settings); });
    }
};

// A send's records: each index takes its normalised rate code as it goes out.
class TForm1::SendRelay final : public Relay<SendEvents> {
public:
    using Relay::Relay;

    void sending(const PlannedRecord& record) override {
        post_([window = &window_, record] { window->storeSentRecord(record); });
    }
};

void TForm1::LoadbutClick() {
    const std::optional<std::filesystem::path> port = portForTransfer();
    if (!port)
        return;
    startTransfer([this, port = *port, makeLine = makeLine_](const TransferRunner::Post& post) {
        LoadRelay relay(*this, post);
        const LoadResult result = relay.run(makeLine, port, "load", loadingFrom(port));
        post([this, complete = result.complete()] { endLoad(complete); });
    });
}

void TForm1::SendbutClick() {
    const std::optional<std::filesystem::path> port = portForTransfer();
    if (!port)
        return;
    // Every setting and record is checked before the port opens, so that an
    // invalid setting never leaves the device with half a settings record and
    // a control byte never frames a record wrongly on the line.
    const auto planned = planSend(document_.image());
    if (const auto* refusal = std::get_if<SendRefusal>(&planned))
        throw std::runtime_error(refusal->text);
    const SendPlan& plan = std::get<SendPlan>(planned);
    if (!confirmWireChanges(this, plan.wireChanges))
        return;
    startTransfer([this, port = *port, settings = plan.settings, records = plan.records,
                   makeLine = makeLine_](const TransferRunner::Post& post) {
        SendRelay relay(*this, post);
        const SendResult result =
            relay.run(makeLine, port, "send", [&](SerialLine& line, SendEvents& events) {
                return sendToDevice(line, port, records, settings, events);
            });
        post([this, done = result.done()] { document_.sendEnded(done); });
    });
}

// The path that the Com Port number leads to now, for a new transfer. Nothing
// while a transfer runs (input is blocked meanwhile; a click that slips
// through starts nothing), and nothing, after the open failure is shown, when
// the number is bound to an adapter that is not there or is not the only one
// of its kind.
std::optional<std::filesystem::path> TForm1::portForTransfer() {
    if (isTransferRunning())
        return std::nullopt;
    const PortResolution resolution = resolvePort(toIntStrict(textOf(ui->Comtxt)));
    if (resolution.failure) {
        showOpenFailure(*resolution.failure);
        return std::nullopt;
    }
    return resolution.path;
}

void TForm1::setLineFactory(LineFactory factory) {
    makeLine_ = std::move(factory);
}

bool TForm1::isTransferRunning() const {
    return transfers_.isRunning();
}

// The worker starts first: if it cannot, nothing is blocked and the error box
// says why. Its first posted work runs only after this returns.
void TForm1::startTransfer(TransferRunner::Job job) {
    transfers_.start(std::move(job));
    inputBlock_ = std::make_unique<InputBlocker>(windowsToBlock());
    entriesThrough_ = 0;
    latestDetail_.clear();
    showProgress();
    progress_->show();
}

void TForm1::endTransfer() {
    progress_->hide();
    inputBlock_.reset();
    emit transferFinished();
    if (std::exchange(closeAfterTransfer_, false))
        close();
}

void TForm1::setUpTransferProgress() {
    progress_ = new QProgressBar(ui->StatusBar1);
    progress_->setRange(0, TransmitterTable::kEntryCount);
    progress_->setMaximumWidth(kProgressWidth);
    progress_->hide();
    ui->StatusBar1->addPermanentWidget(progress_);
    connect(&transfers_, &TransferRunner::batchDone, this, &TForm1::showProgress);
    connect(&transfers_, &TransferRunner::finished, this, &TForm1::endTransfer);
}

// Every event's status text is shown, in order; the progress bar and the
// status bar's tooltip follow once a batch.
void TForm1::showTransferEvent(const TransferEvent& event) {
    showStatus(QString::fromStdString(statusText(event)));
    latestDetail_ = QString::fromStdString(detailText(event));
}

void TForm1::showStatus(const QString& text) {
    ui->StatusBar1->showMessage(text);
}

// The tooltip stays after the transfer, so that the status text's cause can
// still be read ("the device did not answer the record of index 7").
void TForm1::showProgress() {
    progress_->setValue(entriesThrough_);
    ui->StatusBar1->setToolTip(latestDetail_);
}

void TForm1::showOpenFailure(const PortError& error) {
    showMessageBox(this, QString::fromStdString(explainOpenFailure(error)));
}

// A record that ticks the version switch shows at once (the document tells
// the window of every change of the settings).
void TForm1::storeDownloadedRecord(const DownloadRecord& record) {
    document_.storeDownloaded(record);
    countDownloadedRecord();
}

// One more record of a download is through, for the progress bar.
void TForm1::countDownloadedRecord() {
    entriesThrough_ = std::min(entriesThrough_ + 1, TransmitterTable::kEntryCount);
}

void TForm1::storeDownloadedSettings(const DownloadSettings& settings) {
    document_.storeDownloaded(settings);
}

// A complete load shows the current entry as the device holds it, keeps a
// backup, and leaves nothing unsaved.
void TForm1::endLoad(bool complete) {
    if (complete) {
        showLoadedEntry();
        backUpLoadedImage();
    }
    document_.loadEnded(complete);
}

void TForm1::storeSentRecord(const PlannedRecord& record) {
    document_.recordSent(record);
    entriesThrough_ = record.index + 1;
}
