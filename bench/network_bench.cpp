// Times the network line. First the open of rfc2217://127.0.0.1 against a
// port server that answers at once: the connection and the whole
// negotiation of the telnet options and the line settings. Then a full send
// of 310 entries with 25-character texts over RFC 2217 to kestrix-sim paced
// at 9600 baud, through a proxy that holds every chunk 0, 20 and 100 ms in
// each direction, beside what it may take: the wire time, one round trip a
// record (and one for the wake-up) and a second. Each figure is the median
// of several runs, with the fastest and the slowest.
//
//   build/bench/bench/network_bench [--runs N] [--opens N]

#include "delay_proxy.h"
#include "fake_port_server.h"
#include "full_table.h"
#include "network_line.h"
#include "run_spread.h"
#include "send_transfer.h"
#include "simulated_device.h"
#include "upload_records.h"
#include "wire_time.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace kestrix;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kDefaultRuns = 3;
constexpr int kDefaultOpens = 50;
constexpr int kEntries = TransmitterTable::kEntryCount;
constexpr std::chrono::milliseconds kDelays[] = {
    std::chrono::milliseconds(0), std::chrono::milliseconds(20), std::chrono::milliseconds(100)};

class NoEvents : public SendEvents {
public:
    void report(const TransferEvent&) override {}
    void sending(const PlannedRecord&) override {}
};

// The number after option on the command line, or fallback.
int countAsked(const QStringList& arguments, const QString& option, int fallback) {
    const qsizetype at = arguments.indexOf(option);
    const int count = at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : 0;
    return count > 0 ? count : fallback;
}

void printSpread(const char* what, const std::vector<double>& values, int runs) {
    const bench::Spread spread = bench::spreadOf(values);
    std::printf("%s: %zu/%d complete, median %.1f ms (%.1f to %.1f)\n", what, values.size(), runs,
                spread.median, spread.min, spread.max);
    std::fflush(stdout); // the sends take minutes: each figure shows as it comes
}

void timeOpens(int opens) {
    testing::FakePortServer server({});
    std::vector<double> elapsed;
    for (int open = 0; open < opens; ++open) {
        NetworkLine line;
        const auto start = Clock::now();
        const auto failure = line.open(server.url());
        const double ms = Milliseconds(Clock::now() - start).count();
        if (failure) {
            std::fprintf(stderr, "open: %s\n", failure->text.c_str());
            continue;
        }
        elapsed.push_back(ms);
        line.close();
    }
    printSpread("rfc2217 open on 127.0.0.1, negotiation included", elapsed, opens);
}

// One full send through the proxy; nothing when it did not complete.
std::optional<double> timeSend(std::chrono::milliseconds delay) {
    testing::SimulatedDevice device({"--pace"});
    if (!device.isRunning()) {
        std::fprintf(stderr, "kestrix-sim: %s\n", qPrintable(device.errorText()));
        return std::nullopt;
    }
    testing::FakePortServer server({.relayTo = device.path().toStdString()});
    bench::DelayProxy proxy(server.port(), delay);
    const std::string url = "rfc2217://127.0.0.1:" + std::to_string(proxy.port());
    const auto records = planUpload(bench::fullTable(), false);
    NetworkLine line;
    NoEvents events;
    const auto start = Clock::now();
    const bool done = sendToDevice(line, url, records, {12, 1234567, 7654321}, events).done();
    const double ms = Milliseconds(Clock::now() - start).count();
    if (!done)
        return std::nullopt;
    return ms;
}

void timeSends(std::chrono::milliseconds delay, int runs) {
    std::vector<double> elapsed;
    for (int run = 0; run < runs; ++run)
        if (const auto ms = timeSend(delay))
            elapsed.push_back(*ms);
    const double roundTripMs = 2.0 * static_cast<double>(delay.count());
    const double boundMs = bench::sendWireMs() + (kEntries + 1) * roundTripMs + 1000.0;
    const std::string what = "send, " + std::to_string(delay.count()) + " ms each way";
    printSpread(what.c_str(), elapsed, runs);
    std::printf("    wire time %.0f ms + %d round trips of %.0f ms + 1 s = %.0f ms\n",
                bench::sendWireMs(), kEntries + 1, roundTripMs, boundMs);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    timeOpens(countAsked(arguments, "--opens", kDefaultOpens));
    const int runs = bench::runsAsked(arguments, kDefaultRuns);
    for (const std::chrono::milliseconds delay : kDelays)
        timeSends(delay, runs);
    return 0;
}
