/*
 * Chooses the caption pattern for an index once, as a phrase, and takes the plain text from that
 * same phrase.
 */
#include "index_names.h"

#include "translatable.h"

namespace kestrix {

namespace {

constexpr char kContext[] = "kestrix::IndexNames";
constexpr char kXepPendantPattern[] = KESTRIX_TRANSLATABLE("kestrix::IndexNames", "%1 XEP pendant");
constexpr char kContactClosurePattern[] =
    KESTRIX_TRANSLATABLE("kestrix::IndexNames", "%1 Contact closure %2");
constexpr char kIndexPattern[] = "%1";

} // namespace

Phrase indexCaptionPhrase(int index) {
    const std::string number = std::to_string(index);
    if (index == kXepPendantIndex)
        return {kContext, kXepPendantPattern, {number}};
    // Index 301 has already returned, so closure numbers start at 1: 302 gives 1 and 309 gives 8.
    if (index > kXepPendantIndex && index <= kLastContactClosureIndex)
        return {
            kContext, kContactClosurePattern, {number, std::to_string(index - kXepPendantIndex)}};
    // No range check is made; 310 would simply read "310".
    return {kContext, kIndexPattern, {number}};
}

std::string indexCaption(int index) {
    return indexCaptionPhrase(index).text();
}

} // namespace kestrix
