#include "terminal_capture.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kestrix::testing {

TerminalCapture::TerminalCapture(std::FILE* stream) : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return;
    const int terminal = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (terminal < 0)
        return;
    termios settings{};
    tcgetattr(terminal, &settings);
    cfmakeraw(&settings);
    tcsetattr(terminal, TCSANOW, &settings);
    redirect_ = std::make_unique<StreamRedirect>(stream, terminal);
    close(terminal);
    // The terminal holds only a few KB: its bytes are taken as they come, so
    // that a writer never waits for this test. Reading ends once no
    // descriptor holds the terminal's other end.
    reader_ = std::thread([this] {
        char chunk[4096];
        ssize_t count = 0;
        while ((count = read(master_, chunk, sizeof chunk)) > 0)
            written_.append(chunk, static_cast<qsizetype>(count));
    });
}

TerminalCapture::~TerminalCapture() {
    take();
}

QByteArray TerminalCapture::take() {
    redirect_.reset();
    if (reader_.joinable())
        reader_.join();
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
    return written_;
}

} // namespace kestrix::testing
