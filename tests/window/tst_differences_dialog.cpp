// The dialog that shows how the device differs from the window, read as a
// user sees it: its heading, its table's cells, and the one-line message when
// nothing differs.

#include "differences_dialog.h"
#include "modal_box_catcher.h"
#include "table_widget_rows.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace std::string_literals;
using kestrix::DeviceImage;
using kestrix::FieldDifference;

Q_DECLARE_METATYPE(std::vector<FieldDifference>)

namespace {

// What one differences dialog showed.
struct ShownDialog {
    QString title;
    QString heading;
    QStringList columns;
    QStringList rows; // cells joined by " | "
    bool editable = true;
};

QStringList columnTitles(const QTableWidget& table) {
    QStringList titles;
    for (int column = 0; column < table.columnCount(); ++column)
        titles << table.horizontalHeaderItem(column)->text();
    return titles;
}

bool anyCellEditable(const QTableWidget& table) {
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            if (table.item(row, column)->flags() & Qt::ItemIsEditable)
                return true;
    return false;
}

ShownDialog readDialog(const QDialog& dialog) {
    ShownDialog shown;
    shown.title = dialog.windowTitle();
    if (const auto* heading = dialog.findChild<QLabel*>("DifferencesHeading"))
        shown.heading = heading->text();
    if (const auto* table = dialog.findChild<QTableWidget*>("DifferencesTable")) {
        shown.columns = columnTitles(*table);
        shown.rows = rowTexts(*table);
        shown.editable =
            table->editTriggers() != QAbstractItemView::NoEditTriggers || anyCellEditable(*table);
    }
    return shown;
}

// Watches for a modal dialog other than a message box while a test runs:
// notes what it shows and presses its Close button. A dialog that is still
// open at the next look was not closed by the button; that is noted, and the
// dialog rejected so that the test goes on.
class DialogReader : public QObject {
public:
    DialogReader() {
        connect(&poll_, &QTimer::timeout, this, &DialogReader::readOpenDialog);
        poll_.start(kPollInterval);
    }

    const QList<ShownDialog>& dialogs() const { return dialogs_; }
    bool closeFailed() const { return closeFailed_; }

private:
    static constexpr int kPollInterval = 10;

    void readOpenDialog() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox*>(dialog) || !dialog->isVisible())
            return;
        if (dialog == closed_) {
            closeFailed_ = true;
            dialog->reject();
            return;
        }
        dialogs_.append(readDialog(*dialog));
        closed_ = dialog;
        if (auto* close = dialog->findChild<QPushButton*>("Closebut"))
            close->click();
    }

    QTimer poll_;
    QList<ShownDialog> dialogs_;
    QPointer<QDialog> closed_;
    bool closeFailed_ = false;
};

// Two entries differ, one of them in two fields, and so does a setting; the
// device's text carries an escape sequence.
std::vector<FieldDifference> threeDifferingItems() {
    DeviceImage window;
    window.table.setRate(3, kestrix::kRateSlow);
    window.table.setText(3, "Front door");
    window.table.setCapcode(200, "1234567");
    window.settings.faultHours = "12";
    DeviceImage device = window;
    device.table.setRate(3, kestrix::kRateMedium);
    device.table.setText(3, "Back\x1b[2J door");
    device.table.setCapcode(200, "7654321");
    // Assigned as std::string: a short literal assigned makes GCC 12 at -O3 warn falsely
    // (-Wrestrict).
    device.settings.faultHours = "0"s;
    return kestrix::imageDifferences(window, device);
}

} // namespace

class DifferencesDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsEveryDifferingFieldInARow() {
        ModalBoxCatcher boxes;
        DialogReader reader;
        kestrix::showDeviceDifferences(nullptr, threeDifferingItems());

        QCOMPARE(reader.dialogs().size(), 1);
        const ShownDialog& shown = reader.dialogs().first();
        QCOMPARE(shown.title, QStringLiteral("Kestrix"));
        QCOMPARE(shown.heading, QStringLiteral("The device differs from the window in 3 entries."));
        QCOMPARE(shown.columns, (QStringList{"Index", "Field", "Window", "Device"}));
        QCOMPARE(shown.rows, (QStringList{"3 | text | \"Front door\" | \"Back\\x1b[2J door\"",
                                          "3 | rate | slow | medium",
                                          "200 | capcode | \"1234567\" | \"7654321\"",
                                          " | fault hours | \"12\" | \"0\""}));
        QVERIFY(!shown.editable);
        QVERIFY(!reader.closeFailed());
        QVERIFY(boxes.boxes().isEmpty());
    }

    // Entries are counted, not fields; one is named in the singular.
    void headingCountsEntries_data() {
        QTest::addColumn<std::vector<FieldDifference>>("differences");
        QTest::addColumn<QString>("heading");
        QTest::addRow("two fields of one entry")
            << std::vector<FieldDifference>{{3, "rate", "slow", "medium"}, {3, "pendant", "0", "1"}}
            << "The device differs from the window in 1 entry.";
        QTest::addRow("two entries")
            << std::vector<FieldDifference>{{3, "rate", "slow", "medium"}, {4, "pendant", "0", "1"}}
            << "The device differs from the window in 2 entries.";
    }
    void headingCountsEntries() {
        QFETCH(std::vector<FieldDifference>, differences);
        QFETCH(QString, heading);
        DialogReader reader;
        kestrix::showDeviceDifferences(nullptr, differences);
        QCOMPARE(reader.dialogs().size(), 1);
        QCOMPARE(reader.dialogs().first().heading, heading);
        QVERIFY(!reader.closeFailed());
    }

    void saysInOneLineThatTheDeviceMatches() {
        ModalBoxCatcher boxes;
        DialogReader reader;
        kestrix::showDeviceDifferences(nullptr, {});

        QCOMPARE(boxes.boxes().size(), 1);
        const ModalBoxCatcher::Box& box = boxes.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Kestrix"));
        QCOMPARE(box.text, QStringLiteral("The device matches the window."));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(reader.dialogs().isEmpty());
    }
};

QTEST_MAIN(DifferencesDialogTest)
#include "tst_differences_dialog.moc"
