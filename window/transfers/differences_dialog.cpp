/*
 * Shows a list of field differences, either as a one-line message when the list is empty or as a
 * modal dialog around a read-only table. showDeviceDifferences makes that choice; the dialog then
 * has makeDifferencesTable build an empty table and showDifferencesIn fill it. Both are also open
 * to other callers, who give their own titles for the two value columns. The Column enumerators
 * tie the cells to the header, and countedEntries words the number in the heading.
 */
#include "differences_dialog.h"

#include "error_box.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kestrix {
namespace {

// The values are the table's column numbers, counted from 0, so ColumnCount comes out as 4 and
// must stay last. The header labels in makeDifferencesTable are listed in this same order; a
// column moved here has to move there too.
enum Column { IndexColumn, FieldColumn, WindowColumn, DeviceColumn, ColumnCount };

// Room for the four columns with a full pager text on each side.
constexpr QSize kDialogSize{640, 360};

QString headingText(int itemCount) {
    return QCoreApplication::translate("kestrix::DifferencesDialog",
                                       "The device differs from the window in %1.")
        .arg(countedEntries(itemCount));
}

// The table takes ownership of the new item and deletes the one it replaces, so filling a row
// again leaks nothing.
void setCell(QTableWidget* table, int row, Column column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, column, item);
}

// The index is optional: a difference without one gets an empty cell, while index 0 still shows as
// "0".
void fillRow(QTableWidget* table, int row, const FieldDifference& difference) {
    const QString index = difference.index ? QString::number(*difference.index) : QString();
    setCell(table, row, IndexColumn, index);
    setCell(table, row, FieldColumn, QString::fromStdString(difference.field));
    setCell(table, row, WindowColumn, QString::fromStdString(difference.expected));
    setCell(table, row, DeviceColumn, QString::fromStdString(difference.device));
}

QTableWidget* differencesTable(const std::vector<FieldDifference>& differences, QWidget* parent) {
    QTableWidget* table = makeDifferencesTable(
        QCoreApplication::translate("kestrix::DifferencesDialog", "Window"),
        QCoreApplication::translate("kestrix::DifferencesDialog", "Device"), parent);
    table->setObjectName("DifferencesTable");
    table->setAccessibleName(
        QCoreApplication::translate("kestrix::DifferencesDialog", "Differences"));
    showDifferencesIn(table, differences);
    return table;
}

// The dialog lives on the stack and exec() returns only once it is closed. The widgets made with
// new have it as their parent, directly or through the layout, and go with it.
void showDifferencesDialog(QWidget* parent, const std::vector<FieldDifference>& differences) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromLatin1(kApplicationTitle));
    dialog.resize(kDialogSize);
    const QString headline = headingText(differingItemCount(differences));
    auto* heading = new QLabel(headline, &dialog);
    heading->setObjectName("DifferencesHeading");
    heading->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* closeButton = buttons->addButton(QDialogButtonBox::Close);
    closeButton->setObjectName("Closebut");
    closeButton->setAccessibleDescription(
        QCoreApplication::translate("kestrix::DifferencesDialog", "Closes the list."));
    // Close has the reject role, so a click on it arrives as rejected(); without this connection
    // the button would leave the dialog open.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The table takes the focus when the dialog opens, so that the arrows go
    // through the rows at once; its description carries the heading, which a
    // screen reader reads with it. Enter and Esc still close the dialog.
    QTableWidget* table = differencesTable(differences, &dialog);
    table->setAccessibleDescription(
        headline +
        QCoreApplication::translate("kestrix::DifferencesDialog",
                                    " Each row: index, field, window value, device value."));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(heading);
    layout->addWidget(table);
    layout->addWidget(buttons);
    table->setFocus();
    dialog.exec();
}

} // namespace

QTableWidget* makeDifferencesTable(const QString& firstTitle, const QString& secondTitle,
                                   QWidget* parent) {
    auto* table = new QTableWidget(0, ColumnCount, parent);
    table->setHorizontalHeaderLabels(
        {QCoreApplication::translate("kestrix::DifferencesDialog", "Index"),
         QCoreApplication::translate("kestrix::DifferencesDialog", "Field"), firstTitle,
         secondTitle});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void showDifferencesIn(QTableWidget* table, const std::vector<FieldDifference>& differences) {
    // A table can be filled more than once. A selection kept from the last list would mark rows
    // that now hold other differences.
    table->clearSelection();
    // The rows must exist before fillRow sets their cells. A shorter list than the last one drops
    // the surplus rows here, and an empty one leaves only the header.
    table->setRowCount(static_cast<int>(differences.size()));
    for (std::size_t row = 0; row < differences.size(); ++row)
        fillRow(table, static_cast<int>(row), differences[row]);
    // Comes after the filling, since the widths are measured from the cells' texts.
    table->resizeColumnsToContents();
}

// Only 1 takes the singular; 0 gives "0 entries".
QString countedEntries(int count) {
    return (count == 1 ? QCoreApplication::translate("kestrix::DifferencesDialog", "%1 entry")
                       : QCoreApplication::translate("kestrix::DifferencesDialog", "%1 entries"))
        .arg(count);
}

void showDeviceDifferences(QWidget* parent, const std::vector<FieldDifference>& differences) {
    if (differences.empty())
        showMessageBox(parent, QCoreApplication::translate("kestrix::DifferencesDialog",
                                                           "The device matches the window."));
    else
        showDifferencesDialog(parent, differences);
}

} // namespace kestrix
