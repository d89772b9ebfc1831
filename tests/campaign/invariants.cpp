/*
 * Judges one finished run of kestrix-cli against its plan and returns a message for each rule it
 * broke; an empty list means none. brokenInvariants() passes the same plan, observation and list
 * through a row of checks, which append to the list and do not depend on each other's findings. A
 * check returns early where its rule does not apply or another check already reports the case.
 * Files are compared whole, and firstDifference() only words the message.
 */
#include "invariants.h"

#include <algorithm>
#include <optional>

namespace kestrix::campaign {

namespace {

// An empty optional marks a line past the end, which keeps it distinct from a line that is there
// but empty.
std::optional<QByteArray> lineAt(const QList<QByteArray>& lines, qsizetype at) {
    return at < lines.size() ? std::optional(lines[at]) : std::nullopt;
}

// A line of a file as a message shows it: quoted, control bytes as \xHH.
QString shown(const QByteArray& line) {
    QString text = "\"";
    // A tab, for example, comes out as \x09.
    for (const QChar c : QString::fromUtf8(line))
        text += c.unicode() < 0x20 ? QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0')) : c;
    return text + '"';
}

// Where two files first part: the line, and both versions of it.
QString firstDifference(const QByteArray& expected, const QByteArray& found) {
    const QList<QByteArray> expectedLines = expected.split('\n');
    const QList<QByteArray> foundLines = found.split('\n');
    for (qsizetype at = 0; at < std::max(expectedLines.size(), foundLines.size()); ++at) {
        const std::optional<QByteArray> wanted = lineAt(expectedLines, at);
        const std::optional<QByteArray> got = lineAt(foundLines, at);
        if (wanted != got)
            return QString("line %1 is %2, expected %3")
                .arg(at + 1)
                .arg(got ? shown(*got) : "missing", wanted ? shown(*wanted) : "none");
    }
    return "they differ";
}

// Trimming first matters: a final newline would otherwise make the last piece empty. Empty text
// gives one empty piece, so last() has something to return.
QByteArray lastLine(const QByteArray& text) {
    return text.trimmed().split('\n').last();
}

// A planned event may not have come about before the run ended; a negative eventAtMs says so.
bool eventHappened(const RunPlan& plan, const RunObservation& seen, LineEvent event) {
    return plan.event == event && seen.eventAtMs >= 0;
}

// A run that was killed or crashed has no exit status worth judging, so those cases return first.
void checkExit(const RunPlan& plan, const RunObservation& seen, QStringList& broken) {
    if (!seen.ended) {
        broken << QString("kestrix-cli was still running after %1 ms, past the %2 ms its "
                          "time-outs allow, and was killed")
                      .arg(seen.elapsedMs)
                      .arg(timeBoundMs(plan));
        return;
    }
    if (seen.crashed) {
        broken << "kestrix-cli was ended by a signal";
        return;
    }
    const int expected = expectedExit(plan);
    // An interruption widens what is accepted: the planned status still counts, since the event
    // may have come too late to matter, and kDeviceFailure counts as well.
    const bool interrupted = eventMayInterrupt(plan) && seen.eventAtMs >= 0;
    if (seen.exitCode != expected && !(interrupted && seen.exitCode == kDeviceFailure))
        broken << QString("exit status %1, expected %2%3")
                      .arg(seen.exitCode)
                      .arg(expected)
                      .arg(interrupted ? " or 4 after the interruption" : "");
    if (seen.exitCode != kSuccess && !lastLine(seen.err).startsWith("kestrix-cli: "))
        broken << "a failure without a message that says why";
}

void checkTime(const RunPlan& plan, const RunObservation& seen, QStringList& broken) {
    if (!seen.ended)
        return; // already said
    const qint64 bound = timeBoundMs(plan);
    if (seen.elapsedMs > bound)
        broken << QString("took %1 ms, more than the %2 ms its time-outs allow")
                      .arg(seen.elapsedMs)
                      .arg(bound);
    // Meaningful only if the event happened, which the condition below tests first. A hang-up at
    // 800 ms and an end at 1000 ms give 200.
    const qint64 afterHangUp = seen.elapsedMs - seen.eventAtMs;
    if (eventHappened(plan, seen, LineEvent::HangUp) && afterHangUp > kEndAfterHangUpMs)
        broken << QString("ended %1 ms after the hang-up, not at once").arg(afterHangUp);
}

// A device stopped for longer than a read waits, after the connection, with
// kestrix-cli still running when it went on: kestrix-cli waited the silence
// out instead of reporting it.
void checkSilenceReported(const RunPlan& plan, const RunObservation& seen, QStringList& broken) {
    const bool longSilence = eventHappened(plan, seen, LineEvent::DevicePause) &&
                             plan.pauseMs > kLongestSilenceMs && seen.runningAtResume;
    // Either failure status counts as reporting the silence. Runs that were killed or crashed are
    // left to checkExit().
    const bool takenAsComplete = seen.ended && !seen.crashed && seen.exitCode != kDeviceFailure &&
                                 seen.exitCode != kPortFailure;
    if (longSilence && takenAsComplete)
        broken << QString("exit status %1 after the device had been silent for %2 ms in the "
                          "middle of the transfer")
                      .arg(seen.exitCode)
                      .arg(plan.pauseMs);
}

void checkOutputFile(const RunPlan& plan, const RunObservation& seen, QStringList& broken) {
    if (plan.command != Command::Load)
        return;
    // Success must leave exactly the device's table. Any other end, a crash included, must leave
    // the table of plan.file that was there before.
    if (seen.exitCode == kSuccess) {
        const QByteArray expected = tableFileOf(plan.device);
        if (seen.outputFile != expected)
            broken << "the output file of a successful load is not the device's memory: " +
                          firstDifference(expected, seen.outputFile);
    } else if (seen.outputFile != tableFileOf(plan.file)) {
        broken << QString("a failed load changed the output file (%1 bytes, %2 before): ")
                          .arg(seen.outputFile.size())
                          .arg(tableFileOf(plan.file).size()) +
                      firstDifference(tableFileOf(plan.file), seen.outputFile);
    }
    if (!seen.strayFiles.isEmpty())
        broken << "files left beside the output file: " + seen.strayFiles.join(", ");
}

void checkDevice(const RunPlan& plan, const RunObservation& seen, QStringList& broken) {
    // After a hang-up that took place, the stored memory is not judged, even if the send reported
    // success.
    const bool deviceKilled = eventHappened(plan, seen, LineEvent::HangUp);
    if (plan.command != Command::Send || seen.exitCode != kSuccess || deviceKilled)
        return;
    const QByteArray expected = memoryFileOf(plan.file);
    if (seen.savedMemory.isEmpty())
        broken << "a successful send, but the device stored no complete upload";
    else if (seen.savedMemory != expected)
        broken << "the device holds something other than what was sent: " +
                      firstDifference(expected, seen.savedMemory);
}

void checkDifferences(const RunPlan& plan, const RunObservation& seen, QStringList& broken) {
    if (plan.command != Command::Verify)
        return;
    // Only these two statuses say something about the comparison; whether the status itself was
    // right is checkExit()'s matter.
    if (seen.exitCode == kSuccess && !seen.out.isEmpty())
        broken << "verify found no difference but printed some";
    if (seen.exitCode == kDataFailure && !seen.out.contains(plan.difference))
        broken << "verify did not name the difference \"" +
                      QString::fromLatin1(plan.difference.trimmed()) + '"';
}

} // namespace

QStringList brokenInvariants(const RunPlan& plan, const RunObservation& seen) {
    // Returned alone, because a run that was never set up has no observations to hold against the
    // plan.
    if (!seen.setUpFailure.isEmpty())
        return {"the run could not be set up: " + seen.setUpFailure};
    QStringList broken;
    checkExit(plan, seen, broken);
    checkTime(plan, seen, broken);
    checkSilenceReported(plan, seen, broken);
    checkOutputFile(plan, seen, broken);
    checkDevice(plan, seen, broken);
    checkDifferences(plan, seen, broken);
    return broken;
}

} // namespace kestrix::campaign
