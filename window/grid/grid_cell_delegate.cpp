#include "grid_cell_delegate.h"

#include "entry_cells.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

namespace kestrix {

namespace {

bool isFillKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & Qt::ControlModifier);
}

// A rate is chosen from its words or typed, as a spreadsheet's list of
// choices is: the typed word is completed from the list but not limited to
// it, so that a rate in English is taken in every language and a word no
// rate has is refused with the reason, as a pasted one is.
QComboBox* rateEditor(QWidget* parent, int column) {
    auto* rates = new QComboBox(parent);
    rates->setEditable(true);
    rates->setInsertPolicy(QComboBox::NoInsert);
    rates->addItems(rateWords());
    rates->setAccessibleName(columnTitle(column));
    return rates;
}

// What the user typed or chose in a cell's editor; nothing for an editor
// that holds no text.
std::optional<QString> typedValue(const QObject* editor) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor))
        return edit->text();
    if (const auto* rates = qobject_cast<const QComboBox*>(editor))
        return rates->currentText();
    return std::nullopt;
}

} // namespace

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (isRateColumn(index.column()))
        return rateEditor(parent, index.column());
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && typedLengthLimit(index.column()) > 0)
        edit->setMaxLength(typedLengthLimit(index.column()));
    return editor;
}

// Typing into a cell replaces its value, in the rates' drop-down as in a line
// edit, which the view selects whole itself.
void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* rates = qobject_cast<QComboBox*>(editor))
        rates->lineEdit()->selectAll();
}

bool GridCellDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isFillKey(static_cast<const QKeyEvent&>(*event)))
        if (const std::optional<QString> value = typedValue(editor)) {
            emit closeEditor(qobject_cast<QWidget*>(editor), NoHint);
            emit fillRequested(*value);
            return true;
        }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace kestrix
