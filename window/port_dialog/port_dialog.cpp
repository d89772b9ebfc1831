/*
 * Lets the user bind one Com Port number to a serial port present or to a port server's address.
 * The constructor builds the widgets, connects them, reads the bindings and the ports, and fills
 * both lists through showPorts. Binding a port or an address ends in bindPort followed by accept.
 * The search for an adapter runs on a timer: each tick detects the ports afresh, asks search_ for
 * its stage and refills the lists. The rows of the port list follow the order of ports_, which is
 * how chosenPort gets from a row to a port.
 */
#include "port_dialog.h"

#include "binding_state.h"
#include "error_box.h"
#include "live_announcement.h"
#include "network_address.h"
#include "port_bindings.h"
#include "port_resolution.h"
#include "qt_path.h"
#include "translated_phrase.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrix {
namespace {

// The last enumerator of each list is its number of columns, so a new column goes before it.
enum Column { NameColumn, DescriptionColumn, PathColumn, ComColumn, ColumnCount };
enum BindingColumn { BoundNumberColumn, BoundToColumn, BindingColumnCount };

// Room for the paths of the /dev/serial links without scrolling sideways, and
// for a few bindings below the ports.
constexpr QSize kDialogSize{720, 420};
// The ports' list takes more of the height than the bindings' list.
constexpr int kPortListStretch = 2;
// The stretches share out the height 2 to 1: of 300 pixels to divide, the ports get about 200 and
// the bindings 100.
constexpr int kBindingListStretch = 1;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Joins the numbers for one cell: 3 and 7 give "3, 7", and no numbers give an empty cell.
QString comNumbersText(const std::vector<int>& numbers) {
    QStringList texts;
    for (const int number : numbers)
        texts << QString::number(number);
    return texts.join(QStringLiteral(", "));
}

QString choiceText(int comNumber) {
    // A free function has no tr() of its own, so it names the dialog's context to find its texts
    // among the dialog's translations.
    return QCoreApplication::translate(
               "kestrix::PortDialog",
               "Choose the port for Com Port %1: select it and press Enter, or use "
               "\"Find my adapter\".")
        .arg(comNumber);
}

QString noBindingText() {
    return QCoreApplication::translate("kestrix::PortDialog",
                                       "No Com Port number is bound: Com Port N opens %1.")
        .arg(fromUtf8(std::string(kSystemPortPattern)));
}

QString portText(const DetectedPort& port) {
    return fromUtf8(port.name + ": " + describePort(port));
}

// One line for each line of the bindings file that counts for nothing, so that
// a hand edit that went wrong does not go unnoticed.
QString unreadLinesText(const std::vector<FileProblem>& unread) {
    QStringList lines;
    for (const FileProblem& line : unread)
        lines << QCoreApplication::translate("kestrix::PortDialog", "Warning: ") +
                     fromUtf8(line.text());
    return lines.join('\n');
}

} // namespace

PortDialog::PortDialog(int comNumber, QWidget* parent) : QDialog(parent), comNumber_(comNumber) {
    const QString warnings = unreadLinesText(unreadBindingLines());
    setWindowTitle(tr("Port for Com Port %1").arg(comNumber));
    resize(kDialogSize);
    guide_ = new QLabel(choiceText(comNumber), this);
    guide_->setObjectName("Guide");
    guide_->setWordWrap(true);
    auto* warningsLabel = new QLabel(warnings, this);
    warningsLabel->setObjectName("BindingsWarnings");
    warningsLabel->setAccessibleName(tr("Bindings file warnings"));
    // The warnings carry text from the bindings file; as plain text, a "<" in it is shown and not
    // taken for markup.
    warningsLabel->setTextFormat(Qt::PlainText);
    warningsLabel->setWordWrap(true);
    // A hidden label takes no room in the layout, so without warnings no gap is left above the
    // list.
    warningsLabel->setVisible(!warnings.isEmpty());
    guideAnnouncement_ = new LiveAnnouncement(this);
    guideAnnouncement_->setObjectName("GuideAnnouncement");
    list_ = new QTreeWidget(this);
    list_->setObjectName("PortList");
    list_->setAccessibleName(tr("Serial ports"));
    list_->setAccessibleDescription(
        tr("Each port present with what it is, the path to open it by and its Com Port numbers."));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({tr("Port"), tr("What it is"), tr("Path to use"), tr("Com Port")});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    bindingsHeading_ = new QLabel(this);
    bindingsHeading_->setObjectName("BindingsHeading");
    bindingsHeading_->setTextFormat(Qt::PlainText);
    bindingsHeading_->setWordWrap(true);
    bindingList_ = new QTreeWidget(this);
    bindingList_->setObjectName("BindingList");
    bindingList_->setAccessibleName(tr("Bound Com Port numbers"));
    bindingList_->setAccessibleDescription(
        tr("Each Com Port number that is bound, with what it is bound to and what it opens now, "
           "whether a port above or not (a link, a pseudo-terminal, a network address)."));
    bindingList_->setColumnCount(BindingColumnCount);
    bindingList_->setHeaderLabels({tr("Com Port"), tr("Bound to")});
    bindingList_->setRootIsDecorated(false);
    bindingList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(this);
    bindButton_ =
        buttons->addButton(tr("Bind to Com Port %1").arg(comNumber), QDialogButtonBox::AcceptRole);
    bindButton_->setObjectName("Bindbut");
    bindButton_->setAccessibleDescription(
        tr("Binds Com Port %1 to the selected port and closes.").arg(comNumber));
    bindButton_->setDefault(true);
    // The action role makes the button box emit neither accepted nor rejected, so this button
    // needs the connection of its own below.
    auto* findButton = buttons->addButton(tr("Find my adapter"), QDialogButtonBox::ActionRole);
    findButton->setObjectName("Findbut");
    findButton->setAccessibleDescription(
        tr("Watches the ports while you unplug the adapter and plug it in again, "
           "then selects the port that came back."));
    // An auto-default button becomes the default one while it has the focus; turned off, Enter
    // keeps going to the bind button.
    findButton->setAutoDefault(false);
    QPushButton* closeButton = buttons->addButton(QDialogButtonBox::Close);
    closeButton->setObjectName("Closebut");
    closeButton->setAccessibleDescription(tr("Closes without binding."));
    auto* addressLabel = new QLabel(tr("Or a port server's &address:"), this);
    address_ = new QLineEdit(this);
    address_->setObjectName("NetworkAddress");
    address_->setPlaceholderText(tr("rfc2217://HOST:PORT or socket://HOST:PORT"));
    address_->setAccessibleName(tr("Port server address"));
    address_->setAccessibleDescription(
        tr("A serial port on the network: rfc2217://HOST:PORT for a server that sets "
           "the line, socket://HOST:PORT for raw TCP. Enter binds it."));
    // The buddy makes the label's "&a" work: Alt+A moves the focus into the address field.
    addressLabel->setBuddy(address_);
    auto* addressButton = new QPushButton(tr("Bind to address"), this);
    addressButton->setObjectName("BindAddressbut");
    addressButton->setAccessibleDescription(
        tr("Binds Com Port %1 to the address and closes.").arg(comNumber));
    addressButton->setAutoDefault(false);
    addressProblem_ = new QLabel(this);
    addressProblem_->setObjectName("AddressProblem");
    addressProblem_->setTextFormat(Qt::PlainText);
    addressProblem_->setWordWrap(true);
    addressProblem_->setVisible(false);
    // The row is made without a parent; addLayout below hands it to the dialog's layout, which
    // then owns it.
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(addressLabel);
    addressRow->addWidget(address_, 1);
    addressRow->addWidget(addressButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(guide_);
    layout->addWidget(warningsLabel);
    layout->addWidget(list_, kPortListStretch);
    layout->addWidget(bindingsHeading_);
    layout->addWidget(bindingList_, kBindingListStretch);
    layout->addLayout(addressRow);
    layout->addWidget(addressProblem_);
    layout->addWidget(buttons);

    // Makes a slot out of a member function, run inside runGuarded so that its exceptions do not
    // travel out through Qt's signal code. The handler is captured by value, because the slot
    // outlives this call.
    const auto guarded = [this](void (PortDialog::*handler)()) {
        return [this, handler] { runGuarded(this, [&] { (this->*handler)(); }); };
    };
    connect(buttons, &QDialogButtonBox::accepted, this, guarded(&PortDialog::bindChosenPort));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter reaches the default button, the bind button; a double click binds too.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, guarded(&PortDialog::bindChosenPort));
    connect(findButton, &QPushButton::clicked, this, guarded(&PortDialog::startSearch));
    connect(addressButton, &QPushButton::clicked, this, guarded(&PortDialog::bindAddress));
    connect(&searchTimer_, &QTimer::timeout, this, guarded(&PortDialog::lookForAdapter));
    // The clicked state follows the selection: with no port chosen there is nothing to bind, and
    // the button is disabled.
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this] { bindButton_->setEnabled(chosenPort() != nullptr); });
    // The bindings are read this once; later refills of the lists, during a search as well, show
    // the same bindings against newly detected ports.
    bindings_ = portBindings();
    ports_ = detectSerialPorts();
    showPorts();
    // The focus starts in the list and not in the address field, which takes Enter for itself.
    list_->setFocus();
}

// Fills the list with ports_, keeping the selected port selected.
void PortDialog::showPorts() {
    const DetectedPort* chosen = chosenPort();
    const std::string chosenName = chosen ? chosen->name : std::string();
    list_->clear();
    for (const DetectedPort& port : ports_) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(NameColumn, fromUtf8(port.name));
        item->setText(DescriptionColumn, fromUtf8(describePort(port)));
        item->setText(PathColumn, qtPath(stablePath(port)));
        item->setText(ComColumn, comNumbersText(comNumbersOf(port, ports_)));
        if (port.name == chosenName)
            list_->setCurrentItem(item);
    }
    if (ports_.empty())
        showGuide(tr("No serial adapter is plugged in: plug it in and use "
                     "\"Find my adapter\"."));
    // Without a current item the first port is selected, so that Enter has a port to bind.
    if (!list_->currentItem() && list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    // Set here as well as on currentItemChanged: when the dialog opens with no ports, the current
    // item never changes and no signal would disable the button.
    bindButton_->setEnabled(chosenPort() != nullptr);
    showBindings();
}

// Every binding with what it leads to among ports_, as kestrix-cli ports
// lists them: also one to a path that is no port above (a link, a
// pseudo-terminal) or to a network address.
void PortDialog::showBindings() {
    bindingList_->clear();
    for (const auto& [number, binding] : bindings_) {
        auto* item = new QTreeWidgetItem(bindingList_);
        item->setText(BoundNumberColumn, QString::number(number));
        // The state depends on ports_ as well as on the binding, which is why each showPorts
        // refills this list too.
        item->setText(BoundToColumn, translatedPhrase(bindingState(binding, ports_).text));
    }
    bindingsHeading_->setText(bindings_.empty() ? noBindingText() : tr("Bound Com Port numbers:"));
    // With nothing bound the empty list is hidden, and the heading alone says so.
    bindingList_->setVisible(!bindings_.empty());
}

const DetectedPort* PortDialog::chosenPort() const {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    // The row is -1 when no item is current. With three ports, rows 0 to 2 give a port and
    // anything else gives null. The pointer leads into ports_ and holds only until ports_ is next
    // assigned.
    if (row < 0 || static_cast<std::size_t>(row) >= ports_.size())
        return nullptr;
    return &ports_[static_cast<std::size_t>(row)];
}

void PortDialog::bindChosenPort() {
    const DetectedPort* port = chosenPort();
    if (!port)
        return;
    // Binding comes before accept(): if bindPort throws, accept() is not reached and the dialog
    // stays open for another try.
    bindPort(comNumber_, bindingFor(*port, ports_));
    accept();
}

void PortDialog::bindAddress() {
    const std::string text = address_->text().trimmed().toStdString();
    const auto parsed = parseNetworkAddress(text);
    // The parsed result serves only as a check. A field that is empty, or holds only blanks, gets
    // the list of accepted forms instead of the parser's complaint.
    if (const auto* problem = std::get_if<AddressProblem>(&parsed)) {
        const QString refusal =
            text.empty() ? tr("Type the address: ") + fromUtf8(std::string(kNetworkAddressForms))
                         : tr("The address ") + fromUtf8(problem->text) + '.';
        addressProblem_->setText(refusal);
        addressProblem_->setVisible(true);
        // The refusal appears in a label away from the focus, so it is also announced; the guide's
        // own text stays as it is.
        guideAnnouncement_->announce(refusal);
        address_->setFocus();
        return;
    }
    // What is bound is the trimmed text itself. Building a path from it does not normalise it, so
    // the two slashes after the scheme stay.
    bindPort(comNumber_, std::filesystem::path(text));
    accept();
}

void PortDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // This must come before QDialog's handler, which would click the default button and bind the
    // selected port. Return and the keypad's Enter are separate keys, and both count. Other keys,
    // Escape among them, go on to QDialog.
    if (enter && focusWidget() == address_) {
        runGuarded(this, [this] { bindAddress(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void PortDialog::startSearch() {
    ports_ = detectSerialPorts();
    showPorts();
    // Pressing the button again during a search replaces the old search with one that starts from
    // the ports present now, and start() begins the interval anew.
    search_.emplace(ports_);
    showGuide(tr("Unplug the adapter now, then plug it in again."));
    searchTimer_.start(kSearchInterval);
}

void PortDialog::lookForAdapter() {
    ports_ = detectSerialPorts();
    // search_ is filled whenever this runs: only the timer calls it, and startSearch sets search_
    // before it starts the timer.
    switch (search_->look(ports_)) {
    case AdapterSearch::Stage::WaitingForUnplug:
        break;
    case AdapterSearch::Stage::WaitingForReplug:
        showGuide(fromUtf8(search_->gone()->name) +
                  tr(" went away. Now plug the adapter in again."));
        break;
    case AdapterSearch::Stage::Found:
        // Once the adapter is found there is nothing more to watch, so this tick is the last until
        // the next startSearch.
        searchTimer_.stop();
        showGuide(tr("Your adapter is %1. Press Enter to bind Com Port %2 to it.")
                      .arg(portText(*search_->found()))
                      .arg(comNumber_));
        break;
    }
    showPorts();
    // Selecting comes after showPorts, because the item for the port that came back exists only
    // once the list is refilled.
    if (search_->found())
        selectPort(*search_->found());
}

// The guide changes while the user's hands are on the cable: a screen reader
// speaks each new text, once, however often the search looks at the ports.
void PortDialog::showGuide(const QString& text) {
    if (text == guide_->text())
        return;
    guide_->setText(text);
    guideAnnouncement_->announce(text);
}

void PortDialog::selectPort(const DetectedPort& port) {
    // Items are matched by the port's name as shown in the first column; if none matches, the
    // selection stays as it was.
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        if (list_->topLevelItem(row)->text(NameColumn) == fromUtf8(port.name))
            list_->setCurrentItem(list_->topLevelItem(row));
    // With the focus left in the address field, Enter would bind the address and not the port just
    // selected.
    list_->setFocus();
}

} // namespace kestrix
