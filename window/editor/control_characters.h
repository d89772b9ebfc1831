#pragma once

#include <QString>
#include <QValidator>

#include <optional>

namespace kestrix {

// Where text holds its first character that no key types: a line break, a
// tab, any other control character. The device's records are framed by
// control bytes, so no field of an entry takes one.
std::optional<qsizetype> firstControlCharacter(const QString& text);

// Refuses what is typed or pasted into an edit when it would hold a control
// character; text set by the program is shown as it is.
class NoControlCharacters : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

} // namespace kestrix
