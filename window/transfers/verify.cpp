// Verify...: reads the device into a scratch image and compares it with what
// the device holds after the window's image has been sent, as kestrix-cli
// verify compares a file. The entries a send skips come back empty and the
// send's normalisations show in that expectation, so neither counts as a
// difference. The window's table and its controls stay as they are.

#include "window_transfers.h"

#include "counted_noun.h"
#include "device_document.h"
#include "differences_dialog.h"
#include "expected_after_send.h"
#include "image_differences.h"
#include "image_download.h"
#include "outcome_texts.h"
#include "transfer_relay.h"

#include <QCoreApplication>

namespace kestrix {
namespace {

constexpr char kMatchesText[] =
    QT_TRANSLATE_NOOP("kestrix::TransferStatus", "Device matches the window ");
constexpr char kDiffersText[] = QT_TRANSLATE_NOOP("kestrix::TransferStatus", "Device differs: %1 ");

// The verdict in English, as the history records it.
QString recordedVerdict(int differingItems) {
    if (differingItems == 0)
        return QString::fromLatin1(kMatchesText);
    return QString::fromLatin1(kDiffersText)
        .arg(QString::fromStdString(countedNoun(differingItems, "entry", "entries")));
}

// The verdict in the window's language.
QString shownVerdict(int differingItems) {
    if (differingItems == 0)
        return QCoreApplication::translate(kStatusTextContext, kMatchesText);
    return QCoreApplication::translate(kStatusTextContext, kDiffersText)
        .arg(countedEntries(differingItems));
}

// The device's records and settings go into the scratch image on the worker;
// the window sees only the events and the count of records. The verdict takes
// the place of the text of a complete load.
class VerifyRelay final : public TransferRelay<LoadEvents> {
public:
    VerifyRelay(TransferStatus& status, const TransferRunner::Post& post, DeviceImage& device)
        : TransferRelay(status, post), store_(device) {}

    void report(const TransferEvent& event) override {
        const auto* ended = std::get_if<event::DownloadEnded>(&event);
        if (!ended || ended->end != DownloadEnd::Complete)
            TransferRelay::report(event);
    }
    void record(const DownloadRecord& record) override {
        ++received_;
        store_.record(record);
        post_([status = &status_] { status->countRecord(); });
    }
    void settings(const DownloadSettings& settings) override { store_.settings(settings); }

    // The download records received so far.
    int received() const { return received_; }

private:
    ImageDownload store_;
    int received_ = 0;
};

} // namespace

void WindowTransfers::verify() {
    const std::optional<std::filesystem::path> port = portForTransfer("verify");
    if (!port)
        return;
    // A setting that is no number is refused here as Send refuses it.
    const DeviceImage expected = expectedAfterSend(document_.image());
    start([this, port = *port, expected, notes = notesFor("verify", *port),
           makeLine = makeLine_](const TransferRunner::Post& post) mutable {
        DeviceImage device;
        VerifyRelay relay(status_, post, device);
        const LoadResult result =
            relay.run(makeLine, port, "verify", [&](SerialLine& line, LoadEvents& events) {
                return loadFromDevice(line, port, events);
            });
        notes.recordsReceived = relay.received();
        notes.outcome = transferOutcome(result.connection, result.complete());
        notes.complete = result.complete();
        notes.image = std::move(device);
        std::vector<FieldDifference> differences;
        if (result.complete()) {
            differences = imageDifferences(expected, *notes.image);
            if (!differences.empty())
                notes.outcome = Outcome::Data;
        }
        post([this, complete = result.complete(), differences = std::move(differences),
              notes = std::move(notes)]() mutable {
            if (complete)
                status_.showVerdict(shownVerdict(differingItemCount(differences)),
                                    recordedVerdict(differingItemCount(differences)));
            record(std::move(notes));
            if (complete)
                showDeviceDifferences(window_, differences);
        });
    });
}

} // namespace kestrix
