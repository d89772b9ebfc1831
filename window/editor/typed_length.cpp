/*
 * Judges input by length alone: up to and including the limit passes, longer is refused.
 */
#include "typed_length.h"

namespace kestrix {

TypedLengthLimit::TypedLengthLimit(int limit, QObject* parent)
    : QValidator(parent), limit_(limit) {}

QValidator::State TypedLengthLimit::validate(QString& input, int&) const {
    return input.size() <= limit_ ? Acceptable : Invalid;
}

} // namespace kestrix
