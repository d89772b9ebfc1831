// Times kestrix-cli sending a full table of 310 entries with 25-character
// texts to one unit, and to three units at once, each a kestrix-sim paced at
// 9600 baud: with a thread and a line for each unit, three take about the
// time of one. Each figure is the median of several runs, with the fastest
// and the slowest, and the ratio of the two medians.
//
//   build/run/bench/units_bench [--runs N]

#include "full_table.h"
#include "run_spread.h"
#include "simulated_device.h"
#include "table_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace kestrix;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kDefaultRuns = 3;
// A paced full send takes some 17 s; a run that outlasts this has failed.
constexpr int kSendLimitMs = 120000;

bool writeFullTable(const QString& path) {
    QFile file(path);
    const std::string text =
        writeTableFile(DeviceImage{bench::fullTable(), {"12", "1234567", "7654321"}});
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size());
}

// One send of the table to this many paced simulators at once; nothing when
// it did not succeed on every one.
std::optional<double> timeSend(const QString& table, int units) {
    std::vector<std::unique_ptr<testing::SimulatedDevice>> devices;
    QStringList arguments{"send", "-i", table, "--quiet"};
    for (int unit = 0; unit < units; ++unit) {
        devices.push_back(std::make_unique<testing::SimulatedDevice>(QStringList{"--pace"}));
        if (!devices.back()->isRunning()) {
            std::fprintf(stderr, "kestrix-sim: %s\n", qPrintable(devices.back()->errorText()));
            return std::nullopt;
        }
        arguments << "--port" << devices.back()->path();
    }
    QProcess tool;
    const auto start = Clock::now();
    tool.start(KESTRIX_CLI_EXECUTABLE, arguments);
    const bool ended = tool.waitForFinished(kSendLimitMs);
    const double ms = Milliseconds(Clock::now() - start).count();
    if (!ended || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        std::fprintf(stderr, "kestrix-cli: %s\n", tool.readAllStandardError().constData());
        return std::nullopt;
    }
    return ms;
}

bench::Spread timeSends(const QString& table, int units, int runs) {
    std::vector<double> elapsed;
    for (int run = 0; run < runs; ++run)
        if (const auto ms = timeSend(table, units))
            elapsed.push_back(*ms);
    const bench::Spread spread = bench::spreadOf(elapsed);
    std::printf("send of 310 entries to %d unit%s at once: %zu/%d complete, median %.2f s "
                "(%.2f to %.2f)\n",
                units, units == 1 ? "" : "s", elapsed.size(), runs, spread.median / 1000.0,
                spread.min / 1000.0, spread.max / 1000.0);
    std::fflush(stdout);
    return spread;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = bench::runsAsked(application.arguments(), kDefaultRuns);
    QTemporaryDir folder;
    const QString table = folder.filePath("full.csv");
    if (!folder.isValid() || !writeFullTable(table)) {
        std::fprintf(stderr, "cannot write the table file\n");
        return 1;
    }
    const bench::Spread one = timeSends(table, 1, runs);
    const bench::Spread three = timeSends(table, 3, runs);
    if (one.median > 0 && three.median > 0)
        std::printf("three units take %.3f times as long as one (medians)\n",
                    three.median / one.median);
    return 0;
}
