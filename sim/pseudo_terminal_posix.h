#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kestrix::sim {

// A new pseudo-terminal whose master side this process keeps for its whole
// life, so that the tool may open and close the slave side as often as it
// likes. Both sides are raw: nothing is echoed or translated, CR included,
// even before the tool opens the slave and sets it up itself.
class PseudoTerminal {
public:
    // Throws std::system_error when the system refuses.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

private:
    int master_ = -1;
    std::string slavePath_;
};

// An existing terminal device, such as a serial adapter or one side of a
// pseudo-terminal pair that another program made, held raw at 9600 baud 8N1
// for the object's life. A port reports no hang-up: its far end has none.
class TerminalPort {
public:
    // Throws std::system_error naming the path when it cannot be opened or is
    // no terminal.
    explicit TerminalPort(std::string path);
    ~TerminalPort();
    TerminalPort(const TerminalPort&) = delete;
    TerminalPort& operator=(const TerminalPort&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// A symlink to the pseudo-terminal for as long as the object lives, so that it
// can stand in a ports folder as comN. Missing folders are made; an old
// symlink in its place is replaced.
class PathLink {
public:
    PathLink(const std::filesystem::path& target, const std::filesystem::path& link);
    ~PathLink();
    PathLink(const PathLink&) = delete;
    PathLink& operator=(const PathLink&) = delete;

private:
    std::filesystem::path link_;
};

} // namespace kestrix::sim
