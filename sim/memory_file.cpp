/*
 * Turns a Memory into the simulator's text form and back, and moves that text to and from disk.
 * Reading goes line by line: parseMemoryText skips what carries no item, readLine picks the item
 * by its first word, and a LineReader takes the remaining words in order, throwing with the line
 * number at the first wrong one. Writing makes the same kind of lines, so a text escaped by
 * escapedText comes back unchanged through unquotedText.
 */
#include "memory_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace kestrix::sim {

namespace {

constexpr char kQuote = '"';
constexpr char kEscape = '\\';
constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7E;
constexpr int kMaxFaultHours = 255;
// Enough for every number in the file: an index up to 309, a fault up to 255.
constexpr std::size_t kMaxNumberDigits = 3;

bool isDigits(const std::string& text, std::size_t length) {
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string escapedText(const std::string& text) {
    std::string out;
    for (const char byte : text) {
        // Where char is signed, bytes from 0x80 up are negative and fall below kFirstPrintable;
        // where it is unsigned they lie above kLastPrintable, so both ways they go out as hex.
        if (byte >= kFirstPrintable && byte <= kLastPrintable && byte != kEscape) {
            out += byte;
        } else if (byte == kEscape) {
            out += "\\\\";
        } else {
            char hex[5];
            // The cast keeps a negative char from widening to eight hex digits: byte 0xE9 gives
            // \xE9, four characters that with the NUL fill hex.
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(byte));
            out += hex;
        }
    }
    return out;
}

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// Reads `"..."`; nullopt when the quotes or an escape are wrong.
std::optional<std::string> unquotedText(const std::string& quoted) {
    // The size test keeps a lone quote, which is both front and back, from making size() - 2 wrap.
    if (quoted.size() < 2 || quoted.front() != kQuote || quoted.back() != kQuote)
        return std::nullopt;
    const std::string inner = quoted.substr(1, quoted.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != kEscape) {
            out += inner[i];
        } else if (i + 1 < inner.size() && inner[i + 1] == kEscape) {
            out += kEscape;
            i += 1;
        } else if (i + 3 < inner.size() && inner[i + 1] == 'x' && hexValue(inner[i + 2]) >= 0 &&
                   hexValue(inner[i + 3]) >= 0) {
            // \x41 gives 4 * 16 + 1 = 65, the letter A; i then skips the three characters after
            // the backslash.
            out += static_cast<char>(hexValue(inner[i + 2]) * 16 + hexValue(inner[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

class LineReader {
public:
    LineReader(const std::string& line, int number) : stream_(line), number_(number) {}

    std::string word() {
        std::string value;
        stream_ >> value;
        return value;
    }

    // The rest of the line after the single blank that ends the last word.
    std::string rest() {
        std::string value;
        stream_.get();
        std::getline(stream_, value);
        return value;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw MemoryFileError("line " + std::to_string(number_) + ": " + what);
    }

    int number(int lowest, int highest) {
        const std::string text = word();
        // At most three digits reach stoi, so it cannot overflow; 007 is taken as 7 and 0007 is
        // refused. The test for empty is needed because isDigits accepts an empty text of length
        // 0.
        if (text.empty() || text.size() > kMaxNumberDigits || !isDigits(text, text.size()))
            fail("expected a number, found '" + text + "'");
        const int value = std::stoi(text);
        if (value < lowest || value > highest)
            fail("number " + text + " is out of range");
        return value;
    }

    std::string digits(std::size_t length) {
        const std::string text = word();
        if (!isDigits(text, length))
            fail("expected " + std::to_string(length) + " digits, found '" + text + "'");
        return text;
    }

private:
    std::istringstream stream_;
    int number_;
};

// The entry is filled in a local and stored last, so a wrong word throws before the array changes;
// a second line for the same index replaces the first.
void readEntry(LineReader& reader, Memory& memory) {
    const int index = reader.number(0, kIndexCount - 1);
    const std::string rate = reader.digits(1);
    Entry entry;
    entry.rate = rate.front();
    entry.capcode = reader.digits(kCapcodeDigits);
    entry.transmitterId = reader.digits(kTransmitterIdDigits);
    const std::optional<std::string> text = unquotedText(reader.rest());
    // The limit counts decoded bytes: \x0D is one of the 25, though it takes four characters in
    // the file.
    if (!text || text->size() > kMaxTextLength)
        reader.fail("expected a quoted text of up to 25 bytes");
    entry.text = *text;
    memory.entries[static_cast<std::size_t>(index)] = std::move(entry);
}

void readLine(const std::string& line, int number, Memory& memory) {
    LineReader reader(line, number);
    const std::string item = reader.word();
    if (item == "fault")
        memory.settings.faultHours = static_cast<std::uint8_t>(reader.number(0, kMaxFaultHours));
    else if (item == "level1")
        memory.settings.level1 = reader.digits(kCapcodeDigits);
    else if (item == "level2")
        memory.settings.level2 = reader.digits(kCapcodeDigits);
    else if (item == "entry")
        readEntry(reader, memory);
    else
        reader.fail("unknown item '" + item + "'");
}

} // namespace

std::string memoryText(const Memory& memory) {
    std::ostringstream out;
    out << "# kestrix-sim memory\n";
    // Without the cast the uint8_t would be written as a character: 12 would become a form feed.
    out << "fault " << static_cast<int>(memory.settings.faultHours) << '\n';
    out << "level1 " << memory.settings.level1 << '\n';
    out << "level2 " << memory.settings.level2 << '\n';
    for (int index = 0; index < kIndexCount; ++index) {
        const std::optional<Entry>& entry = memory.entries[static_cast<std::size_t>(index)];
        if (!entry)
            continue;
        out << "entry " << index << ' ' << entry->rate << ' ' << entry->capcode << ' '
            << entry->transmitterId << ' ' << kQuote << escapedText(entry->text) << kQuote << '\n';
    }
    return out.str();
}

Memory parseMemoryText(const std::string& text) {
    Memory memory;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // loadMemory reads in binary, so a CRLF line keeps its CR, which would stand after the
        // closing quote and make unquotedText refuse the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos || line.front() == '#')
            continue;
        readLine(line, number, memory);
    }
    return memory;
}

Memory loadMemory(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw MemoryFileError("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return parseMemoryText(text.str());
}

void saveMemory(const Memory& memory, const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    // Appends to the name, so mem.txt gives mem.txt.tmp in the same folder, where the rename need
    // not cross file systems.
    temporary += ".tmp";
    {
        // The block closes the stream before the rename, which Windows can refuse for an open
        // file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << memoryText(memory);
        if (!out)
            throw MemoryFileError("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, file);
}

} // namespace kestrix::sim
