/*
 * Hands back an empty writer, one with no function to call.
 */
#include "report_writer.h"

namespace kestrix::cli {

ReportWriter reportWriter() {
    return {};
}

} // namespace kestrix::cli
