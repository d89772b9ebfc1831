/*
 * Collects what one command run has to tell and turns it into messages, an optional JSON object
 * and an exit status. Warnings, JSON members and a failure gather in the report while the command
 * runs. At the end, finish() gets the ending once and uses it for the error line, the JSON object
 * and the returned status, so the three agree.
 */
#include "command_report.h"

#include "json_text.h"
#include "stop_signals.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace kestrix::cli {

namespace {

using Ending = CommandReport::Ending;

// A run stopped by signal: only SIGINT and SIGTERM are taken as stops. The
// port, when the command opened one, has been released by then.
Ending stoppedEnding(int signal, bool hadPort) {
    // Any signal other than SIGINT is worded as SIGTERM.
    std::string error = std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM");
    if (hadPort)
        error += ": the port is released";
    return {stoppedExitStatus(signal), Outcome::Stopped, std::move(error)};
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

// The value goes into the object as it stands, so callers must pass finished JSON text, with
// strings already quoted. A repeated name keeps its first position.
void CommandReport::set(std::string_view name, std::string jsonValue) {
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [name](const auto& member) { return member.first == name; });
    if (found != members_.end())
        found->second = std::move(jsonValue);
    else
        members_.emplace_back(name, std::move(jsonValue));
}

void CommandReport::warn(const std::string& text) {
    // Kept even when quiet or held, because the JSON object lists the warnings too.
    warnings_.push_back(text);
    if (!mode_.quiet && !mode_.held)
        std::fprintf(stderr, "kestrix-cli: warning: %s\n", text.c_str());
}

// Only stores the failure; a later call replaces an earlier one.
void CommandReport::fail(Outcome outcome, const std::string& message) {
    outcome_ = outcome;
    error_ = message;
}

void CommandReport::print(const std::string& line) {
    if (mode_.held) {
        heldLines_.push_back(line);
        return;
    }
    // Flushed so that the line goes out at once even when standard output is a pipe.
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

CommandReport::Ending CommandReport::ending() const {
    const bool hadPort = std::any_of(members_.begin(), members_.end(), [](const auto& member) {
        return member.first == json_member::kPort;
    });
    // When settle_ returns false, the stop replaces any failure stored by fail().
    return settle_() ? Ending{exitStatusOf(outcome_), outcome_, error_}
                     : stoppedEnding(stopSignal(), hadPort);
}

std::string CommandReport::jsonText(const Ending& ending) const {
    namespace m = json_member;
    std::vector<JsonMember> members{
        {std::string(m::kCommand),
         command_.empty() ? std::string(kJsonNull) : jsonString(command_)},
        {std::string(m::kOutcome), jsonString(outcomeWord(ending.outcome))},
        {std::string(m::kExitStatus), jsonNumber(ending.exitStatus)},
        {std::string(m::kError),
         ending.exitStatus == 0 ? std::string(kJsonNull) : jsonString(ending.error)}};
    for (const auto& [name, value] : members_)
        members.push_back({name, value});
    members.push_back({std::string(m::kWarnings), jsonStrings(warnings_)});
    return jsonObject(members);
}

int CommandReport::finish() const {
    const Ending ending = this->ending();
    if (ending.exitStatus != 0)
        std::fprintf(stderr, "kestrix-cli: %s\n", ending.error.c_str());
    if (mode_.json) {
        std::printf("%s\n", jsonText(ending).c_str());
        std::fflush(stdout);
    }
    return ending.exitStatus;
}

} // namespace kestrix::cli
