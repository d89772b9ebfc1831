/*
 * Shows how the document differs from a second image and copies chosen fields from that image into
 * the document. compareWithFile() has the file chosen and read, and opens the dialog only if there
 * is a difference. From then on data goes round in a circle: takeSelected() hands the document a
 * new image, the document reports the change, and showDifferences() compares and fills the table
 * again. A row's number is its position in differences_, so the two are always renewed together.
 */
#include "compare_dialog.h"

#include "device_document.h"
#include "differences_dialog.h"
#include "error_box.h"
#include "table_files.h"
#include "undo_keys.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace kestrix {
namespace {

// Room for the four columns with a full pager text on each side.
constexpr QSize kDialogSize{640, 400};

QString headingText(const QString& otherName, int itemCount) {
    // Met once a take or another edit has removed the last difference, since compareWithFile()
    // opens no dialog for images that match from the start.
    if (itemCount == 0)
        return QCoreApplication::translate("kestrix::CompareDialog", "The window now matches %1.")
            .arg(otherName);
    return QCoreApplication::translate("kestrix::CompareDialog",
                                       "The window differs from %1 in %2.")
        .arg(otherName, countedEntries(itemCount));
}

} // namespace

CompareDialog::CompareDialog(DeviceDocument& document, DeviceImage other, const QString& otherName,
                             QWidget* parent)
    : QDialog(parent), document_(document), other_(std::move(other)), otherName_(otherName),
      heading_(new QLabel(this)), table_(makeDifferencesTable(tr("Window"), tr("File"), this)),
      take_(new QPushButton(tr("&Take from file"), this)) {
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(tr("Kestrix - Compare with %1").arg(otherName_));
    resize(kDialogSize);
    heading_->setObjectName(QStringLiteral("CompareHeading"));
    // The heading contains a file name, which is to be shown literally even if it looks like
    // markup.
    heading_->setTextFormat(Qt::PlainText);
    heading_->setWordWrap(true);
    table_->setObjectName(QStringLiteral("CompareTable"));
    table_->setAccessibleName(tr("Differences from the file"));

    take_->setObjectName(QStringLiteral("TakeFromFilebut"));
    // An auto-default button becomes the default while it has the focus, and Enter would then take
    // values instead of closing the dialog.
    take_->setAutoDefault(false);
    take_->setAccessibleDescription(
        tr("Takes the file's values of the selected rows into the window, as one "
           "step that Ctrl+Z undoes (Alt+T)."));
    auto* buttons = new QDialogButtonBox(this);
    // The action role neither accepts nor rejects, so the dialog stays open after a take.
    buttons->addButton(take_, QDialogButtonBox::ActionRole);
    QPushButton* closeButton = buttons->addButton(QDialogButtonBox::Close);
    closeButton->setObjectName(QStringLiteral("Closebut"));
    closeButton->setAccessibleDescription(tr("Closes the list."));
    closeButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(take_, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { takeSelected(); }); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { take_->setEnabled(table_->selectionModel()->hasSelection()); });
    // Undo and redo reach the document from here too, so that a take is
    // undone without leaving the list.
    new UndoKeys(
        this, [this] { runGuarded(this, [this] { document_.undo(); }); },
        [this] { runGuarded(this, [this] { document_.redo(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    // Fills the list by hand this once, as the observer hears only of later changes.
    showDifferences();
    // The table takes the focus, so that the arrows go through the rows at
    // once; Enter and Esc close the dialog.
    table_->setFocus();
    // Comes last, when every widget that showDifferences() touches exists. The destructor ends the
    // observation, so the document has to outlive the dialog.
    document_.addObserver(this);
}

CompareDialog::~CompareDialog() {
    document_.removeObserver(this);
}

void CompareDialog::documentChanged(const DocumentChange&) {
    showDifferences();
}

void CompareDialog::showDifferences() {
    // Compared afresh on each change rather than patched, so takes, undos and edits made elsewhere
    // all go the same way.
    differences_ = imageDifferences(document_.image(), other_);
    const QString heading = headingText(otherName_, differingItemCount(differences_));
    heading_->setText(heading);
    showDifferencesIn(table_, differences_);
    table_->setAccessibleDescription(
        heading + tr(" Each row: index, field, window value, file value. Select "
                     "rows and press Take from file to take the file's values."));
    // Set here too, because a selection model that is reset drops its selection without emitting
    // selectionChanged. It also disables the button at the start, when nothing is selected.
    take_->setEnabled(table_->selectionModel()->hasSelection());
}

// The selected rows' fields get the file's values, all in one step.
void CompareDialog::takeSelected() {
    // The set puts the rows in table order whatever the order of selection: rows 2 and 0 give
    // differences_[0], then differences_[2].
    std::set<int> rows;
    for (const QModelIndex& row : table_->selectionModel()->selectedRows())
        rows.insert(row.row());
    // Holds copies, because setImage() leads back to showDifferences(), which replaces
    // differences_.
    std::vector<FieldDifference> chosen;
    for (const int row : rows)
        if (row >= 0 && static_cast<std::size_t>(row) < differences_.size())
            chosen.push_back(differences_[static_cast<std::size_t>(row)]);
    // With no row selected the document is left alone, so no empty undo step can arise.
    if (!chosen.empty())
        document_.setImage(withFieldsTaken(document_.image(), other_, chosen));
}

void compareWithFile(QWidget* parent, DeviceDocument& document, TableFiles& files) {
    const QString path = files.choose(TableFileAction::Compare, parent);
    if (path.isEmpty())
        return;
    std::optional<DeviceImage> other = files.read(path, TableFileAction::Compare, parent);
    if (!other)
        return;
    const QString name = QFileInfo(path).fileName();
    if (imageDifferences(document.image(), *other).empty()) {
        showMessageBox(
            parent, QCoreApplication::translate("kestrix::CompareDialog", "The window matches %1.")
                        .arg(name));
        return;
    }
    // The image is moved into the dialog, so other is not to be read after this. exec() blocks
    // until the dialog closes; it is destroyed on return and stops observing the document.
    CompareDialog dialog(document, std::move(*other), name, parent);
    dialog.exec();
}

} // namespace kestrix
