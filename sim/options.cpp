/*
 * Turns the argument words into an Options value and builds the help text. parseOptions walks the
 * words once through an ArgumentReader: takeSwitch gets each word first, and those it does not
 * know go to takeOption, which draws the value from the same reader or throws. The rules for the
 * line's options and the first part of the help come from the platform's own functions,
 * checkLineOptions and lineUsageText.
 */
#include "options.h"
#include "options_platform.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace kestrix::sim {

namespace {

// Must stay one below kIndexCount in memory.h, which is 310, or the index faults could not name
// every entry.
constexpr int kLastIndex = 309;
// More than the 310 records a stream can hold, so any count up to all of them fits.
constexpr int kMostRecords = 1000;

// These names are what --cut-record accepts and the help lists; the array size is written out, so
// a new field needs it raised as well.
constexpr std::array<std::pair<std::string_view, RecordField>, 6> kFieldNames{{
    {"index", RecordField::Index},
    {"rate", RecordField::Rate},
    {"capcode", RecordField::Capcode},
    {"text", RecordField::Text},
    {"id", RecordField::TransmitterId},
    {"trailer", RecordField::Trailer},
}};

class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const char* const> arguments) : arguments_(arguments) {}

    bool done() const { return next_ >= arguments_.size(); }
    std::string_view take() { return arguments_[next_++]; }

    // Takes the next word as it stands, even one that begins with dashes: --save --pace names a
    // file --pace.
    std::string value(std::string_view option) {
        if (done())
            throw UsageError(std::string(option) + " needs a value");
        return std::string(take());
    }

    int number(std::string_view option, int lowest, int highest) {
        const std::string text = value(option);
        int result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        // from_chars stops at the first character that does not fit, so 12x is caught by the end
        // test; an empty word or an overflow sets error.
        if (error != std::errc() || end != text.data() + text.size() || result < lowest ||
            result > highest)
            throw UsageError(std::string(option) + " needs a number from " +
                             std::to_string(lowest) + " to " + std::to_string(highest));
        return result;
    }

    RecordField field(std::string_view option) {
        const std::string name = value(option);
        for (const auto& [fieldName, field] : kFieldNames) {
            if (fieldName == name)
                return field;
        }
        throw UsageError(std::string(option) + ": no field named '" + name + "'");
    }

private:
    std::span<const char* const> arguments_;
    std::size_t next_ = 0;
};

// Flags without a value; false when the word is none of them.
bool takeSwitch(std::string_view word, Options& options) {
    // The greeting switches share one field, so the last one given wins.
    Faults& faults = options.faults;
    if (word == "--pace")
        options.pace = true;
    else if (word == "--ignore-hangup")
        options.ignoreHangUp = true;
    else if (word == "--help")
        options.help = true;
    else if (word == "--version")
        options.version = true;
    else if (word == "--no-answer")
        faults.noAnswer = true;
    else if (word == "--answer-second-wakeup")
        faults.answerSecondWakeUp = true;
    else if (word == "--short-greeting")
        faults.greeting = GreetingKind::Short;
    else if (word == "--wrong-greeting")
        faults.greeting = GreetingKind::Wrong;
    else if (word == "--long-greeting")
        faults.greeting = GreetingKind::Long;
    else if (word == "--silent-after-download")
        faults.silentAfterDownload = true;
    else if (word == "--garbage")
        faults.garbageBetweenRecords = true;
    else
        return false;
    return true;
}

// Comes after takeSwitch, so a word that matches nothing here is known to neither and ends the
// parse. A repeated option keeps its last value. The numbers land in optionals, so --nak-index 0
// is a real index and differs from the option left out.
void takeOption(std::string_view word, ArgumentReader& reader, Options& options) {
    Faults& faults = options.faults;
    if (word == "--link")
        options.linkPath = reader.value(word);
    else if (word == "--port")
        options.portName = reader.value(word);
    else if (word == "--memory")
        options.memoryFile = reader.value(word);
    else if (word == "--save")
        options.saveFile = reader.value(word);
    else if (word == "--log")
        options.logFile = reader.value(word);
    else if (word == "--abort-after")
        faults.abortAfterRecords = reader.number(word, 0, kMostRecords);
    else if (word == "--cut-record")
        faults.cutRecordAt = reader.field(word);
    else if (word == "--nak-index")
        faults.nakIndex = reader.number(word, 0, kLastIndex);
    else if (word == "--mute-index")
        faults.muteIndex = reader.number(word, 0, kLastIndex);
    else
        throw UsageError("unknown option '" + std::string(word) + "'");
}

} // namespace

Options parseOptions(std::span<const char* const> arguments) {
    Options options;
    ArgumentReader reader(arguments);
    while (!reader.done()) {
        const std::string_view word = reader.take();
        if (!takeSwitch(word, options))
            takeOption(word, reader, options);
    }
    // With --help or --version the check is left out, so --help alone works on Windows, where a
    // port is otherwise required; a wrong word still throws above.
    if (!options.help && !options.version)
        checkLineOptions(options);
    return options;
}

std::string usageText() {
    return std::string(lineUsageText()) +
           R"(  --memory FILE            load the device's memory from FILE at start
  --save FILE              write the memory to FILE after each completed upload
  --log FILE               append every received byte to FILE, as it came
  --pace                   take 1.04 ms a byte both ways, as at 9600 baud
  --ignore-hangup          with --pace, go on with a reply after the tool closes
                           the port, as a real unit goes on with a download
  --help                   print this text and exit
  --version                print the version and exit

Faults:
  --no-answer              never send a byte
  --answer-second-wakeup   ignore the first CR of each connection
  --short-greeting         greet with "READY" only (5 bytes)
  --wrong-greeting         greet with "ready" and CR (6 bytes, no READY)
  --long-greeting          greet with "READY", CR, LF and '>' (8 bytes)
  --silent-after-download  send nothing after the download command
  --abort-after K          send the abort byte 0xFF after K download records
  --cut-record FIELD       stop the first download record before FIELD (index,
                           rate, capcode, text, id, trailer), then fall silent
  --garbage                send CR, LF, NUL and 'x' before each download record
  --nak-index I            answer NAK (0x15) to the upload record of index I
  --mute-index I           send no reply to the upload record of index I

Memory file: one item a line, '#' starts a comment line:
  fault 12
  level1 1234567
  level2 0000000
  entry 5 6 0012345 001017112 "Front door"
(index, rate digit, capcode, ID as its 9 wire digits, quoted text with \xHH
for bytes outside printable ASCII and \\ for a backslash).
)";
}

} // namespace kestrix::sim
