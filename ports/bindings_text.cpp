#include "bindings_text.h"

#include "message_quote.h"
#include "path_text.h"

#include <algorithm>
#include <optional>
#include <set>

namespace kestrix {
namespace {

constexpr std::string_view kEntryPrefix = "com";
constexpr std::string_view kPathWord = "path";
constexpr std::string_view kBlanks = " \t";
constexpr char kCommentMark = '#';
constexpr char kNul = '\0';
constexpr char kCr = '\r';
constexpr std::string_view kFileHeading =
    "# Com numbers and the ports they open: \"comN usb:VID:PID[:SERIAL]\", an adapter\n"
    "# looked up each time the port opens, or \"comN path PATH\", a path to the end\n"
    "# of the line.\n";

// A line's binding, or why it names none.
using LineReading = std::variant<std::pair<int, PortBinding>, std::string>;

// "comN" to N; nothing for any other word.
std::optional<int> entryNumber(std::string_view word) {
    if (!word.starts_with(kEntryPrefix) || word.size() == kEntryPrefix.size())
        return std::nullopt;
    int number = 0;
    for (const char digit : word.substr(kEntryPrefix.size())) {
        if (digit < '0' || digit > '9' || number > kLastComNumber)
            return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number < kFirstComNumber || number > kLastComNumber)
        return std::nullopt;
    return number;
}

// The text up to the first blank, and what follows the blanks after it.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
    const std::size_t rest = std::min(text.find_first_not_of(kBlanks, end), text.size());
    return {text.substr(0, end), text.substr(rest)};
}

std::string noComNumber(std::string_view word) {
    if (!word.starts_with(kEntryPrefix))
        return "it does not begin with comN, a Com number";
    return quotedForMessage(word) + " is no Com number from " + std::to_string(kFirstComNumber) +
           " to " + std::to_string(kLastComNumber);
}

// What a line after its "comN" binds to: "path PATH" or an identity.
std::variant<PortBinding, std::string> lineBinding(std::string_view rest) {
    const auto [word, path] = firstWord(rest);
    if (word.empty())
        return std::string("it names no port");
    if (word == kPathWord) {
        if (path.empty())
            return std::string("the path is missing");
        return PortBinding(pathFromText(path));
    }
    if (const auto identity = parseUsbIdentity(word))
        return PortBinding(*identity);
    return quotedForMessage(word) +
           " is neither \"path PATH\" nor an adapter's identity usb:VID:PID[:SERIAL]";
}

LineReading readLine(std::string_view line) {
    if (line.find(kNul) != std::string_view::npos)
        return std::string("it holds a NUL byte, which no path or identity can");
    // A CR that does not end the line would end it where another program
    // reads the file, and once written last on it would no longer be read.
    if (line.find(kCr) != std::string_view::npos)
        return std::string("it holds a CR, which no path or identity can");
    const auto [entry, rest] = firstWord(line);
    const std::optional<int> number = entryNumber(entry);
    if (!number)
        return noComNumber(entry);
    auto binding = lineBinding(rest);
    if (auto* why = std::get_if<std::string>(&binding))
        return std::move(*why);
    return std::pair{*number, std::get<PortBinding>(std::move(binding))};
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(kBlanks) == std::string_view::npos;
}

// A line of the heading this program writes; it is written anew each time.
bool isHeadingLine(std::string_view line) {
    const std::size_t at = kFileHeading.find(line);
    return at != std::string_view::npos && (at == 0 || kFileHeading[at - 1] == '\n') &&
           kFileHeading[at + line.size()] == '\n';
}

std::string boundOnAnEarlierLine(int number) {
    return "Com " + std::to_string(number) + " is bound on an earlier line";
}

// A line that counts for nothing: kept to be written again, and reported.
void keepUnread(std::string_view line, int number, std::string why, BindingsText& into) {
    into.keptLines.emplace_back(line);
    into.unreadLines.push_back({number, std::string(line), std::move(why)});
}

// Reads line number `number` of a text; boundHere holds the Com numbers that
// earlier lines of the same text bound.
void readOneLine(std::string_view line, int number, std::set<int>& boundHere, BindingsText& into) {
    // Written on Windows by hand; a file whose line ends were turned into
    // CRLF twice has several CRs, which a path or a kept line cannot end in:
    // written back with one LF, the line would read otherwise.
    while (line.ends_with(kCr))
        line.remove_suffix(1);
    if (isBlank(line) || isHeadingLine(line))
        return;
    if (line.front() == kCommentMark) {
        into.keptLines.emplace_back(line);
        return;
    }
    LineReading reading = readLine(line);
    if (auto* why = std::get_if<std::string>(&reading)) {
        keepUnread(line, number, std::move(*why), into);
        return;
    }
    auto& [entry, binding] = std::get<std::pair<int, PortBinding>>(reading);
    if (!boundHere.insert(entry).second) {
        keepUnread(line, number, boundOnAnEarlierLine(entry), into);
        return;
    }
    into.bindings.insert_or_assign(entry, std::move(binding));
}

// Whether line, as kept, binds number: a line for a number that an earlier
// line bound.
bool bindsNumber(std::string_view line, int number) {
    const LineReading reading = readLine(line);
    const auto* bound = std::get_if<std::pair<int, PortBinding>>(&reading);
    return bound != nullptr && bound->first == number;
}

std::string bindingLine(int number, const PortBinding& binding) {
    const std::string entry = std::string(kEntryPrefix) + std::to_string(number) + ' ';
    if (const auto* path = std::get_if<std::filesystem::path>(&binding))
        return entry + std::string(kPathWord) + ' ' + pathText(*path) + '\n';
    return entry + identityText(std::get<UsbIdentity>(binding)) + '\n';
}

} // namespace

void readBindingsText(std::string_view text, BindingsText& into) {
    int number = 0;
    std::set<int> boundHere;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        readOneLine(text.substr(0, end), ++number, boundHere, into);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

bool removeBinding(BindingsText& contents, int number) {
    const bool wasBound = contents.bindings.erase(number) > 0;
    const auto repeats = std::erase_if(contents.keptLines, [number](const std::string& line) {
        return bindsNumber(line, number);
    });
    return wasBound || repeats > 0;
}

std::string unreadLineText(const BindingsText::UnreadLine& line) {
    return "line " + std::to_string(line.line) + " (" + quotedForMessage(line.text) +
           ") is not read, and kept as it is: " + line.why;
}

std::string bindingsFileText(const BindingsText& contents) {
    std::string text(kFileHeading);
    for (const auto& [number, binding] : contents.bindings)
        text += bindingLine(number, binding);
    for (const std::string& line : contents.keptLines)
        text += line + '\n';
    return text;
}

} // namespace kestrix
