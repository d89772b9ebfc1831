#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace kestrix {

class DeviceDocument;
class EntryEditor;
class EntryGridWindow;
class HistoryRecorder;
class TableFiles;

// The Table... button and the grid of all entries that it opens: a second
// view of the document beside the entry editor. A row chosen in the grid
// becomes the editor's index, and the grid follows the index the editor
// shows; an edit in either shows in the other through the document.
class TableButton : public QObject {
    Q_OBJECT

public:
    // Adds the button to the window's central widget; the grid opens beside
    // window with the document, its table files and history, and the editor.
    TableButton(QWidget* window, QWidget* centralWidget, DeviceDocument& document,
                TableFiles& tableFiles, HistoryRecorder& recorder, EntryEditor& editor);
    // The grid observes the document, which outlives the window's parts.
    ~TableButton() override;
    TableButton(const TableButton&) = delete;
    TableButton& operator=(const TableButton&) = delete;

    // The grid of all entries; null until the button opens it.
    EntryGridWindow* grid() const;
    // The windows a transfer blocks: the window and, once open, the grid.
    std::vector<QWidget*> windowsToBlock() const;

private:
    // Opens the grid, or brings it to the front.
    void openGrid();
    void showIndex(int index);

    QWidget* window_;
    DeviceDocument& document_;
    TableFiles& tableFiles_;
    HistoryRecorder& recorder_;
    EntryEditor& editor_;
    QPointer<EntryGridWindow> grid_;
};

} // namespace kestrix
