/*
 * Turns a block of cells into clipboard data and back. Copying writes the same rows twice,
 * tab-separated and as CSV, through one quoting routine. Pasting settles on a separator, or on one
 * cell a line, and a text that cannot be parsed comes back as the reader's message in place of a
 * block.
 */
#include "grid_clipboard.h"

#include "csv_records.h"

#include <QMimeData>
#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrix {

namespace {

constexpr char kCsvType[] = "text/csv";
constexpr char kTab = '\t';
constexpr char kComma = ',';

// The separator decides too: 1,5 is quoted in the CSV but stays bare in the tab-separated text.
QString quotedIfNeeded(const QString& cell, QChar separator) {
    static const QRegularExpression needsQuotes(QStringLiteral("[\"\\r\\n]"));
    if (!cell.contains(separator) && !cell.contains(needsQuotes))
        return cell;
    QString quoted = cell;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled as
    // well: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString separatedText(const CellBlock& block, QChar separator) {
    QString text;
    for (const QStringList& row : block) {
        QStringList cells;
        for (const QString& cell : row)
            cells << quotedIfNeeded(cell, separator);
        text += cells.join(separator) + QLatin1String("\r\n");
    }
    return text;
}

std::variant<CellBlock, QString> readBlock(const QString& text, char separator) {
    std::vector<CsvRecord> records;
    try {
        records = readCsvRecords(text.toStdString(), separator);
    } catch (const CsvSyntaxError& error) {
        return QString::fromStdString(error.what());
    }
    CellBlock block;
    for (const CsvRecord& record : records) {
        QStringList row;
        for (const std::string& field : record.fields)
            row << QString::fromStdString(field);
        block << row;
    }
    // Empty lines after rows of several cells are no rows; in a column they
    // are empty cells.
    while (block.size() > 1 && block.first().size() > 1 && block.last() == QStringList{QString()})
        block.removeLast();
    return block;
}

// Read as CSV, every row holds the same number of cells, two at least.
bool looksLikeCsv(const QString& text) {
    const auto read = readBlock(text, kComma);
    const auto* block = std::get_if<CellBlock>(&read);
    if (!block || block->isEmpty())
        return false;
    // The first row sets the width: "a,b" above "c" has two cells, then one, so it is no CSV and
    // ends as a column of two cells.
    const qsizetype cells = block->first().size();
    return cells > 1 && std::all_of(block->begin(), block->end(), [cells](const QStringList& row) {
               return row.size() == cells;
           });
}

CellBlock columnOf(const QString& text) {
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r?\\n")));
    // Only the one empty piece after a final line break goes; empty lines before it stay as empty
    // cells. An empty text splits into one empty piece and so gives an empty block.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    CellBlock block;
    for (const QString& line : lines)
        block << QStringList{line};
    return block;
}

} // namespace

QMimeData* mimeDataOf(const CellBlock& block) {
    auto* data = new QMimeData;
    data->setText(separatedText(block, QLatin1Char(kTab)));
    data->setData(QString::fromLatin1(kCsvType),
                  separatedText(block, QLatin1Char(kComma)).toUtf8());
    return data;
}

std::variant<CellBlock, QString> blockOf(const QMimeData& data) {
    if (data.hasFormat(QString::fromLatin1(kCsvType)))
        return readBlock(QString::fromUtf8(data.data(QString::fromLatin1(kCsvType))), kComma);
    const QString text = data.text();
    // Tabs are tested before commas, so that "1,5", a tab and "2" give two cells with the comma
    // kept.
    if (text.contains(QLatin1Char(kTab)))
        return readBlock(text, kTab);
    if (looksLikeCsv(text))
        return readBlock(text, kComma);
    return columnOf(text);
}

} // namespace kestrix
