/*
 * Unpacks one received record into the table entry of the same index, splitting its combined rate
 * digit into a pendant flag and a rate code.
 */
#include "download_store.h"

namespace kestrix {

bool storeDownloadRecord(TransmitterTable& table, const DownloadRecord& record) {
    const int index = record.index;
    // With an offset of 4, a digit of 6 gives a pendant with rate 2, while 4 itself stays rate 4.
    const bool pendant = record.rateDigit > kPendantOffset;
    if (pendant)
        table.setPendant(index, true);
    table.setRate(index, pendant ? record.rateDigit - kPendantOffset : record.rateDigit);
    table.setCapcode(index, record.capcode);
    table.setText(index, record.text);
    table.setTransmitterId(index, record.transmitterId);
    return pendant;
}

} // namespace kestrix
