/*
 * Converts between an entry's values and the text of a grid cell. cellText reads and withCell
 * writes; both find the column's field through fieldOf and branch on its kind. withCell works on
 * its own copy of the entry and returns either that copy or the reason for a refusal, so a
 * caller's entry stays as it was until the caller stores the result. Column numbers run one ahead
 * of the field catalogue, because column 0 is the index.
 */
#include "entry_cells.h"

#include "codepage.h"
#include "control_characters.h"
#include "index_names.h"
#include "translated_phrase.h"
#include "transmitter_table.h"

#include <QCoreApplication>

#include <array>
#include <cstdint>

namespace kestrix {

namespace {

constexpr char kIndexTitle[] = QT_TRANSLATE_NOOP("kestrix::EntryCells", "Index");

// The items of the editor's rate group, by their captions' first words.
struct RateItem {
    // The English source, which QT_TRANSLATE_NOOP only marks for translation; shownRateWord looks
    // the translation up at each call.
    const char* word;
    std::int32_t code;
};
constexpr std::array<RateItem, 3> kRateItems = {
    {{QT_TRANSLATE_NOOP("kestrix::EntryCells", "Slow"), kRateSlow},
     {QT_TRANSLATE_NOOP("kestrix::EntryCells", "Medium"), kRateMedium},
     {QT_TRANSLATE_NOOP("kestrix::EntryCells", "Fast"), kRateFast}}};

QString shownRateWord(const RateItem& item) {
    return QCoreApplication::translate("kestrix::EntryCells", item.word);
}

// A rate typed or pasted in the window's language or in English.
bool isRateWord(const QString& text, const RateItem& item) {
    const QString word = text.trimmed();
    return word.compare(shownRateWord(item), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String(item.word), Qt::CaseInsensitive) == 0;
}

// A field's title or noun in the window's language.
QString shownFieldText(const char* text) {
    return QCoreApplication::translate(kEntryFieldsContext, text);
}

QString fromTable(const std::string& bytes) {
    return QString::fromStdU16String(fromCodePage(bytes));
}

std::string toTable(const QString& text) {
    return toCodePage(text.toStdU16String());
}

// An entry without a rate reads as slow here without being changed, since code is a copy. A code
// outside kRateItems falls through the loop and shows as its number.
QString rateText(std::int32_t code) {
    if (code == kRateNone)
        code = kRateSlow;
    for (const RateItem& item : kRateItems)
        if (item.code == code)
            return shownRateWord(item);
    return QString::number(code);
}

// Takes words only: a number such as rateText gives for an unlisted code matches no item and is
// refused.
std::variant<EntryValues, QString> withRate(EntryValues entry, const QString& text) {
    for (const RateItem& item : kRateItems)
        if (isRateWord(text, item)) {
            entry.rate = item.code;
            return entry;
        }
    return QCoreApplication::translate("kestrix::EntryCells", "a rate is Slow, Medium or Fast");
}

std::variant<EntryValues, QString> withFlag(EntryValues entry, const EntryField& field,
                                            const QString& text) {
    const QString flag = text.trimmed();
    if (flag != QLatin1String("0") && flag != QLatin1String("1"))
        return QCoreApplication::translate("kestrix::EntryCells",
                                           "a tick is 1 (ticked) or 0 (not ticked)");
    entry.*field.flag = flag == QLatin1String("1");
    return entry;
}

// "U+000A".
QString codePointName(QChar character) {
    // A line feed is 10, in hex "a", padded to "000a" and then put in capitals.
    return QStringLiteral("U+") +
           QString::number(character.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

// The text with each control character as \xHH, so that a message shows
// where it stands instead of breaking a line there.
QString withControlsEscaped(const QString& text) {
    // A tab becomes \x09 and U+0085 becomes \x85; two hex digits hold every control character, as
    // the last is U+009F.
    QString escaped;
    for (const QChar character : text)
        escaped += character.category() == QChar::Other_Control
                       ? QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'))
                       : QString(character);
    return escaped;
}

std::variant<EntryValues, QString> withText(EntryValues entry, const EntryField& field,
                                            const QString& text) {
    const QString noun = shownFieldText(field.noun);
    // The limit counts UTF-16 units, outer spaces included; a text of exactly field.width passes.
    if (static_cast<std::size_t>(text.size()) > field.width)
        return QCoreApplication::translate("kestrix::EntryCells", "%1 takes at most %2 characters")
            .arg(noun)
            .arg(field.width);
    // The position counts from 0 and the message from 1, so a tab at the very start is named as
    // character 1.
    if (const auto at = firstControlCharacter(text))
        return QCoreApplication::translate("kestrix::EntryCells",
                                           "%1 takes no control character, and character %2 is %3")
            .arg(noun)
            .arg(*at + 1)
            .arg(codePointName(text.at(*at)));
    entry.*field.text = toTable(text);
    return entry;
}

} // namespace

// Column 1 is the catalogue's first field. Column 0 would turn -1 into a huge size_t, for which
// at() throws std::out_of_range, so the index column has to be ruled out before the call.
const EntryField& fieldOf(int column) {
    return kEntryFields.at(static_cast<std::size_t>(column - 1));
}

// isEditable has to come first: it keeps the index and columns past the grid away from fieldOf,
// which throws for them. The tick and rate tests rely on the same order.
bool isTextColumn(int column) {
    return isEditable(column) && fieldOf(column).kind == FieldKind::Text;
}

bool isTickColumn(int column) {
    return isEditable(column) && fieldOf(column).kind == FieldKind::Flag;
}

bool isRateColumn(int column) {
    return isEditable(column) && fieldOf(column).kind == FieldKind::Rate;
}

QStringList rateWords() {
    QStringList words;
    for (const RateItem& item : kRateItems)
        words << shownRateWord(item);
    return words;
}

// A text takes its width in characters of average width, a rate its longest
// word; the title may be wider still.
QString widestCellText(int column) {
    if (column == kIndexColumn)
        return shownIndexCaption(kLastContactClosureIndex);
    const EntryField& field = fieldOf(column);
    QString widest = columnTitle(column);
    // A field of 16 characters under a title of 10 is measured as 16 times the letter n, while a
    // title of 16 or more stays.
    if (field.kind == FieldKind::Text && static_cast<qsizetype>(field.width) > widest.size())
        widest = QString(static_cast<qsizetype>(field.width), QLatin1Char('n'));
    for (const RateItem& item : kRateItems)
        if (field.kind == FieldKind::Rate && shownRateWord(item).size() > widest.size())
            widest = shownRateWord(item);
    return widest;
}

QString columnTitle(int column) {
    if (column == kIndexColumn)
        return QCoreApplication::translate("kestrix::EntryCells", kIndexTitle);
    return shownFieldText(fieldOf(column).title);
}

QString englishColumnTitle(int column) {
    return column == kIndexColumn ? QString::fromLatin1(kIndexTitle)
                                  : QString::fromLatin1(fieldOf(column).title);
}

QStringList columnTitles() {
    QStringList titles;
    for (int column = 0; column < kGridColumnCount; ++column)
        titles << columnTitle(column);
    return titles;
}

QString shownIndexCaption(int index) {
    return translatedPhrase(indexCaptionPhrase(index));
}

QString cellText(const EntryValues& entry, int index, int column) {
    if (column == kIndexColumn)
        return QString::number(index);
    const EntryField& field = fieldOf(column);
    switch (field.kind) {
    case FieldKind::Text:
        return fromTable(entry.*field.text);
    case FieldKind::Rate:
        return rateText(entry.rate);
    case FieldKind::Flag:
        break;
    }
    return QString::fromStdString(flagText(entry.*field.flag));
}

bool isEditable(int column) {
    return column > kIndexColumn && column < kGridColumnCount;
}

// Rate and tick columns also answer with their catalogue width; 0 is for the index and for columns
// outside the grid.
int typedLengthLimit(int column) {
    return isEditable(column) ? static_cast<int>(fieldOf(column).width) : 0;
}

std::variant<EntryValues, QString> withCell(EntryValues entry, int column, const QString& text) {
    if (!isEditable(column))
        return QCoreApplication::translate("kestrix::EntryCells", "the index is not changed");
    const EntryField& field = fieldOf(column);
    switch (field.kind) {
    case FieldKind::Text:
        return withText(std::move(entry), field, text);
    case FieldKind::Rate:
        return withRate(std::move(entry), text);
    case FieldKind::Flag:
        break;
    }
    return withFlag(std::move(entry), field, text);
}

QString refusedCellText(int index, int column, const QString& value, const QString& reason) {
    // The three strings go into one arg call, which fills their places in a single pass: a value
    // such as "%4" stays as typed instead of taking in the reason.
    return QCoreApplication::translate("kestrix::EntryCells",
                                       "Index %1, column %2, value \"%3\": %4.")
        .arg(index)
        .arg(columnTitle(column), withControlsEscaped(value), reason);
}

} // namespace kestrix
