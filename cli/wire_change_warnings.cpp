#include "wire_change_warnings.h"

#include "codepage.h"
#include "message_quote.h"
#include "utf8_text.h"

#include <string>

namespace kestrix::cli {

namespace {

std::string warningLine(const WireChange& change) {
    const std::string where = change.index ? "index " + std::to_string(*change.index) + " " : "";
    return "kestrix-cli: warning: " + where + std::string(uploadFieldName(change.field)) + " " +
           quotedForMessage(toUtf8(fromCodePage(change.value))) + " goes out as " + change.sent +
           ", the unit will hold " + change.held;
}

} // namespace

void warnOfWireChanges(const std::vector<WireChange>& changes, std::FILE* out) {
    for (const WireChange& change : changes)
        std::fprintf(out, "%s\n", warningLine(change).c_str());
}

} // namespace kestrix::cli
