/*
 * Words a path problem for display; NoCharacterDevice breaks out to the return after the switch.
 */
#include "serial_path_check.h"

namespace kestrix {

std::string_view serialPathProblemText(SerialPathProblem problem) {
    switch (problem) {
    case SerialPathProblem::Missing:
        return "missing";
    case SerialPathProblem::NoCharacterDevice:
        break;
    }
    return "no character device";
}

} // namespace kestrix
