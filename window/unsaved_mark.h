#pragma once

#include "document_observer.h"

class QLabel;
class QStatusBar;

namespace kestrix {

class DeviceDocument;

// The mark in the status bar that the table has changes that were neither
// sent nor saved: shown from the first such change until a save, a complete
// send or load, an open or an undo back to that state, with an accessible
// name and a description in words, so that closing asks no question the
// window has not shown.
class UnsavedMark final : private DocumentObserver {
public:
    UnsavedMark(QStatusBar* statusBar, DeviceDocument& document);
    ~UnsavedMark();
    UnsavedMark(const UnsavedMark&) = delete;
    UnsavedMark& operator=(const UnsavedMark&) = delete;

private:
    void documentChanged(const DocumentChange&) override {}
    void unsavedStateChanged(bool unsaved) override;

    DeviceDocument& document_;
    QLabel* mark_;
};

} // namespace kestrix
