/*
 * Checks a device image and works out what a send will write, without touching a port. planSend
 * returns a refusal at the first check that fails, so a caller gets either one reason or a filled
 * plan, never both. wireChangeText words one entry of the plan's wireChanges.
 */
#include "send_plan.h"

#include "codepage.h"
#include "message_quote.h"
#include "number_text.h"
#include "utf8_text.h"

namespace kestrix {

std::variant<SendPlan, SendRefusal> planSend(const DeviceImage& image) {
    SendPlan plan;
    try {
        plan.settings = readUploadSettings(image.settings.faultHours, image.settings.level1,
                                           image.settings.level2);
    } catch (const ConversionError& error) {
        return SendRefusal{SendRefusal::Cause::InvalidSetting, error.what()};
    }
    if (const auto unsendable = findUnsendableField(image.table))
        return SendRefusal{SendRefusal::Cause::ControlByte, unsendableFieldText(*unsendable)};
    const bool pendantsOnWire = image.settings.version24;
    plan.records = planUpload(image.table, pendantsOnWire);
    // Needs the settings read above and the same pendant flag as planUpload; with a different flag
    // the warnings would not match the planned records.
    plan.wireChanges = findWireChanges(image.table, pendantsOnWire, plan.settings);
    return plan;
}

std::string wireChangeText(const WireChange& change) {
    const std::string where = change.index ? "index " + std::to_string(*change.index) + " " : "";
    return where + std::string(uploadFieldName(change.field)) + " " +
           quotedForMessage(toUtf8(fromCodePage(change.value))) + " goes out as " + change.sent +
           ", the unit will hold " + change.held;
}

} // namespace kestrix
