// A commissioning report's content: the programming of the table in the
// words of the field catalogue, and what the history knows of the unit
// (its last transfer, the changes of its last send, its last verify), all
// as plain texts for the layout.

#include "report_content.h"

#include "action_outcome.h"
#include "entry_fields.h"
#include "entry_use.h"
#include "entry_values.h"
#include "history_output.h"
#include "history_time.h"
#include "image_record.h"
#include "index_names.h"
#include "kestrix_version.h"
#include "local_identity.h"

#include <chrono>
#include <functional>
#include <optional>

namespace kestrix {

namespace {

using RecordTest = std::function<bool(const HistoryRecord&)>;

// Records of the unit: by its labels when the report names a unit (as the
// units' last images are kept), else by the image it holds.
RecordTest unitTest(const ReportNames& names, const std::string& imageHash) {
    if (!names.unit.empty())
        return [names](const HistoryRecord& record) {
            return record.unit == names.unit && record.site == names.site;
        };
    return [imageHash](const HistoryRecord& record) {
        return !imageHash.empty() && record.imageSha256 == imageHash;
    };
}

bool isTransfer(const HistoryRecord& record) {
    return record.action == "load" || record.action == "send" || record.action == "verify";
}

const HistoryRecord* lastRecord(const std::vector<HistoryRecord>& history, const RecordTest& ofUnit,
                                const RecordTest& wanted) {
    for (auto record = history.rbegin(); record != history.rend(); ++record)
        if (ofUnit(*record) && wanted(*record))
            return &*record;
    return nullptr;
}

std::string localTime(const HistoryRecord& record) {
    return recordedLocalTime(record.time, record.utcOffset);
}

std::string lastTransferText(const HistoryRecord* record) {
    if (record == nullptr)
        return "No transfer of this unit in the history";
    return historyPortText(*record) + " (" + record->action + ", " + localTime(*record) + ")";
}

std::string yesOrBlank(bool on) {
    return on ? "yes" : "";
}

std::string entryCell(const EntryField& field, const EntryValues& entry) {
    if (field.kind == FieldKind::Flag)
        return yesOrBlank(entry.*field.flag);
    return fieldText(field, entry);
}

// The entries of the table that are to a send what use says, each with the
// fields that fieldTaken takes.
template <typename FieldTaken>
ReportTable entriesTable(const TransmitterTable& table, EntryUse use,
                         const FieldTaken& fieldTaken) {
    ReportTable entries;
    entries.titles.emplace_back("Index");
    for (const EntryField& field : kEntryFields)
        if (fieldTaken(field))
            entries.titles.emplace_back(field.title);
    for (int index = 0; index < TransmitterTable::kEntryCount; ++index) {
        if (entryUse(table, index) != use)
            continue;
        const EntryValues entry = EntryValues::of(table, index);
        std::vector<std::string> row{indexCaption(index)};
        for (const EntryField& field : kEntryFields)
            if (fieldTaken(field))
                row.push_back(entryCell(field, entry));
        entries.rows.push_back(std::move(row));
    }
    return entries;
}

// Every entry that a send writes, with all its fields.
ReportTable entriesInUse(const TransmitterTable& table) {
    ReportTable entries =
        entriesTable(table, EntryUse::Sent, [](const EntryField&) { return true; });
    entries.whenEmpty = "The table is empty: no entry is in use.";
    return entries;
}

// Every entry that holds an ID or a capcode a send leaves out, with those two.
ReportTable entriesHeldNotSent(const TransmitterTable& table) {
    return entriesTable(table, EntryUse::HeldNotSent, [](const EntryField& field) {
        return field.kind == FieldKind::Text && field.text != &EntryValues::text;
    });
}

std::string settingValue(const SettingField& field, const GlobalSettings& settings) {
    if (field.kind == SettingKind::Flag)
        return settings.*field.flag ? "yes" : "no";
    const std::string& text = settings.*field.text;
    return text.empty() ? "none" : text;
}

ReportTable settingsTable(const GlobalSettings& settings) {
    ReportTable table;
    table.titles = {"Setting", "Value", "Meaning"};
    for (const SettingField& field : kSettingFields)
        table.rows.push_back(
            {std::string(field.name), settingValue(field, settings), std::string(field.meaning)});
    return table;
}

// A changed field as the grid titles it; a setting by its name.
std::string fieldTitle(const HistoryChange& change) {
    if (const EntryField* field = entryFieldNamed(change.field); field && change.index)
        return std::string(field->title);
    return change.field;
}

ReportTable changesTable(const HistoryRecord* send) {
    ReportTable table;
    table.titles = {"Index", "Field", "Before", "After"};
    if (send == nullptr)
        table.whenEmpty = "No send to this unit in the history.";
    else if (!send->changes)
        table.whenEmpty = "The history holds no earlier image of this unit to compare with.";
    else
        table.whenEmpty = "The send changed nothing.";
    if (send == nullptr || !send->changes)
        return table;
    for (const HistoryChange& change : *send->changes)
        table.rows.push_back({change.index ? indexCaption(*change.index) : std::string(),
                              fieldTitle(change), change.oldValue, change.newValue});
    return table;
}

std::string changesHeading(const HistoryRecord* send) {
    if (send == nullptr)
        return "Changes since the previous send";
    return "Changes made by the send of " + localTime(*send);
}

std::string verifyOutcome(const HistoryRecord& verify, const std::string& imageHash) {
    const std::optional<Outcome> outcome = outcomeOfWord(verify.outcome);
    if (outcome != Outcome::Success)
        return outcome == Outcome::Data ? "the unit differed from its table (" + verify.error + ")"
                                        : "failed (" + verify.error + ")";
    if (verify.imageSha256 != imageHash)
        return "the unit matched the table it was verified with, which is not this one";
    return "passed, the unit held this table";
}

// The last verify of the unit since its last send; not verified when there
// is none, or only one before that send.
std::string verificationText(const HistoryRecord* verify, const HistoryRecord* send,
                             const std::string& imageHash) {
    if (verify == nullptr || (send != nullptr && verify->time < send->time))
        return "not verified";
    return "Verified " + localTime(*verify) + ": " + verifyOutcome(*verify, imageHash);
}

} // namespace

CommissioningReport commissioningReport(const DeviceImage& image, const ReportNames& names,
                                        const std::vector<HistoryRecord>& history,
                                        const std::string& createdAt) {
    CommissioningReport report;
    report.names = names;
    report.createdAt = createdAt;
    report.kestrixVersion = kVersion;
    report.imageSha256 = sentImageSha256(image);
    const RecordTest ofUnit = unitTest(names, report.imageSha256);
    const HistoryRecord* send = lastRecord(history, ofUnit, [](const HistoryRecord& record) {
        return record.action == "send" && outcomeOfWord(record.outcome) == Outcome::Success;
    });
    const HistoryRecord* verify = lastRecord(
        history, ofUnit, [](const HistoryRecord& record) { return record.action == "verify"; });
    report.lastTransfer = lastTransferText(lastRecord(history, ofUnit, isTransfer));
    report.settings = settingsTable(image.settings);
    report.entries = entriesInUse(image.table);
    report.held = entriesHeldNotSent(image.table);
    report.changesHeading = changesHeading(send);
    report.changes = changesTable(send);
    report.verification = verificationText(verify, send, report.imageSha256);
    return report;
}

std::string reportTimeNow() {
    const RecordTime now = recordTime(std::chrono::system_clock::now());
    return recordedLocalTime(now.utc, now.utcOffset);
}

} // namespace kestrix
