/*
 * Collects a stream's output in a temporary file and reads it back; without that file nothing is
 * redirected and take() returns empty.
 */
#include "captured_stream.h"

namespace kestrix::testing {

CapturedStream::CapturedStream(std::FILE* stream) : file_(std::tmpfile()) {
    if (file_ != nullptr)
        redirect_ = std::make_unique<StreamRedirect>(stream, fileno(file_));
}

CapturedStream::~CapturedStream() {
    // Ends the redirect while the file whose descriptor it was given is still open.
    redirect_.reset();
    if (file_ != nullptr)
        std::fclose(file_);
}

QByteArray CapturedStream::take() {
    QByteArray written;
    if (file_ == nullptr)
        return written;
    redirect_->restore();
    std::rewind(file_);
    char chunk[4096];
    while (const std::size_t count = std::fread(chunk, 1, sizeof chunk, file_))
        written.append(chunk, static_cast<qsizetype>(count));
    return written;
}

} // namespace kestrix::testing
