// Times a full load and a full send of 310 entries with 25-character texts
// against kestrix-sim: unpaced, where the figure is our own overhead, and
// paced at 9600 baud, where the figure is the elapsed time over the time the
// bytes need on the wire. Each is also run with the serial trace recording
// every byte, to show what tracing costs, and the time to write the trace's
// dump afterwards is printed apart. Every figure is the median of several
// runs, with the fastest and the slowest.
//
//   build/run/bench/transfer_bench [--unpaced-only] [--runs N]

#include "full_table.h"
#include "load_transfer.h"
#include "recording_line.h"
#include "run_spread.h"
#include "send_transfer.h"
#include "serial_port_posix.h"
#include "simulated_device.h"
#include "wire_dump.h"
#include "wire_recorder.h"
#include "wire_time.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace kestrix;
using kestrix::bench::entryText;
using kestrix::bench::fullTable;
using kestrix::bench::loadWireMs;
using kestrix::bench::sendWireMs;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kEntries = TransmitterTable::kEntryCount;
// Runs behind each figure unless --runs says otherwise.
constexpr int kDefaultRuns = 5;

QString fullMemoryFile(const QString& folder) {
    const QString path = folder + "/full-memory.txt";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("fault 12\nlevel1 1234567\nlevel2 7654321\n");
    for (int index = 0; index < kEntries; ++index) {
        const std::string line = "entry " + std::to_string(index) + " 4 0012345 001017112 \"" +
                                 entryText(index) + "\"\n";
        file.write(line.c_str());
    }
    return path;
}

class CountingEvents : public LoadEvents, public SendEvents {
public:
    void report(const TransferEvent&) override {}
    void record(const DownloadRecord&) override { ++records; }
    void settings(const DownloadSettings&) override {}
    void sending(const PlannedRecord&) override { ++records; }
    int records = 0;
};

struct Run {
    double elapsedMs = 0;
    int records = 0;
    bool complete = false;
};

// The runs of one figure: the median with the fastest and the slowest, and
// how many completed.
struct Figure {
    double medianMs = 0;
    double minMs = 0;
    double maxMs = 0;
    int completed = 0;
    int runs = 0;
    int records = 0;
};

Figure figureOf(const std::vector<Run>& runs) {
    Figure figure;
    figure.runs = static_cast<int>(runs.size());
    if (runs.empty())
        return figure;
    std::vector<double> elapsed;
    for (const Run& run : runs)
        elapsed.push_back(run.elapsedMs);
    const bench::Spread spread = bench::spreadOf(std::move(elapsed));
    figure.medianMs = spread.median;
    figure.minMs = spread.min;
    figure.maxMs = spread.max;
    figure.completed = static_cast<int>(
        std::count_if(runs.begin(), runs.end(), [](const Run& run) { return run.complete; }));
    figure.records = std::max_element(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
                         return a.elapsedMs < b.elapsedMs;
                     })->records;
    return figure;
}

template <typename Timed> Figure repeat(int count, Timed timed) {
    std::vector<Run> runs;
    for (int run = 0; run < count; ++run)
        runs.push_back(timed());
    return figureOf(runs);
}

// The port itself, or with a recorder the port wrapped in a recording line,
// as the window's and the command line's transfers use it when they trace.
class BenchLine {
public:
    explicit BenchLine(WireRecorder* recorder) {
        if (recorder)
            recording_.emplace(port_, *recorder);
    }
    SerialLine& line() { return recording_ ? static_cast<SerialLine&>(*recording_) : port_; }

private:
    SerialPort port_;
    std::optional<RecordingLine> recording_;
};

// With a recorder, the port reports every byte to it as the window's and the
// command line's transfers do when they trace.
Run timeLoad(const QStringList& simOptions, WireRecorder* recorder = nullptr) {
    testing::SimulatedDevice device(simOptions);
    Run run;
    if (!device.isRunning()) {
        std::fprintf(stderr, "kestrix-sim: %s\n", qPrintable(device.errorText()));
        return run;
    }
    BenchLine port(recorder);
    CountingEvents events;
    const auto start = Clock::now();
    run.complete = loadFromDevice(port.line(), device.path().toStdString(), events).complete();
    run.elapsedMs = Milliseconds(Clock::now() - start).count();
    run.records = events.records;
    return run;
}

Run timeSend(const QStringList& simOptions, WireRecorder* recorder = nullptr) {
    testing::SimulatedDevice device(simOptions);
    Run run;
    if (!device.isRunning()) {
        std::fprintf(stderr, "kestrix-sim: %s\n", qPrintable(device.errorText()));
        return run;
    }
    const auto records = planUpload(fullTable(), false);
    BenchLine port(recorder);
    CountingEvents events;
    const auto start = Clock::now();
    run.complete = sendToDevice(port.line(), device.path().toStdString(), records,
                                {12, 1234567, 7654321}, events)
                       .done();
    run.elapsedMs = Milliseconds(Clock::now() - start).count();
    run.records = events.records;
    return run;
}

std::string spread(const Figure& figure) {
    char text[96];
    std::snprintf(text, sizeof text, "%d/%d complete, %d records, median %.1f ms (%.1f to %.1f)",
                  figure.completed, figure.runs, figure.records, figure.medianMs, figure.minMs,
                  figure.maxMs);
    return text;
}

void printUnpaced(const char* name, const Figure& figure) {
    const double pauseMs = Milliseconds(kWakeUpPause).count();
    std::printf("%-10s unpaced: %s, %.1f ms beyond the %.0f ms wake-up pause\n", name,
                spread(figure).c_str(), figure.medianMs - pauseMs, pauseMs);
}

// The dump is written after the transfer, off its path: its cost is shown apart.
void printTraceWrite(const char* name, const WireRecorder& trace, const QString& file) {
    const auto start = Clock::now();
    const std::vector<WireRecorder::Event> events = trace.events();
    const std::string text = formatWireDump(events, name);
    const auto failure = saveWireDump(file.toStdString(), text);
    const double elapsedMs = Milliseconds(Clock::now() - start).count();
    std::printf("%-10s trace:   %zu events, %zu bytes of dump, written in %.1f ms after the "
                "transfer%s%s\n",
                name, events.size(), text.size(), elapsedMs, failure ? ": " : "",
                failure ? failure->c_str() : "");
}

void printPaced(const char* name, const Figure& figure, double wireMs) {
    std::printf("%-10s paced:   %s for %.1f ms of wire time: ratio %.3f\n", name,
                spread(figure).c_str(), wireMs, figure.medianMs / wireMs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool unpacedOnly = application.arguments().contains("--unpaced-only");
    const int runs = bench::runsAsked(application.arguments(), kDefaultRuns);
    QTemporaryDir folder;
    const QString memory = fullMemoryFile(folder.path());
    if (memory.isEmpty()) {
        std::fprintf(stderr, "cannot write the memory file in %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QStringList unpacedLoad{"--memory", memory};
    const QStringList pacedLoad{"--memory", memory, "--pace"};
    WireRecorder loadTrace;
    WireRecorder sendTrace;
    printUnpaced("load", repeat(runs, [&] { return timeLoad(unpacedLoad); }));
    printUnpaced("load+trace", repeat(runs, [&] {
                     loadTrace = WireRecorder();
                     return timeLoad(unpacedLoad, &loadTrace);
                 }));
    printUnpaced("send", repeat(runs, [] { return timeSend({}); }));
    printUnpaced("send+trace", repeat(runs, [&] {
                     sendTrace = WireRecorder();
                     return timeSend({}, &sendTrace);
                 }));
    printTraceWrite("load", loadTrace, folder.filePath("load.trace"));
    printTraceWrite("send", sendTrace, folder.filePath("send.trace"));
    if (unpacedOnly)
        return 0;
    printPaced("load", repeat(runs, [&] { return timeLoad(pacedLoad); }), loadWireMs());
    printPaced("load+trace",
               repeat(runs,
                      [&] {
                          WireRecorder trace;
                          return timeLoad(pacedLoad, &trace);
                      }),
               loadWireMs());
    printPaced("send", repeat(runs, [] { return timeSend({"--pace"}); }), sendWireMs());
    printPaced("send+trace",
               repeat(runs,
                      [] {
                          WireRecorder trace;
                          return timeSend({"--pace"}, &trace);
                      }),
               sendWireMs());
    return 0;
}
