#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kestrix {

class DeviceDocument;

// What the user is asked a table file's path for.
enum class TableFileAction { Open, Save };

// Asks the user for a table file's path; an empty path cancels.
using TableFileChooser = std::function<QString(QWidget* parent, TableFileAction action)>;

// Table files in the window: Open Table and Save Table, and the backup of
// every complete load. Each replaces or writes the document's whole device
// image: the transmitter table with the global settings. Whatever fails is
// reported in a box over the window and changes nothing.
class TableFiles {
public:
    TableFiles(QWidget* window, DeviceDocument& document);

    // The file dialogs by default; tests put their own answer in.
    void setChooser(TableFileChooser chooser) { choose_ = std::move(chooser); }

    // The path the user chooses for action; empty when the user cancels.
    QString choose(TableFileAction action) const;

    // Opening replaces the table and the settings; a file that cannot be read
    // is reported with its line and reason. Saving writes both. True on success.
    bool open(const QString& path);
    bool save(const QString& path);

    // What a complete load brought from the device, kept in a new file. A
    // backup that cannot be written is reported and leaves the load as it is.
    void backUpLoadedImage();

private:
    QWidget* window_;
    DeviceDocument& document_;
    TableFileChooser choose_;
};

} // namespace kestrix
