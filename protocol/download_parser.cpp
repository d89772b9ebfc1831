#include "download_parser.h"

#include "number_text.h"
#include "protocol_bytes.h"
#include "transmitter_table.h"

#include <algorithm>
#include <array>

namespace kestrix {
namespace {

using namespace protocol;

// Each ID group is the next lower byte of the ID.
constexpr std::int64_t kIdGroupBase = 256;
// A text is read up to this many bytes: the longest text and its CR.
constexpr std::size_t kTextReadLimit = kTextMaxLength + 1;
// The escalation capcode that stands for "no capcode".
constexpr std::string_view kNoEscalation = "0000000";

// What a Level edit shows of an escalation capcode: the seven characters when
// they are seven digits and not "0000000", otherwise nothing.
std::string escalationShown(const std::string& field) {
    const bool allDigits =
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    return allDigits && field != kNoEscalation ? field : std::string();
}

} // namespace

std::size_t DownloadParser::widthOf(Field field) {
    switch (field) {
    case Field::Index:
        return kIndexWidth;
    case Field::Capcode:
    case Field::Level1:
    case Field::Level2:
        return kCapcodeWidth;
    case Field::IdGroup:
        return kIdGroupWidth;
    default:
        return 1;
    }
}

bool DownloadParser::inSettings() const {
    return field_ >= Field::SettingsFirst;
}

std::size_t DownloadParser::bytesWanted() const {
    return end_ ? 0 : widthOf(field_) - bytes_.size();
}

std::size_t DownloadParser::feed(std::span<const std::uint8_t> bytes) {
    std::size_t taken = 0;
    for (; taken < bytes.size() && !end_; ++taken)
        take(bytes[taken]);
    return taken;
}

void DownloadParser::take(std::uint8_t byte) {
    bytes_.push_back(static_cast<char>(byte));
    if (bytes_.size() == widthOf(field_))
        complete();
}

void DownloadParser::next(Field field) {
    field_ = field;
    bytes_.clear();
}

// The field under way has all its bytes.
void DownloadParser::complete() {
    const auto first = static_cast<std::uint8_t>(bytes_.front());
    switch (field_) {
    case Field::Kind:
        return completeKind(first);
    case Field::Index:
        record_.index = static_cast<int>(leadingNumber(bytes_));
        return next(Field::Rate);
    case Field::Rate:
        record_.rateDigit = static_cast<int>(leadingNumber(bytes_));
        return next(Field::Capcode);
    case Field::Capcode:
        record_.capcode = bytes_;
        textBytesRead_ = 0;
        return next(Field::Text);
    case Field::Text:
        return completeText(first);
    case Field::IdGroup:
        return completeIdGroup();
    case Field::Trailing:
        // Only the trailing byte's arrival counts, not its value.
        if (TransmitterTable::isIndex(record_.index))
            events_.record(record_);
        return next(Field::Kind);
    case Field::SettingsFirst:
        return next(Field::FaultHours); // the first byte means nothing to us
    case Field::FaultHours:
        settings_.faultHours = static_cast<std::int8_t>(first);
        return next(Field::Level1);
    case Field::Level1:
        settings_.level1 = escalationShown(bytes_);
        return next(Field::Level2);
    case Field::Level2:
        settings_.level2 = escalationShown(bytes_);
        events_.settings(settings_);
        return next(Field::Kind);
    }
}

void DownloadParser::completeKind(std::uint8_t kind) {
    switch (kind) {
    case kEot:
        end_ = DownloadEnd::Complete;
        break;
    case kAbort:
        end_ = DownloadEnd::Aborted;
        break;
    case kEnq:
        settings_ = {};
        return next(Field::SettingsFirst);
    case kSoh:
        record_ = {};
        return next(Field::Index);
    default:
        break; // opens no record: skipped
    }
    next(Field::Kind);
}

// A CR ends the text; bytes beyond the longest text are dropped, and the text
// ends after the longest text and one byte more in any case.
void DownloadParser::completeText(std::uint8_t byte) {
    ++textBytesRead_;
    if (byte != kCr && record_.text.size() < kTextMaxLength)
        record_.text.push_back(static_cast<char>(byte));
    if (byte == kCr || textBytesRead_ == kTextReadLimit) {
        id_ = 0;
        idGroupsRead_ = 0;
        return next(Field::IdGroup);
    }
    next(Field::Text);
}

// Each group reads leniently over the characters that arrived; groups above
// 255 count with their full value.
void DownloadParser::completeIdGroup() {
    id_ = id_ * kIdGroupBase + leadingNumber(bytes_);
    if (++idGroupsRead_ < kIdGroupCount)
        return next(Field::IdGroup);
    record_.transmitterId = std::to_string(id_);
    next(Field::Trailing);
}

void DownloadParser::silence() {
    if (end_)
        return;
    if (field_ == Field::Kind)
        end_ = DownloadEnd::Silent;
    else if (field_ == Field::IdGroup && !bytes_.empty())
        complete();
    else
        cutShort(inSettings() ? DownloadEnd::SettingsCut : DownloadEnd::RecordCut);
}

void DownloadParser::lineLost() {
    if (!end_)
        cutShort(DownloadEnd::LineLost);
}

// A record cut short is dropped; a settings record reports what arrived of it.
void DownloadParser::cutShort(DownloadEnd end) {
    if (inSettings())
        events_.settings(settings_);
    end_ = end;
}

DownloadEnd readDownload(ByteSource& line, DownloadEvents& events) {
    DownloadParser parser(events);
    std::array<std::uint8_t, kCapcodeWidth> buffer{};
    while (!parser.end()) {
        const LineRead read = line.read(std::span(buffer).first(parser.bytesWanted()));
        parser.feed(std::span(buffer).first(read.count));
        if (read.end == ReadEnd::LineLost)
            parser.lineLost();
        else if (!read.filled())
            parser.silence();
    }
    return *parser.end();
}

} // namespace kestrix
