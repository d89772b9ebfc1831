#pragma once

#include <QStringList>
#include <QTableWidget>

// Each row of a table widget as one line, its cells' texts joined by " | ",
// so that a test compares a whole table with a list of lines.
inline QStringList rowTexts(const QTableWidget& table) {
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.item(row, column)->text();
        rows << cells.join(" | ");
    }
    return rows;
}
