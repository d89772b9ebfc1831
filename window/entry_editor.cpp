// The entry editor: the central panel shows the document's entry of the index
// in IDtxt, and every change made in its controls goes into the document at
// once. Showing an entry fills the controls without reporting them back; the
// two changes that showing makes to the table are the document's own rules,
// called on purpose.

#include "codepage.h"
#include "number_text.h"
#include "tform1.h"
#include "ui_tform1.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using kestrix::TransmitterTable;

namespace {

// The rate codes of the Rategrp items 0 (slow), 1 (medium) and 2 (fast).
constexpr std::array<std::int32_t, 3> kItemRates = {kestrix::kRateSlow, kestrix::kRateMedium,
                                                    kestrix::kRateFast};
constexpr int kXepPendantIndex = 301;
// Contact closures 1 to 8 are the indices 302 to 309: closure n is index 301 + n.
constexpr int kFirstContactClosureIndex = 302;
constexpr char kXepPendantAnnouncement[] = "This index is the XEP pendant";
constexpr char kContactClosureAnnouncement[] = "This index is contact closure ";
// Enter, as a typed character: moves on to the next field.
constexpr char16_t kCarriageReturn = u'\r';

std::optional<int> rateItemOf(std::int32_t code) {
    const auto item = std::find(kItemRates.begin(), kItemRates.end(), code);
    if (item == kItemRates.end())
        return std::nullopt;
    return static_cast<int>(item - kItemRates.begin());
}

QString fromTable(std::string_view bytes) {
    return QString::fromStdU16String(kestrix::fromCodePage(bytes));
}

std::string toTable(const QString& text) {
    return kestrix::toCodePage(text.toStdU16String());
}

// A text set by the program shows from its beginning, not scrolled to its end.
void showText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

} // namespace

int TForm1::currentIndex() const {
    return kestrix::toIntStrict(ui->IDtxt->text().toStdString());
}

std::optional<int> TForm1::shownIndex() const {
    const auto index = kestrix::parseStrictInt(ui->IDtxt->text().toStdString());
    if (index && TransmitterTable::isIndex(*index))
        return index;
    return std::nullopt;
}

void TForm1::IDtxtChange() {
    if (ui->IDtxt->text().isEmpty())
        return; // the controls keep showing the previous entry
    const int typed = currentIndex();
    const int index = std::clamp(typed, 0, TransmitterTable::kLastIndex);
    if (index != typed) {
        // A number outside the table is brought into range; that change of
        // IDtxt shows the entry.
        ui->IDtxt->setText(QString::number(index));
        return;
    }
    const QScopedValueRollback<bool> showing(showing_, true);
    document_.inheritRate(index);
    ui->DisableCk->setChecked(document_.table().disabled(index));
    ShowEntry(index);
    announceSpecialIndex(index);
    showIndexInGrid(index);
}

// The controls take the entry as showing it leaves it: a rate at last, the
// text without blank ends. None of these changes reaches the document back.
void TForm1::ShowEntry(int index) {
    const QScopedValueRollback<bool> showing(showing_, true);
    const TransmitterTable& table = document_.table();
    showRate(index);
    ui->PendCk->setChecked(table.pendant(index));
    showText(ui->Captxt, fromTable(table.capcode(index)));
    showText(ui->Msgtxt, fromTable(document_.textToShow(index)));
    showText(ui->XmitIDtxt, fromTable(table.transmitterId(index)));
}

// A code the window does not know leaves the selection as it is.
void TForm1::showRate(int index) {
    if (const auto item = rateItemOf(document_.rateToShow(index)))
        rateItems_->button(*item)->setChecked(true);
}

// After a complete load the current entry shows what the device holds, its
// disabled flag included: a load reads that flag from the rate digit. An index
// box that names no entry shows nothing: the load has completed anyway.
void TForm1::showLoadedEntry() {
    if (const auto index = shownIndex())
        showWholeEntry(*index);
}

// The entry with its disabled tick, as an edit elsewhere (the grid, an undo)
// or a load left it.
void TForm1::showWholeEntry(int index) {
    const QScopedValueRollback<bool> showing(showing_, true);
    ShowEntry(index);
    ui->DisableCk->setChecked(document_.table().disabled(index));
}

// A whole image, as an opened file brings it: the settings, and the current
// entry as at the end of a load.
void TForm1::showDocument() {
    showSettings();
    showLoadedEntry();
}

// A change that the editor did not make itself shows at once: the settings,
// and the entry on show. While a transfer runs (input is blocked until its
// last posted work has run) the entry waits: only a complete load shows it.
void TForm1::documentChanged(const kestrix::DocumentChange& change) {
    if (showing_ || forwarding_)
        return;
    if (change.settings)
        showSettings();
    const auto index = shownIndex();
    if (index && !inputBlock_ &&
        std::find(change.entries.begin(), change.entries.end(), *index) != change.entries.end())
        showWholeEntry(*index);
}

void TForm1::announceSpecialIndex(int index) {
    if (index == kXepPendantIndex) {
        ui->InfoLab->setText(QString::fromLatin1(kXepPendantAnnouncement));
        ui->InfoLab->show();
    } else if (index >= kFirstContactClosureIndex) {
        ui->InfoLab->setText(QString::fromLatin1(kContactClosureAnnouncement) +
                             QString::number(index - kXepPendantIndex));
        ui->InfoLab->show();
    } else {
        ui->InfoLab->hide(); // the caption stays as it was
    }
}

void TForm1::XmitIDtxtChange() {
    forwardEdit(
        [this] { document_.setTransmitterId(currentIndex(), toTable(ui->XmitIDtxt->text())); });
}

void TForm1::CaptxtChange() {
    forwardEdit([this] { document_.setCapcode(currentIndex(), toTable(ui->Captxt->text())); });
}

// Stored as typed: trimming happens only when the entry is shown.
void TForm1::MsgtxtChange() {
    forwardEdit([this] { document_.setText(currentIndex(), toTable(ui->Msgtxt->text())); });
}

void TForm1::RategrpClick() {
    forwardEdit([this] {
        const int index = currentIndex();
        const int item = rateItems_->checkedId();
        if (item >= 0)
            document_.setRate(index, kItemRates[static_cast<std::size_t>(item)]);
    });
}

void TForm1::DisableCkClick() {
    forwardEdit([this] { document_.setDisabled(currentIndex(), ui->DisableCk->isChecked()); });
}

void TForm1::PendCkClick() {
    forwardEdit([this] { document_.setPendant(currentIndex(), ui->PendCk->isChecked()); });
}

// Enter leads from the transmitter ID to the capcode, to the text, and on to
// the next index. Focus arrives as by Tab, so the edit's text is selected and
// typing replaces it.
void TForm1::XmitIDtxtKeyPress(QChar key) {
    if (key == kCarriageReturn)
        ui->Captxt->setFocus(Qt::TabFocusReason);
}

void TForm1::CaptxtKeyPress(QChar key) {
    if (key == kCarriageReturn)
        ui->Msgtxt->setFocus(Qt::TabFocusReason);
}

// The up-down steps from the number in IDtxt, typed or not, and stops at 309;
// the new number in IDtxt shows its entry before the focus moves.
void TForm1::MsgtxtKeyPress(QChar key) {
    if (key != kCarriageReturn)
        return;
    ui->IDupdn->setPosition(ui->IDupdn->position() + 1);
    ui->XmitIDtxt->setFocus(Qt::TabFocusReason);
}
