// Times the window's Send To Device and kestrix-cli's send side by side, in
// one run, against kestrix-sim paced at 9600 baud: a full table of 310
// entries with 25-character texts, one window run, one with the grid of all
// entries open beside the window, and one command-line run in turn. For each run it takes the total
// time from the click (or the command's start) to the end of the transfer, the reply delays (from a
// read that returned the device's ACK to the write of the next record, on the side that drives the
// line) with their mean and worst, and the CPU time this process used. Every figure is the median
// of the runs, with the smallest and the largest, and each window's median over the command line's.
//
//   build/bench/bench/window_send_bench [--runs N]

#include "device_on_com1.h"
#include "entry_grid_window.h"
#include "exit_status.h"
#include "file_replace.h"
#include "full_table.h"
#include "reply_timing_line.h"
#include "run_cli.h"
#include "run_spread.h"
#include "table_file.h"
#include "window_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

using namespace kestrix;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kDefaultRuns = 3;
const QString kSendDone = QStringLiteral("Done Sending to Device ");

// The full table with settings that every field of the settings record carries.
DeviceImage fullImage() {
    return {bench::fullTable(), {"12", "1234567", "7654321", false}};
}

// The one place that reaches into the window for its table.
TransmitterTable& windowTable(TForm1& window) {
    return window.document().table();
}

void showImage(TForm1& window, const DeviceImage& image) {
    windowTable(window) = image.table;
    const GlobalSettings& settings = image.settings;
    control<QLineEdit>(window, "FltTxt")->setText(QString::fromStdString(settings.faultHours));
    control<QLineEdit>(window, "Lev1Txt")->setText(QString::fromStdString(settings.level1));
    control<QLineEdit>(window, "Lev2Txt")->setText(QString::fromStdString(settings.level2));
    control<QCheckBox>(window, "VersCk")->setChecked(settings.version24);
}

// The CPU time, user and system, of every thread of this process so far.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) {
        return time.tv_sec * 1000.0 + time.tv_usec / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// What one run measured.
struct SendRun {
    bool complete = false;
    double totalMs = 0;
    double cpuMs = 0;
    std::vector<double> replyDelaysMs;

    double meanReplyMs() const {
        return replyDelaysMs.empty()
                   ? 0
                   : std::accumulate(replyDelaysMs.begin(), replyDelaysMs.end(), 0.0) /
                         static_cast<double>(replyDelaysMs.size());
    }
    double worstReplyMs() const {
        return replyDelaysMs.empty()
                   ? 0
                   : *std::max_element(replyDelaysMs.begin(), replyDelaysMs.end());
    }
};

// Each record's ACK is followed by a write: the next record, or after the
// last the settings.
bool everyReplyTimed(const SendRun& run) {
    return run.replyDelaysMs.size() == static_cast<std::size_t>(TransmitterTable::kEntryCount);
}

// Room for one delay a record and the settings, so that none allocates
// between an ACK and the next write.
std::vector<double> reservedDelays() {
    std::vector<double> delays;
    delays.reserve(TransmitterTable::kEntryCount + 1);
    return delays;
}

// The window alone, or with the grid of all entries open beside it.
enum class Grid { Closed, Open };

// The grid on screen, the window active again as after a click back into it.
bool openGrid(TForm1& window) {
    QTest::mouseClick(control(window, "Tablebut"), Qt::LeftButton);
    if (!QTest::qWaitForWindowExposed(window.entryGrid()))
        return false;
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

SendRun windowRun(const PortsFolder& ports, const DeviceImage& image, Grid grid) {
    SendRun run;
    const auto device = deviceOnCom1(ports, {"--pace"});
    if (!device->isRunning()) {
        std::fprintf(stderr, "kestrix-sim: %s\n", qPrintable(device->errorText()));
        return run;
    }
    run.replyDelaysMs = reservedDelays();
    TForm1 window;
    window.setLineFactory([&delays = run.replyDelaysMs] {
        return std::make_unique<bench::ReplyTimingLine>(makeSerialPort(), delays);
    });
    showImage(window, image);
    if (!showActive(window)) {
        std::fprintf(stderr, "the window did not become active\n");
        return run;
    }
    if (grid == Grid::Open && !openGrid(window)) {
        std::fprintf(stderr, "the grid did not open\n");
        return run;
    }
    Clock::time_point end;
    QObject::connect(&window, &TForm1::transferFinished, [&end] { end = Clock::now(); });
    const double cpuBefore = processCpuMs();
    const Clock::time_point start = Clock::now();
    const bool finished = runTransfer(window, "Sendbut");
    run.cpuMs = processCpuMs() - cpuBefore;
    run.totalMs = Milliseconds((finished ? end : Clock::now()) - start).count();
    run.complete = finished && statusText(window) == kSendDone && everyReplyTimed(run);
    if (!run.complete)
        std::fprintf(stderr, "window: the send ended with \"%s\", %zu replies timed\n",
                     qPrintable(statusText(window)), run.replyDelaysMs.size());
    return run;
}

// Sends kestrix-cli's standard error, where it writes a line a record, into
// a file for as long as the object lives, as when it runs with its output
// logged; the figures on standard output stay readable.
class ErrorOutputToFile {
public:
    explicit ErrorOutputToFile(const QString& path) : path_(path) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (std::FILE* log = std::fopen(qPrintable(path), "w")) {
            dup2(fileno(log), STDERR_FILENO);
            std::fclose(log);
        }
    }
    ~ErrorOutputToFile() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    ErrorOutputToFile(const ErrorOutputToFile&) = delete;
    ErrorOutputToFile& operator=(const ErrorOutputToFile&) = delete;

    // The last line written: the failure of a command that failed.
    QString lastLine() const {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last();
    }

private:
    QString path_;
    int saved_ = -1;
};

SendRun cliRun(const QString& tableFile, const QString& logFile, const QString& traceFile) {
    SendRun run;
    testing::SimulatedDevice device({"--pace"});
    if (!device.isRunning()) {
        std::fprintf(stderr, "kestrix-sim: %s\n", qPrintable(device.errorText()));
        return run;
    }
    run.replyDelaysMs = reservedDelays();
    bench::ReplyTimingLine line(makeSerialPort(), run.replyDelaysMs);
    const std::vector<std::string> arguments{"kestrix-cli", "send",
                                             "--port",      device.path().toStdString(),
                                             "-i",          tableFile.toStdString(),
                                             "--trace",     traceFile.toStdString()};
    QString lastLine;
    {
        const ErrorOutputToFile log(logFile);
        const double cpuBefore = processCpuMs();
        const Clock::time_point start = Clock::now();
        const int status = cli::runKestrixCli(arguments, line);
        run.totalMs = Milliseconds(Clock::now() - start).count();
        run.cpuMs = processCpuMs() - cpuBefore;
        run.complete = status == exitStatusOf(Outcome::Success) && everyReplyTimed(run);
        if (!run.complete)
            lastLine = log.lastLine();
    }
    if (!run.complete)
        std::fprintf(stderr, "kestrix-cli: the send ended with \"%s\", %zu replies timed\n",
                     qPrintable(lastLine), run.replyDelaysMs.size());
    return run;
}

// One quantity of every run, in milliseconds.
template <typename Measure>
bench::Spread spreadOf(const std::vector<SendRun>& runs, Measure measure) {
    std::vector<double> values;
    for (const SendRun& run : runs)
        values.push_back(measure(run));
    return bench::spreadOf(std::move(values));
}

std::string spreadText(const bench::Spread& spread, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f (%.*f..%.*f)", decimals, spread.median, decimals,
                  spread.min, decimals, spread.max);
    return text;
}

// The runs of each way of sending.
struct SendRuns {
    std::vector<SendRun> window;
    std::vector<SendRun> withGrid;
    std::vector<SendRun> cli;
};

template <typename Measure>
void printRow(const char* name, const SendRuns& runs, int decimals, Measure measure) {
    const bench::Spread ofWindow = spreadOf(runs.window, measure);
    const bench::Spread ofGrid = spreadOf(runs.withGrid, measure);
    const bench::Spread ofCli = spreadOf(runs.cli, measure);
    const auto overCli = [&ofCli](const bench::Spread& spread) {
        return ofCli.median > 0 ? spread.median / ofCli.median : 0;
    };
    std::printf("%-22s %-28s %-28s %-28s %-7.3f %.3f\n", name,
                spreadText(ofWindow, decimals).c_str(), spreadText(ofGrid, decimals).c_str(),
                spreadText(ofCli, decimals).c_str(), overCli(ofWindow), overCli(ofGrid));
}

int completed(const std::vector<SendRun>& runs) {
    return static_cast<int>(
        std::count_if(runs.begin(), runs.end(), [](const SendRun& run) { return run.complete; }));
}

void printFigures(const SendRuns& runs) {
    std::printf("paced send of %d entries, median (min..max); runs complete: window %d of %zu, "
                "with grid %d of %zu, kestrix-cli %d of %zu\n",
                TransmitterTable::kEntryCount, completed(runs.window), runs.window.size(),
                completed(runs.withGrid), runs.withGrid.size(), completed(runs.cli),
                runs.cli.size());
    std::printf("%-22s %-28s %-28s %-28s %-7s %s\n", "", "window", "window with grid",
                "kestrix-cli", "w/cli", "grid/cli");
    printRow("total send (ms)", runs, 1, [](const SendRun& run) { return run.totalMs; });
    printRow("mean reply delay (ms)", runs, 3,
             [](const SendRun& run) { return run.meanReplyMs(); });
    printRow("worst reply delay (ms)", runs, 3,
             [](const SendRun& run) { return run.worstReplyMs(); });
    printRow("CPU time (ms)", runs, 1, [](const SendRun& run) { return run.cpuMs; });
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const PortsFolder ports;
    const int runs = bench::runsAsked(application.arguments(), kDefaultRuns);
    const DeviceImage image = fullImage();
    const QTemporaryDir folder;
    const QString tableFile = folder.filePath("full.txt");
    // The window keeps a trace of every transfer; the command line is asked
    // for one too, so that both do the same work. Neither lands in the user's
    // own folders.
    qputenv("XDG_STATE_HOME", folder.path().toLocal8Bit());
    if (const auto problem = replaceFile(tableFile.toStdString(), writeTableFile(image))) {
        std::fprintf(stderr, "cannot write the table file: %s\n", problem->text().c_str());
        return 1;
    }
    SendRuns sent;
    for (int run = 0; run < runs; ++run) {
        sent.window.push_back(windowRun(ports, image, Grid::Closed));
        sent.withGrid.push_back(windowRun(ports, image, Grid::Open));
        sent.cli.push_back(cliRun(tableFile, folder.filePath("kestrix-cli.log"),
                                  folder.filePath("kestrix-cli.trace")));
    }
    printFigures(sent);
    const auto allComplete = [runs](const std::vector<SendRun>& done) {
        return completed(done) == runs;
    };
    return allComplete(sent.window) && allComplete(sent.withGrid) && allComplete(sent.cli) ? 0 : 1;
}
