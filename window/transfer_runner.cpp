#include "transfer_runner.h"

#include <exception>
#include <utility>

namespace kestrix {

TransferRunner::TransferRunner(Guard guard, QObject* parent)
    : QObject(parent), guard_(std::move(guard)) {
    batches_.setInterval(kBatchIntervalMs);
    connect(&batches_, &QTimer::timeout, this, &TransferRunner::runPosted);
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
    batches_.start();
}

void TransferRunner::post(std::function<void()> work) {
    const std::lock_guard lock(queueLock_);
    queue_.push_back(std::move(work));
}

// One piece at a time: work that opens a message box lets the event loop run
// the next batch meanwhile, which then goes on where this one stands.
// A tick that finds nothing queued does nothing, so an idle line costs the
// window no repaint.
void TransferRunner::runPosted() {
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
    batches_.stop();
    runPosted();
    emit finished();
}

void TransferRunner::joinWorker() {
    if (worker_.joinable())
        worker_.join();
}

} // namespace kestrix
