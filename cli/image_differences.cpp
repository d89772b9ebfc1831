/*
 * Compares two device images field by field and collects a line for each field that differs.
 * imageDifferences walks the table's indices and then the settings, and the functions it calls
 * turn both values of a field into text. compareField alone decides whether they differ and
 * appends to the shared list. Two images that agree in all of these fields give an empty list.
 */
#include "image_differences.h"

#include "codepage.h"
#include "message_quote.h"
#include "utf8_text.h"

#include <string_view>

namespace kestrix::cli {

namespace {

// A table text (Windows-1252) as UTF-8 in quotes, its control bytes written
// out so that a device's text cannot steer the terminal.
std::string quoted(std::string_view text) {
    return quotedForMessage(toUtf8(fromCodePage(text)));
}

std::string flag(bool on) {
    return on ? "on" : "off";
}

// The comparison is on the printed text, not on the stored values: "on" against "off" gives
// "expected on, device off". A pair of values that print alike therefore counts as equal.
void compareField(std::vector<std::string>& out, const std::string& what,
                  const std::string& expected, const std::string& device) {
    if (expected != device)
        out.push_back(what + ": expected " + expected + ", device " + device);
}

void compareEntry(std::vector<std::string>& out, const TransmitterTable& expected,
                  const TransmitterTable& device, int index) {
    // Ends in a space so that the field name can follow: index 5 with "rate" becomes "index 5
    // rate". A field without a line below is not compared at all.
    const std::string at = "index " + std::to_string(index) + ' ';
    compareField(out, at + "rate", std::to_string(expected.rate(index)),
                 std::to_string(device.rate(index)));
    compareField(out, at + "disabled", flag(expected.disabled(index)),
                 flag(device.disabled(index)));
    compareField(out, at + "pendant", flag(expected.pendant(index)), flag(device.pendant(index)));
    compareField(out, at + "capcode", quoted(expected.capcode(index)),
                 quoted(device.capcode(index)));
    compareField(out, at + "text", quoted(expected.text(index)), quoted(device.text(index)));
    compareField(out, at + "transmitter ID", quoted(expected.transmitterId(index)),
                 quoted(device.transmitterId(index)));
}

void compareSettings(std::vector<std::string>& out, const GlobalSettings& expected,
                     const GlobalSettings& device) {
    compareField(out, "fault time", quoted(expected.faultHours), quoted(device.faultHours));
    compareField(out, "level 1", quoted(expected.level1), quoted(device.level1));
    compareField(out, "level 2", quoted(expected.level2), quoted(device.level2));
    compareField(out, "version 2.4", flag(expected.version24), flag(device.version24));
}

} // namespace

std::vector<std::string> imageDifferences(const DeviceImage& expected, const DeviceImage& device) {
    std::vector<std::string> out;
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index)
        compareEntry(out, expected.table, device.table, index);
    compareSettings(out, expected.settings, device.settings);
    return out;
}

} // namespace kestrix::cli
