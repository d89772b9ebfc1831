/*
 * Opens the descriptor the simulator talks through, a new pseudo-terminal or an existing port, and
 * manages a symlink to a given path. Both terminal constructors go through makeRaw for raw mode at
 * 9600 baud and report failures as std::system_error. Each object closes its descriptor or removes
 * its link in its destructor.
 */
#include "pseudo_terminal_posix.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace kestrix::sim {

namespace {

// Long enough for any /dev/pts path.
constexpr std::size_t kSlavePathCapacity = 128;

[[noreturn]] void throwSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void makeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        throwSystemError("tcgetattr");
    cfmakeraw(&settings);
    // CLOCAL ignores the modem control lines, so a cable without carrier still works; CREAD turns
    // the receiver on.
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        throwSystemError("tcsetattr");
}

// Opens the slave once to set it raw and closes it again: only the tool holds
// it from then on, and the master sees a hang-up whenever the tool closes it.
void makeSlaveRaw(const std::string& path) {
    const int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        throwSystemError("open slave");
    makeRaw(slave);
    ::close(slave);
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        throwSystemError("posix_openpt");
    std::array<char, kSlavePathCapacity> path{};
    // The destructor does not run for an object whose constructor throws, so a failure in any step
    // below has to close master_ here.
    try {
        if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, path.data(), path.size()) != 0)
            throwSystemError("pseudo-terminal slave");
        if (fcntl(master_, F_SETFL, O_NONBLOCK) != 0)
            throwSystemError("fcntl");
        makeRaw(master_);
        slavePath_ = path.data();
        makeSlaveRaw(slavePath_);
    } catch (...) {
        ::close(master_);
        throw;
    }
}

PseudoTerminal::~PseudoTerminal() {
    ::close(master_);
}

TerminalPort::TerminalPort(std::string path) : path_(std::move(path)) {
    // O_NONBLOCK keeps open from waiting for a carrier, as CLOCAL may not be set until makeRaw.
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        throwSystemError(("open " + path_).c_str());
    try {
        makeRaw(fd_);
    } catch (const std::system_error& error) {
        ::close(fd_);
        throw std::system_error(error.code(), path_ + " as a serial line");
    }
}

TerminalPort::~TerminalPort() {
    ::close(fd_);
}

PathLink::PathLink(const std::filesystem::path& target, const std::filesystem::path& link)
    : link_(link) {
    if (link.has_parent_path())
        std::filesystem::create_directories(link.parent_path());
    // symlink_status does not follow the link, so one left dangling is found and replaced; a
    // regular file at that path stays and makes create_symlink throw.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(link)))
        std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
}

PathLink::~PathLink() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(link_, ignored);
}

} // namespace kestrix::sim
