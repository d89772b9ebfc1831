/*
 * Flushes the stream before each switch of its descriptor, so buffered text reaches the target it
 * was written for; saved_ at -1 makes a second restore() harmless.
 */
#include "stream_redirect.h"

#include <unistd.h>

namespace kestrix::testing {

StreamRedirect::StreamRedirect(std::FILE* stream, int descriptor) : stream_(stream) {
    std::fflush(stream_);
    saved_ = dup(fileno(stream_));
    dup2(descriptor, fileno(stream_));
}

StreamRedirect::~StreamRedirect() {
    restore();
}

void StreamRedirect::restore() {
    if (saved_ < 0)
        return;
    std::fflush(stream_);
    dup2(saved_, fileno(stream_));
    close(saved_);
    saved_ = -1;
}

} // namespace kestrix::testing
