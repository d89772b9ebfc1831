#include "pasted_titles.h"

#include "entry_cells.h"

#include <algorithm>

namespace kestrix {

namespace {

// The names of a table file's entry columns: "index" and the catalogue's.
QStringList tableFileColumns() {
    QStringList names{QStringLiteral("index")};
    for (const EntryField& field : kEntryFields)
        names << QString::fromLatin1(field.name.data(), field.name.size());
    return names;
}

// A title row copied from the grid in English or in the window's language,
// or from a table file.
bool isKnownTitle(const QString& cell) {
    const QString title = cell.trimmed();
    for (int column = 0; column < kGridColumnCount; ++column)
        if (title.compare(columnTitle(column), Qt::CaseInsensitive) == 0 ||
            title.compare(englishColumnTitle(column), Qt::CaseInsensitive) == 0)
            return true;
    return tableFileColumns().contains(title, Qt::CaseInsensitive);
}

// The columns whose values are numbers (the index, an ID, a capcode, a tick):
// a title there holds no digit.
bool takesNumber(int column) {
    if (column <= kIndexColumn || column >= kGridColumnCount)
        return true;
    const EntryField& field = fieldOf(column);
    return field.kind == FieldKind::Flag || (field.kind == FieldKind::Text && field.numberLike);
}

bool hasDigit(const QString& cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](QChar character) { return character.isDigit(); });
}

bool readsAsTitles(const QStringList& row, int firstColumn) {
    bool numberColumnMet = false;
    for (qsizetype at = 0; at < row.size(); ++at) {
        if (!takesNumber(firstColumn + static_cast<int>(at)))
            continue;
        if (row[at].trimmed().isEmpty() || hasDigit(row[at]))
            return false;
        numberColumnMet = true;
    }
    return numberColumnMet;
}

} // namespace

FirstRow firstRowOf(const CellBlock& block, int firstColumn) {
    if (block.isEmpty() || block.first().isEmpty())
        return FirstRow::Data;
    const QStringList& row = block.first();
    if (std::all_of(row.begin(), row.end(), isKnownTitle))
        return FirstRow::KnownTitles;
    return block.size() > 1 && readsAsTitles(row, firstColumn) ? FirstRow::UnknownTitles
                                                               : FirstRow::Data;
}

QString unknownTitlesText(const QStringList& row) {
    return QCoreApplication::translate(
               "kestrix::PastedTitles",
               "the first line (%1) reads as column titles, but not every one of "
               "them is known. Give it the grid's titles (%2) or a "
               "table file's (%3), or paste without a line of titles.")
        .arg(row.join(QStringLiteral(", ")), columnTitles().join(QStringLiteral(", ")),
             tableFileColumns().join(QStringLiteral(", ")));
}

} // namespace kestrix
