#pragma once

#include "command_line.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrix::cli {

// One option of a command, as the parser takes it and the help shows it.
struct OptionInfo {
    std::string shortName; // without its dash; empty when there is none
    std::string longName;  // without its dashes
    std::string valueName; // empty for a switch
    std::string description;
    bool repeatable = false; // given more than once, it keeps every value, in order
};

// The options every command shares and those of the transfers.
OptionInfo helpOption();
OptionInfo portOption();
// --port of load, send and verify: once for each unit to program at once.
OptionInfo unitsPortOption();
OptionInfo inputOption();
OptionInfo outputOption();
OptionInfo traceOption();
OptionInfo quietOption();
OptionInfo jsonOption();
OptionInfo siteOption();
OptionInfo unitOption();
std::vector<OptionInfo> historyOptions();

// A command of kestrix-cli: its name as typed ("ports bind"), its usage line,
// what it does, its options and how many arguments it takes beside them.
struct CommandInfo {
    Command command;
    std::string_view name;
    std::string_view usage;
    std::string description;
    std::vector<OptionInfo> options;
    std::size_t argumentCount = 0;
};

// Every command, transfers first.
const std::vector<CommandInfo>& commandCatalog();
const CommandInfo* findCommand(std::string_view name);

// What kestrix-cli --help and kestrix-cli COMMAND --help print.
std::string overallHelp();
std::string commandHelp(const CommandInfo& info);

} // namespace kestrix::cli
