// The grid of all entries beside the entry editor, driven with real key and
// mouse events: cell edits by the editor's rules, copy and paste, range fill,
// Delete, undo and redo from both windows, find, filter, sort, and the
// unsaved state.

#include "entry_grid_window.h"
#include "grid_clipboard.h"
#include "modal_box_catcher.h"
#include "tform1.h"
#include "transmitter_table.h"
#include "window_controls.h"
#include "window_in_language.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <variant>

using kestrix::TransmitterTable;

namespace {

enum Column { kIndex, kId, kCapcode, kText, kRate, kDisabled, kPendant };

// The main window on screen with its grid open by the Table... button.
struct Grid {
    TForm1 window;
    kestrix::EntryGridWindow* grid = nullptr;
    QTableView* view = nullptr;

    bool open() {
        if (!showActive(window))
            return false;
        QTest::mouseClick(control(window, "Tablebut"), Qt::LeftButton);
        grid = window.entryGrid();
        if (!grid)
            return false;
        view = control<QTableView>(*grid, "EntryTable");
        return activate();
    }
    bool activate() {
        QApplication::setActiveWindow(grid);
        view->setFocus();
        return QTest::qWaitForWindowActive(grid);
    }
    bool activateForm() {
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    TransmitterTable& table() { return window.document().table(); }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(window, name); }

    // Clicks the cell in the row of the grid as it now shows (sorted, filtered).
    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QModelIndex cell = view->model()->index(row, column);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(cell).center());
    }
    void selectCells(int firstRow, int firstColumn, int lastRow, int lastColumn) {
        click(firstRow, firstColumn);
        click(lastRow, lastColumn, Qt::ShiftModifier);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Each character as a key to the focused widget: the first one typed
    // into the grid opens the current cell's editor, which takes the rest.
    static void type(const QString& characters) {
        for (const QChar character : characters)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(character), Qt::NoModifier);
    }
    void typeIntoCell(int row, int column, const QString& characters) {
        click(row, column);
        type(characters);
        key(Qt::Key_Return);
        QApplication::processEvents(); // the editor's value is stored once queued
    }
    // From the current cell, with Shift and the arrow keys.
    void extendSelection(int right, int down) {
        for (int step = 0; step < right; ++step)
            key(Qt::Key_Right, Qt::ShiftModifier);
        for (int step = 0; step < down; ++step)
            key(Qt::Key_Down, Qt::ShiftModifier);
    }
    QString shown(int row, int column) const {
        return view->model()->index(row, column).data().toString();
    }
    int indexInRow(int row) const {
        return view->model()->index(row, kIndex).data(Qt::EditRole).toInt();
    }
};

void putOnClipboard(const QString& text) {
    QApplication::clipboard()->setText(text);
}

void fillEntry(TransmitterTable& table, int index, const char* id, const char* capcode,
               const char* text, std::int32_t rate) {
    table.setTransmitterId(index, id);
    table.setCapcode(index, capcode);
    table.setText(index, text);
    table.setRate(index, rate);
}

} // namespace

class GridTest : public QObject {
    Q_OBJECT

private slots:
    void theGridShowsEveryEntryWithItsColumns() {
        Grid grid;
        fillEntry(grid.table(), 4, "70000", "0012345", "Kitchen", kestrix::kRateMedium);
        grid.table().setPendant(4, true);
        QVERIFY(grid.open());
        QCOMPARE(grid.grid->windowTitle(), QStringLiteral("Kestrix - All entries"));
        QCOMPARE(grid.view->model()->rowCount(), TransmitterTable::kEntryCount);
        QStringList titles;
        for (int column = 0; column < grid.view->model()->columnCount(); ++column)
            titles << grid.view->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"Index", "Transmitter ID", "Pager Capcode", "Text", "Rate",
                                      "Disabled", "Pendant"}));
        QCOMPARE(grid.shown(4, kText), QStringLiteral("Kitchen"));
        QCOMPARE(grid.shown(4, kRate), QStringLiteral("Medium"));
        QCOMPARE(grid.view->model()->index(4, kPendant).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        QCOMPARE(grid.shown(301, kIndex), QStringLiteral("301 XEP pendant"));
        QCOMPARE(grid.shown(302, kIndex), QStringLiteral("302 Contact closure 1"));
        QCOMPARE(grid.shown(309, kIndex), QStringLiteral("309 Contact closure 8"));
        // It opens wide enough to show every column whole.
        QVERIFY(!grid.view->horizontalScrollBar()->isVisible());
    }

    // A rate shows where a send writes the entry, an entry without one as
    // Slow (as the entry editor shows it, without storing it); an entry that
    // a send skips (enabled, without a text) shows none, whatever it holds,
    // until it gets a text. Its cell still edits and copies the rate it holds.
    void theRateShowsOnlyWhereASendWritesTheEntry_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("withText");
        const int none = kestrix::kRateNone;
        QTest::addRow("empty") << "" << false << none << ""
                               << "Slow"
                               << "Slow";
        QTest::addRow("no text, a rate chosen") << "" << false << int(kestrix::kRateFast) << ""
                                                << "Fast"
                                                << "Fast";
        QTest::addRow("disabled, no text") << "" << true << none << "Slow"
                                           << "Slow"
                                           << "Slow";
        QTest::addRow("a text, no rate yet") << "Hall" << false << none << "Slow"
                                             << "Slow"
                                             << "Slow";
        QTest::addRow("a text and a rate")
            << "Hall" << false << int(kestrix::kRateMedium) << "Medium"
            << "Medium"
            << "Medium";
    }
    void theRateShowsOnlyWhereASendWritesTheEntry() {
        QFETCH(QString, text);
        QFETCH(bool, disabled);
        QFETCH(int, rate);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        QFETCH(QString, withText);
        constexpr int kRow = 20;
        Grid grid;
        // An ID and a capcode alone do not make a send write the entry.
        fillEntry(grid.table(), kRow, "70000", "0012345", qPrintable(text), rate);
        grid.table().setDisabled(kRow, disabled);
        QVERIFY(grid.open());
        const QModelIndex cell = grid.view->model()->index(kRow, kRate);
        QCOMPARE(cell.data().toString(), shown);
        QCOMPARE(cell.data(Qt::AccessibleTextRole).toString(), shown);
        QCOMPARE(cell.data(Qt::EditRole).toString(), edited);
        QCOMPARE(grid.table().rate(kRow), rate);

        grid.typeIntoCell(kRow, kText, "Ward");
        QCOMPARE(grid.shown(kRow, kRate), withText);
    }

    // A rate cell's editor is a drop-down of the rate words in the window's
    // language; a word is chosen from it by the keys or the mouse, or typed
    // (in any case, in the window's language or in English), then Enter.
    void aRateIsChosenFromTheDropDownOrTyped_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("way"); // "keys", "mouse" or "typed"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rate");
        const QStringList english{"Slow", "Medium", "Fast"};
        const QStringList german{"Langsam", "Mittel", "Schnell"};
        const QStringList french{"Lent", "Moyen", "Rapide"};
        QTest::addRow("English, two steps down") << "en" << english << "keys"
                                                 << "" << int(kestrix::kRateFast);
        QTest::addRow("German, a click in the list") << "de" << german << "mouse"
                                                     << "" << int(kestrix::kRateMedium);
        QTest::addRow("French, a click in the list") << "fr" << french << "mouse"
                                                     << "" << int(kestrix::kRateMedium);
        QTest::addRow("typed in another case") << "en" << english << "typed"
                                               << "mEdIuM" << int(kestrix::kRateMedium);
        QTest::addRow("typed in English in a German grid") << "de" << german << "typed"
                                                           << "fast" << int(kestrix::kRateFast);
        QTest::addRow("typed in German") << "de" << german << "typed"
                                         << "schnell" << int(kestrix::kRateFast);
    }
    void aRateIsChosenFromTheDropDownOrTyped() {
        QFETCH(QString, language);
        QFETCH(QStringList, words);
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(int, rate);
        constexpr int kRow = 33;
        const WindowInLanguage inLanguage(language);
        Grid grid;
        grid.table().setText(kRow, "Hall");
        QVERIFY(grid.open());
        ModalBoxCatcher boxes;
        grid.click(kRow, kRate);
        if (way == "typed") {
            grid.type(typed);
        } else {
            grid.key(Qt::Key_F2);
            auto* rates = grid.view->findChild<QComboBox*>();
            QVERIFY(rates);
            QVERIFY(rates->isVisible());
            QStringList items;
            for (int item = 0; item < rates->count(); ++item)
                items << rates->itemText(item);
            QCOMPARE(items, words);
            QCOMPARE(rates->currentText(), words.first());
            if (way == "keys") {
                grid.key(Qt::Key_Down);
                grid.key(Qt::Key_Down);
            } else {
                rates->showPopup();
                QAbstractItemView* list = rates->view();
                QTRY_VERIFY(list->isVisible());
                const QModelIndex medium = list->model()->index(1, 0);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(medium).center());
                QTRY_VERIFY(!list->isVisible());
            }
        }
        grid.key(Qt::Key_Return);
        QTRY_VERIFY(grid.table().rate(kRow) == rate || !boxes.boxes().isEmpty());
        if (!boxes.boxes().isEmpty())
            QFAIL(qPrintable(boxes.boxes().first().text));
        QCOMPARE(grid.shown(kRow, kRate), words.at(rate == kestrix::kRateFast ? 2 : 1));
        QVERIFY(!grid.view->findChild<QComboBox*>() ||
                !grid.view->findChild<QComboBox*>()->isVisible());
    }

    // In German the grid shows its titles, rates and refusals in German; it
    // takes a title row and rates copied in English as well as in German,
    // and the table file saved from it keeps its English names and words.
    void aGermanGridKeepsTheTableFileEnglish() {
        const WindowInLanguage german(QStringLiteral("de"));
        Grid grid;
        fillEntry(grid.table(), 4, "70000", "0012345", "Kitchen", kestrix::kRateMedium);
        QVERIFY(grid.open());
        QStringList titles;
        for (int column = 0; column < grid.view->model()->columnCount(); ++column)
            titles << grid.view->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"Index", "Sender-ID", "Pager-Capcode", "Text", "Rate",
                                      "Gesperrt", "Umhängesender"}));
        grid.table().setText(5, "Hall");
        QCOMPARE(grid.shown(4, kRate), QStringLiteral("Mittel"));
        QCOMPARE(grid.shown(5, kRate), QStringLiteral("Langsam"));

        putOnClipboard("Transmitter ID\tPager Capcode\tText\tRate\n"
                       "201\t0000201\tHall\tfast\n202\t0000202\tWest\tSchnell\n");
        grid.click(12, kId);
        grid.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid.table().transmitterId(12), std::string_view("201"));
        QCOMPARE(grid.table().rate(12), kestrix::kRateFast);
        QCOMPARE(grid.table().rate(13), kestrix::kRateFast);
        QCOMPARE(grid.shown(13, kRate), QStringLiteral("Schnell"));

        ModalBoxCatcher boxes;
        putOnClipboard("12345678");
        grid.click(50, kCapcode);
        grid.key(Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.boxes().first().text.contains(
                     "Index 50, Spalte Pager-Capcode, Wert „12345678“: ein Pager-Capcode nimmt "
                     "höchstens 7 Zeichen."),
                 qPrintable(boxes.boxes().first().text));

        QTemporaryDir folder;
        QVERIFY(grid.window.saveTableFile(folder.filePath("saved.csv")));
        QFile saved(folder.filePath("saved.csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray file = saved.readAll();
        QVERIFY2(file.startsWith("index,transmitter id,capcode,text,rate,disabled,pendant\r\n"),
                 file.constData());
        QVERIFY2(file.contains(",Kitchen,medium,0,0\r\n"), file.constData());
        QVERIFY2(file.contains(",West,fast,0,0\r\n"), file.constData());
    }

    // The button sits in a gap of the layout and is no tab stop.
    void theTableButtonIsNoTabStop() {
        Grid grid;
        const QWidget* button = control(grid.window, "Tablebut");
        QCOMPARE(button->geometry(), QRect(16, 127, 89, 25));
        QCOMPARE(button->focusPolicy(), Qt::ClickFocus);
    }

    // A row chosen in the grid is the editor's index; the index chosen in the
    // editor is the grid's current row. Edits in either show in the other.
    void bothViewsStayInStep() {
        Grid grid;
        grid.table().setText(42, "Forty-two");
        QVERIFY(grid.open());
        grid.click(42, kCapcode);
        QCOMPARE(grid.edit("IDtxt")->text(), QStringLiteral("42"));
        QCOMPARE(grid.edit("Msgtxt")->text(), QStringLiteral("Forty-two"));
        grid.typeIntoCell(42, kCapcode, "1234567");
        QCOMPARE(grid.edit("Captxt")->text(), QStringLiteral("1234567"));
        QCOMPARE(grid.table().capcode(42), std::string_view("1234567"));

        QVERIFY(grid.activateForm());
        grid.edit("IDtxt")->setFocus();
        QTest::keyClick(grid.edit("IDtxt"), Qt::Key_Up);
        QCOMPARE(grid.view->currentIndex().row(), 43);
        grid.edit("Msgtxt")->setFocus();
        QTest::keyClicks(grid.edit("Msgtxt"), "Hall");
        QCOMPARE(grid.shown(43, kText), QStringLiteral("Hall"));
    }

    // A first line of titles is skipped when every cell is a title of the
    // grid or of a table file's header, in any case.
    void aFirstLineOfKnownTitlesIsSkipped_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addRow("the grid's titles, tab-separated")
            << "Transmitter ID\tPager Capcode\tText\n201\t0000201\t\"Hall, \"\"west\"\"\"\n"
               "202\t0000202\tplain\n";
        QTest::addRow("a table file's header, another case")
            << "TRANSMITTER ID,capcode,Text\n201,0000201,\"Hall, \"\"west\"\"\"\n"
               "202,0000202,plain\n";
    }
    void aFirstLineOfKnownTitlesIsSkipped() {
        QFETCH(QString, pasted);
        Grid grid;
        QVERIFY(grid.open());
        putOnClipboard(pasted);
        grid.click(12, kId);
        grid.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid.table().transmitterId(12), std::string_view("201"));
        QCOMPARE(grid.table().text(12), std::string_view("Hall, \"west\""));
        QCOMPARE(grid.table().capcode(13), std::string_view("0000202"));
        QCOMPARE(grid.table().text(13), std::string_view("plain"));
        QCOMPARE(grid.table().text(14), std::string_view());
    }

    // Rows paste into consecutive indices from the current cell's, whether
    // the grid shows them or not and in whatever order it shows them.
    void aPasteIntoAFilteredOrSortedGridGoesToConsecutiveIndices_data() {
        QTest::addColumn<bool>("sorted");
        QTest::addRow("only entries in use") << false;
        QTest::addRow("in use, sorted by text") << true;
    }
    void aPasteIntoAFilteredOrSortedGridGoesToConsecutiveIndices() {
        QFETCH(bool, sorted);
        Grid grid;
        grid.table().setText(6, "m");
        grid.table().setText(10, "a");
        QVERIFY(grid.open());
        QTest::mouseClick(control(*grid.grid, "InUseOnly"), Qt::LeftButton);
        if (sorted) {
            const QHeaderView* header = grid.view->horizontalHeader();
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, Qt::NoModifier,
                QPoint(header->sectionViewportPosition(kText) + 5, header->height() / 2));
        }
        const int rowOf6 = grid.indexInRow(0) == 6 ? 0 : 1;
        QCOMPARE(grid.indexInRow(rowOf6), 6);
        putOnClipboard("first\nsecond\n");
        grid.click(rowOf6, kText);
        grid.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid.table().text(6), std::string_view("first"));
        QCOMPARE(grid.table().text(7), std::string_view("second"));
        QCOMPARE(grid.table().text(10), std::string_view("a"));
    }

    // Cells copied to the clipboard paste as the same cells, whatever they
    // hold: a column of texts with commas stays one column, an empty last
    // cell stays a cell.
    void copiedCellsPasteAsTheSameCells_data() {
        QTest::addColumn<kestrix::CellBlock>("cells");
        QTest::addRow("a column of texts with a comma each")
            << kestrix::CellBlock{{"Kitchen, back"}, {"Hall, front"}};
        QTest::addRow("a column whose last cell is empty") << kestrix::CellBlock{{"Kitchen"}, {""}};
        QTest::addRow("a column of quoted words") << kestrix::CellBlock{{"\"Front\""}, {"a\"b"}};
        QTest::addRow("rows with tabs, quotes and line breaks")
            << kestrix::CellBlock{{"a\tb", "\"x\""}, {"one\r\ntwo", ""}};
        QTest::addRow("an empty last row") << kestrix::CellBlock{{"1", "2"}, {"", ""}};
    }
    void copiedCellsPasteAsTheSameCells() {
        QFETCH(kestrix::CellBlock, cells);
        const std::unique_ptr<QMimeData> copied(kestrix::mimeDataOf(cells));
        const auto pasted = kestrix::blockOf(*copied);
        QVERIFY(std::holds_alternative<kestrix::CellBlock>(pasted));
        QCOMPARE(std::get<kestrix::CellBlock>(pasted), cells);
    }

    // Whole rows copied carry the titles; pasted at another index they fill
    // the same columns there, the index column keeping its numbers, in one
    // undo step. The CSV on the clipboard holds the same cells.
    void copiedRowsPasteIntoAnotherRange() {
        Grid grid;
        fillEntry(grid.table(), 0, "11", "0000001", "Front, \"door\"", kestrix::kRateFast);
        fillEntry(grid.table(), 1, "12", "0000002", "Back", kestrix::kRateMedium);
        grid.table().setDisabled(1, true);
        fillEntry(grid.table(), 2, "13", "0000003", "Hall", kestrix::kRateSlow);
        QVERIFY(grid.open());
        grid.click(0, kIndex);
        grid.extendSelection(kPendant, 2);
        grid.key(Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QCOMPARE(
            copied->text(),
            QStringLiteral("Index\tTransmitter ID\tPager Capcode\tText\tRate\tDisabled\tPendant\r\n"
                           "0\t11\t0000001\t\"Front, \"\"door\"\"\"\tFast\t0\t0\r\n"
                           "1\t12\t0000002\tBack\tMedium\t1\t0\r\n"
                           "2\t13\t0000003\tHall\tSlow\t0\t0\r\n"));
        QVERIFY(QString::fromUtf8(copied->data("text/csv"))
                    .startsWith("Index,Transmitter ID,Pager Capcode,Text,Rate,Disabled,Pendant\r\n"
                                "0,11,0000001,\"Front, \"\"door\"\"\",Fast,0,0\r\n"));

        grid.click(200, kIndex);
        grid.key(Qt::Key_V, Qt::ControlModifier);
        for (int offset = 0; offset < 3; ++offset) {
            const int from = offset;
            const int to = 200 + offset;
            QCOMPARE(grid.table().transmitterId(to), grid.table().transmitterId(from));
            QCOMPARE(grid.table().capcode(to), grid.table().capcode(from));
            QCOMPARE(grid.table().text(to), grid.table().text(from));
            QCOMPARE(grid.table().rate(to), grid.table().rate(from));
            QCOMPARE(grid.table().disabled(to), grid.table().disabled(from));
        }
        QCOMPARE(grid.shown(201, kIndex), QStringLiteral("201"));
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        for (const int index : {200, 201, 202})
            QCOMPARE(grid.table().text(index), std::string_view());
        QVERIFY(!grid.window.document().canUndo());
    }

    // A spreadsheet's CSV block lands from the current cell on.
    void csvFromASpreadsheetPastesFromTheCurrentCell() {
        Grid grid;
        QVERIFY(grid.open());
        putOnClipboard("0012345,\"Bed 4, left\"\r\n0012346,Bed 5\r\n");
        grid.click(20, kCapcode);
        grid.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid.table().capcode(20), std::string_view("0012345"));
        QCOMPARE(grid.table().text(20), std::string_view("Bed 4, left"));
        QCOMPARE(grid.table().text(21), std::string_view("Bed 5"));
        QCOMPARE(grid.table().transmitterId(20), std::string_view());
    }

    // One bad cell anywhere in a paste: nothing changes, and the message
    // names the cell, its value and why the entry editor would refuse it.
    void aPasteWithOneBadCellChangesNothing_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        QTest::addRow("capcode too long")
            << "1\t0000001\tok\n2\t12345678\tbad" << int(kId)
            << "Nothing was pasted: Index 51, column Pager Capcode, value \"12345678\": "
               "a pager capcode takes at most 7 characters.";
        QTest::addRow("ID too long") << "123456789" << int(kId)
                                     << "Index 50, column Transmitter ID, value \"123456789\": "
                                        "a transmitter ID takes at most 8 characters.";
        QTest::addRow("text too long") << QString(26, 'x') << int(kText)
                                       << "column Text, value \"" + QString(26, 'x') +
                                              "\": a text takes at most 25 characters.";
        QTest::addRow("rate") << "Fast\nQuick" << int(kRate)
                              << "Index 51, column Rate, value \"Quick\": a rate is Slow, "
                                 "Medium or Fast.";
        QTest::addRow("tick") << "1\t2" << int(kDisabled)
                              << "Index 50, column Pendant, value \"2\": a tick is 1 (ticked) or "
                                 "0 (not ticked).";
        QTest::addRow("below the last row") << "a\nb\nc" << int(kText) << "3 rows do not fit";
        QTest::addRow("line feed in a quoted CSV text")
            << "201,0000201,\"Hall, \"\"west\"\"\nwing\"\n202,0000202,\"plain\"\n"
            << int(kId)
            << "Index 50, column Text, value \"Hall, \"west\"\\x0awing\": a text takes no "
               "control character, and character 13 is U+000A.";
        QTest::addRow("escape in an ID") << "\x1b"
                                            "12,0000001\n13,0000002"
                                         << int(kId)
                                         << "column Transmitter ID, value \"\\x1b12\": a "
                                            "transmitter ID takes no control character";
        QTest::addRow("titles that name no column")
            << "id,cap,text\n201,0000201,plain" << int(kId)
            << "the first line (id, cap, text) reads as column titles";
    }
    void aPasteWithOneBadCellChangesNothing() {
        QFETCH(QString, pasted);
        QFETCH(int, column);
        QFETCH(QString, message);
        Grid grid;
        QVERIFY(grid.open());
        const int row = message.contains("do not fit") ? 308 : 50;
        grid.click(row, column);
        const TransmitterTable before = grid.table();
        ModalBoxCatcher boxes;
        putOnClipboard(pasted);
        grid.key(Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.boxes().first().text.contains(message),
                 qPrintable(boxes.boxes().first().text));
        QVERIFY(grid.table() == before);
        QVERIFY(!grid.window.document().canUndo());
    }

    // A cell typed in the grid follows the editor: typing stops at the
    // editor's limit; a refused value is refused with its reason.
    void typedCellsFollowTheEditorsRules() {
        Grid grid;
        QVERIFY(grid.open());
        for (const auto& [column, edit] :
             {std::pair{kId, "XmitIDtxt"}, std::pair{kCapcode, "Captxt"},
              std::pair{kText, "Msgtxt"}}) {
            grid.typeIntoCell(60, column, QString(40, 'x'));
            QCOMPARE(grid.shown(60, column).size(), grid.edit(edit)->maxLength());
        }
        grid.typeIntoCell(61, kText, QString::fromUtf8("Café € Ω"));
        QCOMPARE(grid.table().text(61), std::string_view("Caf\xe9 \x80 ?"));
        ModalBoxCatcher boxes;
        grid.typeIntoCell(62, kRate, "often");
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxes.boxes().first().text.contains("a rate is Slow, Medium or Fast"));
        QCOMPARE(grid.table().rate(62), kestrix::kRateSlow); // as the entry editor shows it
        QVERIFY(grid.activate());
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.table().text(61), std::string_view()); // the refusal made no step
    }

    // Cells of one column selected, a value typed, Ctrl+Enter: every cell
    // takes it, in one undo step.
    void ctrlEnterFillsTheSelection() {
        Grid grid;
        grid.table().setRate(12, kestrix::kRateMedium);
        QVERIFY(grid.open());
        grid.selectCells(10, kRate, 19, kRate);
        grid.type("fast");
        grid.key(Qt::Key_Return, Qt::ControlModifier);
        for (int index = 10; index <= 19; ++index)
            QCOMPARE(grid.table().rate(index), kestrix::kRateFast);
        QCOMPARE(grid.table().rate(20), kestrix::kRateNone);
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.table().rate(12), kestrix::kRateMedium);
        QCOMPARE(grid.table().rate(11), kestrix::kRateNone);
        QVERIFY(!grid.window.document().canUndo());
    }

    void deleteClearsTheTextsOfTheSelectedRows() {
        Grid grid;
        for (int index = 30; index <= 33; ++index)
            fillEntry(grid.table(), index, "9", "0000009", "Room", kestrix::kRateFast);
        QVERIFY(grid.open());
        grid.selectCells(31, kRate, 32, kRate);
        grid.key(Qt::Key_Delete);
        for (const int index : {31, 32}) {
            QCOMPARE(grid.table().text(index), std::string_view());
            QCOMPARE(grid.table().capcode(index), std::string_view());
            QCOMPARE(grid.table().transmitterId(index), std::string_view());
            QCOMPARE(grid.table().rate(index), kestrix::kRateFast);
        }
        QCOMPARE(grid.table().text(30), std::string_view("Room"));
        QCOMPARE(grid.table().text(33), std::string_view("Room"));
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.table().text(31), std::string_view("Room"));
        QCOMPARE(grid.table().text(32), std::string_view("Room"));
    }

    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) in either window walk one history:
    // an edit in the form undone in the grid and the other way round.
    void undoAndRedoWorkAcrossBothViews() {
        Grid grid;
        QVERIFY(grid.open());
        grid.click(3, kIndex);
        QVERIFY(grid.activateForm());
        grid.edit("Msgtxt")->setFocus();
        QTest::keyClicks(grid.edit("Msgtxt"), "Hall");
        QVERIFY(grid.activate());
        grid.typeIntoCell(3, kCapcode, "123");
        QCOMPARE(grid.edit("Captxt")->text(), QStringLiteral("123"));

        QVERIFY(grid.activateForm());
        grid.edit("Msgtxt")->setFocus();
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.edit("Captxt")->text(), QString());
        QCOMPARE(grid.shown(3, kCapcode), QString());
        QCOMPARE(grid.edit("Msgtxt")->text(), QStringLiteral("Hall"));

        QVERIFY(grid.activate());
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.edit("Msgtxt")->text(), QString());
        QCOMPARE(grid.table().text(3), std::string_view());
        grid.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(grid.edit("Msgtxt")->text(), QStringLiteral("Hall"));

        QVERIFY(grid.activateForm());
        grid.edit("Msgtxt")->setFocus();
        grid.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(grid.edit("Captxt")->text(), QStringLiteral("123"));
        QCOMPARE(grid.shown(3, kCapcode), QStringLiteral("123"));
    }

    // Undone back to what was saved, nothing is unsaved and closing asks
    // nothing; redone, it is unsaved again.
    void undoingBackToTheSavedStateLeavesNothingUnsaved() {
        Grid grid;
        QTemporaryDir folder;
        QVERIFY(grid.open());
        grid.typeIntoCell(8, kText, "Saved");
        QVERIFY(grid.window.saveTableFile(folder.filePath("saved.csv")));
        grid.typeIntoCell(8, kText, "Changed");
        grid.typeIntoCell(9, kCapcode, "99");
        QVERIFY(grid.window.document().hasUnsavedChanges());
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(grid.window.document().hasUnsavedChanges());
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!grid.window.document().hasUnsavedChanges());
        QCOMPARE(grid.table().text(8), std::string_view("Saved"));
        grid.key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(grid.window.document().hasUnsavedChanges());
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        ModalBoxCatcher boxes;
        QVERIFY(grid.window.close());
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Ctrl+F, a query, Enter: the next entry that holds it by index, ID,
    // capcode or text; F3 and Shift+F3 go on and back, round the end.
    void findGoesToTheNextAndPreviousMatch() {
        Grid grid;
        grid.table().setText(10, "Kitchen");
        grid.table().setText(120, "Back kitchen");
        grid.table().setCapcode(250, "7654321");
        QVERIFY(grid.open());
        grid.click(0, kIndex);
        grid.key(Qt::Key_F, Qt::ControlModifier);
        auto* find = control<QLineEdit>(*grid.grid, "FindTxt");
        QCOMPARE(QApplication::focusWidget(), find);
        QTest::keyClicks(find, "KITCHEN");
        grid.key(Qt::Key_Return);
        QCOMPARE(grid.view->currentIndex().row(), 10);
        QCOMPARE(grid.edit("IDtxt")->text(), QStringLiteral("10"));
        grid.key(Qt::Key_F3);
        QCOMPARE(grid.view->currentIndex().row(), 120);
        grid.key(Qt::Key_F3);
        QCOMPARE(grid.view->currentIndex().row(), 10);
        grid.key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(grid.view->currentIndex().row(), 120);

        for (const auto& [query, row] : {std::pair{"54321", 250}, std::pair{"301", 301}}) {
            find->selectAll();
            QTest::keyClicks(find, query);
            grid.key(Qt::Key_Return);
            QCOMPARE(grid.view->currentIndex().row(), row);
        }
        find->selectAll();
        QTest::keyClicks(find, "nowhere");
        grid.key(Qt::Key_Return);
        QCOMPARE(grid.view->currentIndex().row(), 301);
        QCOMPARE(control<QLabel>(*grid.grid, "FindResult")->text(),
                 QStringLiteral("No entry holds \"nowhere\""));
    }

    // Sorting and filtering move rows, never indices: an edit lands on the
    // entry of its row.
    void sortAndFilterKeepTheIndices() {
        Grid grid;
        grid.table().setText(7, "b");
        grid.table().setText(3, "c");
        grid.table().setCapcode(200, "1");
        QVERIFY(grid.open());
        QTest::mouseClick(control(*grid.grid, "InUseOnly"), Qt::LeftButton);
        QCOMPARE(grid.view->model()->rowCount(), 3);
        QCOMPARE(grid.indexInRow(0), 3);
        const QHeaderView* header = grid.view->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(kText) + 5, header->height() / 2));
        QList<int> indices;
        for (int row = 0; row < grid.view->model()->rowCount(); ++row)
            indices << grid.indexInRow(row);
        QVERIFY2(indices == QList<int>({200, 7, 3}) || indices == QList<int>({3, 7, 200}),
                 qPrintable(QString::number(indices.first())));
        const int rowOf7 = indices.indexOf(7);
        grid.typeIntoCell(rowOf7, kCapcode, "777");
        QCOMPARE(grid.table().capcode(7), std::string_view("777"));
        QCOMPARE(grid.edit("IDtxt")->text(), QStringLiteral("7"));
    }

    // Entries in use are those a send writes (a text, or disabled) and those
    // that hold an ID or a capcode unsent; a rate, as showing an entry gives
    // it, and a pendant tick alone are no use.
    void entriesInUseAreThoseASendWritesOrHolds() {
        Grid grid;
        grid.table().setText(3, "Door");
        grid.table().setRate(11, kestrix::kRateMedium);
        grid.table().setRate(12, kestrix::kRateFast);
        grid.table().setPendant(12, true);
        grid.table().setDisabled(20, true);
        grid.table().setTransmitterId(200, "4711");
        grid.table().setRate(200, kestrix::kRateSlow);
        QVERIFY(grid.open());
        QTest::mouseClick(control(*grid.grid, "InUseOnly"), Qt::LeftButton);
        QList<int> indices;
        for (int row = 0; row < grid.view->model()->rowCount(); ++row)
            indices << grid.indexInRow(row);
        QCOMPARE(indices, (QList<int>{3, 20, 200}));
    }

    // An opened file shows in the grid at once and is one undo step there.
    void anOpenedFileShowsAndIsUndoneInOneStep() {
        Grid grid;
        QTemporaryDir folder;
        QVERIFY(grid.open());
        grid.table().setText(5, "From file");
        QVERIFY(grid.window.saveTableFile(folder.filePath("t.csv")));
        grid.table().setText(5, "");
        QVERIFY(grid.window.openTableFile(folder.filePath("t.csv")));
        QCOMPARE(grid.shown(5, kText), QStringLiteral("From file"));
        QVERIFY(grid.activate());
        grid.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.shown(5, kText), QString());
        QVERIFY(grid.window.document().hasUnsavedChanges());
    }
};

QTEST_MAIN(GridTest)
#include "tst_grid.moc"
