#include "table_file_io.h"

#include "command_line.h"
#include "exit_status.h"
#include "file_read.h"
#include "file_replace.h"
#include "path_text.h"
#include "stop_signals.h"
#include "table_file.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace kestrix::cli {

namespace {

bool isStandardStream(const std::filesystem::path& file) {
    return file == kStandardStream;
}

// At most maxBytes of standard input, to its end.
std::string readStandardInput(std::size_t maxBytes) {
    std::string bytes(maxBytes, '\0');
    const std::size_t count = std::fread(bytes.data(), 1, maxBytes, stdin);
    if (std::ferror(stdin))
        throw FileReadError(
            {tableFileName(kStandardStream, false), std::generic_category().message(errno)});
    bytes.resize(count);
    return bytes;
}

DeviceImage readTableFrom(const std::filesystem::path& file) {
    if (!isStandardStream(file))
        return readTableFileAt(file);
    return readTableFileStart(readStandardInput(kTableFileLimit + 1), tableFileName(file, false));
}

} // namespace

std::string tableFileName(const std::filesystem::path& file, bool isOutput) {
    if (isStandardStream(file))
        return isOutput ? "standard output" : "standard input";
    return pathText(file);
}

DeviceImage readImageFile(const std::filesystem::path& file) {
    try {
        return readTableFrom(file);
    } catch (const FileReadError& error) {
        throw CliFailure(ExitStatus::File, error.what());
    } catch (const TableFileError& error) {
        // "<file>: line <n>: <reason>"
        throw CliFailure(ExitStatus::File,
                         FileProblem{tableFileName(file, false), error.what()}.text());
    }
}

void writeImageFile(const DeviceImage& image, const std::filesystem::path& file) {
    const std::string text = writeTableFile(image);
    if (isStandardStream(file)) {
        if (!settleUnlessStopped())
            return; // stopped first: nothing goes out, and the run ends as stopped
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            throw CliFailure(ExitStatus::File, "cannot write to standard output");
        return;
    }
    // Stopped before the new file takes the old one's place, the old one stays
    // and the run ends as stopped; a stop that comes later is too late.
    if (const auto problem = replaceFile(file, text, settleUnlessStopped))
        throw CliFailure(ExitStatus::File, problem->text());
}

} // namespace kestrix::cli
