/*
 * Writes the recording of a transfer to a new file in the traces folder and keeps the number of
 * files there bounded. saveTransferTrace does the work and returns a failure as text;
 * keepTransferTrace wraps it for callers that must not be disturbed, turning both returned
 * failures and exceptions into a logged warning. Pruning depends on the file names, which begin
 * with a fixed-width time and so sort by age.
 */
#include "trace_folder.h"

#include "file_replace.h"
#include "qt_path.h"
#include "user_folders.h"
#include "wire_dump.h"

#include <QDateTime>
#include <QtGlobal>

#include <algorithm>
#include <system_error>
#include <vector>

namespace kestrix {

namespace {

constexpr std::string_view kTraceSuffix = ".trace";

std::string traceFileName(std::string_view kind) {
    // UTC, so that the names sort by time across a change of daylight saving.
    const QString stamp = QDateTime::currentDateTimeUtc().toString("yyyyMMdd-HHmmss-zzz");
    return stamp.toStdString() + '-' + std::string(kind) + std::string(kTraceSuffix);
}

// A path in a message, which is UTF-8.
std::string utf8Of(const std::filesystem::path& path) {
    return qtPath(path).toStdString();
}

// The traces in folder, oldest first: their names begin with the time.
std::vector<std::filesystem::path> tracesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> traces;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == kTraceSuffix)
            traces.push_back(entry.path());
    // A directory is iterated in no particular order, and removeOldTraces takes the front of this
    // list for the oldest.
    std::sort(traces.begin(), traces.end());
    return traces;
}

// Another transfer may be pruning at the same time: a trace already gone is
// no failure.
void removeOldTraces(const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> traces = tracesIn(folder);
    // The sizes are unsigned, so the comparison comes first: 12 traces give a surplus of 2, while
    // 7 give 0 rather than a huge number wrapped round from 7 - 10.
    const std::size_t surplus = traces.size() > kTracesKept ? traces.size() - kTracesKept : 0;
    std::error_code ignored;
    for (std::size_t index = 0; index < surplus; ++index)
        std::filesystem::remove(traces[index], ignored);
}

} // namespace

std::filesystem::path tracesFolder() {
    return userFolder(UserFolder::Traces);
}

std::optional<std::string> saveTransferTrace(const std::filesystem::path& folder,
                                             const WireRecorder& recorder, std::string_view kind,
                                             const std::filesystem::path& port) {
    std::error_code error;
    // A folder that exists already is no error here.
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot make " + utf8Of(folder) + ": " + error.message();
    const std::string heading = "Kestrix " + std::string(kind) + " on " + utf8Of(port);
    const std::filesystem::path file = folder / traceFileName(kind);
    const NewFileResult result = createNewFile(file, formatWireDump(recorder.events(), heading),
                                               {"", std::string(kTraceSuffix)});
    // Runs after the write so that the new trace counts among those kept, and runs even when the
    // write failed.
    removeOldTraces(folder);
    if (result.outcome == NewFileOutcome::Written)
        return std::nullopt;
    if (result.outcome == NewFileOutcome::AlreadyExists)
        return "cannot write " + utf8Of(file) + ": it exists already";
    return "cannot write " + utf8Of(result.problem->path) + ": " + result.problem->reason;
}

void keepTransferTrace(const WireRecorder& recorder, std::string_view kind,
                       const std::filesystem::path& port) noexcept {
    std::optional<std::string> failure;
    // The function is noexcept, so an exception that got past these handlers would end the
    // program. Building the names and the dump allocates memory and can throw.
    try {
        failure = saveTransferTrace(tracesFolder(), recorder, kind, port);
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown failure";
    }
    if (failure)
        qWarning("Kestrix: the trace of this transfer was not kept: %s", failure->c_str());
}

} // namespace kestrix
