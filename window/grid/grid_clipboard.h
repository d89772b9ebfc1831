#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

class QMimeData;

namespace kestrix {

// A rectangle of cells, row by row.
using CellBlock = QList<QStringList>;

// The clipboard's data of a block: tab-separated text as plain text (what
// spreadsheets paste) and the same as CSV (text/csv). A cell that holds a
// separator, a quote or a line break is quoted, its quotes doubled.
QMimeData* mimeDataOf(const CellBlock& block);

// The block a pasted text holds: text/csv where it is offered, as a copy
// from the grid offers it, since it says every cell exactly (the plain text of
// one column cannot: a cell a line, and guessed at). Else plain text: with a
// tab it is tab-separated; plain text that reads as CSV with the same number
// of cells (two at least) in every row is CSV; any other text is one column,
// a cell a line. A final line break adds no row, nor do empty lines after
// rows of several cells. Quoted cells may hold separators and line breaks.
// The reason when the text cannot be read.
std::variant<CellBlock, QString> blockOf(const QMimeData& data);

} // namespace kestrix
