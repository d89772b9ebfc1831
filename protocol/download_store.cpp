#include "download_store.h"

namespace kestrix {

namespace {

// What a record says of the entry's disabled flag, as a send would have
// written it: a text with no rate is a disabled entry.
void storeDisabledFlag(TransmitterTable& table, const DownloadRecord& record) {
    if (record.rateDigit != kRateNone)
        table.setDisabled(record.index, false);
    else if (!record.text.empty())
        table.setDisabled(record.index, true);
}

} // namespace

bool storeDownloadRecord(TransmitterTable& table, const DownloadRecord& record) {
    const int index = record.index;
    const bool pendant = record.rateDigit > kPendantOffset;
    if (pendant)
        table.setPendant(index, true);
    table.setRate(index, pendant ? record.rateDigit - kPendantOffset : record.rateDigit);
    table.setCapcode(index, record.capcode);
    table.setText(index, record.text);
    table.setTransmitterId(index, record.transmitterId);
    storeDisabledFlag(table, record);
    return pendant;
}

} // namespace kestrix
