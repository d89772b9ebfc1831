#pragma once

#include "document_observer.h"
#include "view_echo.h"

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

    // What a change in each control does.
    void faultHoursChanged();
    void level1Changed();
    void level2Changed();
    void versionClicked();

    // The controls show the document's settings.
    void showSettings();

private:
    void documentChanged(const DocumentChange& change) override;

    Ui::TForm1& ui_;
    DeviceDocument& document_;
    ViewEcho echo_;
};

} // namespace kestrix
