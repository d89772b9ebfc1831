#pragma once

#include "stream_redirect.h"

#include <QByteArray>

#include <cstdio>
#include <memory>

namespace kestrix::testing {

// Everything this process writes to one of its standard streams, C and
// descriptor level alike, goes into a file of its own while the object lives,
// as it would go into a pipe of a child process. take() ends the capture.
//
//   CapturedStream err(stderr);
//   ...
//   const QByteArray written = err.take();
class CapturedStream {
public:
    explicit CapturedStream(std::FILE* stream);
    ~CapturedStream();
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    // Gives the stream back and returns what was written to it.
    QByteArray take();

private:
    std::FILE* file_;
    std::unique_ptr<StreamRedirect> redirect_;
};

} // namespace kestrix::testing
