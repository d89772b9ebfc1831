#pragma once

#include "device_image.h"
#include "download_parser.h"
#include "upload_records.h"

#include <cstdint>
#include <string>

namespace kestrix {

// The device image that the window edits: the transmitter table, the global
// settings, and whether the user has changed either since the last complete
// load or send, save or open. The window shows the document and forwards
// every change made in its controls; the rules of the table that showing an
// entry applies live here too. Plain C++, so that it is tested without widgets.
class DeviceDocument {
public:
    DeviceDocument() = default;
    DeviceDocument(const DeviceDocument&) = delete;
    DeviceDocument& operator=(const DeviceDocument&) = delete;

    const DeviceImage& image() const { return image_; }
    const TransmitterTable& table() const { return image_.table; }
    // For changes made by the program as a whole (a test filling the table):
    // none of them counts as the user's.
    TransmitterTable& table() { return image_.table; }
    const GlobalSettings& settings() const { return image_.settings; }

    // The user changed the table or the settings since the last complete load
    // or send, save or open.
    bool hasUnsavedChanges() const { return unsaved_; }

    // While a Display lives, the window is showing the document: the changes
    // its controls report store what is shown and are not the user's own.
    class Display {
    public:
        explicit Display(DeviceDocument& document) : document_(document) { ++document_.displays_; }
        ~Display() { --document_.displays_; }
        Display(const Display&) = delete;
        Display& operator=(const Display&) = delete;

    private:
        DeviceDocument& document_;
    };
    [[nodiscard]] Display display() { return Display(*this); }

    // One field of an entry or one setting, as a control now holds it. Outside
    // a Display the user made the change, and the document has unsaved changes.
    void setRate(int index, std::int32_t rate);
    void setDisabled(int index, bool disabled);
    void setPendant(int index, bool pendant);
    void setCapcode(int index, const std::string& capcode);
    void setText(int index, const std::string& text);
    void setTransmitterId(int index, const std::string& id);
    void setFaultHours(const std::string& text);
    void setLevel1(const std::string& text);
    void setLevel2(const std::string& text);
    void setVersion24(bool on);

    // Selecting an entry: one without a rate takes the rate of the index
    // below, so that a rate chosen once carries on down the list (indices 0
    // and 1 never inherit).
    void inheritRate(int index);
    // Showing an entry: no rate yet means slow, and from now on the entry
    // holds it. Returns the rate code to show.
    std::int32_t rateToShow(int index);

    // A table file: opening replaces the whole image; saving records that the
    // image is kept. Either leaves nothing unsaved.
    void open(const DeviceImage& image);
    void saved();

    // A load stores each record and the settings as they arrive, as every
    // download is stored into an image. A complete load leaves nothing
    // unsaved; a load that ends early keeps what arrived and the flag as it was.
    void storeDownloaded(const DownloadRecord& record);
    void storeDownloaded(const DownloadSettings& settings);
    void loadEnded(bool complete);

    // A send gives each index its normalised rate code as its record goes
    // out. A send that completes leaves nothing unsaved.
    void recordSent(const PlannedRecord& record);
    void sendEnded(bool done);

private:
    void userEdit();

    DeviceImage image_;
    bool unsaved_ = false;
    int displays_ = 0;
};

} // namespace kestrix
