/*
 * Lists the serial ports with the Com numbers that open them, and binds or unbinds a number. A
 * listing reads the ports and the bindings once and passes both on, either to the functions that
 * print or to those that fill the JSON report, so the two forms rest on the same data. A change of
 * a binding first asks settleUnlessStopped, then makes the change, and then gathers the warnings
 * and the result, so what is told describes the state after the change.
 */
#include "port_commands.h"

#include "binding_state.h"
#include "exit_status.h"
#include "json_text.h"
#include "path_text.h"
#include "port_path.h"
#include "port_resolution.h"
#include "serial_line.h"
#include "serial_path_check.h"
#include "stop_signals.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrix::cli {
namespace {

namespace m = json_member;

// kHeadings and portRow fill their cells by position and must keep the same order. A std::array
// takes fewer values than it has room for without complaint, so raising this count without adding
// to both leaves empty cells.
constexpr std::size_t kColumnCount = 5;
using Row = std::array<std::string, kColumnCount>;
const Row kHeadings{"DEVICE", "USB ID", "PRODUCT", "PATH TO USE", "COM"};
constexpr std::size_t kColumnGap = 2;
// Fills a table cell for a port without a USB identity or a Com number; the JSON has null or an
// array without elements there.
constexpr const char* kNone = "-";

std::string numbersText(const std::vector<int>& numbers) {
    std::string text;
    for (const int number : numbers) {
        // Text still empty marks the first number, which gets no comma: 3 and 7 give "3,7".
        if (!text.empty())
            text += ',';
        text += std::to_string(number);
    }
    return text.empty() ? kNone : text;
}

Row portRow(const DetectedPort& port, const std::vector<DetectedPort>& present) {
    return {pathText(port.device), port.usb ? identityText(*port.usb) : kNone, productName(port),
            pathText(stablePath(port)), numbersText(comNumbersOf(port, present))};
}

std::string portJson(const DetectedPort& port, const std::vector<DetectedPort>& present) {
    std::vector<std::string> numbers;
    for (const int number : comNumbersOf(port, present))
        numbers.push_back(jsonNumber(number));
    return jsonObject({
        {std::string(m::kDevice), jsonString(pathText(port.device))},
        {std::string(m::kUsbId),
         port.usb ? jsonString(identityText(*port.usb)) : std::string(kJsonNull)},
        {std::string(m::kProduct), jsonString(productName(port))},
        {std::string(m::kPathToUse), jsonString(pathText(stablePath(port)))},
        {std::string(m::kComNumbers), jsonArray(numbers)},
    });
}

// The rows in columns as wide as their widest cell; the last column unpadded.
void printTable(const std::vector<Row>& rows) {
    Row::size_type column = 0;
    // Starts at zero and grows with the rows. The headings are a row like the others, so a column
    // is at least as wide as its title.
    std::array<std::size_t, kColumnCount> widths{};
    for (const Row& row : rows)
        for (column = 0; column < kColumnCount; ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const Row& row : rows) {
        std::string line;
        // Stops before the last column, so a line has no trailing padding. In a column 6 wide, a
        // "-" is followed by 6 - 1 + 2 = 7 spaces, which puts the next cell at the same place in
        // each row.
        for (column = 0; column + 1 < kColumnCount; ++column)
            line +=
                row[column] + std::string(widths[column] - row[column].size() + kColumnGap, ' ');
        std::printf("%s%s\n", line.c_str(), row.back().c_str());
    }
}

std::string bindingJson(int number, const BindingState& state) {
    return jsonObject({
        {std::string(m::kComNumber), jsonNumber(number)},
        {std::string(m::kBoundTo), jsonString(state.boundTo)},
        {std::string(m::kNow),
         state.now ? jsonString(pathText(*state.now)) : std::string(kJsonNull)},
    });
}

void printBindings(const std::map<int, PortBinding>& bindings,
                   const std::vector<DetectedPort>& present) {
    // Both texts below begin with a line break, which sets them apart from the port list printed
    // before them.
    if (bindings.empty()) {
        std::printf("\nNo Com number is bound: Com N opens %s.\n",
                    std::string(kSystemPortPattern).c_str());
        return;
    }
    std::printf("\nBound in %s:\n", pathText(portsFolder()).c_str());
    // A std::map is walked in the order of its keys, so the Com numbers come out ascending.
    for (const auto& [number, binding] : bindings)
        std::printf("  Com %d: %s\n", number, bindingState(binding, present).text.text().c_str());
}

void printPorts(const std::vector<DetectedPort>& present) {
    // Returns before the headings are added, so that no table without ports is printed.
    if (present.empty()) {
        std::printf("No serial adapter is plugged in.\n");
        return;
    }
    std::vector<Row> rows{kHeadings};
    for (const DetectedPort& port : present)
        rows.push_back(portRow(port, present));
    printTable(rows);
}

void reportPorts(const std::vector<DetectedPort>& present,
                 const std::map<int, PortBinding>& bindings, CommandReport& report) {
    std::vector<std::string> ports;
    for (const DetectedPort& port : present)
        ports.push_back(portJson(port, present));
    std::vector<std::string> bound;
    for (const auto& [number, binding] : bindings)
        bound.push_back(bindingJson(number, bindingState(binding, present)));
    // Both members are set even when nothing is plugged in or bound, so a reader of the JSON finds
    // them either way.
    report.set(m::kPorts, jsonArray(ports));
    report.set(m::kBindings, jsonArray(bound));
}

void warnOfUnopenablePath(int number, const PortBinding& binding, CommandReport& report) {
    // A binding can hold something other than a path; get_if then gives null and there is no path
    // to check.
    const auto* path = std::get_if<std::filesystem::path>(&binding);
    if (path == nullptr)
        return;
    if (const auto problem = serialPathProblem(*path))
        report.warn(pathText(*path) + " is " + std::string(serialPathProblemText(*problem)) +
                    " now, so Com " + std::to_string(number) +
                    " opens no serial port until there is one");
}

// The lines of the bindings file that count for nothing, so that a hand edit
// that went wrong does not go unnoticed.
void warnOfUnreadLines(CommandReport& report) {
    for (const FileProblem& line : unreadBindingLines())
        report.warn(line.text());
}

} // namespace

void listPorts(CommandReport& report) {
    const std::vector<DetectedPort> present = detectSerialPorts();
    const std::map<int, PortBinding> bindings = portBindings();
    // Comes before the two forms part, so that the JSON report and the printed list both bring
    // these warnings.
    warnOfUnreadLines(report);
    if (report.mode().json) {
        reportPorts(present, bindings, report);
        return;
    }
    printPorts(present);
    printBindings(bindings, present);
}

// A change of the bindings is made whole once begun: a stop that comes first
// leaves them as they were, and one that comes later is too late.
void bindComNumber(int number, const PortBinding& binding, CommandReport& report) {
    // Set ahead of the stop check, so the report names the number even when the command ends there
    // without a change.
    report.set(m::kComNumber, jsonNumber(number));
    if (!settleUnlessStopped())
        return;
    // When this throws, nothing below runs, and no binding is reported that was not made.
    bindPort(number, binding);
    warnOfUnreadLines(report);
    warnOfUnopenablePath(number, binding, report);
    // The ports are detected after the binding is made, so the state told is the one found then.
    const BindingState state = bindingState(binding, detectSerialPorts());
    report.set(m::kBoundTo, jsonString(state.boundTo));
    report.set(m::kNow, state.now ? jsonString(pathText(*state.now)) : std::string(kJsonNull));
    if (!report.mode().json)
        std::printf("Com %d is bound to %s.\n", number, state.text.text().c_str());
}

// A number that had no binding is no failure: wasBound is then false, and the path the number
// opens is told all the same.
void unbindComNumber(int number, CommandReport& report) {
    report.set(m::kComNumber, jsonNumber(number));
    if (!settleUnlessStopped())
        return;
    const bool wasBound = unbindPort(number);
    warnOfUnreadLines(report);
    // Asked for after the unbinding, so the path told is the one that holds without the binding.
    const std::string opens = pathText(portPath(number));
    report.set(m::kWasBound, jsonBool(wasBound));
    report.set(m::kOpens, jsonString(opens));
    if (!report.mode().json)
        std::printf("Com %d %s: it opens %s.\n", number, wasBound ? "is unbound" : "was not bound",
                    opens.c_str());
}

} // namespace kestrix::cli
