#include "grid_cell_delegate.h"

#include "entry_cells.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kestrix {

namespace {

bool isFillKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & Qt::ControlModifier);
}

} // namespace

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && typedLengthLimit(index.column()) > 0)
        edit->setMaxLength(typedLengthLimit(index.column()));
    return editor;
}

bool GridCellDelegate::eventFilter(QObject* editor, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit && event->type() == QEvent::KeyPress &&
        isFillKey(static_cast<const QKeyEvent&>(*event))) {
        const QString value = edit->text();
        emit closeEditor(edit, NoHint);
        emit fillRequested(value);
        return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace kestrix
