/*
 * Adds the button that opens the entry grid and keeps grid and editor on the same index. The grid
 * is built on the first click and shown again on later ones. A row chosen there goes to the
 * editor, and each index the editor shows goes back through showIndex, which does not report it as
 * chosen, so the two do not chase each other.
 */
#include "table_button.h"

#include "click_only_button.h"
#include "entry_editor.h"
#include "entry_grid_window.h"
#include "error_box.h"

#include <QPushButton>

namespace kestrix {
namespace {

// Between the fault time's note and Help, in the gap of the left column: no
// control of the layout moves for it.
constexpr QRect kTableButtonGeometry{16, 127, 89, 25};

} // namespace

TableButton::TableButton(QWidget* window, QWidget* centralWidget, DeviceDocument& document,
                         TableFiles& tableFiles, HistoryRecorder& recorder, EntryEditor& editor)
    : window_(window), document_(document), tableFiles_(tableFiles), recorder_(recorder),
      editor_(editor) {
    QPushButton* button = addClickOnlyButton(centralWidget, EntryGridWindow::tr("Table..."),
                                             "Tablebut", kTableButtonGeometry);
    button->setAccessibleDescription(
        EntryGridWindow::tr("Opens every entry in a grid beside the window, with copy and paste, "
                            "fills, undo and find."));
    connect(button, &QPushButton::clicked, this,
            [this] { runGuarded(window_, [this] { openGrid(); }); });
    connect(&editor_, &EntryEditor::indexShown, this, &TableButton::showIndex);
}

TableButton::~TableButton() {
    // The window is the grid's parent and may have deleted it already; the QPointer is null then,
    // and deleting null does nothing.
    delete grid_;
}

EntryGridWindow* TableButton::grid() const {
    return grid_;
}

void TableButton::openGrid() {
    if (!grid_) {
        grid_ = new EntryGridWindow(document_, tableFiles_, recorder_, window_);
        // Connected only where the grid is created; on every click, one chosen row would select
        // the index several times.
        connect(grid_, &EntryGridWindow::indexChosen, this,
                [this](int index) { runGuarded(window_, [&] { editor_.selectIndex(index); }); });
        // A new grid has missed the indexShown signals sent before it existed.
        if (const auto index = editor_.shownIndex())
            grid_->showIndex(*index);
    }
    grid_->show();
    grid_->raise();
    grid_->activateWindow();
}

void TableButton::showIndex(int index) {
    if (grid_)
        grid_->showIndex(index);
}

std::vector<QWidget*> TableButton::windowsToBlock() const {
    if (grid_)
        return {window_, grid_};
    return {window_};
}

} // namespace kestrix
