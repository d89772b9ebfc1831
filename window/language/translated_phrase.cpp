/*
 * Translates the pattern before its values are filled in, since the lookup needs the text exactly
 * as it was marked, and joins several phrases with line breaks.
 */
#include "translated_phrase.h"

#include <QCoreApplication>
#include <QStringList>

namespace kestrix {

QString translatedPhrase(const Phrase& phrase) {
    const QString pattern = QCoreApplication::translate(phrase.context, phrase.pattern);
    return QString::fromStdString(filledPattern(pattern.toStdString(), phrase.values));
}

QString translatedLines(const std::vector<Phrase>& lines) {
    QStringList shown;
    for (const Phrase& line : lines)
        shown << translatedPhrase(line);
    return shown.join(QLatin1Char('\n'));
}

} // namespace kestrix
