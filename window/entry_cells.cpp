/*
 * Translates between a table entry and the texts of its grid cells. cellText turns one value into
 * text; withCell goes the other way on its own copy of the entry and returns either the changed
 * copy or, as a QString, the reason for refusing. Typed texts are checked for length and control
 * characters before they are converted to the code page, while rates and ticks accept only fixed
 * words. refusedCellText wraps such a reason in a full message.
 */
#include "entry_cells.h"

#include "codepage.h"
#include "control_characters.h"
#include "transmitter_table.h"

#include <array>
#include <cstdint>

namespace kestrix {

namespace {

// Looked up by column number, so the order must follow the column constants.
constexpr std::array<const char*, kGridColumnCount> kTitles = {
    "Index", "Transmitter ID", "Pager Capcode", "Text", "Rate", "Disabled", "Pendant"};

constexpr int kXepPendantIndex = 301;
constexpr int kLastContactClosureIndex = 309;

// The entry editor's edits: XmitIDtxt, Captxt and Msgtxt.
constexpr int kTransmitterIdLength = TransmitterTable::kTransmitterIdCapacity - 1;
constexpr int kCapcodeLength = TransmitterTable::kCapcodeCapacity - 1;
constexpr int kTextLength = TransmitterTable::kTextCapacity - 1;

// The items of the editor's rate group, by their captions' first words.
struct RateItem {
    const char* word;
    std::int32_t code;
};
constexpr std::array<RateItem, 3> kRateItems = {
    {{"Slow", kRateSlow}, {"Medium", kRateMedium}, {"Fast", kRateFast}}};

QString fromTable(const std::string& bytes) {
    return QString::fromStdU16String(fromCodePage(bytes));
}

std::string toTable(const QString& text) {
    return toCodePage(text.toStdU16String());
}

// An entry without a rate reads as Slow. A code outside the three items shows as its number, which
// withRate refuses when it is typed back.
QString rateText(std::int32_t code) {
    if (code == kRateNone)
        code = kRateSlow;
    for (const RateItem& item : kRateItems)
        if (item.code == code)
            return QString::fromLatin1(item.word);
    return QString::number(code);
}

std::variant<EntryValues, QString> withRate(EntryValues entry, const QString& text) {
    // Case and blank ends don't count, so " fast " is taken as Fast.
    for (const RateItem& item : kRateItems)
        if (text.trimmed().compare(QLatin1String(item.word), Qt::CaseInsensitive) == 0) {
            entry.rate = item.code;
            return entry;
        }
    return QStringLiteral("a rate is Slow, Medium or Fast");
}

std::variant<bool, QString> flagOf(const QString& text) {
    const QString flag = text.trimmed();
    if (flag == QLatin1String("0") || flag == QLatin1String("1"))
        return flag == QLatin1String("1");
    return QStringLiteral("a tick is 1 (ticked) or 0 (not ticked)");
}

QString fieldName(int column) {
    if (column == kTransmitterIdColumn)
        return QStringLiteral("a transmitter ID");
    return column == kCapcodeColumn ? QStringLiteral("a pager capcode") : QStringLiteral("a text");
}

// "U+000A".
QString codePointName(QChar character) {
    return QStringLiteral("U+") +
           QString::number(character.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

// The text with each control character as \xHH, so that a message shows
// where it stands instead of breaking a line there.
QString withControlsEscaped(const QString& text) {
    QString escaped;
    // A tab between A and B comes out as A\x09B. A backslash already in the text stays single, so
    // the result is for reading, not for converting back.
    for (const QChar character : text)
        escaped += character.category() == QChar::Other_Control
                       ? QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'))
                       : QString(character);
    return escaped;
}

std::variant<EntryValues, QString> withText(EntryValues entry, int column, const QString& text) {
    const int limit = typedLengthLimit(column);
    // Counts the UTF-16 units of the text as typed, before conversion; exactly the limit still
    // passes.
    if (text.size() > limit)
        return QStringLiteral("%1 takes at most %2 characters").arg(fieldName(column)).arg(limit);
    // The position found counts from 0 and the message from 1: a line feed at position 2 is
    // reported as character 3, U+000A.
    if (const auto at = firstControlCharacter(text))
        return QStringLiteral("%1 takes no control character, and character %2 is %3")
            .arg(fieldName(column))
            .arg(*at + 1)
            .arg(codePointName(text.at(*at)));
    std::string& field = column == kTransmitterIdColumn ? entry.transmitterId
                         : column == kCapcodeColumn     ? entry.capcode
                                                        : entry.text;
    field = toTable(text);
    return entry;
}

} // namespace

QString columnTitle(int column) {
    // The cast makes a negative column a huge number, so at() throws std::out_of_range for it just
    // as for one past the end.
    return QString::fromLatin1(kTitles.at(static_cast<std::size_t>(column)));
}

QStringList columnTitles() {
    QStringList titles;
    for (int column = 0; column < kGridColumnCount; ++column)
        titles << columnTitle(column);
    return titles;
}

QString indexCaption(int index) {
    if (index == kXepPendantIndex)
        return QStringLiteral("%1 XEP pendant").arg(index);
    // Closures count from 1 after the pendant's index: 302 is closure 1, and 309 is closure 8.
    if (index > kXepPendantIndex && index <= kLastContactClosureIndex)
        return QStringLiteral("%1 Contact closure %2").arg(index).arg(index - kXepPendantIndex);
    return QString::number(index);
}

QString cellText(const EntryValues& entry, int index, int column) {
    switch (column) {
    case kIndexColumn:
        return QString::number(index);
    case kTransmitterIdColumn:
        return fromTable(entry.transmitterId);
    case kCapcodeColumn:
        return fromTable(entry.capcode);
    case kTextColumn:
        return fromTable(entry.text);
    case kRateColumn:
        return rateText(entry.rate);
    case kDisabledColumn:
        return entry.disabled ? QStringLiteral("1") : QStringLiteral("0");
    // Takes the pendant column, but also a number that is no column, so callers must pass a real
    // one.
    default:
        return entry.pendant ? QStringLiteral("1") : QStringLiteral("0");
    }
}

bool isEditable(int column) {
    return column > kIndexColumn && column < kGridColumnCount;
}

int typedLengthLimit(int column) {
    switch (column) {
    case kTransmitterIdColumn:
        return kTransmitterIdLength;
    case kCapcodeColumn:
        return kCapcodeLength;
    case kTextColumn:
        return kTextLength;
    default:
        // Stands for a column without typed text. withCell keeps such columns away from withText,
        // where a limit of 0 would refuse everything but an empty text.
        return 0;
    }
}

std::variant<EntryValues, QString> withCell(EntryValues entry, int column, const QString& text) {
    switch (column) {
    case kTransmitterIdColumn:
    case kCapcodeColumn:
    case kTextColumn:
        return withText(std::move(entry), column, text);
    case kRateColumn:
        return withRate(std::move(entry), text);
    case kDisabledColumn:
    case kPendantColumn: {
        const auto flag = flagOf(text);
        // A refused tick leaves before the entry is changed.
        if (const auto* reason = std::get_if<QString>(&flag))
            return *reason;
        (column == kDisabledColumn ? entry.disabled : entry.pendant) = std::get<bool>(flag);
        return entry;
    }
    // Column numbers outside the grid end here too, with the same reason.
    default:
        return QStringLiteral("the index is not changed");
    }
}

QString refusedCellText(int index, int column, const QString& value, const QString& reason) {
    // The three strings go in with a single arg call, so a typed value such as "%4" is shown as it
    // stands and not replaced by the reason.
    return QStringLiteral("Index %1, column %2, value \"%3\": %4.")
        .arg(index)
        .arg(columnTitle(column), withControlsEscaped(value), reason);
}

} // namespace kestrix
