// Load Data and Send To Device. Each transfer runs on a worker thread so that
// the window keeps painting and shows progress over a slow line; everything a
// transfer changes in the table and the controls is posted back and done here,
// on the window's thread, in the order the line delivered it. Input to the
// window is blocked until the transfer has ended and its port is closed.

#include "tform1.h"

#include "download_store.h"
#include "input_blocker.h"
#include "load_transfer.h"
#include "number_text.h"
#include "open_failure_findings.h"
#include "port_resolution.h"
#include "recording_line.h"
#include "send_transfer.h"
#include "trace_folder.h"
#include "ui_tform1.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QProgressBar>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

using namespace kestrix;

namespace {

QString fromAscii(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// A plain message with the application title and one OK button.
void showPlainMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

// Relays what the link reports to the window's thread: every status text, and
// whatever else the transfer's events carry (below).
template <typename Events> class TForm1::Relay : public Events {
public:
    Relay(TForm1& window, const TransferRunner::Post& post) : window_(window), post_(post) {}

    void status(std::string_view text) override {
        post_([window = &window_, text = fromAscii(text)] { window->showStatus(text); });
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
        post_([window = &window_, settings] { window->showDownloadedSettings(settings); });
    }
};

// A send's records: each index takes its normalised rate code as it goes out.
class TForm1::SendRelay final : public Relay<SendEvents> {
public:
    using Relay::Relay;

    void sending(const PlannedRecord& record) override {
        post_([window = &window_, index = record.index, rate = record.rateAfter] {
            window->storeSentRate(index, rate);
        });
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
        if (result.complete())
            post([this] {
                showLoadedEntry();
                backUpLoadedImage();
                markClean();
            });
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
    const UploadSettings settings =
        readUploadSettings(textOf(ui->FltTxt), textOf(ui->Lev1Txt), textOf(ui->Lev2Txt));
    // A control byte would frame its record wrongly on the line: nothing goes out.
    if (const auto unsendable = findUnsendableField(table_))
        throw std::runtime_error(unsendableFieldText(*unsendable));
    const std::vector<PlannedRecord> records = planUpload(table_, ui->VersCk->isChecked());
    startTransfer([this, port = *port, settings, records,
                   makeLine = makeLine_](const TransferRunner::Post& post) {
        SendRelay relay(*this, post);
        const std::unique_ptr<SerialLine> serialPort = makeLine();
        WireRecorder trace;
        RecordingLine line(*serialPort, trace);
        const SendResult result = sendToDevice(line, port, records, settings, relay);
        if (result.done())
            post([this] { markClean(); });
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
    progress_->setValue(0);
    progress_->show();
}

void TForm1::endTransfer() {
    progress_->hide();
    inputBlock_.reset();
    emit transferFinished();
    if (std::exchange(closeAfterTransfer_, false))
        close();
}

// A transfer is never torn down mid-record: closing waits for its end. Unsaved
// changes are discarded only when the user says so.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!isTransferRunning()) {
        if (!mayDiscardChanges())
            return event->ignore();
        return QMainWindow::closeEvent(event);
    }
    closeAfterTransfer_ = true;
    event->ignore();
}

void TForm1::setUpTransferProgress() {
    progress_ = new QProgressBar(ui->StatusBar1);
    progress_->setRange(0, TransmitterTable::kEntryCount);
    progress_->setMaximumWidth(kProgressWidth);
    progress_->hide();
    ui->StatusBar1->addPermanentWidget(progress_);
    connect(&transfers_, &TransferRunner::finished, this, &TForm1::endTransfer);
}

void TForm1::showStatus(const QString& text) {
    ui->StatusBar1->showMessage(text);
}

void TForm1::showOpenFailure(const PortError& error) {
    showPlainMessage(this, QString::fromStdString(explainOpenFailure(error)));
}

void TForm1::storeDownloadedRecord(const DownloadRecord& record) {
    if (storeDownloadRecord(table_, record))
        ui->VersCk->setChecked(true);
    progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
}

void TForm1::showDownloadedSettings(const DownloadSettings& settings) {
    if (settings.faultHours)
        ui->FltTxt->setText(QString::number(*settings.faultHours));
    if (settings.level1)
        ui->Lev1Txt->setText(fromAscii(*settings.level1));
    if (settings.level2)
        ui->Lev2Txt->setText(fromAscii(*settings.level2));
}

// After a complete load the current entry shows what the device holds. An
// index box that names no entry shows nothing: the load has completed anyway.
void TForm1::showLoadedEntry() {
    if (const auto index = shownIndex())
        ShowEntry(*index);
}

void TForm1::storeSentRate(int index, std::int32_t rate) {
    table_.setRate(index, rate);
    progress_->setValue(index + 1);
}
