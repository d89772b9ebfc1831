// The report on paper: a flow of pieces (the title, lines of facts, the
// tables, the signature lines) each measured once and never split, put on
// pages from the top; a table that goes on over a page starts the new page
// with its title row again. Every text wraps within its room, inside a word
// too when the word alone is wider (a label of 80 "W"), so that every
// character is on the page. Every page gets "page N of M" at its foot, once
// the flow has been paged and M is known.

#include "report_pdf.h"

#include "file_replace.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace kestrix {

namespace {

// The sizes of the page, in points.
constexpr double kMarginPoints = 48;
constexpr double kFooterPoints = 24;
constexpr double kCellPaddingPoints = 2.5;
constexpr double kSectionGapPoints = 10;
constexpr double kSignatureHeightPoints = 72;
constexpr double kPointsPerInch = 72;
// Font sizes, in points.
constexpr double kTitleSize = 17;
constexpr double kHeadingSize = 11.5;
constexpr double kBodySize = 8.5;
// A sans-serif font that every character of Windows-1252 and the control
// pictures are in; the PDF embeds what it uses.
constexpr char kFontFamily[] = "DejaVu Sans";
constexpr char kMonospaceFamily[] = "DejaVu Sans Mono";
// Room beyond a cell's measured text, so that rounding never wraps its last
// character.
constexpr double kCellSlackPoints = 1;

QString qText(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QFont reportFont(const char* family, double points, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Letters are never joined into ligatures (fi, ff), which would reach a
    // reader copying the text, or a search, as other characters.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A text laid out within a width, once: wrapped at word boundaries, and
// inside a word only where the word alone is wider than the width. It is
// measured and drawn from the same lines, so that what is drawn takes the
// height measured.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, double width, const QPaintDevice& device)
        : layout_(std::make_shared<QTextLayout>(text, font, &device)) {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
        layout_->beginLayout();
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height_));
            height_ += line.height();
        }
        layout_->endLayout();
    }

    double height() const { return height_; }
    void draw(QPainter& painter, QPointF topLeft) const { layout_->draw(&painter, topLeft); }

private:
    std::shared_ptr<QTextLayout> layout_; // shared: the pieces' drawings are copied
    double height_ = 0;
};

// One piece of the flow, measured: drawn with its top at a given height.
struct Piece {
    using Drawing = std::function<void(QPainter&, double top)>;
    Piece(double height, Drawing draw) : height(height), draw(std::move(draw)) {}

    double height = 0;
    Drawing draw;
    // A heading stays on the page of what follows it.
    bool keepWithNext = false;
    // The title row of the table this row belongs to, repeated on a new page.
    std::optional<std::size_t> titleRow;
};

// Pieces in the writer's units, for a page of the writer's size.
class Flow {
public:
    explicit Flow(QPdfWriter& writer)
        : writer_(writer), unit_(writer.resolution() / kPointsPerInch),
          left_(kMarginPoints * unit_), width_(writer.width() - 2 * kMarginPoints * unit_) {}

    double points(double value) const { return value * unit_; }
    double pageTop() const { return points(kMarginPoints); }
    double pageBottom() const { return writer_.height() - points(kMarginPoints + kFooterPoints); }

    const std::vector<Piece>& pieces() const { return pieces_; }

    void addTitle(const QString& text) { addLine(text, reportFont(kFontFamily, kTitleSize, true)); }

    void addHeading(const QString& text) {
        addGap();
        addLine(text, reportFont(kFontFamily, kHeadingSize, true));
        pieces_.back().keepWithNext = true;
    }

    void addParagraph(const QString& text, const char* family = kFontFamily) {
        addLine(text, reportFont(family, kBodySize));
    }

    void addTable(const ReportTable& table, bool ruled = true);
    void addSignatures(const QString& technician);

private:
    void addGap() {
        pieces_.emplace_back(points(kSectionGapPoints), [](QPainter&, double) {});
    }

    void addLine(const QString& text, const QFont& font) {
        const WrappedText line(text, font, width_, writer_);
        pieces_.emplace_back(line.height(), [this, line](QPainter& painter, double top) {
            line.draw(painter, QPointF(left_, top));
        });
    }

    std::vector<double> columnWidths(const std::vector<QStringList>& rows, const QFont& plain,
                                     const QFont& bold, const QStringList& titles) const;
    Piece rowPiece(const QStringList& cells, const std::vector<double>& widths, const QFont& font,
                   bool ruled) const;

    QPdfWriter& writer_;
    double unit_;
    double left_;
    double width_;
    std::vector<Piece> pieces_;
};

double widestWord(const QString& text, const QFontMetricsF& metrics) {
    double widest = 0;
    for (const QString& word : text.split(QLatin1Char(' ')))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

qsizetype columnCount(const QStringList& titles, const std::vector<QStringList>& rows) {
    qsizetype count = titles.size();
    for (const QStringList& row : rows)
        count = std::max(count, row.size());
    return count;
}

// Each column as wide as its widest cell, and its title's widest word (a
// title wraps before a cell does). When the columns are wider than the page
// together, a column no wider than an equal share of the page keeps its
// width, and the wider ones give up what they have beyond that share in
// proportion: a long text wraps (inside a word too, where the word alone is
// wider than its column) and the short columns beside it stay whole.
std::vector<double> Flow::columnWidths(const std::vector<QStringList>& rows, const QFont& plain,
                                       const QFont& bold, const QStringList& titles) const {
    const QFontMetricsF cellMetrics(plain, &writer_);
    const QFontMetricsF titleMetrics(bold, &writer_);
    const double padding = 2 * points(kCellPaddingPoints) + points(kCellSlackPoints);
    std::vector<double> widths(static_cast<std::size_t>(columnCount(titles, rows)), padding);
    for (qsizetype column = 0; column < titles.size(); ++column)
        widths[column] = widestWord(titles[column], titleMetrics) + padding;
    for (const QStringList& row : rows)
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] =
                std::max(widths[column], cellMetrics.horizontalAdvance(row[column]) + padding);
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    if (total <= width_)
        return widths;
    const double share = width_ / static_cast<double>(widths.size());
    double withinShares = 0;
    for (const double width : widths)
        withinShares += std::min(width, share);
    // What the wide columns keep of their width beyond the share.
    const double kept = (width_ - withinShares) / (total - withinShares);
    for (double& width : widths)
        width = std::min(width, share) + std::max(width - share, 0.0) * kept;
    return widths;
}

Piece Flow::rowPiece(const QStringList& cells, const std::vector<double>& widths, const QFont& font,
                     bool ruled) const {
    const double padding = points(kCellPaddingPoints);
    std::vector<WrappedText> texts;
    double height = 0;
    for (qsizetype column = 0; column < cells.size(); ++column) {
        texts.emplace_back(cells[column], font, widths[column] - 2 * padding, writer_);
        height = std::max(height, texts.back().height());
    }
    height += 2 * padding;
    return Piece(height,
                 [this, texts, widths, height, padding, ruled](QPainter& painter, double top) {
                     double x = left_;
                     for (std::size_t column = 0; column < texts.size(); ++column) {
                         texts[column].draw(painter, QPointF(x + padding, top + padding));
                         x += widths[column];
                     }
                     if (ruled)
                         painter.drawLine(QPointF(left_, top + height), QPointF(x, top + height));
                 });
}

void Flow::addTable(const ReportTable& table, bool ruled) {
    if (table.rows.empty() && !table.whenEmpty.empty()) {
        addParagraph(qText(table.whenEmpty));
        return;
    }
    const QFont plain = reportFont(kFontFamily, kBodySize);
    const QFont bold = reportFont(kFontFamily, kBodySize, true);
    QStringList titles;
    for (const std::string& title : table.titles)
        titles << qText(title);
    std::vector<QStringList> rows;
    for (const auto& row : table.rows) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << qText(cell);
        rows.push_back(cells);
    }
    const std::vector<double> widths = columnWidths(rows, plain, bold, titles);
    std::optional<std::size_t> titleRow;
    if (!titles.isEmpty()) {
        titleRow = pieces_.size();
        pieces_.push_back(rowPiece(titles, widths, bold, ruled));
        pieces_.back().keepWithNext = true;
    }
    for (const QStringList& row : rows) {
        pieces_.push_back(rowPiece(row, widths, plain, ruled));
        pieces_.back().titleRow = titleRow;
    }
}

// Two lines to sign on, side by side: the technician's and the site's, each
// with its caption below, as tall as the captions need.
void Flow::addSignatures(const QString& technician) {
    const QFont font = reportFont(kFontFamily, kBodySize);
    const double lineAt = points(kSignatureHeightPoints - 2 * kHeadingSize);
    const double captionAt = lineAt + points(2);
    const double column = width_ / 2;
    const double gap = points(kSectionGapPoints * 2);
    const std::vector<WrappedText> captions{
        WrappedText(QStringLiteral("Technician: %1 (name, signature, date)").arg(technician), font,
                    column - gap, writer_),
        WrappedText(QStringLiteral("For the site: name, signature, date"), font, column - gap,
                    writer_)};
    double height = points(kSignatureHeightPoints);
    for (const WrappedText& caption : captions)
        height = std::max(height, captionAt + caption.height());
    pieces_.emplace_back(height, [=, this](QPainter& painter, double top) {
        for (std::size_t side = 0; side < captions.size(); ++side) {
            const double x = left_ + static_cast<double>(side) * column;
            painter.drawLine(QPointF(x, top + lineAt), QPointF(x + column - gap, top + lineAt));
            captions[side].draw(painter, QPointF(x, top + captionAt));
        }
    });
}

std::string givenOrNot(const std::string& text) {
    return text.empty() ? std::string("not given") : text;
}

void addReport(Flow& flow, const CommissioningReport& report) {
    flow.addTitle(QStringLiteral("Commissioning report"));
    flow.addTable({{},
                   {{"Site", givenOrNot(report.names.site)},
                    {"Unit", givenOrNot(report.names.unit)},
                    {"Technician", givenOrNot(report.names.technician)},
                    {"Date and time", report.createdAt},
                    {"Kestrix version", report.kestrixVersion},
                    {"Port and adapter", report.lastTransfer}},
                   {}},
                  false);
    flow.addHeading(QStringLiteral("Global settings"));
    flow.addTable(report.settings);
    flow.addHeading(QStringLiteral("Entries in use (%1)").arg(report.entries.rows.size()));
    flow.addTable(report.entries);
    if (!report.held.rows.empty()) {
        flow.addHeading(QStringLiteral("Held but not sent (%1)").arg(report.held.rows.size()));
        flow.addParagraph(QStringLiteral("These entries hold an ID or a capcode but no text: a "
                                         "send leaves them out, so the unit is taken to forget "
                                         "them, though it may keep them."));
        flow.addTable(report.held);
    }
    flow.addHeading(qText(report.changesHeading));
    flow.addTable(report.changes);
    flow.addHeading(QStringLiteral("Verification"));
    flow.addParagraph(qText(report.verification));
    flow.addHeading(QStringLiteral("SHA-256 of the programming"));
    flow.addParagraph(QStringLiteral("The hash of what a send of this table leaves in the unit, "
                                     "as the programming history records it for that send, so "
                                     "that this paper can be matched to its record:"));
    if (report.imageSha256.empty())
        flow.addParagraph(QStringLiteral("None: a send would refuse this table's settings."));
    else
        flow.addParagraph(qText(report.imageSha256), kMonospaceFamily);
    flow.addHeading(QStringLiteral("Signatures"));
    flow.addSignatures(qText(givenOrNot(report.names.technician)));
}

// Where each piece goes: the pieces of each page with their tops.
using Placed = std::vector<std::pair<std::size_t, double>>;

std::vector<Placed> paged(const Flow& flow) {
    const std::vector<Piece>& pieces = flow.pieces();
    std::vector<Placed> pages(1);
    double top = flow.pageTop();
    const auto fits = [&](std::size_t index) {
        double height = pieces[index].height;
        if (pieces[index].keepWithNext && index + 1 < pieces.size())
            height += pieces[index + 1].height;
        return top + height <= flow.pageBottom() || pages.back().empty();
    };
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (!fits(index)) {
            pages.emplace_back();
            top = flow.pageTop();
            if (const auto titleRow = pieces[index].titleRow) {
                pages.back().emplace_back(*titleRow, top);
                top += pieces[*titleRow].height;
            }
        }
        pages.back().emplace_back(index, top);
        top += pieces[index].height;
    }
    return pages;
}

void drawFooter(QPainter& painter, const Flow& flow, const QRectF& page, int number, int count) {
    painter.setFont(reportFont(kFontFamily, kBodySize));
    const QRectF footer(page.left(), page.bottom() - flow.points(kMarginPoints), page.width(),
                        flow.points(kFooterPoints));
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("page %1 of %2").arg(number).arg(count));
}

QPageSize pageSizeOf(ReportPaper paper) {
    return QPageSize(paper == ReportPaper::Letter ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

ReportPdf reportPdf(const CommissioningReport& report, ReportPaper paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    int pageCount = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(pageSizeOf(paper), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(QStringLiteral("Kestrix commissioning report"));
        writer.setCreator(QStringLiteral("Kestrix %1").arg(qText(report.kestrixVersion)));
        Flow flow(writer);
        addReport(flow, report);
        const std::vector<Placed> pages = paged(flow);
        pageCount = static_cast<int>(pages.size());
        QPainter painter(&writer);
        const QRectF page(0, 0, writer.width(), writer.height());
        for (int number = 1; number <= pageCount; ++number) {
            if (number > 1)
                writer.newPage();
            for (const auto& [index, top] : pages[static_cast<std::size_t>(number - 1)])
                flow.pieces()[index].draw(painter, top);
            drawFooter(painter, flow, page, number, pageCount);
        }
    }
    return {bytes.toStdString(), pageCount};
}

std::optional<FileProblem> writeReportPdf(const CommissioningReport& report, ReportPaper paper,
                                          const std::filesystem::path& file, int* pageCount) {
    const ReportPdf pdf = reportPdf(report, paper);
    if (pageCount != nullptr)
        *pageCount = pdf.pageCount;
    return replaceFile(file, pdf.bytes);
}

} // namespace kestrix
