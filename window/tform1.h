#pragma once

#include "device_document.h"
#include "document_observer.h"
#include "error_box.h"
#include "help_viewer.h"
#include "image_differences.h"
#include "transfer_event.h"
#include "transfer_runner.h"

#include <QMainWindow>
#include <QPointer>
#include <QScopedValueRollback>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QProgressBar;

namespace kestrix {
class EntryGridWindow;
class InputBlocker;
struct DownloadRecord;
struct DownloadSettings;
struct PlannedRecord;
struct PortError;
class SerialLine;
} // namespace kestrix

namespace Ui {
class TForm1;
}

// The programming window: every control of the tool and the handlers through
// which the user works on the device image it shows (its document). Each
// handler runs to its end inside the error-box guard. It shows every change
// of the document, also one made in the grid of all entries or undone.
class TForm1 : public QMainWindow, private kestrix::DocumentObserver {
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

    // Table files (table_files.cpp). Opening replaces the table and the
    // settings and shows the current entry; a file that cannot be read is
    // reported with its line and reason and changes nothing. Saving writes
    // both; a failure is reported. True on success.
    bool openTableFile(const QString& path);
    bool saveTableFile(const QString& path);

    // Asks the user for a table file's path; an empty path cancels. The file
    // dialogs by default; tests put their own answer in.
    enum class TableFileAction { Open, Save };
    using TableFileChooser = std::function<QString(QWidget* parent, TableFileAction action)>;
    void setTableFileChooser(TableFileChooser chooser);

    // Makes the serial line each transfer uses: the platform's serial port by
    // default; tests may put an in-process device behind it.
    using LineFactory = std::function<std::unique_ptr<kestrix::SerialLine>()>;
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
    // table, and Enter leading from field to field (entry_editor.cpp).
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

    // The transfers with the device (transfers.cpp).
    void LoadbutClick();
    void SendbutClick();
    // Reads the device into a scratch image and shows how it differs from the
    // window, which it leaves as it is (verify.cpp).
    void VerifybutClick();

    void OpenTablebutClick();
    void SaveTablebutClick();

    // Opens the dialog that binds the Com Port number to a port (port_button.cpp).
    void PortbutClick();

    // Opens the grid of all entries, or brings it to the front (table_button.cpp).
    void TablebutClick();

private:
    template <typename Events> class Relay;
    class LoadRelay;
    class SendRelay;
    class VerifyRelay;

    void addPortButton();
    void addVerifyButton();
    void addTableButton();
    void connectUndoKeys();
    void associateUpDowns();
    void groupRateItems();
    void moveRateTabStop();
    void connectHandlers();
    void connectEntryEditor();
    void connectSettings();

    // The index in IDtxt, read afresh each time; throws ConversionError when
    // IDtxt holds no integer.
    int currentIndex() const;
    // The index in IDtxt when it names an entry of the table, without an error.
    std::optional<int> shownIndex() const;
    void showRate(int index);
    void announceSpecialIndex(int index);
    // Showing the document: the settings, the current entry as at the end of
    // a load, and the whole image as an opened file brings it. None of it is
    // the user's own change (entry_editor.cpp).
    void showSettings();
    void showLoadedEntry();
    void showWholeEntry(int index);
    void showDocument();
    void documentChanged(const kestrix::DocumentChange& change) override;

    // The grid follows the index the editor shows; a row chosen in the grid
    // becomes the index in IDtxt (table_button.cpp).
    void showIndexInGrid(int index);
    void selectIndex(int index);
    // The windows a transfer blocks: this one and the grid.
    std::vector<QWidget*> windowsToBlock();

    std::optional<std::filesystem::path> portForTransfer();
    void setUpTransferProgress();
    void startTransfer(kestrix::TransferRunner::Job job);
    void endTransfer();
    void showTransferEvent(const kestrix::TransferEvent& event);
    void showStatus(const QString& text);
    void showProgress();
    void showOpenFailure(const kestrix::PortError& error);
    void storeDownloadedRecord(const kestrix::DownloadRecord& record);
    void storeDownloadedSettings(const kestrix::DownloadSettings& settings);
    void storeSentRecord(const kestrix::PlannedRecord& record);
    void endLoad(bool complete);
    void countDownloadedRecord();
    void showVerdict(const std::vector<kestrix::FieldDifference>& differences);

    void useTableFileDialogs();
    void backUpLoadedImage();

    bool mayDiscardChanges();

    // A change of a control going into the document: the document's report of
    // it back is not shown again, so that the control keeps what was typed.
    template <typename Edit> void forwardEdit(Edit&& edit) {
        if (showing_)
            return;
        const QScopedValueRollback<bool> forwarding(forwarding_, true);
        edit();
    }

    // A handler wrapped for a connection: it runs inside the error-box guard.
    template <typename... Args> auto guarded(void (TForm1::*handler)(Args...)) {
        return [this, handler](Args... args) {
            kestrix::runGuarded(this, [&] { (this->*handler)(args...); });
        };
    }

    const std::unique_ptr<Ui::TForm1> ui;
    // The items of Rategrp, with their item numbers 0 (slow), 1 and 2 as ids.
    QButtonGroup* rateItems_ = nullptr;
    kestrix::HelpViewer help_;
    kestrix::DeviceDocument document_;
    // True while the controls show the document, and while a control's change
    // goes into it: either way, the controls already show what it holds.
    bool showing_ = false;
    bool forwarding_ = false;
    QPointer<kestrix::EntryGridWindow> grid_;

    // Wide enough for a bar that reads at a glance, narrow enough to leave
    // the status text its room.
    static constexpr int kProgressWidth = 160;
    QProgressBar* progress_ = nullptr;
    // What the progress bar and the status bar's tooltip show at the next
    // batch's end: the entries through so far, and the latest event in full
    // words.
    int entriesThrough_ = 0;
    QString latestDetail_;
    std::unique_ptr<kestrix::InputBlocker> inputBlock_;
    bool closeAfterTransfer_ = false;
    TableFileChooser chooseTableFile_;
    LineFactory makeLine_;
    // Last, so that its destructor waits for a transfer before anything it
    // posts to goes away.
    kestrix::TransferRunner transfers_;
};
