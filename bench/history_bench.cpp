// The programming history at 100,000 records: kestrix-cli history --since
// (the last day's records, and all of them as JSON Lines) as a process,
// adding a record to an empty history and to the full one (both synced to
// the disk first), and opening the window's History view on the full one
// until its first rows are painted, in process.
// Milliseconds, median (min..max) of the runs (--runs N, 9 by default).

#include "action_outcome.h"
#include "history_json.h"
#include "history_log.h"
#include "history_model.h"
#include "history_window.h"
#include "run_spread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace kestrix;

namespace {

constexpr int kRecords = 100000;
constexpr int kAppends = 200;

// A send's record of day `day` (from 2026-01-01), with three changes, as
// large as a real one.
HistoryRecord sendRecord(int number, int day) {
    HistoryRecord record;
    char time[32];
    std::snprintf(time, sizeof time, "2026-%02d-%02dT%02d:%02d:%02d.000Z", 1 + day / 28 % 12,
                  1 + day % 28, number / 3600 % 24, number / 60 % 60, number % 60);
    record.time = time;
    record.utcOffset = "+01:00";
    record.action = "send";
    record.outcome = std::string(outcomeWord(Outcome::Success));
    record.exitStatus = 0;
    record.program = "kestrix-cli";
    record.kestrixVersion = "3.1.0";
    record.account = "anna";
    record.technician = "Anna B";
    record.machine = "bench-7";
    record.comNumber = 1;
    record.portPath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12-if00-port0";
    record.adapter = HistoryAdapter{"0403", "6001", "A12"};
    record.site = "St Mary's";
    record.unit = "Ward " + std::to_string(number % 40);
    record.recordsSent = 310;
    record.recordsAccepted = 310;
    record.imageSha256 = std::string(64, 'a');
    record.filePath = "/home/anna/ward.csv";
    record.fileSha256 = std::string(64, 'b');
    record.previousImageSha256 = std::string(64, 'c');
    record.changes = std::vector<HistoryChange>{{0, "text", "Front door", "Back door"},
                                                {5, "rate", "medium", "fast"},
                                                {309, "capcode", "0000001", "0000002"}};
    return record;
}

void report(const char* name, const std::vector<double>& values) {
    const bench::Spread spread = bench::spreadOf(values);
    std::printf("%-36s %9.3f (%.3f..%.3f)\n", name, spread.median, spread.min, spread.max);
}

// Milliseconds of each of kAppends records added to file.
std::vector<double> appendTimes(const std::filesystem::path& file) {
    std::vector<double> times;
    for (int at = 0; at < kAppends; ++at) {
        const HistoryRecord record = sendRecord(at, 330);
        QElapsedTimer timer;
        timer.start();
        if (appendHistoryRecord(file, record))
            return {};
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

// Milliseconds of each run of kestrix-cli history with arguments.
std::vector<double> historyTimes(const QString& state, const QStringList& arguments, int runs,
                                 qint64* lines) {
    std::vector<double> times;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", state);
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        process.start(KESTRIX_CLI_EXECUTABLE, QStringList{"history"} + arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return {};
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        *lines = process.readAllStandardOutput().count('\n');
    }
    return times;
}

// Whether the first row of a view is the newest record: the last added.
bool showsNewestFirst(const HistoryWindow& view) {
    const HistoryRecord* first = view.model()->recordAt(0);
    return first && historyRecordLine(*first) == historyRecordLine(sendRecord(kAppends - 1, 330));
}

// Milliseconds of each opening of the History view on file, until it has
// painted its first rows.
std::vector<double> viewOpenTimes(const std::filesystem::path& file, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        HistoryWindow view(file, nullptr);
        view.show();
        QApplication::processEvents();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (view.model()->rowCount() == 0 || !showsNewestFirst(view))
            return {};
    }
    return times;
}

// Puts a file and its folder's entry on the disk, so that the syncs of the
// records added later flush nothing else.
bool syncToDisk(const std::filesystem::path& path) {
    for (const std::filesystem::path& each : {path, path.parent_path()}) {
        const int descriptor = ::open(each.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        const bool synced = ::fsync(descriptor) == 0;
        ::close(descriptor);
        if (!synced)
            return false;
    }
    return true;
}

// A history of kRecords records at file, and an empty one at empty, both on
// the disk.
bool writeHistories(const std::filesystem::path& file, const std::filesystem::path& empty) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_directories(empty.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        for (int number = 0; number < kRecords; ++number)
            out << historyRecordLine(sendRecord(number, number * 330 / kRecords)) << '\n';
        std::ofstream created(empty, std::ios::binary);
        if (!out || !created)
            return false;
    }
    return syncToDisk(file) && syncToDisk(empty);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int runs = bench::runsAsked(application.arguments(), 9);
    QTemporaryDir state;
    const std::filesystem::path file =
        std::filesystem::path(state.path().toStdString()) / "kestrix" / "history.jsonl";
    const std::filesystem::path empty =
        std::filesystem::path(state.path().toStdString()) / "empty" / "history.jsonl";

    if (!writeHistories(file, empty)) {
        std::fprintf(stderr, "history_bench: the histories could not be written\n");
        return 1;
    }
    const auto size = std::filesystem::file_size(file);
    const std::vector<double> emptyAppends = appendTimes(empty);
    const std::vector<double> fullAppends = appendTimes(file);

    qint64 lastDay = 0;
    qint64 all = 0;
    qint64 table = 0;
    const std::vector<double> since =
        historyTimes(state.path(), {"--since", "2026-12-22T00:00Z", "--json"}, runs, &lastDay);
    const std::vector<double> sinceAll =
        historyTimes(state.path(), {"--since", "2026-01-01T00:00Z", "--json"}, runs, &all);
    const std::vector<double> sinceTable =
        historyTimes(state.path(), {"--since", "2026-12-01T00:00Z"}, runs, &table);
    const std::vector<double> viewOpens = viewOpenTimes(file, runs);
    if (emptyAppends.empty() || fullAppends.empty() || since.empty() || sinceAll.empty() ||
        sinceTable.empty() || viewOpens.empty()) {
        std::fprintf(stderr, "history_bench: a run failed\n");
        return 1;
    }
    std::printf("history of %d records (%.1f MB), milliseconds: median (min..max)\n", kRecords,
                static_cast<double>(size) / 1e6);
    report("add a record to an empty history", emptyAppends);
    report("add a record to the full history", fullAppends);
    std::printf("kestrix-cli history, %d runs each:\n", runs);
    report(("--since, last days, --json (" + std::to_string(lastDay) + ")").c_str(), since);
    report(("--since, a month, table (" + std::to_string(table - 1) + ")").c_str(), sinceTable);
    report(("--since, every record, --json (" + std::to_string(all) + ")").c_str(), sinceAll);
    std::printf("the window's History view, %d runs:\n", runs);
    report("open, first rows painted", viewOpens);
    return 0;
}
