/*
 * Turns a list of differing fields into one JSON array, an object for each in the order of the
 * list, with the two value members named by the caller.
 */
#include "difference_json.h"

#include "command_report.h"
#include "json_text.h"

namespace kestrix::cli {

namespace {

std::string differenceJson(const FieldDifference& difference, std::string_view firstMember,
                           std::string_view secondMember) {
    namespace m = json_member;
    // The test asks whether an index is there, not whether it is nonzero: index 0 is written as a
    // number, and null stands for a difference without one.
    return jsonObject({
        {std::string(m::kIndex),
         difference.index ? jsonNumber(*difference.index) : std::string(kJsonNull)},
        {std::string(m::kField), jsonString(difference.field)},
        {std::string(firstMember), jsonString(difference.expected)},
        {std::string(secondMember), jsonString(difference.device)},
    });
}

} // namespace

std::string differencesJson(const std::vector<FieldDifference>& differences,
                            std::string_view firstMember, std::string_view secondMember) {
    std::vector<std::string> values;
    values.reserve(differences.size());
    for (const FieldDifference& difference : differences)
        values.push_back(differenceJson(difference, firstMember, secondMember));
    return jsonArray(values);
}

} // namespace kestrix::cli
