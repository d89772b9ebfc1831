/*
 * Turns recorded transfer events into a text dump and writes it to a file. formatWireDump walks
 * the events in order and hands each to the append function for its kind, which adds its lines to
 * one growing string. The columns line up because timeColumn, kNoTime and the four-character
 * direction marks keep fixed widths, so they have to be changed together.
 */
#include "wire_dump.h"

#include "file_replace.h"

#include <cstdio>

namespace kestrix {

namespace {

using Event = WireRecorder::Event;
using Kind = WireRecorder::Kind;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr std::size_t kBytesPerLine = 16;
// Two digits and a space for each byte, 48 characters for a full line.
constexpr std::size_t kHexColumnWidth = kBytesPerLine * 3;
// The time column of a line that goes on with the chunk above it.
constexpr std::string_view kNoTime = "           ";
constexpr std::string_view kToDevice = "PC> ";
constexpr std::string_view kFromDevice = "<DEV";
constexpr std::string_view kNoDirection = "----";

// A plus sign and at least ten characters, as wide as kNoTime. From 1000000 ms on the number needs
// eleven and the column grows.
std::string timeColumn(WireRecorder::Clock::duration at) {
    char text[32];
    std::snprintf(text, sizeof text, "+%10.3f", Milliseconds(at).count());
    return text;
}

char printable(std::uint8_t byte) {
    return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
}

// Takes at most kBytesPerLine bytes, as the resize would cut the hex of a longer span. The byte
// 0x5f gives the digits 5 and 15, so "5f".
std::string hexAndAscii(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    std::string ascii;
    for (const std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
        hex += ' ';
        ascii += printable(byte);
    }
    // Pads a short line so that the ASCII starts in the same column: 6 bytes fill 18 characters
    // and get 30 spaces.
    hex.resize(kHexColumnWidth, ' ');
    return hex + ' ' + ascii;
}

void appendChunk(std::string& out, const Event& event) {
    const std::string_view direction = event.kind == Kind::Sent ? kToDevice : kFromDevice;
    const std::span<const std::uint8_t> bytes(event.bytes);
    // A chunk of 20 bytes makes a line of 16 with the time and one of 4 without.
    for (std::size_t offset = 0; offset < bytes.size(); offset += kBytesPerLine) {
        out += offset == 0 ? timeColumn(event.at) : std::string(kNoTime);
        out += ' ';
        out += direction;
        out += ' ';
        out += hexAndAscii(bytes.subspan(offset, std::min(kBytesPerLine, bytes.size() - offset)));
        out += '\n';
    }
}

// Gives counts only: the bytes such a read did return are not in this event.
void appendShortRead(std::string& out, const Event& event) {
    const char* why = event.kind == Kind::LineLost ? "line lost" : "time-out";
    char text[96];
    std::snprintf(text, sizeof text, " read of %zu returned %zu after %.0f ms: %s\n", event.asked,
                  event.got, Milliseconds(event.waited).count(), why);
    out += timeColumn(event.at) + ' ' + std::string(kFromDevice) + text;
}

void appendPurge(std::string& out, const Event& event) {
    out += timeColumn(event.at) + ' ' + std::string(kNoDirection) + " queues cleared\n";
}

// The note's bytes go out unchanged, so a newline among them would start a new line in the dump.
void appendNote(std::string& out, const Event& event) {
    out += timeColumn(event.at) + ' ' + std::string(kNoDirection) + ' ';
    out.append(event.bytes.begin(), event.bytes.end());
    out += '\n';
}

} // namespace

std::string formatWireDump(const std::vector<Event>& events, std::string_view heading) {
    std::string out = "# " + std::string(heading) + '\n';
    for (const Event& event : events) {
        switch (event.kind) {
        case Kind::Sent:
        case Kind::Received:
            appendChunk(out, event);
            break;
        case Kind::ShortRead:
        case Kind::LineLost:
            appendShortRead(out, event);
            break;
        case Kind::Purged:
            appendPurge(out, event);
            break;
        case Kind::Note:
            appendNote(out, event);
            break;
        }
    }
    return out;
}

std::optional<std::string> saveWireDump(const std::filesystem::path& file, std::string_view text) {
    if (const auto problem = replaceFile(file, text))
        return "cannot write " + problem->text();
    return std::nullopt;
}

} // namespace kestrix
