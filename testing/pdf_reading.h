#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What poppler's tools (poppler-utils) read from a PDF file: its text, its
// words with where they stand, its page count and paper, its fonts. Each tool runs to its end
// within a minute; a tool that fails gives an empty text.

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

// A word on a page as pdftotext -bbox finds it: its text, its page (from 1)
// and its box in points, with the size of its page.
struct PdfWord {
    QString text;
    int page = 0;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    double pageWidth = 0;
    double pageHeight = 0;
};

// Every word of the PDF with where it stands, in the order of the pages.
inline QList<PdfWord> pdfWords(const QString& pdf) {
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
    QList<PdfWord> words;
    PdfWord current;
    for (const QString& line :
         popplerOutput("pdftotext", {"-bbox", "-enc", "UTF-8", pdf, "-"}).split('\n')) {
        if (const auto found = page.match(line); found.hasMatch()) {
            ++current.page;
            current.pageWidth = found.captured(1).toDouble();
            current.pageHeight = found.captured(2).toDouble();
        } else if (const auto found = word.match(line); found.hasMatch()) {
            current.xMin = found.captured(1).toDouble();
            current.yMin = found.captured(2).toDouble();
            current.xMax = found.captured(3).toDouble();
            current.yMax = found.captured(4).toDouble();
            current.text = found.captured(5)
                               .replace("&lt;", "<")
                               .replace("&gt;", ">")
                               .replace("&quot;", "\"")
                               .replace("&apos;", "'")
                               .replace("&amp;", "&");
            words << current;
        }
    }
    return words;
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
