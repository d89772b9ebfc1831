/*
 * Decides whether the first row of a pasted block holds column titles or data, and words the
 * message for titles that are not known. firstRowOf looks for known titles first, and only then
 * judges by the cells that fall into number columns.
 */
#include "pasted_titles.h"

#include "entry_cells.h"
#include "table_file.h"

#include <algorithm>

namespace kestrix {

namespace {

bool isKnownTitle(const QString& cell) {
    const QString title = cell.trimmed();
    const auto& fileColumns = tableFileEntryColumns();
    return columnTitles().contains(title, Qt::CaseInsensitive) ||
           std::any_of(fileColumns.begin(), fileColumns.end(), [&title](const std::string& name) {
               return title.compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0;
           });
}

// The columns whose values are numbers: a title there holds no digit.
bool takesNumber(int column) {
    return column != kTextColumn && column != kRateColumn;
}

bool hasDigit(const QString& cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](QChar character) { return character.isDigit(); });
}

// A single empty cell or digit in a number column makes the row data. Text and rate columns prove
// nothing, so a row that covers only those is data too.
bool readsAsTitles(const QStringList& row, int firstColumn) {
    bool numberColumnMet = false;
    for (qsizetype at = 0; at < row.size(); ++at) {
        // Cells count from the column pasted at: with firstColumn 2, the third cell (at 2) belongs
        // to column 4.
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
    // An empty row must leave here, since all_of is true for no cells and would report known
    // titles.
    if (block.isEmpty() || block.first().isEmpty())
        return FirstRow::Data;
    const QStringList& row = block.first();
    if (std::all_of(row.begin(), row.end(), isKnownTitle))
        return FirstRow::KnownTitles;
    // A lone row with unknown words stays data: titles need at least one row below them.
    return block.size() > 1 && readsAsTitles(row, firstColumn) ? FirstRow::UnknownTitles
                                                               : FirstRow::Data;
}

QString unknownTitlesText(const QStringList& row) {
    QStringList fileColumns;
    for (const std::string& name : tableFileEntryColumns())
        fileColumns << QString::fromStdString(name);
    return QStringLiteral("the first line (%1) reads as column titles, but not every one of them "
                          "is known. Give it the grid's titles (%2) or a table file's (%3), or "
                          "paste without a line of titles.")
        .arg(row.join(QStringLiteral(", ")), columnTitles().join(QStringLiteral(", ")),
             fileColumns.join(QStringLiteral(", ")));
}

} // namespace kestrix
