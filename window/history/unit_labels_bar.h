#pragma once

#include "document_observer.h"

#include <QWidget>

class QLineEdit;

namespace kestrix {

class DeviceDocument;
class HistoryRecorder;

// The site and unit labels of the document and the technician's name, each
// in a field of its own. A label edited is one undo step of the document (a
// text that cannot be a label is refused with a box and put back); the
// technician's name is a setting of the window, used in its records.
class UnitLabelsBar : public QWidget, private DocumentObserver {
    Q_OBJECT

public:
    UnitLabelsBar(DeviceDocument& document, HistoryRecorder& recorder, QWidget* parent);
    ~UnitLabelsBar() override;

private:
    void documentChanged(const DocumentChange& change) override;
    void showLabels();
    void takeLabels();

    DeviceDocument& document_;
    HistoryRecorder& recorder_;
    QLineEdit* site_;
    QLineEdit* unit_;
    QLineEdit* technician_;
};

} // namespace kestrix
