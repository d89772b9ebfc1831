// A seeded campaign of random loads, sends and verifies: kestrix-cli against
// kestrix-sim with random device faults, hang-ups, stopped devices, a stopped
// kestrix-cli and output files that cannot be written whole. Every run is held
// to the invariants of invariants.h.
//
// The seed is printed first. KESTRIX_CAMPAIGN_SEED=S replays a campaign, and
// with KESTRIX_CAMPAIGN_RUN=N only its run N. KESTRIX_CAMPAIGN_SECONDS sets its
// time budget (the build's default is the test suite's).

#include "invariants.h"
#include "run_execution.h"
#include "run_plan.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace kestrix::campaign;

namespace {

// Runs side by side: most of a run is spent waiting on the line.
constexpr int kLanes = 2;
// What a run takes beyond kestrix-cli's own time: starting the simulator and
// awaiting what it saves.
constexpr qint64 kSetUpAllowanceMs = 3000;
// How long kestrix-cli may overrun its time bound before it is killed.
constexpr qint64 kGraceMs = 1000;
// Below this much time left, no run can fit any more.
constexpr qint64 kShortestRunMs = 3000;

struct RunReport {
    RunPlan plan;
    RunObservation seen;
    QStringList broken;
};

std::optional<qulonglong> environmentNumber(const char* name) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The campaign's time budget, by which every run has ended:
// KESTRIX_CAMPAIGN_SECONDS, or the build's default.
qint64 budgetMs() {
    return static_cast<qint64>(environmentNumber("KESTRIX_CAMPAIGN_SECONDS")
                                   .value_or(KESTRIX_CAMPAIGN_DEFAULT_SECONDS)) *
           1000;
}

RunReport runOnce(const RunPlan& plan) {
    RunReport report;
    report.plan = plan;
    report.seen = executeRun(report.plan, timeBoundMs(report.plan) + kGraceMs);
    report.broken = brokenInvariants(report.plan, report.seen);
    return report;
}

// Draws and runs plans on kLanes threads until the time budget is spent.
// A plan whose time bound no longer fits is passed over.
class Campaign {
public:
    Campaign(std::uint64_t seed, qint64 budgetMs) : seed_(seed), budgetMs_(budgetMs) {}

    std::vector<RunReport> run() {
        clock_.start();
        std::vector<std::thread> lanes;
        for (int lane = 0; lane < kLanes; ++lane)
            lanes.emplace_back([this] { runLane(); });
        for (std::thread& lane : lanes)
            lane.join();
        std::sort(reports_.begin(), reports_.end(), [](const RunReport& a, const RunReport& b) {
            return a.plan.number < b.plan.number;
        });
        return std::move(reports_);
    }

private:
    void runLane() {
        for (;;) {
            const int number = nextNumber_++;
            const qint64 left = budgetMs_ - clock_.elapsed();
            if (left < kShortestRunMs)
                return;
            const RunPlan plan = drawRunPlan(seed_, number);
            if (timeBoundMs(plan) + kGraceMs + kSetUpAllowanceMs > left)
                continue;
            RunReport report = runOnce(plan);
            const std::lock_guard lock(mutex_);
            reports_.push_back(std::move(report));
        }
    }

    const std::uint64_t seed_;
    const qint64 budgetMs_;
    QElapsedTimer clock_;
    std::atomic<int> nextNumber_ = 1;
    std::mutex mutex_;
    std::vector<RunReport> reports_;
};

QString outcome(const RunPlan& plan, const RunObservation& seen) {
    if (!seen.setUpFailure.isEmpty())
        return "not set up";
    const QString event = plan.event == LineEvent::None ? QString()
                          : seen.eventAtMs < 0
                              ? " (the line event never came)"
                              : QString(" (line event at %1 ms)").arg(seen.eventAtMs);
    if (!seen.ended)
        return QString("killed after %1 ms").arg(seen.elapsedMs) + event;
    return QString("exit %1 in %2 ms").arg(seen.exitCode).arg(seen.elapsedMs) + event;
}

void printReport(std::uint64_t seed, const RunReport& report) {
    qInfo().noquote() << QString("run %1: %2: %3")
                             .arg(report.plan.number)
                             .arg(report.plan.description(), outcome(report.plan, report.seen));
    if (report.broken.isEmpty())
        return;
    qWarning().noquote() << QString("run %1 FAILED (KESTRIX_CAMPAIGN_SEED=%2 "
                                    "KESTRIX_CAMPAIGN_RUN=%1):")
                                .arg(report.plan.number)
                                .arg(seed);
    for (const QString& invariant : report.broken)
        qWarning().noquote() << "  -" << invariant;
    for (const QByteArray& line : report.seen.err.trimmed().split('\n'))
        qWarning().noquote() << "  stderr:" << QString::fromUtf8(line);
}

} // namespace

class FaultCampaignTest : public QObject {
    Q_OBJECT

private slots:
    void randomRunsKeepEveryInvariant();
};

void FaultCampaignTest::randomRunsKeepEveryInvariant() {
    const std::uint64_t seed =
        environmentNumber("KESTRIX_CAMPAIGN_SEED").value_or(QDateTime::currentMSecsSinceEpoch());
    qInfo("campaign seed %llu (replay with KESTRIX_CAMPAIGN_SEED=%llu)",
          static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    const std::optional<qulonglong> onlyRun = environmentNumber("KESTRIX_CAMPAIGN_RUN");
    const std::vector<RunReport> reports =
        onlyRun ? std::vector{runOnce(drawRunPlan(seed, static_cast<int>(*onlyRun)))}
                : Campaign(seed, budgetMs()).run();
    QVERIFY2(!reports.empty(), "no run fitted into the time budget");

    QStringList failed;
    for (const RunReport& report : reports) {
        printReport(seed, report);
        if (!report.broken.isEmpty())
            failed << QString::number(report.plan.number);
    }
    QVERIFY2(failed.isEmpty(),
             qPrintable(QString("runs %1 of seed %2 broke an invariant (replay with "
                                "KESTRIX_CAMPAIGN_SEED=%2)")
                            .arg(failed.join(", "))
                            .arg(seed)));
}

QTEST_GUILESS_MAIN(FaultCampaignTest)
#include "tst_fault_campaign.moc"
