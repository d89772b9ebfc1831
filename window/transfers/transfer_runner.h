#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kestrix {

// Runs one blocking transfer on a worker thread, so that the window keeps
// painting while the serial line is slow, and hands everything the transfer
// wants done to the window's thread in the order the transfer asked for it.
//
// The worker never waits for the window: posting only queues the work. The
// window's thread wakes only when work has been queued and runs the whole
// queue in one batch, at once when the line has been quiet for a while and
// otherwise at most twice a second: the first news of a transfer shows at
// once, its end shows at once (finished() runs what is left), and in between
// the status follows at a pace a reader can take in, so that a record costs
// the window no repaint of its own and a long paced send costs it little
// more CPU time than the command line's.
class TransferRunner : public QObject {
    Q_OBJECT

public:
    // Queues a piece of work onto the window's thread.
    using Post = std::function<void(std::function<void()>)>;
    using Job = std::function<void(const Post& post)>;
    // Runs one posted piece of work on the window's thread and reports what it
    // throws (the window's error box).
    using Guard = std::function<void(const std::function<void()>& work)>;

    explicit TransferRunner(Guard guard, QObject* parent = nullptr);
    ~TransferRunner() override;

    bool isRunning() const { return worker_.joinable(); }

    // Starts job on a new worker thread; finished() follows, on the window's
    // thread, after every piece of work the job posted. An exception that
    // leaves the job is rethrown on the window's thread, under the guard.
    void start(Job job);

signals:
    // A batch of posted work has run: the moment to bring what it changed to
    // the screen.
    void batchDone();
    void finished();

private:
    // The shortest time between two batches.
    static constexpr int kBatchIntervalMs = 500;

    void post(std::function<void()> work);
    void scheduleBatch();
    void runPosted();
    std::function<void()> takeNext();
    void finish();
    void joinWorker();

    Guard guard_;
    // Runs the next batch kBatchIntervalMs after the last one at the earliest.
    QTimer nextBatch_;
    QElapsedTimer sinceBatch_;
    std::mutex queueLock_;
    std::deque<std::function<void()>> queue_;
    std::thread worker_;
};

} // namespace kestrix
