// Verify...: reads the device into a scratch image and compares it with what
// the device holds after the window's image has been sent, as kestrix-cli
// verify compares a file. The entries a send skips come back empty and the
// send's normalisations show in that expectation, so neither counts as a
// difference. The window's table and its controls stay as they are.

#include "tform1.h"

#include "click_only_button.h"
#include "counted_noun.h"
#include "differences_dialog.h"
#include "expected_after_send.h"
#include "image_differences.h"
#include "image_download.h"
#include "transfer_relay.h"
#include "ui_tform1.h"

#include <QPushButton>

using namespace kestrix;

namespace {

// Between Load Data and Send To Device, in the gap that separates them: no
// control of the layout moves for it.
constexpr QRect kVerifyButtonGeometry{16, 284, 89, 25};

QString verdictText(int differingItems) {
    if (differingItems == 0)
        return QStringLiteral("Device matches the window ");
    return QStringLiteral("Device differs: %1 ")
        .arg(QString::fromStdString(countedNoun(differingItems, "entry", "entries")));
}

} // namespace

// The device's records and settings go into the scratch image on the worker;
// the window sees only the events and the count of records. The verdict takes
// the place of the text of a complete load.
class TForm1::VerifyRelay final : public Relay<LoadEvents> {
public:
    VerifyRelay(TForm1& window, const TransferRunner::Post& post, DeviceImage& device)
        : Relay(window, post), store_(device) {}

    void report(const TransferEvent& event) override {
        const auto* ended = std::get_if<event::DownloadEnded>(&event);
        if (!ended || ended->end != DownloadEnd::Complete)
            Relay::report(event);
    }
    void record(const DownloadRecord& record) override {
        store_.record(record);
        post_([window = &window_] { window->countDownloadedRecord(); });
    }
    void settings(const DownloadSettings& settings) override { store_.settings(settings); }

private:
    ImageDownload store_;
};

void TForm1::addVerifyButton() {
    QPushButton* button = addClickOnlyButton(ui->centralwidget, QStringLiteral("Verify..."),
                                             "Verifybut", kVerifyButtonGeometry);
    button->setAccessibleDescription(QStringLiteral(
        "Reads the unit and lists where it differs from the window, which stays as it is."));
    connect(button, &QPushButton::clicked, this, guarded(&TForm1::VerifybutClick));
}

void TForm1::VerifybutClick() {
    const std::optional<std::filesystem::path> port = portForTransfer();
    if (!port)
        return;
    // A setting that is no number is refused here as Send refuses it.
    const DeviceImage expected = expectedAfterSend(document_.image());
    startTransfer(
        [this, port = *port, expected, makeLine = makeLine_](const TransferRunner::Post& post) {
            DeviceImage device;
            VerifyRelay relay(*this, post, device);
            const LoadResult result =
                relay.run(makeLine, port, "verify", [&](SerialLine& line, LoadEvents& events) {
                    return loadFromDevice(line, port, events);
                });
            if (result.complete())
                post([this, differences = imageDifferences(expected, device)] {
                    showVerdict(differences);
                });
        });
}

void TForm1::showVerdict(const std::vector<FieldDifference>& differences) {
    showStatus(verdictText(differingItemCount(differences)));
    latestDetail_.clear(); // the verdict's own box says it all
    showDeviceDifferences(this, differences);
}
