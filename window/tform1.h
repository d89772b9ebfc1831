#pragma once

#include "closing.h"
#include "device_document.h"
#include "error_box.h"
#include "help_viewer.h"
#include "line_factory.h"
#include "table_files.h"

#include <QMainWindow>

#include <memory>

namespace kestrix {
class EntryEditor;
class EntryGridWindow;
class HistoryRecorder;
class SettingsEditor;
class TableButton;
class UnsavedMark;
class WindowTransfers;
} // namespace kestrix

namespace Ui {
class TForm1;
}

// The programming window: every control of the tool and the handlers through
// which the user works on the device image it shows (its document). Each
// handler runs to its end inside the error-box guard and hands its work to
// one of the window's parts: the entry editor, the global settings, the
// transfers with the device and the table files. The window builds its parts
// and connects them; the buttons added to the layout (Port..., Verify...,
// Table...) belong to the parts they serve. The grid of all entries is a
// second view of the same document.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Why Help or F1 would fail, found without showing anything: empty when
    // the help holds the page of every contents item and the topic of every
    // control's help number.
    QString findHelpProblem() const;

    // The device image the window shows and edits.
    const kestrix::DeviceDocument& document() const { return document_; }
    kestrix::DeviceDocument& document() { return document_; }

    // Puts the rate, the pendant flag and the three texts of one entry into
    // the editor's controls (a rate code 0 becomes 4 on the way, and the
    // text loses its blank ends in the table too).
    void ShowEntry(int index);

    // The grid of all entries, opened by Table...; null until then.
    kestrix::EntryGridWindow* entryGrid() const;

    // True from a transfer button's click until its transfer has ended.
    bool isTransferRunning() const;

    // Table files. Opening replaces the table and the settings and shows the
    // current entry; a file that cannot be read is reported with its line and
    // reason and changes nothing. Saving writes both; a failure is reported.
    // True on success.
    bool openTableFile(const QString& path);
    bool saveTableFile(const QString& path);

    // Asks the user for a table file's path; an empty path cancels. The file
    // dialogs by default; tests put their own answer in.
    using TableFileAction = kestrix::TableFileAction;
    using TableFileChooser = kestrix::TableFileChooser;
    void setTableFileChooser(TableFileChooser chooser);

    // Makes the serial line each transfer uses: the platform's serial port by
    // default; tests may put an in-process device behind it.
    using LineFactory = kestrix::LineFactory;
    void setLineFactory(LineFactory factory);

signals:
    // A transfer has ended, its port is closed and the window takes input again.
    void transferFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void FormCreate();
    void ExitbutClick();
    void HelpbutClick();
    void ShowContextHelp();

    // The entry editor: selecting an index, writing each change back into the
    // table, and Enter leading from field to field.
    void IDtxtChange();
    void XmitIDtxtChange();
    void CaptxtChange();
    void MsgtxtChange();
    void RategrpClick();
    void DisableCkClick();
    void PendCkClick();
    void XmitIDtxtKeyPress(QChar key);
    void CaptxtKeyPress(QChar key);
    void MsgtxtKeyPress(QChar key);

    // The global settings: each change in their controls goes into the document.
    void FltTxtChange();
    void Lev1TxtChange();
    void Lev2TxtChange();
    void VersCkClick();

    // The transfers with the device.
    void LoadbutClick();
    void SendbutClick();

    void OpenTablebutClick();
    void SaveTablebutClick();

private:
    // Asks for the file and saves the table in it; false when the user
    // cancels or the save fails (which says why).
    bool saveTableToChosenFile();
    void associateUpDowns();
    void connectHandlers();
    void connectEntryEditor();
    void connectSettings();
    void connectTransfers();
    void connectUndoKeys();

    // The current entry and the settings as a complete load or an opened file
    // left them.
    void showDocument();
    // The end of a complete load: the current entry as the device holds it,
    // and a backup of what was read.
    void showLoad();
    void endTransfer();

    // A handler wrapped for a connection: it runs inside the error-box guard.
    template <typename... Args> auto guarded(void (TForm1::*handler)(Args...)) {
        return [this, handler](Args... args) {
            kestrix::runGuarded(this, [&] { (this->*handler)(args...); });
        };
    }

    const std::unique_ptr<Ui::TForm1> ui;
    kestrix::HelpViewer help_;
    kestrix::DeviceDocument document_;
    // The window's parts, made once the layout is set up. The views go
    // before the document.
    std::unique_ptr<kestrix::EntryEditor> entries_;
    std::unique_ptr<kestrix::SettingsEditor> settings_;
    kestrix::TableFiles tableFiles_;
    // Before the transfers, whose posted work records through it.
    std::unique_ptr<kestrix::HistoryRecorder> recorder_;
    // The Table... button with the grid it opens, which observes the document.
    std::unique_ptr<kestrix::TableButton> tableButton_;
    // The mark of unsaved changes in the status bar, which observes the document.
    std::unique_ptr<kestrix::UnsavedMark> unsavedMark_;
    // Before the transfers, whose end may close the window.
    kestrix::WindowClosing closing_;
    // Last, so that its destructor waits for a transfer before anything its
    // posted work reaches goes away.
    std::unique_ptr<kestrix::WindowTransfers> transfers_;
};
