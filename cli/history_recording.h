#pragma once

#include "action_record.h"
#include "command_report.h"

namespace kestrix::cli {

// Adds the record of a transfer command to the history: what it gathered in
// notes while it ran (action, port, counts, image, file and labels), with its
// ending as report tells it and the technician of KESTRIX_TECHNICIAN, and
// keeps the unit's image when the transfer read or wrote it whole. The
// indices of the unit's last image that a complete send did not write are a
// warning, as is a record or image that cannot be written; the command's
// outcome stands.
void recordTransfer(ActionNotes notes, CommandReport& report);

} // namespace kestrix::cli
