#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace kestrix::testing {

// ser2net serving a device's pseudo-terminal on 127.0.0.1 for the life of
// the object: an RFC 2217 accepter whose port is set to 4800 baud until a
// client asks for the line's 9600, and a raw TCP accepter set to 9600, each
// on a loopback port that was free. The constructor waits, a few seconds at
// most, until both take connections. Use it from the thread that made it.
class Ser2netServer {
public:
    explicit Ser2netServer(const QString& device);
    ~Ser2netServer();
    Ser2netServer(const Ser2netServer&) = delete;
    Ser2netServer& operator=(const Ser2netServer&) = delete;

    // Whether ser2net is installed at all: without it a test skips.
    static bool isInstalled();

    bool isReady() const { return ready_; }
    // What ser2net wrote so far, for a failure's message.
    QString output();
    QString rfc2217Url() const;
    QString socketUrl() const;

private:
    QTemporaryDir folder_;
    std::uint16_t rfc2217Port_;
    std::uint16_t rawPort_;
    QProcess process_;
    bool ready_ = false;
};

} // namespace kestrix::testing
