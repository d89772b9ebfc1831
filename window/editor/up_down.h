#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace kestrix {

// A pair of arrow buttons that steps a number held in an edit beside it (the
// associate). It keeps no number of its own that could drift from the edit:
// each step reads the edit's number, moves it by one within the bounds (no
// wrap) and writes it back as decimal text. Up and Down in the edit step it
// too. Built on QAbstractSpinBox for its buttons, auto-repeat and wheel; the
// spin box's own line edit stays hidden.
class UpDown : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ position WRITE setPosition)
    // The position under the name that assistive technology reads and sets
    // the number of a spin box by.
    Q_PROPERTY(int value READ position WRITE setPosition)

public:
    explicit UpDown(QWidget* parent = nullptr);
    ~UpDown() override;

    int minimum() const { return minimum_; }
    void setMinimum(int minimum);
    int maximum() const { return maximum_; }
    void setMaximum(int maximum);

    // The edit's number brought within the bounds; the last one it held when
    // it holds none.
    int position() const;
    // Brings the value within the bounds and writes it into the edit.
    void setPosition(int position);

    // Sits against the right edge of the edit and steps its number from now on.
    void setAssociate(QLineEdit* edit);
    QLineEdit* associate() const { return associate_; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int bounded(int value) const;
    // Keeps the last number the edit held, for when it holds none.
    void followEdit(const QString& text);

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    QPointer<QLineEdit> associate_;
    // Lays the two buttons over the whole control, one above the other.
    std::unique_ptr<QStyle> buttonsStyle_;
};

} // namespace kestrix
