#pragma once

#include <QStyledItemDelegate>

namespace kestrix {

// The editor of a grid cell: a line edit that stops at the length the entry
// editor's edit for that column takes; for a rate, a drop-down of the rate
// words that also takes a typed word. Ctrl+Enter in it closes it without
// storing and asks for the typed value in every selected cell instead.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

signals:
    void fillRequested(const QString& value);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

} // namespace kestrix
