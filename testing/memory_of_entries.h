#pragma once

#include <QByteArray>

namespace kestrix::testing {

// A simulator memory of count entries with 25-character texts: a table file
// of about 60 bytes per entry, and a paced load of about 50 ms per entry.
inline QByteArray memoryOfEntries(int count) {
    QByteArray memory = "fault 0\nlevel1 0000000\nlevel2 0000000\n";
    for (int index = 0; index < count; ++index)
        memory += "entry " + QByteArray::number(index) +
                  " 4 1234567 000001002 \"Twenty-five characters...\"\n";
    return memory;
}

} // namespace kestrix::testing
