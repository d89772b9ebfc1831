// A backup is the table file of a downloaded image: whatever a device can
// send must open again as exactly the same image.

#include "download_parser.h"
#include "image_download.h"
#include "memory_stream.h"
#include "table_file.h"

#include <QTest>

#include <string>
#include <vector>

using namespace kestrix;

namespace {

constexpr std::size_t kCapcodeLength = 7;
constexpr std::size_t kLongestText = 25;

// Every byte value once, zero last: the table ends a text at a zero byte,
// which then drops nothing else.
std::string everyByte(char except = '\0') {
    std::string bytes;
    for (int value = 1; value <= 0xFF; ++value)
        if (static_cast<char>(value) != except)
            bytes.push_back(static_cast<char>(value));
    return bytes + '\0';
}

// The bytes in pieces of at most length, the last one padded with blanks.
std::vector<std::string> piecesOf(const std::string& bytes, std::size_t length) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += length)
        pieces.push_back(bytes.substr(at, length));
    pieces.back().resize(length, ' ');
    return pieces;
}

// One download record, laid out by hand: SOH, index, rate digit, capcode,
// text and CR, three ID groups, the trailing byte.
std::string downloadRecord(int index, char rateDigit, const std::string& capcode,
                           const std::string& text, const std::string& idGroups) {
    char number[4];
    std::snprintf(number, sizeof number, "%03d", index);
    return '\x01' + std::string(number) + rateDigit + capcode + text + '\r' + idGroups + '\xAA';
}

} // namespace

class DownloadBackupTest : public QObject {
    Q_OBJECT

private slots:
    // Capcodes with every byte value (CR and EOT among them), texts with
    // every value but the CR that ends them, every rate digit, IDs from groups
    // that no send would make, and a fault byte read as -1.
    void aBackupOfAnyDownloadOpensAsTheSameImage() {
        const std::vector<std::string> capcodes = piecesOf(everyByte(), kCapcodeLength);
        const std::vector<std::string> texts = piecesOf(everyByte('\r'), kLongestText);
        const std::vector<std::string> idGroups = {"255255255", "-01000000", "999999999",
                                                   "000000000", " 1+2abc00", "1a2b3c4d5"};
        std::string stream;
        for (std::size_t entry = 0; entry < capcodes.size(); ++entry)
            stream += downloadRecord(
                static_cast<int>(entry * 8), static_cast<char>('0' + entry % 10), capcodes[entry],
                texts[entry % texts.size()], idGroups[entry % idGroups.size()]);
        stream += "\x05"
                  "0\xFF"
                  "12345670000000\x04";
        MemorySource line(std::vector<std::uint8_t>(stream.begin(), stream.end()));
        DeviceImage image;
        ImageDownload store(image);
        QCOMPARE(readDownload(line, store), DownloadEnd::Complete);
        QCOMPARE(image.table.text(8), std::string_view(texts[1]));
        QCOMPARE(image.table.capcode(8), std::string_view(capcodes[1]));

        const DeviceImage reopened = readTableFile(writeTableFile(image));

        QVERIFY(reopened == image);
        QCOMPARE(reopened.settings.faultHours, std::string("-1"));
    }
};

QTEST_APPLESS_MAIN(DownloadBackupTest)
#include "tst_download_backup.moc"
