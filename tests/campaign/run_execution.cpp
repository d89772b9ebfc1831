#include "run_execution.h"
#include "file_contents.h"

#include "simulated_device.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace kestrix::campaign {

namespace {

// Starting a process can take seconds under the sanitizers on a busy machine.
constexpr int kStartTimeoutMs = 20000;
// The settings record, last in a send, gets no reply: the simulator may store
// the upload a little after kestrix-cli has ended.
constexpr qint64 kSaveWaitMs = 3000;
constexpr unsigned long kSavePollMs = 5;
constexpr char kConnected[] = "Connected to ";
// The status texts that end a transfer: after one of them kestrix-cli no
// longer uses the line, though it may take a while to exit.
const std::vector<QByteArray> kLastStatusTexts = {
    "Data received from Device ", "Error receiving data ",           "Done Sending to Device ",
    "Error processing id ",       "Error communicating with device",
};
constexpr qint64 kNever = std::numeric_limits<qint64>::max();

// The files of one run in a private folder: the simulator's memory and save
// file, and the table file kestrix-cli reads or replaces.
class RunFiles {
public:
    explicit RunFiles(const RunPlan& plan) : plan_(plan) {}

    bool create() const {
        return folder_.isValid() && QDir().mkpath(outputFolder()) &&
               writeFile(memory(), memoryFileOf(plan_.device)) &&
               writeFile(plan_.command == Command::Load ? output() : input(),
                         tableFileOf(plan_.file));
    }

    QString memory() const { return folder_.filePath("memory.txt"); }
    QString saved() const { return folder_.filePath("saved.txt"); }
    QString input() const { return folder_.filePath("input.csv"); }
    QString outputFolder() const { return folder_.filePath("output"); }
    QString output() const { return outputFolder() + "/device.csv"; }

private:
    const RunPlan& plan_;
    QTemporaryDir folder_;
};

QStringList cliArguments(const RunPlan& plan, const RunFiles& files, const QString& port) {
    switch (plan.command) {
    case Command::Load:
        return {"load", "--port", port, "-o", files.output()};
    case Command::Send:
        return {"send", "--port", port, "-i", files.input()};
    case Command::Verify:
        return {"verify", "--port", port, "-i", files.input()};
    }
    return {};
}

// Limits the size of every file the process writes, as a nearly full disk
// does: a write past the limit fails (EFBIG) and raises no signal.
void limitFileSize(QProcess& process, qint64 bytes) {
    process.setChildProcessModifier([bytes] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}

// Runs kestrix-cli to its end or its hard limit, and brings about the plan's
// line event once kestrix-cli reports the connection.
class ToolDriver {
public:
    ToolDriver(const RunPlan& plan, pid_t devicePid, qint64 hardLimitMs)
        : plan_(plan), devicePid_(devicePid), hardLimitMs_(hardLimitMs) {}

    void run(const QStringList& arguments, RunObservation& seen) {
        if (plan_.fileSizeLimit)
            limitFileSize(tool_, *plan_.fileSizeLimit);
        tool_.setReadChannel(QProcess::StandardError);
        clock_.start();
        tool_.start(KESTRIX_CLI_EXECUTABLE, arguments);
        if (!tool_.waitForStarted(kStartTimeoutMs)) {
            seen.setUpFailure = "kestrix-cli did not start: " + tool_.errorString();
            return;
        }
        seen.ended = driveToEnd(seen);
        seen.elapsedMs = clock_.elapsed();
        resume(seen); // a device stopped at the end goes on, to be stopped cleanly
        seen.crashed = seen.ended && tool_.exitStatus() != QProcess::NormalExit;
        seen.exitCode = seen.ended && !seen.crashed ? tool_.exitCode() : -1;
        seen.out = tool_.readAllStandardOutput();
        seen.err += tool_.readAllStandardError();
    }

private:
    // True when kestrix-cli ended on its own.
    bool driveToEnd(RunObservation& seen) {
        while (tool_.state() != QProcess::NotRunning) {
            const qint64 now = clock_.elapsed();
            if (now >= hardLimitMs_) {
                tool_.kill();
                tool_.waitForFinished(-1);
                return false;
            }
            if (now >= eventAtMs_)
                fireEventWithinTransfer(seen, now);
            else if (now >= resumeAtMs_)
                resume(seen);
            const int waitMs = static_cast<int>(
                std::max<qint64>(1, std::min({hardLimitMs_, eventAtMs_, resumeAtMs_}) - now));
            if (awaitingConnection())
                watchForConnection(seen, waitMs);
            else
                tool_.waitForFinished(waitMs);
        }
        return true;
    }

    bool awaitingConnection() const {
        return plan_.event != LineEvent::None && eventAtMs_ == kNever && !eventDone_;
    }

    void watchForConnection(RunObservation& seen, int waitMs) {
        tool_.waitForReadyRead(waitMs);
        seen.err += tool_.readAllStandardError();
        if (seen.err.contains(kConnected))
            eventAtMs_ = clock_.elapsed() + plan_.eventDelayMs;
    }

    // The event happens only while the transfer is still going on.
    void fireEventWithinTransfer(RunObservation& seen, qint64 now) {
        eventAtMs_ = kNever;
        eventDone_ = true;
        tool_.waitForReadyRead(0);
        seen.err += tool_.readAllStandardError();
        const bool transferOver =
            std::any_of(kLastStatusTexts.begin(), kLastStatusTexts.end(),
                        [&seen](const QByteArray& text) { return seen.err.contains(text); });
        if (!transferOver)
            fireEvent(seen, now);
    }

    void fireEvent(RunObservation& seen, qint64 now) {
        seen.eventAtMs = now;
        switch (plan_.event) {
        case LineEvent::None:
            return;
        case LineEvent::HangUp:
            ::kill(devicePid_, SIGKILL);
            return;
        case LineEvent::DevicePause:
            stop(devicePid_, now);
            return;
        case LineEvent::ToolPause:
            stop(static_cast<pid_t>(tool_.processId()), now);
            return;
        }
    }

    void stop(pid_t process, qint64 now) {
        ::kill(process, SIGSTOP);
        stopped_ = process;
        resumeAtMs_ = now + plan_.pauseMs;
    }

    void resume(RunObservation& seen) {
        if (stopped_ == 0)
            return;
        seen.runningAtResume = tool_.state() != QProcess::NotRunning;
        ::kill(stopped_, SIGCONT);
        stopped_ = 0;
        resumeAtMs_ = kNever;
    }

    const RunPlan& plan_;
    const pid_t devicePid_;
    const qint64 hardLimitMs_;
    QProcess tool_;
    QElapsedTimer clock_;
    qint64 eventAtMs_ = kNever;
    qint64 resumeAtMs_ = kNever;
    bool eventDone_ = false;
    pid_t stopped_ = 0;
};

// The memory the simulator saves once an upload is complete, awaited for a
// short while; empty when none comes.
QByteArray awaitSavedMemory(const QString& path) {
    const QDeadlineTimer deadline(kSaveWaitMs);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(kSavePollMs);
    return withoutComments(readFile(path));
}

} // namespace

RunObservation executeRun(const RunPlan& plan, qint64 hardLimitMs) {
    RunObservation seen;
    const RunFiles files(plan);
    if (!files.create()) {
        seen.setUpFailure = "cannot write the run's files";
        return seen;
    }
    testing::SimulatedDevice device(plan.simulatorOptions()
                                    << "--memory" << files.memory() << "--save" << files.saved());
    if (!device.isRunning()) {
        seen.setUpFailure = device.errorText();
        return seen;
    }
    ToolDriver(plan, static_cast<pid_t>(device.processId()), hardLimitMs)
        .run(cliArguments(plan, files, device.path()), seen);
    if (plan.command == Command::Load) {
        seen.outputFile = readFile(files.output());
        seen.strayFiles =
            QDir(files.outputFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        seen.strayFiles.removeOne(QFileInfo(files.output()).fileName());
    }
    const bool deviceAlive = plan.event != LineEvent::HangUp || seen.eventAtMs < 0;
    if (plan.command == Command::Send && seen.exitCode == kSuccess && deviceAlive)
        seen.savedMemory = awaitSavedMemory(files.saved());
    return seen;
}

} // namespace kestrix::campaign
