#pragma once

#include "document_observer.h"
#include "entry_fields.h"
#include "field_controls.h"
#include "view_echo.h"

class QCheckBox;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace kestrix {

class DeviceDocument;

// The global settings: the fault time in FltTxt (stepped by FltUD), the two
// escalation capcodes in Lev1Txt and Lev2Txt, and the version switch VersCk.
// Every change in them goes into the document; a load, an opened file or an
// undo puts the document's settings back into them, which is not the user's
// change.
class SettingsEditor final : private DocumentObserver {
public:
    SettingsEditor(Ui::TForm1& ui, DeviceDocument& document);
    ~SettingsEditor();
    SettingsEditor(const SettingsEditor&) = delete;
    SettingsEditor& operator=(const SettingsEditor&) = delete;

    // What a change in the control of the setting does: its value goes into
    // the document.
    void settingEdited(const SettingField& setting);

    // The controls show the document's settings.
    void showSettings();

private:
    void documentChanged(const DocumentChange& change) override;

    FieldValue valueShown(const SettingField& setting) const;

    DeviceDocument& document_;
    // The edit of each setting typed in and the box of each tick.
    const FieldControls<SettingField, QLineEdit> edits_;
    const FieldControls<SettingField, QCheckBox> boxes_;
    ViewEcho echo_;
};

} // namespace kestrix
