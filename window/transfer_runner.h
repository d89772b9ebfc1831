#pragma once

#include <QObject>

#include <functional>
#include <thread>

namespace kestrix {

// Runs one blocking transfer on a worker thread, so that the window keeps
// painting while the serial line is slow, and hands everything the transfer
// wants done to the window's thread in the order the transfer asked for it.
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
    void finished();

private:
    void post(std::function<void()> work);
    void joinWorker();

    Guard guard_;
    std::thread worker_;
};

} // namespace kestrix
