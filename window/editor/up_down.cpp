#include "up_down.h"

#include "number_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace kestrix {
namespace {

// Room left around each arrow inside its button.
constexpr QMargins kArrowMargins(3, 2, 3, 2);

// The spin box without its text field: the upper half of the control is the up
// button, the lower half the down button, each drawn as a small push button.
// QAbstractSpinBox finds the button under the mouse through these same rects.
class UpDownButtonsStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_SpinBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect whole = option->rect;
        const int upperHeight = whole.height() / 2;
        switch (part) {
        case SC_SpinBoxUp:
            return QRect(whole.left(), whole.top(), whole.width(), upperHeight);
        case SC_SpinBoxDown:
            return QRect(whole.left(), whole.top() + upperHeight, whole.width(),
                         whole.height() - upperHeight);
        default:
            return QRect();
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        if (control != CC_SpinBox || !spin)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        drawButton(*spin, SC_SpinBoxUp, spin->stepEnabled & QAbstractSpinBox::StepUpEnabled,
                   PE_IndicatorArrowUp, painter, widget);
        drawButton(*spin, SC_SpinBoxDown, spin->stepEnabled & QAbstractSpinBox::StepDownEnabled,
                   PE_IndicatorArrowDown, painter, widget);
    }

private:
    void drawButton(const QStyleOptionSpinBox& spin, SubControl part, bool enabled,
                    PrimitiveElement arrow, QPainter* painter, const QWidget* widget) const {
        const bool pressed = (spin.activeSubControls & part) && (spin.state & State_Sunken);
        QStyleOption button(spin);
        button.rect = subControlRect(CC_SpinBox, &spin, part, widget);
        button.state &= ~(State_Sunken | State_MouseOver | State_HasFocus | State_Enabled);
        button.state |= pressed ? State_Sunken : State_Raised;
        if (enabled && (spin.state & State_Enabled))
            button.state |= State_Enabled;
        else
            button.palette.setCurrentColorGroup(QPalette::Disabled);
        proxy()->drawPrimitive(PE_PanelButtonCommand, &button, painter, widget);
        button.rect = button.rect.marginsRemoved(kArrowMargins);
        proxy()->drawPrimitive(arrow, &button, painter, widget);
    }
};

} // namespace

UpDown::UpDown(QWidget* parent)
    : QAbstractSpinBox(parent), buttonsStyle_(std::make_unique<UpDownButtonsStyle>()) {
    setStyle(buttonsStyle_.get());
    // Not a tab stop and never focused: the keyboard reaches it through its edit.
    setFocusPolicy(Qt::NoFocus);
    setFrame(false);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    lineEdit()->hide();
}

// The widget goes back to the application's style before its own is deleted.
UpDown::~UpDown() {
    setStyle(nullptr);
}

void UpDown::setMinimum(int minimum) {
    minimum_ = minimum;
    maximum_ = std::max(maximum_, minimum_);
    position_ = bounded(position_);
    update();
}

void UpDown::setMaximum(int maximum) {
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum_);
    position_ = bounded(position_);
    update();
}

int UpDown::bounded(int value) const {
    return std::clamp(value, minimum_, maximum_);
}

int UpDown::position() const {
    if (associate_)
        if (const auto typed = parseStrictInt(associate_->text().toStdString()))
            return bounded(*typed);
    return position_;
}

void UpDown::setPosition(int position) {
    position_ = bounded(position);
    if (associate_)
        associate_->setText(QString::number(position_));
    update();
}

void UpDown::setAssociate(QLineEdit* edit) {
    if (associate_)
        associate_->removeEventFilter(this);
    associate_ = edit;
    if (!edit)
        return;
    setGeometry(edit->geometry().right() + 1, edit->y(), width(), edit->height());
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &UpDown::followEdit);
    setPosition(position_);
}

// The arrows' enabled look follows the number too, typed or stepped.
void UpDown::followEdit(const QString& text) {
    if (const auto typed = parseStrictInt(text.toStdString()))
        position_ = bounded(*typed);
    update();
}

void UpDown::stepBy(int steps) {
    setPosition(position() + steps);
}

QAbstractSpinBox::StepEnabled UpDown::stepEnabled() const {
    const int now = position();
    StepEnabled enabled = StepNone;
    if (now < maximum_)
        enabled |= StepUpEnabled;
    if (now > minimum_)
        enabled |= StepDownEnabled;
    return enabled;
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the edit also sends events while it is being destroyed.
    if (event->type() == QEvent::KeyPress && watched == associate_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

} // namespace kestrix
