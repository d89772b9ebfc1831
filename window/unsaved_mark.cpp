/*
 * Keeps a status bar label in step with the document's unsaved state: the constructor builds it
 * and registers as observer, and later notifications only switch its visibility.
 */
#include "unsaved_mark.h"

#include "device_document.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

namespace kestrix {

UnsavedMark::UnsavedMark(QStatusBar* statusBar, DeviceDocument& document)
    : document_(document), mark_(new QLabel(statusBar)) {
    mark_->setObjectName(QStringLiteral("UnsavedMark"));
    mark_->setText(QCoreApplication::translate("kestrix::UnsavedMark", "Unsaved changes"));
    mark_->setAccessibleName(mark_->text());
    const QString description = QCoreApplication::translate(
        "kestrix::UnsavedMark", "The table has changes that were neither sent nor saved.");
    mark_->setAccessibleDescription(description);
    mark_->setToolTip(description);
    // Read from the document here, so that a mark created while changes are pending starts out
    // visible.
    mark_->setVisible(document_.hasUnsavedChanges());
    statusBar->addPermanentWidget(mark_);
    document_.addObserver(this);
}

// The document must outlive this object; the label is left to its Qt parent.
UnsavedMark::~UnsavedMark() {
    document_.removeObserver(this);
}

void UnsavedMark::unsavedStateChanged(bool unsaved) {
    mark_->setVisible(unsaved);
}

} // namespace kestrix
