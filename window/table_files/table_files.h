#pragma once

#include "device_image.h"
#include "table_labels.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kestrix {

class DeviceDocument;
class HistoryRecorder;

// What the user is asked a table file's path for: Compare picks a table file
// or a backup to compare the window with; Report names the PDF that Save
// report as PDF... writes.
enum class TableFileAction { Open, Save, Compare, Report };

// Asks the user for a table file's path; an empty path cancels.
using TableFileChooser = std::function<QString(QWidget* parent, TableFileAction action)>;

// Table files in the window: Open Table and Save Table, and the backup of
// every complete load. Each replaces or writes the document's whole device
// image: the transmitter table with the global settings. Whatever fails is
// reported in a box over the window and changes nothing.
class TableFiles {
public:
    TableFiles(QWidget* window, DeviceDocument& document);

    // Each open and save adds its record to the history through recorder.
    void setRecorder(HistoryRecorder* recorder) { recorder_ = recorder; }

    // The file dialogs by default (and again after an empty chooser); tests
    // put their own answer in.
    void setChooser(TableFileChooser chooser) { choose_ = std::move(chooser); }

    // The path the user chooses for action, asked over the window or over
    // another one (the grid's); empty when the user cancels. The file dialog
    // starts at suggested, a folder with a file name, when one is given.
    QString choose(TableFileAction action, QWidget* over = nullptr,
                   const QString& suggested = {}) const;

    // Opening replaces the table, the settings and the site and unit labels;
    // a file that cannot be read is reported with its line and reason. Saving
    // writes all three. Either is recorded in the history. True on success.
    bool open(const QString& path);
    bool save(const QString& path);

    // The image of the table file at path, read for action (Open or Compare),
    // or nothing when it cannot be read: that is reported over the window (or
    // over another one) with the line and the reason, in the words of the
    // action, and the document stays as it is.
    std::optional<DeviceImage> read(const QString& path, TableFileAction action,
                                    QWidget* over = nullptr);
    // The same with the file's labels, and its bytes into bytes.
    std::optional<LabelledImage> readLabelled(const QString& path, TableFileAction action,
                                              QWidget* over, std::string& bytes);

    // What a complete load brought from the device, kept in a new file. A
    // backup that cannot be written is reported and leaves the load as it is.
    void backUpLoadedImage();

private:
    // The record of an open or save of the file at path: its image and bytes
    // when it got that far, else why not.
    void record(const char* action, const QString& path, const std::optional<DeviceImage>& image,
                const std::string& bytes, const QString& failure);

    QWidget* window_;
    DeviceDocument& document_;
    TableFileChooser choose_; // none: the file dialogs
    HistoryRecorder* recorder_ = nullptr;
    // Why the last file read was refused, as the history records it.
    QString readFailure_;
};

} // namespace kestrix
