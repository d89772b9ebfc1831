// Load Data and Send To Device. Each transfer runs on a worker thread so that
// the window keeps painting and shows progress over a slow line; everything a
// transfer changes in the table and the controls is posted back and done here,
// on the window's thread, in the order the line delivered it. Input to the
// window is blocked until the transfer has ended and its port is closed.

#include "tform1.h"

#include "input_blocker.h"
#include "load_transfer.h"
#include "number_text.h"
#include "open_failure_findings.h"
#include "outcome_texts.h"
#include "port_resolution.h"
#include "recording_line.h"
#include "send_transfer.h"
#include "trace_folder.h"
#include "ui_tform1.h"

#include <QMessageBox>
#include <QProgressBar>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

using namespace kestrix;

namespace {

std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// A plain message with the application title and one OK button.
void showPlainMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

// Relays what the link reports to the window's thread: every event, and
// whatever else the transfer's events carry (below).
template <typename Events> class TForm1::Relay : public Events {
public:
    Relay(TForm1& window, const TransferRunner::Post& post) : window_(window), post_(post) {}

    void report(const TransferEvent& event) override {
        post_([window = &window_, event] { window->showTransferEvent(event); });
    }

protected:
    TForm1& window_;
    const TransferRunner::Post& post_;
};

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
    if (isTransferRunning())
        return; // input is blocked meanwhile; a click that slips through starts nothing
    const std::optional<std::filesystem::path> port = portToOpen();
    if (!port)
        return;
    startTransfer([this, port = *port, makeLine = makeLine_](const TransferRunner::Post& post) {
        LoadRelay relay(*this, post);
        const std::unique_ptr<SerialLine> serialPort = makeLine();
        WireRecorder trace;
        RecordingLine line(*serialPort, trace);
        const LoadResult result = loadFromDevice(line, port, relay);
        if (result.connection.outcome == ConnectOutcome::OpenFailed)
            post([this, error = result.connection.openError] { showOpenFailure(error); });
        post([this, complete = result.complete()] { endLoad(complete); });
        keepTransferTrace(trace, "load", port);
    });
}

void TForm1::SendbutClick() {
    if (isTransferRunning())
        return;
    const std::optional<std::filesystem::path> port = portToOpen();
    if (!port)
        return;
    // Every setting is checked before the port opens, so that an invalid one
    // never leaves the device with half a settings record.
    const GlobalSettings& shown = document_.settings();
    const UploadSettings settings =
        readUploadSettings(shown.faultHours, shown.level1, shown.level2);
    // A control byte would frame its record wrongly on the line: nothing goes out.
    if (const auto unsendable = findUnsendableField(document_.table()))
        throw std::runtime_error(unsendableFieldText(*unsendable));
    const std::vector<PlannedRecord> records = planUpload(document_.table(), shown.version24);
    startTransfer([this, port = *port, settings, records,
                   makeLine = makeLine_](const TransferRunner::Post& post) {
        SendRelay relay(*this, post);
        const std::unique_ptr<SerialLine> serialPort = makeLine();
        WireRecorder trace;
        RecordingLine line(*serialPort, trace);
        const SendResult result = sendToDevice(line, port, records, settings, relay);
        post([this, done = result.done()] { document_.sendEnded(done); });
        if (result.connection.outcome == ConnectOutcome::OpenFailed)
            post([this, error = result.connection.openError] { showOpenFailure(error); });
        keepTransferTrace(trace, "send", port);
    });
}

// The path that the Com Port number leads to now; nothing, after the open
// failure is shown, when it is bound to an adapter that is not there or is
// not the only one of its kind.
std::optional<std::filesystem::path> TForm1::portToOpen() {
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
    inputBlock_ = std::make_unique<InputBlocker>(this);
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

// Every event's status text is shown, in order; the progress bar and its
// tooltip follow once a batch.
void TForm1::showTransferEvent(const TransferEvent& event) {
    showStatus(QString::fromStdString(statusText(event)));
    latestDetail_ = QString::fromStdString(detailText(event));
}

void TForm1::showStatus(const QString& text) {
    ui->StatusBar1->showMessage(text);
}

void TForm1::showProgress() {
    progress_->setValue(entriesThrough_);
    progress_->setToolTip(latestDetail_);
}

void TForm1::showOpenFailure(const PortError& error) {
    showPlainMessage(this, QString::fromStdString(explainOpenFailure(error)));
}

void TForm1::storeDownloadedRecord(const DownloadRecord& record) {
    document_.storeDownloaded(record);
    if (document_.settings().version24 && !ui->VersCk->isChecked()) {
        const auto shown = document_.display();
        ui->VersCk->setChecked(true);
    }
    entriesThrough_ = std::min(entriesThrough_ + 1, TransmitterTable::kEntryCount);
}

void TForm1::storeDownloadedSettings(const DownloadSettings& settings) {
    document_.storeDownloaded(settings);
    showSettings();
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
