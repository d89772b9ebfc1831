// Compare with file... in the grid of all entries, driven with real clicks
// and keys offscreen: the differences between the window's table and a file,
// the file's values taken for the selected rows as one undo step, and files
// that cannot be read.

#include "compare_dialog.h"
#include "entry_grid_window.h"
#include "file_contents.h"
#include "modal_box_catcher.h"
#include "table_file.h"
#include "table_widget_rows.h"
#include "tform1.h"
#include "window_controls.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using kestrix::DeviceImage;

namespace {

// The table the window opens: index 0 as the entry editor shows it (a rate,
// no blank ends), so that showing it changes nothing.
DeviceImage windowImage() {
    DeviceImage image;
    image.table.setText(0, "Front door");
    image.table.setRate(0, kestrix::kRateSlow);
    image.table.setText(3, "Hall");
    image.table.setRate(3, kestrix::kRateSlow);
    image.table.setRate(4, kestrix::kRateMedium);
    image.table.setText(4, "Stairs");
    image.settings.faultHours = std::string("12");
    return image;
}

// The other file: index 3 with another text, index 4 fast, a capcode at
// index 9, and another fault time.
DeviceImage otherImage() {
    DeviceImage image = windowImage();
    image.table.setText(3, "Kitchen");
    image.table.setRate(4, kestrix::kRateFast);
    image.table.setCapcode(9, "1234567");
    image.settings.faultHours = std::string("3");
    return image;
}

const QStringList kAllRows{"3 | text | \"Hall\" | \"Kitchen\"", "4 | rate | medium | fast",
                           "9 | capcode | \"\" | \"1234567\"", " | fault hours | \"12\" | \"3\""};

// The main window on screen with its grid open, a table file opened, and
// the chooser answering every question with answer.
struct Window {
    TForm1 form;
    kestrix::EntryGridWindow* grid = nullptr;
    QString answer;

    bool open(const QString& tableFile) {
        form.setTableFileChooser([this](QWidget*, TForm1::TableFileAction action) {
            return action == TForm1::TableFileAction::Compare ? answer : QString();
        });
        if (!showActive(form) || !form.openTableFile(tableFile))
            return false;
        QTest::mouseClick(control(form, "Tablebut"), Qt::LeftButton);
        grid = form.entryGrid();
        if (!grid)
            return false;
        QApplication::setActiveWindow(grid);
        return QTest::qWaitForWindowActive(grid);
    }

    // Clicks Compare with file... and runs inspect on the compare dialog
    // once it is open; the dialog is closed after it. False when none opened.
    bool compare(const std::function<void(kestrix::CompareDialog&)>& inspect) {
        bool opened = false;
        // A timer of this call's own, so that nothing runs after it returns
        // when no dialog opened.
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<kestrix::CompareDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            // Active for the widgets too, so that the focus is the dialog's.
            if (QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
                inspect(*dialog);
            dialog->close();
        });
        look.start(0);
        QTest::mouseClick(control(*grid, "Comparebut"), Qt::LeftButton);
        return opened;
    }

    const DeviceImage& image() const { return form.document().image(); }
};

void clickRow(QTableWidget& table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect cell = table.visualRect(table.model()->index(row, 1));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers, cell.center());
}

} // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        mine_ = folder_.filePath("mine.csv");
        other_ = folder_.filePath("other.csv");
        QVERIFY(
            writeFile(mine_, QByteArray::fromStdString(kestrix::writeTableFile(windowImage()))));
        QVERIFY(
            writeFile(other_, QByteArray::fromStdString(kestrix::writeTableFile(otherImage()))));
    }

    // The list shows each differing field: index, field, the window's value
    // and the file's, named as verify names them, with a heading that counts
    // the entries and settings; nothing in the window changes.
    void theDifferencesAreShown() {
        Window window;
        QVERIFY(window.open(mine_));
        window.answer = other_;
        const DeviceImage before = window.image();
        QStringList columns;
        QStringList rows;
        QString heading;
        QString title;
        bool takeEnabled = true;
        QVERIFY(window.compare([&](kestrix::CompareDialog& dialog) {
            auto* table = control<QTableWidget>(dialog, "CompareTable");
            for (int column = 0; column < table->columnCount(); ++column)
                columns << table->horizontalHeaderItem(column)->text();
            rows = rowTexts(*table);
            heading = control<QLabel>(dialog, "CompareHeading")->text();
            title = dialog.windowTitle();
            takeEnabled = control(dialog, "TakeFromFilebut")->isEnabled();
        }));
        QCOMPARE(columns, QStringList({"Index", "Field", "Window", "File"}));
        QCOMPARE(rows, kAllRows);
        QCOMPARE(heading, QStringLiteral("The window differs from other.csv in 4 entries."));
        QCOMPARE(title, QStringLiteral("Kestrix - Compare with other.csv"));
        QVERIFY(!takeEnabled); // nothing selected yet
        QCOMPARE(window.image(), before);
        QVERIFY(!window.form.document().hasUnsavedChanges());
    }

    // Two rows selected (an entry's text and a setting), Take from file: those
    // two fields and nothing else take the file's values, and the list shows
    // what still differs. One Ctrl+Z, in the list or in the grid, brings them
    // back.
    void takingSelectedRowsIsOneUndoStep() {
        Window window;
        QVERIFY(window.open(mine_));
        window.answer = other_;
        const DeviceImage before = window.image();
        DeviceImage expected = before;
        expected.table.setText(3, "Kitchen");
        expected.settings.faultHours = std::string("3");
        QStringList rowsAfterTake;
        QStringList rowsAfterUndo;
        QStringList rowsAfterRedo;
        QString headingAfterTake;
        bool takenAsExpected = false;
        bool undoneInTheList = false;
        QVERIFY(window.compare([&](kestrix::CompareDialog& dialog) {
            auto* table = control<QTableWidget>(dialog, "CompareTable");
            clickRow(*table, 0);
            clickRow(*table, 3, Qt::ControlModifier);
            QTest::mouseClick(control(dialog, "TakeFromFilebut"), Qt::LeftButton);
            takenAsExpected = window.image() == expected;
            rowsAfterTake = rowTexts(*table);
            headingAfterTake = control<QLabel>(dialog, "CompareHeading")->text();
            QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
            undoneInTheList = window.image() == before;
            rowsAfterUndo = rowTexts(*table);
            QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
            rowsAfterRedo = rowTexts(*table);
        }));
        QVERIFY(takenAsExpected);
        QCOMPARE(rowsAfterTake, QStringList({kAllRows[1], kAllRows[2]}));
        QCOMPARE(headingAfterTake,
                 QStringLiteral("The window differs from other.csv in 2 entries."));
        QVERIFY(undoneInTheList);
        QCOMPARE(rowsAfterUndo, kAllRows);
        QCOMPARE(rowsAfterRedo, rowsAfterTake);
        QCOMPARE(window.image(), expected);
        QVERIFY(window.form.document().hasUnsavedChanges());
        // The grid shows the taken text, and one Ctrl+Z there undoes the take.
        auto* view = control<QTableView>(*window.grid, "EntryTable");
        QCOMPARE(view->model()->index(3, 3).data().toString(), QStringLiteral("Kitchen"));
        QApplication::setActiveWindow(window.grid);
        QVERIFY(QTest::qWaitForWindowActive(window.grid));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.image(), before);
        QVERIFY(!window.form.document().hasUnsavedChanges());
        QCOMPARE(view->model()->index(3, 3).data().toString(), QStringLiteral("Hall"));
    }

    // Every row taken: the window holds what the file holds, and the list
    // says so.
    void takingEveryRowLeavesNothingToList() {
        Window window;
        QVERIFY(window.open(mine_));
        window.answer = other_;
        QString heading;
        int rowsLeft = -1;
        QVERIFY(window.compare([&](kestrix::CompareDialog& dialog) {
            auto* table = control<QTableWidget>(dialog, "CompareTable");
            table->setFocus();
            QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
            // The key presses the button as a click would show, which ends
            // a moment later.
            QTest::keyClick(table, Qt::Key_T, Qt::AltModifier);
            QTRY_COMPARE(table->rowCount(), 0);
            heading = control<QLabel>(dialog, "CompareHeading")->text();
            rowsLeft = table->rowCount();
        }));
        QCOMPARE(rowsLeft, 0);
        QCOMPARE(heading, QStringLiteral("The window now matches other.csv."));
        QCOMPARE(window.image(), otherImage());
    }

    // A file that holds what the window holds: a one-line message, no list.
    void aFileThatMatchesSaysSoInOneLine() {
        Window window;
        QVERIFY(window.open(mine_));
        window.answer = mine_;
        ModalBoxCatcher boxes;
        QVERIFY(!window.compare([](kestrix::CompareDialog&) {}));
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QStringLiteral("The window matches mine.csv."));
    }

    // A file that cannot be read, or is no table file: a clear message that
    // names it and why, no list, and the table as it was, with no undo step.
    void anUnreadableFileChangesNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // written unless empty
        QTest::addColumn<QString>("message");
        QTest::addRow("not there")
            << "missing.csv" << QByteArray() << "Could not compare with %1: ";
        QTest::addRow("a folder") << "" << QByteArray() << "Could not compare with %1: ";
        QTest::addRow("no valid table file")
            << "bad.csv"
            << QByteArray("index,transmitter id,capcode,text,rate,disabled,pendant\r\n"
                          "0,1,0000001,Front door,quick,0,0\r\n")
            << "bad.csv was not compared: line 2: ";
    }
    void anUnreadableFileChangesNothing() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = file.isEmpty() ? folder_.path() : folder_.filePath(file);
        if (!bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));
        Window window;
        QVERIFY(window.open(mine_));
        window.answer = path;
        const DeviceImage before = window.image();
        const bool couldUndo = window.form.document().canUndo();
        ModalBoxCatcher boxes;
        QVERIFY(!window.compare([](kestrix::CompareDialog&) {}));
        QCOMPARE(boxes.boxes().size(), 1);
        const QString expected = message.contains("%1") ? message.arg(path) : message;
        QVERIFY2(boxes.boxes().first().text.startsWith(expected),
                 qPrintable(boxes.boxes().first().text));
        QCOMPARE(boxes.boxes().first().icon, QMessageBox::Warning);
        QCOMPARE(window.image(), before);
        QCOMPARE(window.form.document().canUndo(), couldUndo);
        QVERIFY(!window.form.document().hasUnsavedChanges());
    }

    // Cancelled in the file dialog: nothing happens.
    void aCancelledChoiceDoesNothing() {
        Window window;
        QVERIFY(window.open(mine_));
        window.answer.clear();
        ModalBoxCatcher boxes;
        QVERIFY(!window.compare([](kestrix::CompareDialog&) {}));
        QVERIFY(boxes.boxes().isEmpty());
    }

    // For screen readers and the keyboard: the button and the list are named
    // and described like the rest of the window; the list takes the focus,
    // and Enter closes it.
    void theCompareIsNamedAndDescribed() {
        Window window;
        QVERIFY(window.open(mine_));
        window.answer = other_;
        auto* button = control<QPushButton>(*window.grid, "Comparebut");
        QCOMPARE(button->text(), QStringLiteral("Compare with file..."));
        QVERIFY(!button->accessibleDescription().isEmpty());
        bool closedByEnter = false;
        QVERIFY(window.compare([&](kestrix::CompareDialog& dialog) {
            auto* table = control<QTableWidget>(dialog, "CompareTable");
            QCOMPARE(QApplication::focusWidget(), table);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(table);
            QCOMPARE(accessible->role(), QAccessible::Table);
            QCOMPARE(accessible->text(QAccessible::Name),
                     QStringLiteral("Differences from the file"));
            QVERIFY(accessible->text(QAccessible::Description)
                        .startsWith("The window differs from other.csv in 4 entries."));
            auto* take = control<QPushButton>(dialog, "TakeFromFilebut");
            QVERIFY(take->accessibleDescription().contains("Ctrl+Z"));
            auto* close = control<QPushButton>(dialog, "Closebut");
            QVERIFY(close->isDefault());
            QVERIFY(!close->accessibleDescription().isEmpty());
            QTest::keyClick(table, Qt::Key_Return);
            closedByEnter = !dialog.isVisible();
        }));
        QVERIFY(closedByEnter);
        QCOMPARE(window.image(), windowImage());
    }

private:
    QTemporaryDir folder_;
    QString mine_;
    QString other_;
};

QTEST_MAIN(CompareWindowTest)
#include "tst_compare_window.moc"
