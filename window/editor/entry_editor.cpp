#include "entry_editor.h"

#include "codepage.h"
#include "control_characters.h"
#include "device_document.h"
#include "field_controls.h"
#include "number_text.h"
#include "ui_tform1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kestrix {
namespace {

// The rate codes of the Rategrp items 0 (slow), 1 (medium) and 2 (fast).
constexpr std::array<std::int32_t, 3> kItemRates = {kRateSlow, kRateMedium, kRateFast};
constexpr int kXepPendantIndex = 301;
// Contact closures 1 to 8 are the indices 302 to 309: closure n is index 301 + n.
constexpr int kFirstContactClosureIndex = 302;
constexpr char kXepPendantAnnouncement[] =
    QT_TRANSLATE_NOOP("kestrix::EntryEditor", "This index is the XEP pendant");
constexpr char kContactClosureAnnouncement[] =
    QT_TRANSLATE_NOOP("kestrix::EntryEditor", "This index is contact closure %1");
// Enter, as a typed character: moves on to the next field.
constexpr char16_t kCarriageReturn = u'\r';

std::optional<int> rateItemOf(std::int32_t code) {
    const auto item = std::find(kItemRates.begin(), kItemRates.end(), code);
    if (item == kItemRates.end())
        return std::nullopt;
    return static_cast<int>(item - kItemRates.begin());
}

QString fromTable(std::string_view bytes) {
    return QString::fromStdU16String(fromCodePage(bytes));
}

std::string toTable(const QString& text) {
    return toCodePage(text.toStdU16String());
}

// A text set by the program shows from its beginning, not scrolled to its end.
void showText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

} // namespace

EntryEditor::EntryEditor(Ui::TForm1& ui, DeviceDocument& document)
    : ui_(ui), document_(document), textEdits_{{&kTransmitterIdField, ui.XmitIDtxt},
                                               {&kCapcodeField, ui.Captxt},
                                               {&kTextField, ui.Msgtxt}},
      tickBoxes_{{&kDisabledField, ui.DisableCk}, {&kPendantField, ui.PendCk}} {
    groupRateItems();
    for (const auto& [field, edit] : textEdits_)
        edit->setValidator(new NoControlCharacters(edit));
    document_.addObserver(this);
}

EntryEditor::~EntryEditor() {
    document_.removeObserver(this);
}

void EntryEditor::groupRateItems() {
    rateItems_ = new QButtonGroup(this);
    rateItems_->addButton(ui_.SlowRate, 0);
    rateItems_->addButton(ui_.MediumRate, 1);
    rateItems_->addButton(ui_.FastRate, 2);
    moveRateTabStop();
    connect(rateItems_, &QButtonGroup::idToggled, this, &EntryEditor::moveRateTabStop);
}

// Tab reaches the radio group through its selected item only.
void EntryEditor::moveRateTabStop() {
    for (QAbstractButton* item : rateItems_->buttons())
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

int EntryEditor::currentIndex() const {
    return toIntStrict(ui_.IDtxt->text().toStdString());
}

std::optional<int> EntryEditor::shownIndex() const {
    const auto index = parseStrictInt(ui_.IDtxt->text().toStdString());
    if (index && TransmitterTable::isIndex(*index))
        return index;
    return std::nullopt;
}

void EntryEditor::selectIndex(int index) {
    ui_.IDtxt->setText(QString::number(index));
}

void EntryEditor::indexChanged() {
    if (ui_.IDtxt->text().isEmpty())
        return; // the controls keep showing the previous entry
    const int typed = currentIndex();
    const int index = std::clamp(typed, 0, TransmitterTable::kLastIndex);
    if (index != typed) {
        // A number outside the table is brought into range; that change of
        // IDtxt shows the entry.
        selectIndex(index);
        return;
    }
    echo_.showing([&] {
        document_.inheritRate(index);
        ui_.DisableCk->setChecked(document_.table().disabled(index));
        showEntry(index);
        announceSpecialIndex(index);
        emit indexShown(index);
    });
}

// The controls take the entry as showing it leaves it: a rate at last, the
// text without blank ends. None of these changes reaches the document back.
void EntryEditor::showEntry(int index) {
    echo_.showing([&] {
        const TransmitterTable& table = document_.table();
        showRate(index);
        ui_.PendCk->setChecked(table.pendant(index));
        showText(ui_.Captxt, fromTable(table.capcode(index)));
        showText(ui_.Msgtxt, fromTable(document_.textToShow(index)));
        showText(ui_.XmitIDtxt, fromTable(table.transmitterId(index)));
    });
}

// A code the window does not know leaves the selection as it is.
void EntryEditor::showRate(int index) {
    if (const auto item = rateItemOf(document_.rateToShow(index)))
        rateItems_->button(*item)->setChecked(true);
}

// After a complete load the current entry shows what the device holds, its
// disabled flag included: a load reads that flag from the rate digit.
void EntryEditor::showCurrentEntry() {
    if (const auto index = shownIndex())
        showWholeEntry(*index);
}

// The entry with its disabled tick, as an edit elsewhere (the grid, an undo)
// or a load left it.
void EntryEditor::showWholeEntry(int index) {
    echo_.showing([&] {
        showEntry(index);
        ui_.DisableCk->setChecked(document_.table().disabled(index));
    });
}

void EntryEditor::documentChanged(const DocumentChange& change) {
    if (echo_.isEcho() || held_)
        return;
    const auto index = shownIndex();
    if (index &&
        std::find(change.entries.begin(), change.entries.end(), *index) != change.entries.end())
        showWholeEntry(*index);
}

void EntryEditor::announceSpecialIndex(int index) {
    if (index == kXepPendantIndex) {
        ui_.InfoLab->setText(tr(kXepPendantAnnouncement));
        ui_.InfoLab->show();
    } else if (index >= kFirstContactClosureIndex) {
        ui_.InfoLab->setText(tr(kContactClosureAnnouncement).arg(index - kXepPendantIndex));
        ui_.InfoLab->show();
    } else {
        ui_.InfoLab->hide(); // the caption stays as it was
    }
}

// A text is stored as typed: trimming happens only when the entry is shown.
void EntryEditor::fieldEdited(const EntryField& field) {
    echo_.forwarding([&] {
        const int index = currentIndex();
        if (auto value = valueShown(field))
            document_.setEntryField(index, field, std::move(*value));
    });
}

std::optional<FieldValue> EntryEditor::valueShown(const EntryField& field) const {
    switch (field.kind) {
    case FieldKind::Text:
        return toTable(editOf(field)->text());
    case FieldKind::Rate:
        if (const int item = rateItems_->checkedId(); item >= 0)
            return kItemRates[static_cast<std::size_t>(item)];
        return std::nullopt;
    case FieldKind::Flag:
        break;
    }
    return boxOf(field)->isChecked();
}

QLineEdit* EntryEditor::editOf(const EntryField& field) const {
    return controlOf(textEdits_, field);
}

QCheckBox* EntryEditor::boxOf(const EntryField& field) const {
    return controlOf(tickBoxes_, field);
}

// Focus arrives as by Tab, so the edit's text is selected and typing replaces it.
void EntryEditor::transmitterIdKeyPressed(QChar key) {
    if (key == kCarriageReturn)
        ui_.Captxt->setFocus(Qt::TabFocusReason);
}

void EntryEditor::capcodeKeyPressed(QChar key) {
    if (key == kCarriageReturn)
        ui_.Msgtxt->setFocus(Qt::TabFocusReason);
}

// The up-down steps from the number in IDtxt, typed or not, and stops at 309;
// the new number in IDtxt shows its entry before the focus moves.
void EntryEditor::textKeyPressed(QChar key) {
    if (key != kCarriageReturn)
        return;
    ui_.IDupdn->setPosition(ui_.IDupdn->position() + 1);
    ui_.XmitIDtxt->setFocus(Qt::TabFocusReason);
}

} // namespace kestrix
