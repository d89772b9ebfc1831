#include "device_memory.h"

#include <QList>

#include <algorithm>
#include <numeric>
#include <string_view>

namespace kestrix::testing {

namespace {

constexpr int kLongestText = 25;
constexpr int kCapcodeDigits = 7;
constexpr int kPendantOffset = 4;
// The rate digits of an enabled entry: fast, medium, slow.
const std::vector<int> kEnabledRateDigits = {1, 2, 4};
// What a send writes as the text of a disabled entry without one.
constexpr char kBlankText[] = "            ";

// A character of a text: its byte on the line (Windows-1252) and its UTF-8 form.
struct TextCharacter {
    char wire;
    QByteArray utf8;
};

// Characters a text may start with. None of them is a blank, which a table
// file would quote, nor one that a spreadsheet takes for a formula.
const std::vector<TextCharacter> kLeadingCharacters = [] {
    std::vector<TextCharacter> characters;
    static const char kPlain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (const char c : std::string_view(kPlain))
        characters.push_back({c, QByteArray(1, c)});
    characters.push_back({'\xE9', "\xC3\xA9"}); // e acute
    characters.push_back({'\xFC', "\xC3\xBC"}); // u umlaut
    characters.push_back({'\xDF', "\xC3\x9F"}); // sharp s
    return characters;
}();

// Characters inside a text: the leading ones and punctuation, a comma and a
// quote (which a table file quotes), a backslash (which a memory file
// escapes), the pound sign and the euro sign (0x80 in Windows-1252).
const std::vector<TextCharacter> kInnerCharacters = [] {
    std::vector<TextCharacter> characters = kLeadingCharacters;
    static const char kPunctuation[] = " ,\".()/&'#:;!?\\";
    for (const char c : std::string_view(kPunctuation))
        characters.push_back({c, QByteArray(1, c)});
    characters.push_back({'\xA3', "\xC2\xA3"});
    characters.push_back({'\x80', "\xE2\x82\xAC"});
    return characters;
}();

void appendCharacter(MemoryEntry& entry, const TextCharacter& character) {
    entry.text.append(character.wire);
    entry.textUtf8.append(character.utf8);
}

QByteArray digits(Draw& draw, int count) {
    QByteArray out;
    for (int at = 0; at < count; ++at)
        out.append(static_cast<char>('0' + draw.number(0, 9)));
    return out;
}

// An escalation capcode: none, or seven digits that are not all zero.
QByteArray escalation(Draw& draw) {
    if (draw.chance(0.5))
        return {};
    QByteArray capcode = digits(draw, kCapcodeDigits);
    capcode[kCapcodeDigits - 1] = static_cast<char>('1' + draw.number(0, 8));
    return capcode;
}

// count different indices in ascending order.
std::vector<int> indices(Draw& draw, int count) {
    std::vector<int> all(kIndexCount);
    std::iota(all.begin(), all.end(), 0);
    for (int at = 0; at < count; ++at)
        std::swap(all[static_cast<std::size_t>(at)],
                  all[static_cast<std::size_t>(draw.number(at, kIndexCount - 1))]);
    all.resize(static_cast<std::size_t>(count));
    std::sort(all.begin(), all.end());
    return all;
}

// A memory of count entries at different indices, each drawn by drawEntry,
// and its settings with a fault time from 0 to highestFault.
template <typename DrawEntry>
DeviceMemory drawMemory(Draw& draw, int count, DrawEntry drawEntry, int highestFault) {
    DeviceMemory memory;
    for (const int index : indices(draw, count))
        memory.entries.push_back(drawEntry(draw, index));
    memory.faultHours = draw.number(0, highestFault);
    memory.level1 = escalation(draw);
    memory.level2 = escalation(draw);
    return memory;
}

QByteArray csvField(const QByteArray& field) {
    if (!field.contains(',') && !field.contains('"'))
        return field;
    return '"' + QByteArray(field).replace("\"", "\"\"") + '"';
}

QByteArray rateWord(int rate) {
    switch (rate) {
    case 0:
        return "none";
    case 1:
        return "fast";
    case 2:
        return "medium";
    case 4:
        return "slow";
    default:
        return QByteArray::number(rate);
    }
}

bool isPendant(const MemoryEntry& entry) {
    return entry.rateDigit > kPendantOffset;
}

// A load reads a text without a rate as a disabled entry.
bool isDisabled(const MemoryEntry& entry) {
    return entry.rateDigit == 0 && !entry.text.isEmpty();
}

QByteArray tableRow(const MemoryEntry& entry) {
    const auto& [high, middle, low] = entry.idGroups;
    const qint64 id = (static_cast<qint64>(high) << 16) + (middle << 8) + low;
    const int rate = isPendant(entry) ? entry.rateDigit - kPendantOffset : entry.rateDigit;
    return QByteArray::number(entry.index) + ',' + QByteArray::number(id) + ',' + entry.capcode +
           ',' + csvField(entry.textUtf8) + ',' + rateWord(rate) + ',' +
           (isDisabled(entry) ? "1" : "0") + ',' + (isPendant(entry) ? "1" : "0") + "\r\n";
}

QByteArray memoryText(const QByteArray& text) {
    QByteArray out;
    for (const char byte : text) {
        if (byte == '\\')
            out += "\\\\";
        else if (byte >= 0x20 && byte <= 0x7E)
            out += byte;
        else
            out += "\\x" + QByteArray::number(static_cast<unsigned char>(byte), 16)
                               .toUpper()
                               .rightJustified(2, '0');
    }
    return out;
}

QByteArray memoryEscalation(const QByteArray& level) {
    return level.isEmpty() ? QByteArray(kCapcodeDigits, '0') : level;
}

} // namespace

void drawText(Draw& draw, MemoryEntry& entry, QByteArray avoid) {
    do {
        entry.text.clear();
        entry.textUtf8.clear();
        const int length = draw.number(1, kLongestText);
        appendCharacter(entry, draw.pick(kLeadingCharacters));
        for (int at = 1; at < length - 1; ++at)
            appendCharacter(entry, draw.pick(kInnerCharacters));
        if (length > 1)
            appendCharacter(entry, draw.pick(kLeadingCharacters)); // no blank at the end
    } while (entry.text == avoid);
}

MemoryEntry randomEntry(Draw& draw, int index, bool sendable) {
    MemoryEntry entry;
    entry.index = index;
    entry.rateDigit = draw.number(sendable ? 1 : 0, 9);
    entry.capcode = digits(draw, kCapcodeDigits);
    for (int& group : entry.idGroups)
        group = draw.chance(0.2) ? 0 : draw.number(0, 255);
    drawText(draw, entry);
    return entry;
}

DeviceMemory randomMemory(Draw& draw, int mostEntries, bool sendable) {
    return drawMemory(
        draw, draw.number(1, mostEntries),
        [sendable](Draw& draw, int index) { return randomEntry(draw, index, sendable); },
        kHighestFaultHours);
}

namespace {

// An entry as a send writes it: a rate digit of an enabled or disabled entry,
// the pendant's 4 added only for a device of version 2.4.
MemoryEntry toolWrittenEntry(Draw& draw, int index, bool version24) {
    MemoryEntry entry = randomEntry(draw, index, true);
    const bool disabled = draw.chance(0.3);
    entry.rateDigit = disabled ? 0 : draw.pick(kEnabledRateDigits);
    if (version24 && draw.chance(0.3))
        entry.rateDigit += kPendantOffset;
    if (disabled && draw.chance(0.3))
        entry.text = entry.textUtf8 = kBlankText;
    return entry;
}

} // namespace

DeviceMemory toolWrittenMemory(Draw& draw) {
    const bool version24 = draw.chance(0.5);
    return drawMemory(
        draw, draw.number(0, kIndexCount),
        [version24](Draw& draw, int index) { return toolWrittenEntry(draw, index, version24); },
        kHighestFaultByte);
}

QByteArray tableFileOf(const DeviceMemory& memory) {
    QByteArray file = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n";
    for (const MemoryEntry& entry : memory.entries)
        file += tableRow(entry);
    const bool anyPendant = std::any_of(memory.entries.begin(), memory.entries.end(), isPendant);
    file += "\r\nsetting,value\r\n";
    file += "fault hours," + QByteArray::number(memory.faultHours) + "\r\n";
    file += "level 1," + memory.level1 + "\r\n";
    file += "level 2," + memory.level2 + "\r\n";
    file += QByteArray("version 2.4,") + (anyPendant ? "1" : "0") + "\r\n";
    return file;
}

QByteArray memoryFileOf(const DeviceMemory& memory) {
    QByteArray file = "fault " + QByteArray::number(memory.faultHours) + '\n';
    file += "level1 " + memoryEscalation(memory.level1) + '\n';
    file += "level2 " + memoryEscalation(memory.level2) + '\n';
    for (const MemoryEntry& entry : memory.entries) {
        const auto& [high, middle, low] = entry.idGroups;
        file += "entry " + QByteArray::number(entry.index) + ' ' +
                QByteArray::number(entry.rateDigit) + ' ' + entry.capcode + ' ' +
                QByteArray::number(high).rightJustified(3, '0') +
                QByteArray::number(middle).rightJustified(3, '0') +
                QByteArray::number(low).rightJustified(3, '0') + " \"" + memoryText(entry.text) +
                "\"\n";
    }
    return file;
}

QByteArray withoutComments(const QByteArray& memoryFile) {
    QByteArray out;
    for (const QByteArray& line : memoryFile.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            out += line + '\n';
    }
    return out;
}

} // namespace kestrix::testing
