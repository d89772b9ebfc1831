#include "transfer_runner.h"

#include <exception>
#include <utility>

namespace kestrix {

TransferRunner::TransferRunner(Guard guard, QObject* parent)
    : QObject(parent), guard_(std::move(guard)) {}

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
        QMetaObject::invokeMethod(
            this,
            [this] {
                joinWorker();
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

void TransferRunner::post(std::function<void()> work) {
    QMetaObject::invokeMethod(
        this, [this, work = std::move(work)] { guard_(work); }, Qt::QueuedConnection);
}

void TransferRunner::joinWorker() {
    if (worker_.joinable())
        worker_.join();
}

} // namespace kestrix
