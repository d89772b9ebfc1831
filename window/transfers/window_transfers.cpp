#include "window_transfers.h"

#include "device_document.h"
#include "error_box.h"
#include "expected_after_send.h"
#include "history_recorder.h"
#include "input_blocker.h"
#include "number_text.h"
#include "outcome_texts.h"
#include "port_resolution.h"
#include "send_plan.h"
#include "send_transfer.h"
#include "send_warnings.h"
#include "transfer_relay.h"
#include "translated_phrase.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QString>

#include <stdexcept>
#include <utility>
#include <variant>

namespace kestrix {
namespace {

// What the tooltip adds after a load that ended early.
constexpr char kLoadKeptText[] =
    QT_TRANSLATE_NOOP("kestrix::WindowTransfers", "; the entries that arrived are in the window, "
                                                  "every other one as it was before the load");

// A load's records and settings, stored and shown in the order they arrived.
class LoadRelay final : public TransferRelay<LoadEvents> {
public:
    LoadRelay(TransferStatus& status, const TransferRunner::Post& post, DeviceDocument& document)
        : TransferRelay(status, post), document_(document) {}

    // A record that ticks the version switch shows at once (the document
    // tells its views of every change of the settings).
    void record(const DownloadRecord& record) override {
        ++received_;
        post_([document = &document_, status = &status_, record] {
            document->storeDownloaded(record);
            status->countRecord();
        });
    }
    void settings(const DownloadSettings& settings) override {
        post_([document = &document_, settings] { document->storeDownloaded(settings); });
    }

    // The download records received so far.
    int received() const { return received_; }

private:
    DeviceDocument& document_;
    int received_ = 0;
};

// A send's records: each index takes its normalised rate code as it goes out.
class SendRelay final : public TransferRelay<SendEvents> {
public:
    SendRelay(TransferStatus& status, const TransferRunner::Post& post, DeviceDocument& document)
        : TransferRelay(status, post), document_(document) {}

    void sending(const PlannedRecord& record) override {
        ++sent_;
        post_([document = &document_, status = &status_, record] {
            document->recordSent(record);
            status->setThrough(record.index + 1);
        });
    }
    void report(const TransferEvent& event) override {
        if (std::holds_alternative<event::RecordAccepted>(event))
            ++accepted_;
        TransferRelay::report(event);
    }

    // The records that went out, and those the device acknowledged, so far.
    int sent() const { return sent_; }
    int accepted() const { return accepted_; }

private:
    DeviceDocument& document_;
    int sent_ = 0;
    int accepted_ = 0;
};

} // namespace

Outcome transferOutcome(const ConnectResult& connection, bool done) {
    if (!connection.connected())
        return Outcome::Port;
    return done ? Outcome::Success : Outcome::Device;
}

WindowTransfers::WindowTransfers(QWidget* window, DeviceDocument& document, QLineEdit* comPort,
                                 QStatusBar* statusBar, HistoryRecorder& recorder)
    : window_(window), document_(document), comPort_(comPort), status_(statusBar),
      recorder_(recorder), windowsToBlock_([window] { return std::vector<QWidget*>{window}; }),
      makeLine_(makePortLine),
      runner_([window](const std::function<void()>& work) { runGuarded(window, work); }) {
    connect(&runner_, &TransferRunner::batchDone, this, [this] { status_.showProgress(); });
    connect(&runner_, &TransferRunner::finished, this, &WindowTransfers::end);
}

WindowTransfers::~WindowTransfers() = default;

void WindowTransfers::load() {
    const std::optional<std::filesystem::path> port = portForTransfer("load");
    if (!port)
        return;
    start([this, port = *port, notes = notesFor("load", *port),
           makeLine = makeLine_](const TransferRunner::Post& post) mutable {
        post([this] { document_.loadStarted(); });
        LoadRelay relay(status_, post, document_);
        const LoadResult result = relay.run(makeLine, port, "load", loadingFrom(port));
        notes.recordsReceived = relay.received();
        notes.outcome = transferOutcome(result.connection, result.complete());
        notes.complete = result.complete();
        post([this, result, notes = std::move(notes)]() mutable {
            endLoad(result);
            notes.image = document_.downloaded();
            record(std::move(notes));
        });
    });
}

void WindowTransfers::send() {
    const std::optional<std::filesystem::path> port = portForTransfer("send");
    if (!port)
        return;
    // Every setting and record is checked before the port opens, so that an
    // invalid setting never leaves the device with half a settings record and
    // a control byte never frames a record wrongly on the line.
    const auto planned = planSend(document_.image());
    if (const auto* refusal = std::get_if<SendRefusal>(&planned))
        throw std::runtime_error(refusal->text);
    const SendPlan& plan = std::get<SendPlan>(planned);
    if (!confirmWireChanges(window_, plan.wireChanges))
        return;
    ActionNotes notes = notesFor("send", *port);
    notes.image = expectedAfterSend(document_.image());
    start([this, port = *port, settings = plan.settings, records = plan.records,
           notes = std::move(notes),
           makeLine = makeLine_](const TransferRunner::Post& post) mutable {
        SendRelay relay(status_, post, document_);
        const SendResult result =
            relay.run(makeLine, port, "send", [&](SerialLine& line, SendEvents& events) {
                return sendToDevice(line, port, records, settings, events);
            });
        notes.recordsSent = relay.sent();
        notes.recordsAccepted = relay.accepted();
        notes.outcome = transferOutcome(result.connection, result.done());
        notes.complete = result.done();
        post([this, done = result.done(), notes = std::move(notes)]() mutable {
            document_.sendEnded(done);
            tellUnwritten(record(std::move(notes)));
        });
    });
}

// The path that the Com Port number leads to now, for a new transfer. Nothing
// while a transfer runs (input is blocked meanwhile; a click that slips
// through starts nothing), and nothing, after the open failure is shown and
// recorded as the action's, when the number is bound to an adapter that is
// not there or is not the only one of its kind.
std::optional<std::filesystem::path> WindowTransfers::portForTransfer(const char* action) {
    if (isRunning())
        return std::nullopt;
    const PortResolution resolution = resolvePort(toIntStrict(comPort_->text().toStdString()));
    if (resolution.failure) {
        status_.showOpenFailure(*resolution.failure);
        ActionNotes notes = notesFor(action, {});
        notes.outcome = Outcome::Port;
        record(std::move(notes));
        return std::nullopt;
    }
    return resolution.path;
}

ActionNotes WindowTransfers::notesFor(const char* action, const std::filesystem::path& port) const {
    ActionNotes notes;
    notes.action = action;
    notes.comNumber = toIntStrict(comPort_->text().toStdString());
    notes.device = port;
    notes.labels = document_.labels();
    return notes;
}

std::vector<int> WindowTransfers::record(ActionNotes notes) {
    notes.status = status_.recordedText().toStdString();
    if (notes.outcome != Outcome::Success)
        notes.error = status_.recordedDetail().isEmpty() ? notes.status
                                                         : status_.recordedDetail().toStdString();
    return recorder_.record(std::move(notes));
}

// After the event's own words: the unit is taken to have forgotten those
// entries, and the next load may show them again.
void WindowTransfers::tellUnwritten(const std::vector<int>& indices) {
    if (indices.empty())
        return;
    const Phrase unwritten = unwrittenPhrase(indices);
    status_.addDetail(QStringLiteral("; ") + translatedPhrase(unwritten),
                      QStringLiteral("; ") + QString::fromStdString(unwritten.text()));
}

// The worker starts first: if it cannot, nothing is blocked and the error box
// says why. Its first posted work runs only after this returns.
void WindowTransfers::start(TransferRunner::Job job) {
    runner_.start(std::move(job));
    inputBlock_ = std::make_unique<InputBlocker>(windowsToBlock_());
    status_.start();
    emit started();
}

void WindowTransfers::end() {
    status_.end();
    inputBlock_.reset();
    emit finished();
}

// A complete load leaves the table as the device holds it, then shows the
// current entry and keeps a backup. A download that ended early leaves what
// arrived in the table, and the tooltip says so.
void WindowTransfers::endLoad(const LoadResult& result) {
    document_.loadEnded(result.complete());
    if (result.complete())
        emit loadCompleted();
    else if (result.end)
        status_.addDetail(tr(kLoadKeptText), QString::fromLatin1(kLoadKeptText));
}

} // namespace kestrix
