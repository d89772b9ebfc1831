#pragma once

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
// window's thread takes the queue at the screen's pace and runs it in one
// batch, so that a record costs the worker no wake-up of the window and the
// window no repaint of its own.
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
    // About one frame of a 60 Hz screen.
    static constexpr int kBatchIntervalMs = 16;

    void post(std::function<void()> work);
    void runPosted();
    std::function<void()> takeNext();
    void finish();
    void joinWorker();

    Guard guard_;
    QTimer batches_;
    std::mutex queueLock_;
    std::deque<std::function<void()>> queue_;
    std::thread worker_;
};

} // namespace kestrix
