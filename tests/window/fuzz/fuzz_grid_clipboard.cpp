// libFuzzer target for the grid's clipboard. The input is a block of cells:
// its first byte gives the number of columns, the rest is UTF-8 text whose
// unit separators (0x1F) part the cells, filled in row by row. The block's
// clipboard data, pasted, must give the same cells; so must its CSV alone
// (a program that offers only text/csv), and its plain text alone when it
// has several columns (what a spreadsheet takes, and gives back) or when no
// cell holds a comma, a quote or a line break. The input pasted as plain
// text must be read or refused. A check that breaks aborts, which the fuzzer
// reports with the input.

#include "fuzz_checks.h"
#include "grid_clipboard.h"

#include <QByteArray>
#include <QMimeData>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

namespace {

using namespace kestrix;
using fuzz::require;

constexpr int kMostColumns = 8;
constexpr char kCellSeparator = '\x1f';
constexpr char kCsvType[] = "text/csv";

CellBlock blockOfInput(const std::uint8_t* data, std::size_t size) {
    const int columns = 1 + data[0] % kMostColumns;
    const QStringList cells =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1))
            .split(QLatin1Char(kCellSeparator));
    CellBlock block;
    for (const QString& cell : cells) {
        if (block.isEmpty() || block.last().size() == columns)
            block << QStringList();
        block.last() << cell;
    }
    while (block.last().size() < columns)
        block.last() << QString();
    return block;
}

bool pastesAs(const QMimeData& data, const CellBlock& block) {
    const auto pasted = blockOf(data);
    const auto* cells = std::get_if<CellBlock>(&pasted);
    return cells != nullptr && *cells == block;
}

// Whether a one-column block's plain text, a cell a line, says its cells
// without quoting or a comma that could read as CSV.
bool plainColumn(const CellBlock& block) {
    static const QRegularExpression special(QStringLiteral("[,\"\\r\\n]"));
    for (const QStringList& row : block)
        if (row.size() != 1 || row.first().contains(special))
            return false;
    return true;
}

void checkPasteOfCopy(const CellBlock& block) {
    const std::unique_ptr<QMimeData> copied(mimeDataOf(block));
    require(pastesAs(*copied, block));
    QMimeData csvOnly;
    csvOnly.setData(QString::fromLatin1(kCsvType), copied->data(QString::fromLatin1(kCsvType)));
    require(pastesAs(csvOnly, block));
    if (block.first().size() > 1 || plainColumn(block)) {
        QMimeData textOnly;
        textOnly.setText(copied->text());
        require(pastesAs(textOnly, block));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    QMimeData pasted;
    pasted.setText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    blockOf(pasted);
    checkPasteOfCopy(blockOfInput(data, size));
    return 0;
}
