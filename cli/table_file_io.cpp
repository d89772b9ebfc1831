#include "table_file_io.h"

#include "command_line.h"
#include "exit_status.h"
#include "file_read.h"
#include "file_replace.h"
#include "path_text.h"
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

LabelledImage readTableFrom(const std::filesystem::path& file, std::string* bytes) {
    const std::string start = isStandardStream(file) ? readStandardInput(kTableFileLimit + 1)
                                                     : readFileStart(file, kTableFileLimit + 1);
    if (bytes != nullptr)
        *bytes = start;
    const std::filesystem::path source =
        isStandardStream(file) ? std::filesystem::path(tableFileName(file, false)) : file;
    return readLabelledTableFileStart(start, source);
}

} // namespace

std::string tableFileName(const std::filesystem::path& file, bool isOutput) {
    if (isStandardStream(file))
        return isOutput ? "standard output" : "standard input";
    return pathText(file);
}

DeviceImage readImageFile(const std::filesystem::path& file, std::string* bytes,
                          TableLabels* labels) {
    try {
        LabelledImage read = readTableFrom(file, bytes);
        if (labels != nullptr)
            *labels = std::move(read.labels);
        return std::move(read.image);
    } catch (const FileReadError& error) {
        throw CliFailure(Outcome::File, error.what());
    } catch (const TableFileError& error) {
        // "<file>: line <n>: <reason>"
        throw CliFailure(Outcome::File,
                         FileProblem{tableFileName(file, false), error.what()}.text());
    }
}

std::string writeImageFile(const DeviceImage& image, const std::filesystem::path& file,
                           const TableLabels& labels, const PlacingCheck& settle) {
    const std::string text = writeTableFile(image, labels);
    if (isStandardStream(file)) {
        if (!settle())
            return text; // stopped first: nothing goes out, and the run ends as stopped
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            throw CliFailure(Outcome::File, "cannot write to standard output");
        return text;
    }
    // Stopped before the new file takes the old one's place, the old one stays
    // and the run ends as stopped; a stop that comes later is too late.
    if (const auto problem = replaceFile(file, text, settle))
        throw CliFailure(Outcome::File, problem->text());
    return text;
}

} // namespace kestrix::cli
