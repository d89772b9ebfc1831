// libFuzzer target: the input is one line of the history file. It is either
// no record or read as one; a record read is written as a line again, which
// must be one line, read back to the same record, write again to the same
// line, and give its time to the quick time reader. A check that breaks
// aborts, which the fuzzer reports with the input.

#include "fuzz_checks.h"
#include "history_json.h"
#include "json_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace kestrix;
using fuzz::require;

// Whether a text stands in a JSON string as it is, without an escape.
bool writtenAsItIs(const std::string& text) {
    return jsonString(text) == '"' + text + '"';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    historyRecordTime(input);
    const std::optional<HistoryRecord> record = readHistoryRecordLine(input);
    if (!record)
        return 0;
    const std::string line = historyRecordLine(*record);
    require(line.find_first_of("\r\n") == std::string::npos);
    const std::optional<HistoryRecord> again = readHistoryRecordLine(line);
    require(again.has_value() && *again == *record);
    require(historyRecordLine(*again) == line);
    if (writtenAsItIs(record->time))
        require(historyRecordTime(line) == std::string_view(record->time));
    return 0;
}
