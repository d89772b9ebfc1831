#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What poppler's tools (poppler-utils) read from a PDF file: its text, its
// page count and paper, its fonts. Each tool runs to its end within a minute;
// a tool that fails gives an empty text.

inline QString popplerOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the pages from first to last (all of them for 0), each line as
// laid out on the page.
inline QString pdfText(const QString& pdf, int first = 0, int last = 0) {
    QStringList arguments{"-layout", "-enc", "UTF-8"};
    if (first > 0)
        arguments << "-f" << QString::number(first) << "-l" << QString::number(last);
    return popplerOutput("pdftotext", arguments << pdf << "-");
}

// pdfinfo's lines: "Pages:", "Page size:" and the rest.
inline QString pdfInfo(const QString& pdf) {
    return popplerOutput("pdfinfo", {pdf});
}

// The page count pdfinfo gives; 0 when it gives none.
inline int pdfPageCount(const QString& pdf) {
    const auto match =
        QRegularExpression(R"(^Pages:\s+(\d+)$)", QRegularExpression::MultilineOption)
            .match(pdfInfo(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// pdffonts' table: a line for each font, its "emb" column yes or no.
inline QString pdfFonts(const QString& pdf) {
    return popplerOutput("pdffonts", {pdf});
}

// The text without its blanks runs: cells of a row as one blank apart.
inline QString simplifiedLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split('\n'))
        lines << line.simplified();
    return lines.join('\n');
}
