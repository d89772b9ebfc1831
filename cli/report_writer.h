#pragma once

#include "report_command.h"

namespace kestrix::cli {

// The report writer of this build of kestrix-cli: the PDF writer where Qt is
// built in, none where it is not.
ReportWriter reportWriter();

} // namespace kestrix::cli
