#pragma once

#include <cstdio>

namespace kestrix::testing {

// One of this process's standard streams sent to another descriptor, C and
// descriptor level alike, until restore() or the end of the object.
class StreamRedirect {
public:
    StreamRedirect(std::FILE* stream, int descriptor);
    ~StreamRedirect();
    StreamRedirect(const StreamRedirect&) = delete;
    StreamRedirect& operator=(const StreamRedirect&) = delete;

    // Gives the stream its own descriptor back, with what was written flushed.
    void restore();

private:
    std::FILE* stream_;
    int saved_ = -1;
};

} // namespace kestrix::testing
