#include "command_report.h"

#include "json_text.h"

#include <algorithm>
#include <cstdio>

namespace kestrix::cli {

namespace {

// The outcome of a run in one word, as the exit statuses are named.
std::string_view outcomeName(ExitStatus status) {
    switch (status) {
    case ExitStatus::Success:
        return "success";
    case ExitStatus::Unexpected:
        return "unexpected";
    case ExitStatus::Usage:
        return "usage";
    case ExitStatus::Port:
        return "port";
    case ExitStatus::Device:
        return "device";
    case ExitStatus::Data:
        return "data";
    case ExitStatus::File:
        return "file";
    }
    return "unexpected";
}

std::string jsonStrings(const std::vector<std::string>& texts) {
    std::vector<std::string> values;
    for (const std::string& text : texts)
        values.push_back(jsonString(text));
    return jsonArray(values);
}

} // namespace

void CommandReport::setCommand(std::string_view name) {
    command_ = name;
}

void CommandReport::set(std::string_view name, std::string jsonValue) {
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [name](const auto& member) { return member.first == name; });
    if (found != members_.end())
        found->second = std::move(jsonValue);
    else
        members_.emplace_back(name, std::move(jsonValue));
}

void CommandReport::warn(const std::string& text) {
    warnings_.push_back(text);
    if (!mode_.quiet)
        std::fprintf(stderr, "kestrix-cli: warning: %s\n", text.c_str());
}

void CommandReport::fail(ExitStatus status, const std::string& message) {
    status_ = status;
    error_ = message;
    std::fprintf(stderr, "kestrix-cli: %s\n", message.c_str());
}

int CommandReport::finish() const {
    if (mode_.json) {
        namespace m = json_member;
        std::vector<JsonMember> members{
            {std::string(m::kCommand),
             command_.empty() ? std::string(kJsonNull) : jsonString(command_)},
            {std::string(m::kOutcome), jsonString(outcomeName(status_))},
            {std::string(m::kExitStatus), jsonNumber(static_cast<int>(status_))},
            {std::string(m::kError),
             status_ == ExitStatus::Success ? std::string(kJsonNull) : jsonString(error_)}};
        for (const auto& [name, value] : members_)
            members.push_back({name, value});
        members.push_back({std::string(m::kWarnings), jsonStrings(warnings_)});
        std::printf("%s\n", jsonObject(members).c_str());
        std::fflush(stdout);
    }
    return static_cast<int>(status_);
}

} // namespace kestrix::cli
