/*
 * Finds characters of Unicode's control category and has a validator reject input that holds one;
 * empty text is acceptable.
 */
#include "control_characters.h"

namespace kestrix {

std::optional<qsizetype> firstControlCharacter(const QString& text) {
    for (qsizetype at = 0; at < text.size(); ++at)
        if (text.at(at).category() == QChar::Other_Control)
            return at;
    return std::nullopt;
}

QValidator::State NoControlCharacters::validate(QString& input, int&) const {
    return firstControlCharacter(input) ? Invalid : Acceptable;
}

} // namespace kestrix
