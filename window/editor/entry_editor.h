#pragma once

#include "document_observer.h"
#include "entry_fields.h"
#include "field_controls.h"
#include "view_echo.h"

#include <QChar>
#include <QObject>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace kestrix {

class DeviceDocument;

// The entry editor, the window's central panel: it shows the document's entry
// of the index in IDtxt, and every change made in its controls goes into the
// document at once. Showing an entry fills the controls without reporting
// them back; the two changes that showing makes to the table are the
// document's own rules, called on purpose. An entry changed elsewhere (the
// grid, an undo) shows at once, except while the editor is held.
class EntryEditor : public QObject, private DocumentObserver {
    Q_OBJECT

public:
    EntryEditor(Ui::TForm1& ui, DeviceDocument& document);
    ~EntryEditor() override;
    EntryEditor(const EntryEditor&) = delete;
    EntryEditor& operator=(const EntryEditor&) = delete;

    // The items of Rategrp, with their item numbers 0 (slow), 1 and 2 as ids.
    QButtonGroup* rateItems() const { return rateItems_; }

    // The index in IDtxt, read afresh each time; throws ConversionError when
    // IDtxt holds no integer.
    int currentIndex() const;
    // The index in IDtxt when it names an entry of the table, without an error.
    std::optional<int> shownIndex() const;
    // As if typed into IDtxt: the entry is selected and shown by its rules.
    void selectIndex(int index);

    // Puts the rate, the pendant flag and the three texts of one entry into
    // the controls (a rate code 0 becomes 4 on the way, and the text loses its
    // blank ends in the table too).
    void showEntry(int index);
    // After a complete load or an opened file: the current entry with its
    // disabled tick, as the document now holds it. An index box that names no
    // entry shows nothing.
    void showCurrentEntry();

    // While a transfer runs (input is blocked until its last posted work has
    // run) changes of the entry on show wait: only a complete load shows it.
    void setHeld(bool held) { held_ = held; }

    // What a change in IDtxt does.
    void indexChanged();
    // What a change in the control of the field does: its value goes into the
    // entry at the current index.
    void fieldEdited(const EntryField& field);
    // Enter leads from the transmitter ID to the capcode, to the text, and on
    // to the next index.
    void transmitterIdKeyPressed(QChar key);
    void capcodeKeyPressed(QChar key);
    void textKeyPressed(QChar key);

signals:
    // IDtxt now shows the entry of index.
    void indexShown(int index);

private:
    // The value the field's control shows, as the table holds it: none while
    // no rate item is checked.
    std::optional<FieldValue> valueShown(const EntryField& field) const;
    QLineEdit* editOf(const EntryField& field) const;
    QCheckBox* boxOf(const EntryField& field) const;
    void groupRateItems();
    void moveRateTabStop();
    void showRate(int index);
    void showWholeEntry(int index);
    void announceSpecialIndex(int index);
    void documentChanged(const DocumentChange& change) override;

    Ui::TForm1& ui_;
    DeviceDocument& document_;
    // The edit of each text field and the box of each tick.
    const FieldControls<EntryField, QLineEdit> textEdits_;
    const FieldControls<EntryField, QCheckBox> tickBoxes_;
    QButtonGroup* rateItems_ = nullptr;
    ViewEcho echo_;
    bool held_ = false;
};

} // namespace kestrix
