#include "port_commands.h"

#include "exit_status.h"
#include "port_path.h"
#include "port_resolution.h"
#include "serial_line.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrix::cli {
namespace {

constexpr std::size_t kColumnCount = 5;
using Row = std::array<std::string, kColumnCount>;
const Row kHeadings{"DEVICE", "USB ID", "PRODUCT", "PATH TO USE", "COM"};
constexpr std::size_t kColumnGap = 2;
constexpr const char* kNone = "-";

std::string numbersText(const std::vector<int>& numbers) {
    std::string text;
    for (const int number : numbers)
        text += (text.empty() ? "" : ",") + std::to_string(number);
    return text.empty() ? kNone : text;
}

Row portRow(const DetectedPort& port, const std::vector<DetectedPort>& present) {
    return {port.device.string(), port.usb ? identityText(*port.usb) : kNone, productName(port),
            stablePath(port).string(), numbersText(comNumbersOf(port, present))};
}

// The rows in columns as wide as their widest cell; the last column unpadded.
void printTable(const std::vector<Row>& rows) {
    Row::size_type column = 0;
    std::array<std::size_t, kColumnCount> widths{};
    for (const Row& row : rows)
        for (column = 0; column < kColumnCount; ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const Row& row : rows) {
        std::string line;
        for (column = 0; column + 1 < kColumnCount; ++column)
            line +=
                row[column] + std::string(widths[column] - row[column].size() + kColumnGap, ' ');
        std::printf("%s%s\n", line.c_str(), row.back().c_str());
    }
}

std::string portNames(const std::vector<DetectedPort>& ports) {
    std::string names;
    for (const DetectedPort& port : ports)
        names += (names.empty() ? "" : ", ") + port.name;
    return names;
}

// What a binding leads to among the ports present.
std::string bindingText(const PortBinding& binding, const std::vector<DetectedPort>& present) {
    if (const auto* path = std::get_if<std::filesystem::path>(&binding))
        return path->string();
    const UsbIdentity& identity = std::get<UsbIdentity>(binding);
    const std::vector<DetectedPort> matches = matchingPorts(identity, present);
    const std::string text = identityText(identity);
    if (matches.empty())
        return text + ", not plugged in now";
    if (matches.size() > 1)
        return text + ", ambiguous now: " + portNames(matches);
    return text + ", now " + stablePath(matches.front()).string();
}

void printBindings(const std::vector<DetectedPort>& present) {
    const std::map<int, PortBinding> bindings = portBindings();
    if (bindings.empty()) {
        std::printf("\nNo Com number is bound: Com N opens %s.\n",
                    std::string(kSystemPortPattern).c_str());
        return;
    }
    std::printf("\nBound in %s:\n", portsFolder().string().c_str());
    for (const auto& [number, binding] : bindings)
        std::printf("  Com %d: %s\n", number, bindingText(binding, present).c_str());
}

} // namespace

void listPorts() {
    const std::vector<DetectedPort> present = detectSerialPorts();
    if (present.empty()) {
        std::printf("No serial adapter is plugged in.\n");
    } else {
        std::vector<Row> rows{kHeadings};
        for (const DetectedPort& port : present)
            rows.push_back(portRow(port, present));
        printTable(rows);
    }
    printBindings(present);
}

void bindComNumber(int number, const PortBinding& binding) {
    try {
        bindPort(number, binding);
    } catch (const BindingError& error) {
        throw CliFailure(ExitStatus::File, error.what());
    }
    std::printf("Com %d is bound to %s.\n", number,
                bindingText(binding, detectSerialPorts()).c_str());
}

void unbindComNumber(int number) {
    bool wasBound = false;
    try {
        wasBound = unbindPort(number);
    } catch (const BindingError& error) {
        throw CliFailure(ExitStatus::File, error.what());
    }
    std::printf("Com %d %s: it opens %s.\n", number, wasBound ? "is unbound" : "was not bound",
                portPath(number).string().c_str());
}

} // namespace kestrix::cli
