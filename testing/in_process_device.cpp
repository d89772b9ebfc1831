#include "in_process_device.h"

#include "device.h"
#include "memory_file.h"
#include "options.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace kestrix::testing {

namespace {

using namespace std::chrono_literals;

// How long a held read waits for release() before it goes on by itself, so
// that a test that fails while a transfer is held still ends.
constexpr auto kLongestHold = 30s;

// The device's options from kestrix-sim's arguments; throws sim::UsageError
// or sim::MemoryFileError.
sim::Options inProcessOptions(const QStringList& arguments) {
    std::vector<QByteArray> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<const char*> pointers;
    for (const QByteArray& word : words)
        pointers.push_back(word.constData());
    sim::Options options = sim::parseOptions(pointers);
    if (!options.linkPath.empty() || !options.logFile.empty() || !options.saveFile.empty() ||
        options.pace || options.ignoreHangUp || options.help)
        throw sim::UsageError("only --memory and the faults apply in process");
    return options;
}

sim::Memory startMemory(const sim::Options& options) {
    return options.memoryFile.empty() ? sim::Memory{} : sim::loadMemory(options.memoryFile);
}

} // namespace

// The device and the line's far end, shared by every line made from it.
// Bytes the device sends are numbered from 0 in the order it sends them; a
// stop point, when set, is the number of the first byte it may not deliver.
class InProcessDevice::State {
public:
    enum class Stop { Lost, Held };

    explicit State(const QStringList& arguments) {
        try {
            const sim::Options options = inProcessOptions(arguments);
            device_.emplace(startMemory(options), options.faults);
        } catch (const std::exception& error) {
            error_ = QString::fromLocal8Bit(error.what());
        }
    }

    bool isRunning() const { return device_.has_value(); }
    QString errorText() const { return error_; }

    std::optional<PortError> open(const std::filesystem::path& path) {
        const std::lock_guard lock(mutex_);
        if (openFailure_) {
            PortError failure = *openFailure_;
            failure.path = path.string();
            return failure;
        }
        ++openLines_;
        return std::nullopt;
    }

    // Takes what the line delivers now into out; counts virtual time for a
    // read that ends short: waited when given (a readWithin, which takes what
    // a held line delivers without waiting for the release), otherwise the
    // time-out it would have waited (the interval after a byte, the total
    // after none).
    LineRead read(std::span<std::uint8_t> out,
                  std::optional<std::chrono::milliseconds> waited = std::nullopt) {
        std::unique_lock lock(mutex_);
        if (!waited)
            waitWhileHeld(lock, out.size());
        const std::size_t count = std::min(out.size(), deliverable());
        std::copy_n(waiting_.begin(), count, out.begin());
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
        firstWaiting_ += count;
        if (count == out.size())
            return {count, ReadEnd::Filled};
        if (isLost())
            return {count, ReadEnd::LineLost};
        elapsed_ += waited.value_or(count > 0 ? SerialLine::kReadIntervalTimeout
                                              : SerialLine::kReadTotalTimeout);
        return {count, ReadEnd::Silence};
    }

    void write(std::span<const std::uint8_t> bytes) {
        const std::lock_guard lock(mutex_);
        for (const std::uint8_t byte : bytes) {
            if (isLost())
                return;
            received_.append(static_cast<char>(byte));
            send(device_->receive(byte));
        }
    }

    bool drain() const {
        const std::lock_guard lock(mutex_);
        return !isLost();
    }

    void purge() {
        const std::lock_guard lock(mutex_);
        dropWaiting();
    }

    void pause(std::chrono::milliseconds duration) {
        const std::lock_guard lock(mutex_);
        elapsed_ += duration;
    }

    // The tool let go of the port: the device drops what it was receiving,
    // what it sent is gone, and a lost or held line is over.
    void close() {
        const std::lock_guard lock(mutex_);
        --openLines_;
        device_->hangUp();
        dropWaiting();
        stopAt_.reset();
        held_.notify_all();
    }

    void failOpens(PortError error) {
        const std::lock_guard lock(mutex_);
        openFailure_ = std::move(error);
    }

    void stopAfterSending(std::size_t count, Stop how) {
        const std::lock_guard lock(mutex_);
        stopAt_ = sentCount() + count;
        stop_ = how;
    }

    void release() {
        const std::lock_guard lock(mutex_);
        if (stop_ == Stop::Held)
            stopAt_.reset();
        held_.notify_all();
    }

    QByteArray received() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }

    QByteArray memoryFile() const {
        const std::lock_guard lock(mutex_);
        return QByteArray::fromStdString(sim::memoryText(device_->memory()));
    }

    int openLines() const {
        const std::lock_guard lock(mutex_);
        return openLines_;
    }

    std::chrono::milliseconds elapsed() const {
        const std::lock_guard lock(mutex_);
        return elapsed_;
    }

private:
    std::size_t sentCount() const { return firstWaiting_ + waiting_.size(); }

    bool isLost() const { return stop_ == Stop::Lost && stopAt_ && sentCount() >= *stopAt_; }

    // The waiting bytes before the stop point.
    std::size_t deliverable() const {
        if (!stopAt_)
            return waiting_.size();
        return std::min(waiting_.size(), *stopAt_ - std::min(*stopAt_, firstWaiting_));
    }

    void send(const std::vector<std::uint8_t>& reply) {
        for (const std::uint8_t byte : reply) {
            if (isLost())
                return; // what the device sends after the line went goes nowhere
            waiting_.push_back(byte);
        }
    }

    void waitWhileHeld(std::unique_lock<std::mutex>& lock, std::size_t wanted) {
        held_.wait_for(lock, kLongestHold,
                       [&] { return stop_ != Stop::Held || !stopAt_ || deliverable() >= wanted; });
    }

    void dropWaiting() {
        firstWaiting_ += waiting_.size();
        waiting_.clear();
    }

    mutable std::mutex mutex_;
    std::condition_variable held_;
    std::optional<sim::Device> device_;
    QString error_;
    std::deque<std::uint8_t> waiting_;
    std::size_t firstWaiting_ = 0; // the number of waiting_.front()
    std::optional<std::size_t> stopAt_;
    Stop stop_ = Stop::Lost;
    std::optional<PortError> openFailure_;
    QByteArray received_;
    int openLines_ = 0;
    std::chrono::milliseconds elapsed_{0};
};

// One open of the port: the tool's end of the line to the shared device.
class InProcessDevice::Line final : public SerialLine {
public:
    explicit Line(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Line() override { close(); }

    std::optional<PortError> open(const std::filesystem::path& path) override {
        close();
        std::optional<PortError> failure = state_->open(path);
        open_ = !failure;
        return failure;
    }
    bool isOpen() const override { return open_; }

    LineRead read(std::span<std::uint8_t> buffer) override {
        return open_ ? state_->read(buffer) : LineRead{0, ReadEnd::LineLost};
    }
    LineRead readWithin(std::span<std::uint8_t> buffer, std::chrono::milliseconds wait) override {
        return open_ ? state_->read(buffer, wait) : LineRead{0, ReadEnd::LineLost};
    }
    void write(std::span<const std::uint8_t> bytes) override {
        if (open_)
            state_->write(bytes);
    }
    bool drain() override { return open_ && state_->drain(); }
    void purge() override {
        if (open_)
            state_->purge();
    }
    void pause(std::chrono::milliseconds duration) override { state_->pause(duration); }
    void close() override {
        if (open_)
            state_->close();
        open_ = false;
    }

private:
    std::shared_ptr<State> state_;
    bool open_ = false;
};

InProcessDevice::InProcessDevice(const QStringList& arguments)
    : state_(std::make_shared<State>(arguments)) {}

InProcessDevice::~InProcessDevice() {
    release();
}

bool InProcessDevice::isRunning() const {
    return state_->isRunning();
}

QString InProcessDevice::errorText() const {
    return state_->errorText();
}

std::unique_ptr<SerialLine> InProcessDevice::makeLine() {
    return lineFactory()();
}

InProcessDevice::LineFactory InProcessDevice::lineFactory() {
    return
        [state = state_]() -> std::unique_ptr<SerialLine> { return std::make_unique<Line>(state); };
}

void InProcessDevice::failOpens(PortError error) {
    state_->failOpens(std::move(error));
}

void InProcessDevice::loseLineAfterSending(std::size_t count) {
    state_->stopAfterSending(count, State::Stop::Lost);
}

void InProcessDevice::holdLineAfterSending(std::size_t count) {
    state_->stopAfterSending(count, State::Stop::Held);
}

void InProcessDevice::release() {
    state_->release();
}

QByteArray InProcessDevice::received() const {
    return state_->received();
}

QByteArray InProcessDevice::memoryFile() const {
    return state_->memoryFile();
}

int InProcessDevice::openLines() const {
    return state_->openLines();
}

std::chrono::milliseconds InProcessDevice::elapsed() const {
    return state_->elapsed();
}

} // namespace kestrix::testing
