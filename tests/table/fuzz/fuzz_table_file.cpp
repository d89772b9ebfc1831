// libFuzzer target: the input is the text of a table file. It is either
// refused with TableFileError or read; what is read is written again, and
// that text must read back to the same image and labels and write again to
// the same text. The same holds for the input with its line ends changed to
// bare LF, as a file saved on Linux by hand. Any other exception, or a check
// that breaks, aborts, which the fuzzer reports with the input.

#include "fuzz_checks.h"
#include "table_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace kestrix;
using fuzz::require;

std::optional<LabelledImage> readOrRefuse(std::string_view text) {
    try {
        return readLabelledTableFile(text);
    } catch (const TableFileError&) {
        return std::nullopt;
    }
}

// A table file's text read, written and read again stays what it was read as.
void checkRoundTrip(std::string_view text) {
    const std::optional<LabelledImage> read = readOrRefuse(text);
    if (!read)
        return;
    const std::string written = writeTableFile(read->image, read->labels);
    const std::optional<LabelledImage> again = readOrRefuse(written);
    require(again.has_value() && *again == *read);
    require(writeTableFile(again->image, again->labels) == written);
}

std::string withBareLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            out.push_back(text[at]);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkRoundTrip(text);
    checkRoundTrip(withBareLineFeeds(text));
    return 0;
}
