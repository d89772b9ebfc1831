#pragma once

#include "device_image.h"
#include "document_observer.h"
#include "image_differences.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kestrix {

class DeviceDocument;
class TableFiles;

// Compare with file...: how the window's table differs from another image (a
// table file or a backup), one row for each differing field as verify names
// it: index (empty for a setting), field, the window's value and the file's.
// The user may take the file's values of the selected rows into the window,
// as one step of the document that Ctrl+Z undoes, here or in either window.
// The list follows the document: a value taken, or undone, leaves it or comes
// back at once. The dialog itself only shows the document and sends it edits.
//
// Its parts, named for tests and screen readers: the heading
// "CompareHeading", the table "CompareTable", the buttons "TakeFromFilebut"
// (enabled while rows are selected) and "Closebut", the default.
class CompareDialog final : public QDialog, private DocumentObserver {
    Q_OBJECT

public:
    CompareDialog(DeviceDocument& document, DeviceImage other, const QString& otherName,
                  QWidget* parent);
    ~CompareDialog() override;

    // The differences listed now, in the order of the table's rows.
    const std::vector<FieldDifference>& differences() const { return differences_; }

private:
    void documentChanged(const DocumentChange& change) override;
    void showDifferences();
    void takeSelected();

    DeviceDocument& document_;
    const DeviceImage other_;
    const QString otherName_;
    std::vector<FieldDifference> differences_;
    QLabel* heading_;
    QTableWidget* table_;
    QPushButton* take_;
};

// Asks for a table file or a backup (files' chooser, as Compare) and shows how
// the document differs from it. A file that cannot be read is reported, in a
// box over parent, and changes nothing; one that holds what the window holds
// says so in one line.
void compareWithFile(QWidget* parent, DeviceDocument& document, TableFiles& files);

} // namespace kestrix
