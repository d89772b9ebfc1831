/*
 * Writes a configuration for two accepters on one serial device, starts ser2net with it and probes
 * both ports until they answer. ready_ turns true only at the end of that path; a failed write, a
 * failed start, an early exit or a time-out leaves it false. The configuration and pid file sit in
 * folder_, which outlives the process because the destructor body ends ser2net before members are
 * destroyed.
 */
#include "ser2net_server.h"

#include "fake_port_server.h"
#include "file_contents.h"

#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrix::testing {

namespace {

// Whether something accepts connections on 127.0.0.1 at port.
bool accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // A failed socket() skips connect() and counts as not accepting.
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return connected;
}

} // namespace

Ser2netServer::Ser2netServer(const QString& device)
    : rfc2217Port_(closedLoopbackPort()), rawPort_(closedLoopbackPort()) {
    // Each arg() call fills the lowest marker left: %1 and %2 take the ports, then %3 puts the
    // device into both connectors.
    const QString configuration = QString("connection: &rfc2217\n"
                                          "  accepter: telnet(rfc2217),tcp,127.0.0.1,%1\n"
                                          "  connector: serialdev,%3,4800n81,local\n"
                                          "connection: &raw\n"
                                          "  accepter: tcp,127.0.0.1,%2\n"
                                          "  connector: serialdev,%3,9600n81,local\n")
                                      .arg(rfc2217Port_)
                                      .arg(rawPort_)
                                      .arg(device);
    const QString file = folder_.path() + "/ser2net.yaml";
    if (!writeFile(file, configuration.toUtf8()))
        return;
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // With -n ser2net stays in the foreground, so process_ is the server itself and can be watched
    // and terminated.
    process_.start(QStandardPaths::findExecutable("ser2net"),
                   {"-n", "-u", "-c", file, "-P", folder_.path() + "/ser2net.pid"});
    if (!process_.waitForStarted(5000))
        return;
    // Ready once both accepters take connections: a few seconds at most.
    for (int attempt = 0; attempt < 100 && process_.state() == QProcess::Running; ++attempt) {
        // With a pause of 50 ms, 100 attempts come to about five seconds. Each probe is a real
        // connection, closed at once.
        if (accepts(rfc2217Port_) && accepts(rawPort_)) {
            ready_ = true;
            return;
        }
        process_.waitForFinished(50); // a pause that notices ser2net ending
    }
}

Ser2netServer::~Ser2netServer() {
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished(5000);
}

bool Ser2netServer::isInstalled() {
    return !QStandardPaths::findExecutable("ser2net").isEmpty();
}

QString Ser2netServer::output() {
    return QString::fromLocal8Bit(process_.readAll());
}

QString Ser2netServer::rfc2217Url() const {
    return QString("rfc2217://127.0.0.1:%1").arg(rfc2217Port_);
}

QString Ser2netServer::socketUrl() const {
    return QString("socket://127.0.0.1:%1").arg(rawPort_);
}

} // namespace kestrix::testing
