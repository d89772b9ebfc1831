/*
 * Turns each wire change into one line of text, in the order given; no changes give an empty list.
 */
#include "wire_change_warnings.h"

#include "codepage.h"
#include "message_quote.h"
#include "utf8_text.h"

#include <string>

namespace kestrix::cli {

namespace {

std::string warningLine(const WireChange& change) {
    const std::string where = change.index ? "index " + std::to_string(*change.index) + " " : "";
    return where + std::string(uploadFieldName(change.field)) + " " +
           quotedForMessage(toUtf8(fromCodePage(change.value))) + " goes out as " + change.sent +
           ", the unit will hold " + change.held;
}

} // namespace

std::vector<std::string> wireChangeWarnings(const std::vector<WireChange>& changes) {
    std::vector<std::string> warnings;
    for (const WireChange& change : changes)
        warnings.push_back(warningLine(change));
    return warnings;
}

} // namespace kestrix::cli
