/*
 * Ties the site and unit fields to the document and the technician field to the recorder. Edits go
 * out on editingFinished, through takeLabels or setTechnician; label changes in the document come
 * back through documentChanged to showLabels. The bar holds both by reference and is an observer
 * of the document until its destructor, so the two must outlive it.
 */
#include "unit_labels_bar.h"

#include "device_document.h"
#include "error_box.h"
#include "history_recorder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kestrix {
namespace {

QLineEdit* labelField(QWidget* parent, const char* objectName, const QString& accessibleName,
                      const QString& description) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(accessibleName);
    field->setAccessibleDescription(description);
    // Limits the typing in UTF-16 units, while takeLabels passes the text on as UTF-8, where "é"
    // takes two bytes; so labelProblem still has to judge it there.
    field->setMaxLength(static_cast<int>(kLabelLength));
    return field;
}

} // namespace

UnitLabelsBar::UnitLabelsBar(DeviceDocument& document, HistoryRecorder& recorder, QWidget* parent)
    : QWidget(parent), document_(document), recorder_(recorder),
      site_(labelField(this, "SiteTxt", tr("Site"),
                       tr("The site's name, kept in the table file and the history"))),
      unit_(labelField(this, "UnitTxt", tr("Unit"),
                       tr("The unit's name, kept in the table file and the history"))),
      technician_(labelField(this, "TechnicianTxt", tr("Technician"),
                             tr("Your name, kept in the history with every load, send, verify, "
                                "open and save"))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto addField = [&](const QString& title, QLineEdit* field) {
        auto* label = new QLabel(title, this);
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
    };
    addField(tr("S&ite:"), site_);
    addField(tr("&Unit:"), unit_);
    addField(tr("T&echnician:"), technician_);
    technician_->setText(QString::fromStdString(recorder_.technician()));
    showLabels();
    connect(site_, &QLineEdit::editingFinished, this,
            [this] { runGuarded(this, [this] { takeLabels(); }); });
    connect(unit_, &QLineEdit::editingFinished, this,
            [this] { runGuarded(this, [this] { takeLabels(); }); });
    connect(technician_, &QLineEdit::editingFinished, this, [this] {
        runGuarded(this, [this] { recorder_.setTechnician(technician_->text().toStdString()); });
    });
    document_.addObserver(this);
}

UnitLabelsBar::~UnitLabelsBar() {
    document_.removeObserver(this);
}

void UnitLabelsBar::documentChanged(const DocumentChange& change) {
    if (change.labels)
        showLabels();
}

void UnitLabelsBar::showLabels() {
    // setText does not send editingFinished, so showing the document's labels does not set them
    // again.
    site_->setText(QString::fromStdString(document_.labels().site));
    unit_->setText(QString::fromStdString(document_.labels().unit));
}

void UnitLabelsBar::takeLabels() {
    // The two labels are taken as a pair and both are checked before either is set: a unit that is
    // refused also keeps a new site out of the document, and showLabels puts both fields back.
    const TableLabels labels{site_->text().toStdString(), unit_->text().toStdString()};
    for (const auto& [name, text] :
         {std::pair{"site", &labels.site}, std::pair{"unit", &labels.unit}})
        if (const auto problem = labelProblem(*text)) {
            // The fields are put back before the box opens. The box takes the focus, and a field
            // that loses it can send editingFinished again; takeLabels then finds the document's
            // own labels and not the refused text.
            showLabels();
            showWarningBox(this, (name == std::string_view("site") ? tr("The site label %1")
                                                                   : tr("The unit label %1"))
                                     .arg(QString::fromStdString(*problem)));
            return;
        }
    document_.setLabels(labels);
}

} // namespace kestrix
