// Times the commissioning report of a full table of 310 entries: made and
// laid out as a PDF in memory (its content and its pages); the same and the
// file written whole, which syncs it to the disk; and kestrix-cli report as a
// process, from its start to its end (Qt's start on the offscreen platform
// and the reading of the table file and the history included). Every figure is the median of the
// runs, with the smallest and the largest.
//
//   build/bench/bench/report_bench [--runs N]

#include "full_table.h"
#include "report_content.h"
#include "report_pdf.h"
#include "run_spread.h"
#include "table_file.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

using namespace kestrix;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kDefaultRuns = 9;

template <typename Action> double millisecondsOf(Action&& action) {
    const auto start = Clock::now();
    action();
    return Milliseconds(Clock::now() - start).count();
}

void printRow(const char* name, const std::vector<double>& values) {
    const bench::Spread spread = bench::spreadOf(values);
    std::printf("%-32s %8.1f (%.1f..%.1f)\n", name, spread.median, spread.min, spread.max);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const int runs = bench::runsAsked(QGuiApplication::arguments(), kDefaultRuns);
    const QTemporaryDir folder;
    // kestrix-cli reads a history of its own, empty.
    qputenv("XDG_STATE_HOME", folder.filePath("state").toUtf8());
    DeviceImage image;
    image.table = bench::fullTable();
    const QString table = folder.filePath("full.csv");
    std::ofstream(table.toStdString(), std::ios::binary) << writeTableFile(image);
    const std::filesystem::path pdf = folder.filePath("report.pdf").toStdString();

    const auto content = [&image] {
        return commissioningReport(image, {"St Mary's", "Ward 3", "Anna B"}, {}, reportTimeNow());
    };
    std::vector<double> inMemory;
    std::vector<double> inProcess;
    std::vector<double> command;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        inMemory.push_back(
            millisecondsOf([&] { pages = reportPdf(content(), ReportPaper::A4).pageCount; }));
        bool written = false;
        inProcess.push_back(millisecondsOf(
            [&] { written = !writeReportPdf(content(), ReportPaper::A4, pdf, &pages); }));
        QProcess cli;
        command.push_back(millisecondsOf([&] {
            cli.start(KESTRIX_CLI_EXECUTABLE,
                      {"report", "-i", table, "-o", folder.filePath("cli.pdf"), "-q"});
            written = cli.waitForFinished(60000) && cli.exitCode() == 0 && written;
        }));
        if (!written) {
            std::fprintf(stderr, "run %d: a report was not written\n", run);
            return 1;
        }
    }
    std::printf("report of %d entries (%d pages), %d runs, milliseconds: median (min..max)\n",
                TransmitterTable::kEntryCount, pages, runs);
    printRow("made and laid out in memory", inMemory);
    printRow("the same, written and synced", inProcess);
    printRow("kestrix-cli report", command);
    return 0;
}
