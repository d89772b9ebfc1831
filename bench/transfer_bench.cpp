// Times a full load and a full send of 310 entries with 25-character texts
// against kestrix-sim: unpaced, where the figure is our own overhead, and
// paced at 9600 baud, where the figure is the elapsed time over the time the
// bytes need on the wire. Each is run once more with the serial trace
// recording every byte, to show what tracing costs, and the time to write the
// trace's dump afterwards is printed apart.
//
//   build/run/bench/transfer_bench [--unpaced-only]

#include "load_transfer.h"
#include "recording_line.h"
#include "send_transfer.h"
#include "serial_port_posix.h"
#include "simulated_device.h"
#include "wire_dump.h"
#include "wire_recorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

using namespace kestrix;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kEntries = TransmitterTable::kEntryCount;
constexpr double kMillisecondsPerByte = 10.0 * 1000.0 / 9600.0; // start, 8 data and stop bit
// Bytes of one download record with a 25-character text: kind, index, rate,
// capcode, text, CR, ID groups, trailing byte.
constexpr int kDownloadRecordBytes = 1 + 3 + 1 + 7 + 25 + 1 + 9 + 1;
// One upload record with a 25-character text and the device's ACK.
constexpr int kUploadRecordBytes = 25 + 25 + 1;
constexpr int kSettingsRecordBytes = 17;
constexpr int kGreetingBytes = 6;
constexpr int kWakeUpBytes = 1;
constexpr int kDownloadCommandBytes = 1;
constexpr int kEndByteBytes = 1;

std::string entryText(int index) {
    std::string text = "Room " + std::to_string(index) + " call point ABCDEFGHIJKLMNOP";
    text.resize(25);
    return text;
}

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

TransmitterTable fullTable() {
    TransmitterTable table;
    for (int index = 0; index < kEntries; ++index) {
        table.setText(index, entryText(index));
        table.setCapcode(index, "1234567");
        table.setTransmitterId(index, "70000");
        table.setRate(index, kRateMedium);
    }
    return table;
}

class CountingEvents : public LoadEvents, public SendEvents {
public:
    void status(std::string_view) override {}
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

// The time the bytes of a whole transfer need on the wire, plus the wake-up
// pause the protocol asks for.
double loadWireMs() {
    const int bytes = kWakeUpBytes + kGreetingBytes + kDownloadCommandBytes +
                      kEntries * kDownloadRecordBytes + kSettingsRecordBytes + kEndByteBytes;
    return bytes * kMillisecondsPerByte +
           std::chrono::duration<double, std::milli>(kWakeUpPause).count();
}

double sendWireMs() {
    const int bytes =
        kWakeUpBytes + kGreetingBytes + kEntries * kUploadRecordBytes + kSettingsRecordBytes;
    return bytes * kMillisecondsPerByte +
           std::chrono::duration<double, std::milli>(kWakeUpPause).count();
}

void printUnpaced(const char* name, const Run& run) {
    const double pauseMs = Milliseconds(kWakeUpPause).count();
    std::printf(
        "%-10s unpaced: %s, %d records, %.1f ms, %.1f ms beyond the %.0f ms wake-up pause\n", name,
        run.complete ? "complete" : "FAILED", run.records, run.elapsedMs, run.elapsedMs - pauseMs,
        pauseMs);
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

void printPaced(const char* name, const Run& run, double wireMs) {
    std::printf("%-10s paced:   %s, %d records, %.1f ms for %.1f ms of wire time: ratio %.3f\n",
                name, run.complete ? "complete" : "FAILED", run.records, run.elapsedMs, wireMs,
                run.elapsedMs / wireMs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool unpacedOnly = application.arguments().contains("--unpaced-only");
    QTemporaryDir folder;
    const QString memory = fullMemoryFile(folder.path());
    if (memory.isEmpty()) {
        std::fprintf(stderr, "cannot write the memory file in %s\n", qPrintable(folder.path()));
        return 1;
    }
    WireRecorder loadTrace;
    WireRecorder sendTrace;
    printUnpaced("load", timeLoad({"--memory", memory}));
    printUnpaced("load+trace", timeLoad({"--memory", memory}, &loadTrace));
    printUnpaced("send", timeSend({}));
    printUnpaced("send+trace", timeSend({}, &sendTrace));
    printTraceWrite("load", loadTrace, folder.filePath("load.trace"));
    printTraceWrite("send", sendTrace, folder.filePath("send.trace"));
    if (unpacedOnly)
        return 0;
    WireRecorder pacedLoadTrace;
    WireRecorder pacedSendTrace;
    printPaced("load", timeLoad({"--memory", memory, "--pace"}), loadWireMs());
    printPaced("load+trace", timeLoad({"--memory", memory, "--pace"}, &pacedLoadTrace),
               loadWireMs());
    printPaced("send", timeSend({"--pace"}), sendWireMs());
    printPaced("send+trace", timeSend({"--pace"}, &pacedSendTrace), sendWireMs());
    return 0;
}
