#include "index_names.h"

namespace kestrix {

std::string indexCaption(int index) {
    const std::string number = std::to_string(index);
    if (index == kXepPendantIndex)
        return number + " XEP pendant";
    if (index > kXepPendantIndex && index <= kLastContactClosureIndex)
        return number + " Contact closure " + std::to_string(index - kXepPendantIndex);
    return number;
}

} // namespace kestrix
