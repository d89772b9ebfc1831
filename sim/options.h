#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace kestrix::sim {

// The greeting the device gives to a wake-up CR.
enum class GreetingKind {
    Normal, // "READY" and CR
    Short,  // only the five letters
    Wrong,  // six bytes without the word
    Long,   // the greeting followed by more bytes
};

// Where --cut-record stops the first download record: it goes out up to the
// field before this one, then the device falls silent.
enum class RecordField { Index, Rate, Capcode, Text, TransmitterId, Trailer };

// Misbehaviours for tests and demonstrations; all off by default.
struct Faults {
    bool noAnswer = false;           // never sends a byte
    bool answerSecondWakeUp = false; // ignores the first CR of each connection
    GreetingKind greeting = GreetingKind::Normal;
    bool silentAfterDownload = false;       // the download command gets no answer
    std::optional<int> abortAfterRecords;   // 0xFF after this many download records
    std::optional<RecordField> cutRecordAt; // the first download record stops here
    bool garbageBetweenRecords = false;     // stray bytes before each download record
    std::optional<int> nakIndex;            // NAK for the upload record of this index
    std::optional<int> muteIndex;           // no reply to the upload record of this index
};

struct Options {
    std::string linkPath;      // symlink to the pseudo-terminal, removed on exit
    std::string portName;      // an existing serial port to serve on instead
    std::string memoryFile;    // loaded at start
    std::string saveFile;      // written after each completed upload
    std::string logFile;       // every received byte appended, raw
    bool pace = false;         // take as long as 9600 baud would, both ways
    bool ignoreHangUp = false; // go on with a reply after the tool hangs up, as a unit does
    bool help = false;
    bool version = false;
    Faults faults;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name; throws UsageError on a word it
// does not know, a missing or wrong value, or line options that do not go
// together on this platform (unless --help or --version is among them).
Options parseOptions(std::span<const char* const> arguments);

std::string usageText();

} // namespace kestrix::sim
