#pragma once

#include <QValidator>

namespace kestrix {

// Limits how many characters can be typed or pasted into an edit while text
// set by the program stays whole. QLineEdit::maxLength would also cut text
// set by the program, such as an up-down writing 16 into a one-character edit.
class TypedLengthLimit : public QValidator {
    Q_OBJECT

public:
    TypedLengthLimit(int limit, QObject* parent);

    State validate(QString& input, int& position) const override;

private:
    int limit_;
};

} // namespace kestrix
