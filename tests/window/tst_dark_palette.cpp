/*
 * Measures contrast in the palettes, model cells and help page text that widgets carry, not in
 * rendered pixels. The helpers build on one another: lowContrast judges one colour pair,
 * cellProblems, controlProblems and pageProblems gather its messages from a view, a widget tree
 * and a document, and a test passes when the joined list is empty. Thus one run reports every
 * failing text it reached, not just the first. The application palette is the shared state: it is
 * dark when each test starts, and widgets built in the test take their colours from it. The first
 * tests check the contrast functions that the later ones rely on.
 */
#include "compare_dialog.h"
#include "contrast.h"
#include "dark_palette.h"
#include "differences_dialog.h"
#include "entry_grid_window.h"
#include "help_topics.h"
#include "history_window.h"
#include "port_dialog.h"
#include "report_dialog.h"
#include "tform1.h"
#include "window_controls.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>

#include <memory>
#include <utility>
#include <vector>

// Every text of the window, the grid, the dialogs and the help pages under a
// dark palette, as the system's dark scheme gives it: each reads at least
// kReadableContrast against the ground it is drawn on.

namespace {

using kestrix::contrastRatio;
using kestrix::kReadableContrast;

// The texts and the grounds that the style draws them on.
const std::vector<std::pair<QPalette::ColorRole, QPalette::ColorRole>> kTextOnGround = {
    {QPalette::WindowText, QPalette::Window},
    {QPalette::Text, QPalette::Base},
    {QPalette::Text, QPalette::AlternateBase},
    {QPalette::ButtonText, QPalette::Button},
    {QPalette::HighlightedText, QPalette::Highlight},
    {QPalette::ToolTipText, QPalette::ToolTipBase},
    {QPalette::PlaceholderText, QPalette::Base},
    {QPalette::Link, QPalette::Base},
    {QPalette::LinkVisited, QPalette::Base},
};

// A disabled control's text is dimmed on purpose and read in no other group.
constexpr QPalette::ColorGroup kReadGroups[] = {QPalette::Active, QPalette::Inactive};

QString colourName(const QColor& colour) {
    return colour.name();
}

// Empty when text reads on ground; otherwise where and how little it does.
QString lowContrast(const QString& where, const QColor& text, const QColor& ground) {
    // The caller's order of text and ground matters only for the message, since the ratio is the
    // same both ways. Navy on the dark grey of the tests below would give "InfoLab: #000080 on
    // #2d2d2d is 1.16:1".
    const double ratio = contrastRatio(text, ground);
    if (ratio >= kReadableContrast)
        return {};
    return QStringLiteral("%1: %2 on %3 is %4:1")
        .arg(where, colourName(text), colourName(ground))
        .arg(ratio, 0, 'f', 2);
}

// Serves the messages only: a control without an object name is reported by its class, such as
// QLabel.
QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The colours a view's model gives its first cells, where it gives any.
QStringList cellProblems(const QAbstractItemView* view) {
    // Passing cells add empty strings to this list; controlProblems, the caller, removes them.
    QStringList problems;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return problems;
    // Bounds the work on long tables; a colour that a model gives only from row 40 on is not
    // looked at.
    constexpr int kRowsLooked = 40;
    const QPalette& palette = view->palette();
    for (int row = 0; row < std::min(model->rowCount(), kRowsLooked); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QVariant foreground = model->data(index, Qt::ForegroundRole);
            const QVariant background = model->data(index, Qt::BackgroundRole);
            // A cell with neither colour of its own is drawn from the palette, whose pairs
            // controlProblems checks already.
            if (!foreground.isValid() && !background.isValid())
                continue;
            // A model may give just one of the two colours. The other then comes from the view's
            // palette, so a cell with only a coloured background is judged with the palette's Text
            // on it.
            const QColor text = foreground.isValid() ? foreground.value<QBrush>().color()
                                                     : palette.color(QPalette::Text);
            const QColor ground = background.isValid() ? background.value<QBrush>().color()
                                                       : palette.color(QPalette::Base);
            problems << lowContrast(
                QStringLiteral("%1 cell %2,%3").arg(nameOf(view)).arg(row).arg(column), text,
                ground);
        }
    }
    return problems;
}

// Every control of root, root too: each text of its palette on its ground,
// its own text on its own ground, and the cells of a view.
QStringList controlProblems(QWidget* root) {
    QStringList problems;
    // findChildren goes down through all levels but leaves out root itself, hence the prepend.
    QList<QWidget*> controls = root->findChildren<QWidget*>();
    controls.prepend(root);
    for (const QWidget* control : controls) {
        const QPalette& palette = control->palette();
        for (const QPalette::ColorGroup group : kReadGroups) {
            for (const auto& [text, ground] : kTextOnGround)
                problems << lowContrast(nameOf(control), palette.color(group, text),
                                        palette.color(group, ground));
            // A control can be set to draw with roles that kTextOnGround does not pair, so the
            // pair it really uses is checked as well.
            problems << lowContrast(nameOf(control),
                                    palette.color(group, control->foregroundRole()),
                                    palette.color(group, control->backgroundRole()));
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(control))
            problems << cellProblems(view);
    }
    // lowContrast answers an empty string for each pair that reads. Without this step the list
    // would never be empty and every test that uses it would fail.
    problems.removeAll(QString());
    return problems;
}

// The ground behind a block: its own, its table cell's, or the page's.
QColor blockGround(const QTextBlock& block, const QColor& page) {
    // The property is asked for first because an unset background comes back as a brush without a
    // pattern whose colour is black, which would pass for a black ground.
    if (block.blockFormat().hasProperty(QTextFormat::BackgroundBrush))
        return block.blockFormat().background().color();
    const QTextCursor cursor(block);
    // currentTable is null outside a table, and the page's colour is then the answer. Inside one,
    // a cell without a background of its own gives the page's colour too.
    if (const QTextTable* table = cursor.currentTable()) {
        const QTextTableCell cell = table->cellAt(cursor);
        if (cell.format().hasProperty(QTextFormat::BackgroundBrush))
            return cell.format().background().color();
    }
    return page;
}

// Every run of text of the page the browser shows, on its ground.
QStringList pageProblems(const QTextBrowser* browser) {
    QStringList problems;
    const QPalette& palette = browser->palette();
    const QColor pageText = palette.color(QPalette::Text);
    const QColor page = palette.color(QPalette::Base);
    const QString pageName = browser->source().fileName();
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        const QColor blockBackground = blockGround(block, page);
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment fragment = run.fragment();
            // Blank runs draw no letters, so their colours do not matter.
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QColor text = format.hasProperty(QTextFormat::ForegroundBrush)
                                    ? format.foreground().color()
                                    : pageText;
            // The innermost ground wins: the run's own background, then the one blockGround found
            // for its block, cell or page.
            const QColor ground = format.hasProperty(QTextFormat::BackgroundBrush)
                                      ? format.background().color()
                                      : blockBackground;
            problems << lowContrast(
                QStringLiteral("%1 \"%2\"").arg(pageName, fragment.text().left(30)), text, ground);
        }
    }
    problems.removeAll(QString());
    return problems;
}

} // namespace

// Qt Test calls init and cleanup round each test function, and round each row of a data-driven
// one, so a palette that a test changes does not reach the next.
class DarkPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QApplication::setPalette(kestrix::darkPalette()); }
    // A default-constructed palette sets no role, which takes the dark colours back off the
    // application.
    void cleanup() { QApplication::setPalette(QPalette()); }

    void contrastFollowsLuminance_data() {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        // The ratio is (lighter luminance + 0.05) / (darker luminance + 0.05): white has 1 and
        // black 0, so 1.05 / 0.05 = 21. Two equal colours give 1, the lowest value possible.
        QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::addRow("the same colour") << QColor(0x336699) << QColor(0x336699) << 1.0;
        // The grey that just reaches level AA on white, and the one below it.
        QTest::addRow("#767676 on white") << QColor(0x767676) << QColor(Qt::white) << 4.54;
        QTest::addRow("#777777 on white") << QColor(0x777777) << QColor(Qt::white) << 4.48;
        QTest::addRow("navy on dark grey") << QColor(0, 0, 128) << QColor(0x2d2d2d) << 1.16;
    }
    void contrastFollowsLuminance() {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, so an exact comparison would fail.
        QVERIFY2(qAbs(contrastRatio(first, second) - ratio) < 0.01,
                 qPrintable(QString::number(contrastRatio(first, second))));
        QCOMPARE(contrastRatio(second, first), contrastRatio(first, second));
    }

    // A colour that reads stays itself; one that does not keeps its hue and
    // moves away from the ground just far enough.
    void readableColourKeepsItsHue_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("ground");
        // The rows take different ways through the test: navy reads on the light window and must
        // come back unchanged, on the dark window it has to get lighter, and light blue on white
        // has to get darker.
        QTest::addRow("navy on the light window") << QColor(0, 0, 128) << QColor(0xefefef);
        QTest::addRow("navy on the dark window") << QColor(0, 0, 128) << QColor(0x2d2d2d);
        QTest::addRow("light blue on white") << QColor(0x9ab0ff) << QColor(Qt::white);
        // A hard case for the direction: white reaches only 4.48 on #777777, while black reaches
        // 21 / 4.48, about 4.69. At level AA's 4.5, only going darker gets there. Grey has no
        // saturation, so no hue is compared.
        QTest::addRow("grey on mid grey") << QColor(0x808080) << QColor(0x777777);
    }
    void readableColourKeepsItsHue() {
        QFETCH(QColor, text);
        QFETCH(QColor, ground);
        const QColor readable = kestrix::readableOn(text, ground);
        QVERIFY2(contrastRatio(readable, ground) >= kReadableContrast, qPrintable(readable.name()));
        // Two degrees leave room for colours being rounded to whole channel values. The plain
        // difference does not wrap at 360, which is enough here: the blues in the table lie near
        // 227 and 240.
        if (contrastRatio(text, ground) >= kReadableContrast)
            QCOMPARE(readable, text);
        else if (text.hslSaturation() > 0)
            QVERIFY(qAbs(readable.hslHue() - text.hslHue()) <= 2);
    }

    void darkPaletteReadsInEveryRole() {
        const QPalette dark = kestrix::darkPalette();
        QVERIFY(kestrix::isDark(dark));
        QVERIFY(!kestrix::isDark(QApplication::style()->standardPalette()));
        QStringList problems;
        for (const QPalette::ColorGroup group : kReadGroups) {
            // A failure names the role by its enum number, as no widget is involved here.
            for (const auto& [text, ground] : kTextOnGround)
                problems << lowContrast(QString::number(text), dark.color(group, text),
                                        dark.color(group, ground));
        }
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // The navy announcement of the special indices turns light on the dark
    // window, and navy again when the palette is light once more.
    void designedColourFollowsThePalette() {
        TForm1 window;
        auto* info = control<QLabel>(window, "InfoLab");
        const QColor onDark = info->palette().color(QPalette::Active, QPalette::WindowText);
        QVERIFY(contrastRatio(onDark, info->palette().color(QPalette::Window)) >=
                kReadableContrast);
        // More blue than red shows that the hue was kept; plain white or grey would pass the
        // contrast check but fail here.
        QVERIFY(onDark.blue() > onDark.red());
        // The same window lives through both switches, so the label has to follow a palette that
        // changes while it exists.
        QApplication::setPalette(QApplication::style()->standardPalette());
        QCOMPARE(info->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 128));
        QApplication::setPalette(kestrix::darkPalette());
        // Returning to exactly the first dark colour shows that it is worked out from the designed
        // navy each time; adjusting the previous result could drift.
        QCOMPARE(info->palette().color(QPalette::Active, QPalette::WindowText), onDark);
    }

    void everyControlReads() {
        TForm1 window;
        QVERIFY(showActive(window));
        control<QLineEdit>(window, "IDtxt")->setText(QStringLiteral("301"));
        QTest::mouseClick(control(window, "Tablebut"), Qt::LeftButton);
        QVERIFY(window.entryGrid());
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Declared after window and folder, so the dialogs are destroyed before both. A widget
        // deleted first leaves its parent's list of children and is not deleted twice.
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.push_back(std::make_unique<kestrix::HistoryWindow>(
            std::filesystem::path(folder.filePath("history.jsonl").toStdString()), &window));
        dialogs.push_back(std::make_unique<kestrix::PortDialog>(1, &window));
        dialogs.push_back(std::make_unique<kestrix::ReportDialog>(
            kestrix::ReportNames{"St Mary's", "Ward 3", "A. Fitter"}, &window));
        // A text at index 7 gives the compare dialog and the differences table something to list,
        // so that filled cells are looked at too.
        kestrix::DeviceImage other;
        other.table.setText(7, "Ward 7");
        dialogs.push_back(std::make_unique<kestrix::CompareDialog>(window.document(), other,
                                                                   "other.csv", &window));
        // A bare widget stands in as the parent of the differences table, as controlProblems
        // reaches the table only as a child of the root it is given.
        auto differences = std::make_unique<QWidget>();
        kestrix::showDifferencesIn(
            kestrix::makeDifferencesTable("Window", "Device", differences.get()),
            kestrix::imageDifferences(window.document().image(), other));
        dialogs.push_back(std::move(differences));
        QStringList problems = controlProblems(&window) + controlProblems(window.entryGrid());
        for (const auto& dialog : dialogs) {
            // Shown before it is looked at, because Qt finishes styling a widget when it is first
            // shown.
            dialog->show();
            problems << controlProblems(dialog.get());
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void everyHelpPageReads() {
        TForm1 window;
        QVERIFY(showActive(window));
        QTest::mouseClick(control(window, "Helpbut"), Qt::LeftButton);
        auto* browser = window.findChild<QTextBrowser*>();
        QVERIFY(browser);
        // The controls round the browser stay the same from page to page, so they are checked
        // once, outside the loop.
        QStringList problems = controlProblems(browser->window());
        for (const kestrix::HelpTopic& topic : kestrix::helpContents()) {
            const QString page = QString::fromLatin1(topic.page);
            browser->setSource(kestrix::helpPageUrl(page));
            // Makes sure the browser moved on to this topic; otherwise the page before it would be
            // checked again under the wrong topic.
            QCOMPARE(browser->source().fileName(), page);
            problems << pageProblems(browser);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }
};

// Creates the QApplication that the palettes and widgets need before any test runs.
QTEST_MAIN(DarkPaletteTest)
#include "tst_dark_palette.moc"
