#include "entry_fields.h"

namespace kestrix {

std::string flagText(bool on) {
    return on ? "1" : "0";
}

} // namespace kestrix
