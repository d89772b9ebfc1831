#include "difference_json.h"

#include "command_report.h"
#include "json_text.h"

namespace kestrix::cli {

namespace {

std::string differenceJson(const FieldDifference& difference) {
    namespace m = json_member;
    return jsonObject({
        {std::string(m::kIndex),
         difference.index ? jsonNumber(*difference.index) : std::string(kJsonNull)},
        {std::string(m::kField), jsonString(difference.field)},
        {std::string(m::kExpected), jsonString(difference.expected)},
        {std::string(m::kDevice), jsonString(difference.device)},
    });
}

} // namespace

std::string differencesJson(const std::vector<FieldDifference>& differences) {
    std::vector<std::string> values;
    values.reserve(differences.size());
    for (const FieldDifference& difference : differences)
        values.push_back(differenceJson(difference));
    return jsonArray(values);
}

} // namespace kestrix::cli
