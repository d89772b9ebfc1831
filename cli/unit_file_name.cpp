/*
 * Names a unit's files by its Com number when there is one; givenPort is then ignored.
 */
#include "unit_file_name.h"

#include "safe_file_name.h"

namespace kestrix::cli {

std::string unitFileName(std::string_view givenPort, std::optional<int> comNumber) {
    if (comNumber)
        return "com-" + std::to_string(*comNumber);
    const std::string name = safeFileName(givenPort, "port-");
    return name.empty() ? "port" : name;
}

} // namespace kestrix::cli
