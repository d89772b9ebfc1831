/*
 * Points a C stream's descriptor at a temporary file, so that text written through stdio or
 * straight to the descriptor can be read back. The first take() or the destructor ends the
 * capture.
 */
#include "captured_stream.h"

#include <unistd.h>

namespace kestrix::testing {

CapturedStream::CapturedStream(std::FILE* stream) : stream_(stream), file_(std::tmpfile()) {
    std::fflush(stream_);
    if (file_ == nullptr)
        return;
    saved_ = dup(fileno(stream_));
    dup2(fileno(file_), fileno(stream_));
}

CapturedStream::~CapturedStream() {
    restore();
    if (file_ != nullptr)
        std::fclose(file_);
}

QByteArray CapturedStream::take() {
    restore();
    QByteArray written;
    if (file_ == nullptr)
        return written;
    std::rewind(file_);
    char chunk[4096];
    while (const std::size_t count = std::fread(chunk, 1, sizeof chunk, file_))
        written.append(chunk, static_cast<qsizetype>(count));
    return written;
}

void CapturedStream::restore() {
    if (saved_ < 0)
        return;
    // Text still in stdio's buffer has to go out while the descriptor leads to the file.
    std::fflush(stream_);
    dup2(saved_, fileno(stream_));
    close(saved_);
    saved_ = -1;
}

} // namespace kestrix::testing
