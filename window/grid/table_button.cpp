// The Table... button and the grid of all entries that it opens: a second
// view of the document beside the entry editor. A row chosen in the grid
// becomes the editor's index, and the grid follows the index the editor
// shows; an edit in either shows in the other through the document.

#include "tform1.h"

#include "click_only_button.h"
#include "entry_editor.h"
#include "entry_grid_window.h"
#include "ui_tform1.h"

#include <QPushButton>

namespace {

// Between the fault time's note and Help, in the gap of the left column: no
// control of the layout moves for it.
constexpr QRect kTableButtonGeometry{16, 127, 89, 25};

} // namespace

void TForm1::addTableButton() {
    QPushButton* button = kestrix::addClickOnlyButton(ui->centralwidget, tr("Table..."), "Tablebut",
                                                      kTableButtonGeometry);
    button->setAccessibleDescription(
        tr("Opens every entry in a grid beside the window, with copy and paste, fills, undo and "
           "find."));
    connect(button, &QPushButton::clicked, this, guarded(&TForm1::TablebutClick));
}

void TForm1::TablebutClick() {
    if (!grid_) {
        grid_ = new kestrix::EntryGridWindow(document_, tableFiles_, *recorder_, this);
        connect(grid_, &kestrix::EntryGridWindow::indexChosen, this, guarded(&TForm1::selectIndex));
        if (const auto index = entries_->shownIndex())
            grid_->showIndex(*index);
    }
    grid_->show();
    grid_->raise();
    grid_->activateWindow();
}

kestrix::EntryGridWindow* TForm1::entryGrid() const {
    return grid_;
}

void TForm1::showIndexInGrid(int index) {
    if (grid_)
        grid_->showIndex(index);
}

// As if typed into IDtxt: the entry is selected and shown by its rules.
void TForm1::selectIndex(int index) {
    entries_->selectIndex(index);
}

std::vector<QWidget*> TForm1::windowsToBlock() {
    if (grid_)
        return {this, grid_};
    return {this};
}
