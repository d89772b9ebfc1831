#include "table_file_io.h"

#include "exit_status.h"
#include "file_read.h"
#include "file_replace.h"
#include "table_file.h"

#include <cstdio>
#include <string>

namespace kestrix::cli {

DeviceImage readImageFile(const std::filesystem::path& file) {
    try {
        return readTableFileAt(file);
    } catch (const FileReadError& error) {
        throw CliFailure(ExitStatus::File, error.what());
    } catch (const TableFileError& error) {
        // "<file>: line <n>: <reason>"
        throw CliFailure(ExitStatus::File, FileProblem{file, error.what()}.text());
    }
}

void writeImageFile(const DeviceImage& image, const std::filesystem::path& file) {
    const std::string text = writeTableFile(image);
    if (file.empty()) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            throw CliFailure(ExitStatus::File, "cannot write to standard output");
        return;
    }
    if (const auto problem = replaceFile(file, text))
        throw CliFailure(ExitStatus::File, problem->text());
}

} // namespace kestrix::cli
