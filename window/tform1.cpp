#include "tform1.h"

#include "entry_grid_window.h"
#include "help_context.h"
#include "input_blocker.h"
#include "key_press_events.h"
#include "pixel_fonts.h"
#include "serial_line.h"
#include "typed_length.h"
#include "ui_tform1.h"
#include "undo_keys.h"
#include "window_access.h"

#include <QApplication>
#include <QButtonGroup>
#include <QShortcut>

namespace {

// Comtxt takes one typed digit; its up-down writes the ports 10 to 16.
constexpr int kComPortTypedLength = 1;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), help_(this),
      transfers_([this](const std::function<void()>& work) { kestrix::runGuarded(this, work); }) {
    ui->setupUi(this);
    addPortButton();
    addVerifyButton();
    addTableButton();
    kestrix::pinFontsToPixelHeights(this);
    associateUpDowns();
    groupRateItems();
    ui->Comtxt->setValidator(new kestrix::TypedLengthLimit(kComPortTypedLength, ui->Comtxt));
    setUpTransferProgress();
    useTableFileDialogs();
    setLineFactory(kestrix::makeSerialPort);
    connectHandlers();
    document_.addObserver(this);
    kestrix::makeWindowAccessible(this);
    FormCreate();
}

// The grid observes the document, which goes before the window's children.
TForm1::~TForm1() {
    delete grid_;
    document_.removeObserver(this);
}

QString TForm1::findHelpProblem() const {
    return kestrix::HelpViewer::findProblem(kestrix::helpContextsIn(this));
}

void TForm1::associateUpDowns() {
    ui->Comupdn->setAssociate(ui->Comtxt);
    ui->IDupdn->setAssociate(ui->IDtxt);
    ui->FltUD->setAssociate(ui->FltTxt);
}

void TForm1::groupRateItems() {
    rateItems_ = new QButtonGroup(this);
    rateItems_->addButton(ui->SlowRate, 0);
    rateItems_->addButton(ui->MediumRate, 1);
    rateItems_->addButton(ui->FastRate, 2);
    moveRateTabStop();
}

// Tab reaches the radio group through its selected item only.
void TForm1::moveRateTabStop() {
    for (QAbstractButton* item : rateItems_->buttons())
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm1::connectHandlers() {
    connect(rateItems_, &QButtonGroup::idToggled, this, &TForm1::moveRateTabStop);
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
    connectUndoKeys();
}

// Undo and Redo from anywhere in the window; what they change shows at once.
void TForm1::connectUndoKeys() {
    new kestrix::UndoKeys(
        this, [this] { kestrix::runGuarded(this, [this] { document_.undo(); }); },
        [this] { kestrix::runGuarded(this, [this] { document_.redo(); }); });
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
    connect(rateItems_, &QButtonGroup::idToggled, this, [rateClick](int, bool checked) {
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

// Starts with an empty transmitter table.
void TForm1::FormCreate() {
    document_.table().clear();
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
