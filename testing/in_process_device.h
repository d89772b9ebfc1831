#pragma once

#include "serial_line.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace kestrix::testing {

// kestrix-sim's device logic behind an in-process serial line, on virtual
// time: the same answers as the simulator on a pseudo-terminal, without its
// waits. The device answers each byte the moment it is written. A read that
// lacks bytes returns at once with what there is and ReadEnd::Silence, and
// the virtual clock counts the time-out it would have waited (the interval
// after a byte, the total time-out after none, a readWithin's wait); pause()
// passes no real time and is counted too.
//
// Lines made by makeLine() all reach the one device, so that what one
// transfer sends the next one loads. The device and its lines may be used
// from any thread.
//
//   InProcessDevice device({"--memory", memoryFile, "--nak-index", "7"});
//   QVERIFY2(device.isRunning(), qPrintable(device.errorText()));
//   window.setLineFactory(device.lineFactory());
class InProcessDevice {
public:
    using LineFactory = std::function<std::unique_ptr<SerialLine>()>;

    // Takes kestrix-sim's options for the memory file and the faults (see
    // kestrix-sim --help); options that only make sense for a pseudo-terminal
    // (--link, --log, --save, --pace) are refused.
    explicit InProcessDevice(const QStringList& arguments = {});
    ~InProcessDevice();
    InProcessDevice(const InProcessDevice&) = delete;
    InProcessDevice& operator=(const InProcessDevice&) = delete;

    // True when the options were taken; otherwise errorText() says why, and
    // the device's lines must not be used.
    bool isRunning() const;
    QString errorText() const;

    std::unique_ptr<SerialLine> makeLine();
    LineFactory lineFactory();

    // Every later open fails with this error, its path set to the path tried.
    void failOpens(PortError error);
    // The line goes (ReadEnd::LineLost) once the device has sent count more
    // bytes: reads take those, then find the line lost; nothing written
    // reaches the device any more. A count of 0 loses it at once. The next
    // open brings a line that works again.
    void loseLineAfterSending(std::size_t count);
    // A read that wants more than the device's next count bytes waits, in
    // real time, until release(): a transfer stopped where a test wants it.
    // A readWithin takes what there is without waiting.
    void holdLineAfterSending(std::size_t count);
    void release();

    // The bytes the device has received so far, in order.
    QByteArray received() const;
    // What the device keeps now, as kestrix-sim's --save writes it.
    QByteArray memoryFile() const;
    // How many of its lines are open now.
    int openLines() const;
    // Virtual time the lines have spent in pauses and read time-outs.
    std::chrono::milliseconds elapsed() const;

private:
    class State;
    class Line;

    std::shared_ptr<State> state_;
};

} // namespace kestrix::testing
