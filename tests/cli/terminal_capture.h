#pragma once

#include "stream_redirect.h"

#include <QByteArray>

#include <cstdio>
#include <memory>
#include <thread>

namespace kestrix::testing {

// One of this process's standard streams on a pseudo-terminal (raw: no line
// ends changed) while the object lives, as it would be on a user's terminal;
// take() gives the stream back and returns every byte written to it.
class TerminalCapture {
public:
    explicit TerminalCapture(std::FILE* stream);
    ~TerminalCapture();
    TerminalCapture(const TerminalCapture&) = delete;
    TerminalCapture& operator=(const TerminalCapture&) = delete;

    QByteArray take();

private:
    int master_ = -1;
    std::unique_ptr<StreamRedirect> redirect_;
    QByteArray written_;
    std::thread reader_;
};

} // namespace kestrix::testing
