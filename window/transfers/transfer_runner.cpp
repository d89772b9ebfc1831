#include "transfer_runner.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace kestrix {

TransferRunner::TransferRunner(Guard guard, QObject* parent)
    : QObject(parent), guard_(std::move(guard)) {
    nextBatch_.setSingleShot(true);
    connect(&nextBatch_, &QTimer::timeout, this, &TransferRunner::runPosted);
}

TransferRunner::~TransferRunner() {
    joinWorker();
}

void TransferRunner::start(Job job) {
    joinWorker();
    worker_ = std::thread([this, job = std::move(job)] {
        const Post post = [this](std::function<void()> work) { this->post(std::move(work)); };
        try {
            job(post);
        } catch (...) {
            post([error = std::current_exception()] { std::rethrow_exception(error); });
        }
        QMetaObject::invokeMethod(this, &TransferRunner::finish, Qt::QueuedConnection);
    });
    sinceBatch_.invalidate();
}

// The first work into an empty queue wakes the window's thread; what follows
// before its batch runs joins that batch.
void TransferRunner::post(std::function<void()> work) {
    bool wasEmpty = false;
    {
        const std::lock_guard lock(queueLock_);
        wasEmpty = queue_.empty();
        queue_.push_back(std::move(work));
    }
    if (wasEmpty)
        QMetaObject::invokeMethod(this, &TransferRunner::scheduleBatch, Qt::QueuedConnection);
}

// At once when the last batch ran long enough ago, else that long after it.
void TransferRunner::scheduleBatch() {
    if (nextBatch_.isActive())
        return;
    const qint64 sinceLast = sinceBatch_.isValid() ? sinceBatch_.elapsed() : kBatchIntervalMs;
    nextBatch_.start(static_cast<int>(std::max<qint64>(0, kBatchIntervalMs - sinceLast)));
}

// One piece at a time: work that opens a message box lets the event loop run
// the next batch meanwhile, which then goes on where this one stands.
void TransferRunner::runPosted() {
    sinceBatch_.start();
    bool ranAny = false;
    while (const std::function<void()> work = takeNext()) {
        guard_(work);
        ranAny = true;
    }
    if (ranAny)
        emit batchDone();
}

std::function<void()> TransferRunner::takeNext() {
    const std::lock_guard lock(queueLock_);
    if (queue_.empty())
        return {};
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    return work;
}

// The worker has posted all it will: its work runs before finished() is said.
void TransferRunner::finish() {
    joinWorker();
    nextBatch_.stop();
    runPosted();
    emit finished();
}

void TransferRunner::joinWorker() {
    if (worker_.joinable())
        worker_.join();
}

} // namespace kestrix
