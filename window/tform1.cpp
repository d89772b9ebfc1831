#include "tform1.h"

#include "entry_editor.h"
#include "help_context.h"
#include "history_recorder.h"
#include "key_press_events.h"
#include "pixel_fonts.h"
#include "port_button.h"
#include "readable_text.h"
#include "settings_editor.h"
#include "table_button.h"
#include "typed_length.h"
#include "ui_tform1.h"
#include "undo_keys.h"
#include "unsaved_mark.h"
#include "window_access.h"
#include "window_transfers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QShortcut>

#include <utility>

namespace {

// Comtxt takes one typed digit; its up-down writes the ports 10 to 16.
constexpr int kComPortTypedLength = 1;

} // namespace

// The buttons added to the layout inherit its pinned fonts, whenever their
// parts add them.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), help_(this),
      tableFiles_(this, document_),
      closing_(this, document_, [this] { return saveTableToChosenFile(); }) {
    ui->setupUi(this);
    kestrix::pinFontsToPixelHeights(this);
    kestrix::keepTextReadable(*this);
    associateUpDowns();
    ui->Comtxt->setValidator(new kestrix::TypedLengthLimit(kComPortTypedLength, ui->Comtxt));
    kestrix::addPortButton(ui->centralwidget, ui->Comtxt);
    entries_ = std::make_unique<kestrix::EntryEditor>(*ui, document_);
    settings_ = std::make_unique<kestrix::SettingsEditor>(*ui, document_);
    recorder_ = std::make_unique<kestrix::HistoryRecorder>(ui->StatusBar1);
    tableFiles_.setRecorder(recorder_.get());
    transfers_ = std::make_unique<kestrix::WindowTransfers>(this, document_, ui->Comtxt,
                                                            ui->StatusBar1, *recorder_);
    transfers_->addVerifyButton(ui->centralwidget);
    tableButton_ = std::make_unique<kestrix::TableButton>(this, ui->centralwidget, document_,
                                                          tableFiles_, *recorder_, *entries_);
    unsavedMark_ = std::make_unique<kestrix::UnsavedMark>(ui->StatusBar1, document_);
    connectHandlers();
    kestrix::makeWindowAccessible(this);
    FormCreate();
}

TForm1::~TForm1() = default;

QString TForm1::findHelpProblem() const {
    return kestrix::HelpViewer::findProblem(kestrix::helpContextsIn(this));
}

void TForm1::associateUpDowns() {
    ui->Comupdn->setAssociate(ui->Comtxt);
    ui->IDupdn->setAssociate(ui->IDtxt);
    ui->FltUD->setAssociate(ui->FltTxt);
}

void TForm1::connectHandlers() {
    connect(ui->Exitbut, &QPushButton::clicked, this, guarded(&TForm1::ExitbutClick));
    connect(ui->Helpbut, &QPushButton::clicked, this, guarded(&TForm1::HelpbutClick));
    connect(ui->Loadbut, &QPushButton::clicked, this, guarded(&TForm1::LoadbutClick));
    connect(ui->Sendbut, &QPushButton::clicked, this, guarded(&TForm1::SendbutClick));
    connect(ui->OpenTablebut, &QPushButton::clicked, this, guarded(&TForm1::OpenTablebutClick));
    connect(ui->SaveTablebut, &QPushButton::clicked, this, guarded(&TForm1::SaveTablebutClick));
    auto* contextHelp = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(contextHelp, &QShortcut::activated, this, guarded(&TForm1::ShowContextHelp));
    connectEntryEditor();
    connectSettings();
    connectTransfers();
    connectUndoKeys();
}

// Every change in an editing control, also one made by the program, reaches
// its handler: textChanged and toggled fire on programmatic changes too, and
// only on real ones.
void TForm1::connectEntryEditor() {
    connect(ui->IDtxt, &QLineEdit::textChanged, this, guarded(&TForm1::IDtxtChange));
    connect(ui->XmitIDtxt, &QLineEdit::textChanged, this, guarded(&TForm1::XmitIDtxtChange));
    connect(ui->Captxt, &QLineEdit::textChanged, this, guarded(&TForm1::CaptxtChange));
    connect(ui->Msgtxt, &QLineEdit::textChanged, this, guarded(&TForm1::MsgtxtChange));
    // A change of item unchecks one button and checks another: one click for the pair.
    const auto rateClick = guarded(&TForm1::RategrpClick);
    connect(entries_->rateItems(), &QButtonGroup::idToggled, this, [rateClick](int, bool checked) {
        if (checked)
            rateClick();
    });
    connect(ui->DisableCk, &QCheckBox::toggled, this, guarded(&TForm1::DisableCkClick));
    connect(ui->PendCk, &QCheckBox::toggled, this, guarded(&TForm1::PendCkClick));
    connect(new kestrix::KeyPressEvents(ui->XmitIDtxt), &kestrix::KeyPressEvents::keyPressed, this,
            guarded(&TForm1::XmitIDtxtKeyPress));
    connect(new kestrix::KeyPressEvents(ui->Captxt), &kestrix::KeyPressEvents::keyPressed, this,
            guarded(&TForm1::CaptxtKeyPress));
    connect(new kestrix::KeyPressEvents(ui->Msgtxt), &kestrix::KeyPressEvents::keyPressed, this,
            guarded(&TForm1::MsgtxtKeyPress));
}

// The edits change by typing and by FltUD's steps alike, so every change of
// their text counts; the box by its toggling.
void TForm1::connectSettings() {
    connect(ui->FltTxt, &QLineEdit::textChanged, this, guarded(&TForm1::FltTxtChange));
    connect(ui->Lev1Txt, &QLineEdit::textChanged, this, guarded(&TForm1::Lev1TxtChange));
    connect(ui->Lev2Txt, &QLineEdit::textChanged, this, guarded(&TForm1::Lev2TxtChange));
    connect(ui->VersCk, &QCheckBox::toggled, this, guarded(&TForm1::VersCkClick));
}

// While a transfer runs, the entry on show waits for its end; a complete load
// shows it at once.
void TForm1::connectTransfers() {
    transfers_->setWindowsToBlock([this] { return tableButton_->windowsToBlock(); });
    connect(transfers_.get(), &kestrix::WindowTransfers::started, this,
            [this] { entries_->setHeld(true); });
    connect(transfers_.get(), &kestrix::WindowTransfers::loadCompleted, this, &TForm1::showLoad);
    connect(transfers_.get(), &kestrix::WindowTransfers::finished, this, &TForm1::endTransfer);
}

// Undo and Redo from anywhere in the window; what they change shows at once.
void TForm1::connectUndoKeys() {
    new kestrix::UndoKeys(
        this, [this] { kestrix::runGuarded(this, [this] { document_.undo(); }); },
        [this] { kestrix::runGuarded(this, [this] { document_.redo(); }); });
}

// Starts with an empty transmitter table.
void TForm1::FormCreate() {
    document_.table().clear();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closing_.allowsClose(isTransferRunning()))
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

void TForm1::ExitbutClick() {
    close();
}

void TForm1::HelpbutClick() {
    help_.showContents();
}

// F1: the topic of the focused control or of the nearest parent that has one.
void TForm1::ShowContextHelp() {
    if (const int context = kestrix::helpContextFor(QApplication::focusWidget()); context != 0)
        help_.showContext(context);
}

void TForm1::ShowEntry(int index) {
    entries_->showEntry(index);
}

void TForm1::IDtxtChange() {
    entries_->indexChanged();
}

void TForm1::XmitIDtxtChange() {
    entries_->fieldEdited(kestrix::kTransmitterIdField);
}

void TForm1::CaptxtChange() {
    entries_->fieldEdited(kestrix::kCapcodeField);
}

void TForm1::MsgtxtChange() {
    entries_->fieldEdited(kestrix::kTextField);
}

void TForm1::RategrpClick() {
    entries_->fieldEdited(kestrix::kRateField);
}

void TForm1::DisableCkClick() {
    entries_->fieldEdited(kestrix::kDisabledField);
}

void TForm1::PendCkClick() {
    entries_->fieldEdited(kestrix::kPendantField);
}

void TForm1::XmitIDtxtKeyPress(QChar key) {
    entries_->transmitterIdKeyPressed(key);
}

void TForm1::CaptxtKeyPress(QChar key) {
    entries_->capcodeKeyPressed(key);
}

void TForm1::MsgtxtKeyPress(QChar key) {
    entries_->textKeyPressed(key);
}

void TForm1::FltTxtChange() {
    settings_->settingEdited(kestrix::kFaultHoursSetting);
}

void TForm1::Lev1TxtChange() {
    settings_->settingEdited(kestrix::kLevel1Setting);
}

void TForm1::Lev2TxtChange() {
    settings_->settingEdited(kestrix::kLevel2Setting);
}

void TForm1::VersCkClick() {
    settings_->settingEdited(kestrix::kVersion24Setting);
}

void TForm1::LoadbutClick() {
    transfers_->load();
}

void TForm1::SendbutClick() {
    transfers_->send();
}

kestrix::EntryGridWindow* TForm1::entryGrid() const {
    return tableButton_->grid();
}

bool TForm1::isTransferRunning() const {
    return transfers_->isRunning();
}

void TForm1::setLineFactory(LineFactory factory) {
    transfers_->setLineFactory(std::move(factory));
}

void TForm1::showLoad() {
    entries_->showCurrentEntry();
    tableFiles_.backUpLoadedImage();
}

void TForm1::endTransfer() {
    entries_->setHeld(false);
    emit transferFinished();
    closing_.transferEnded();
}

void TForm1::OpenTablebutClick() {
    if (const QString path = tableFiles_.choose(TableFileAction::Open); !path.isEmpty())
        openTableFile(path);
}

void TForm1::SaveTablebutClick() {
    saveTableToChosenFile();
}

bool TForm1::saveTableToChosenFile() {
    const QString path = tableFiles_.choose(TableFileAction::Save);
    return !path.isEmpty() && saveTableFile(path);
}

void TForm1::setTableFileChooser(TableFileChooser chooser) {
    tableFiles_.setChooser(std::move(chooser));
}

bool TForm1::openTableFile(const QString& path) {
    if (!tableFiles_.open(path))
        return false;
    showDocument();
    return true;
}

bool TForm1::saveTableFile(const QString& path) {
    return tableFiles_.save(path);
}

// A whole image, as an opened file brings it: the settings, and the current
// entry as at the end of a load.
void TForm1::showDocument() {
    settings_->showSettings();
    entries_->showCurrentEntry();
}
