/*
 * Writes one debug line for each chunk of bytes: the direction, then the bytes in hex with a space
 * between them.
 */
#include "wire_trace.h"

#include <QByteArray>
#include <QLoggingCategory>

namespace kestrix {

namespace {

Q_LOGGING_CATEGORY(wireCategory, "kestrix.link.wire", QtWarningMsg)

} // namespace

void traceWire(std::string_view direction, std::span<const std::uint8_t> bytes) {
    // Checked first, so that no bytes are copied while the category is off.
    if (!wireCategory().isDebugEnabled() || bytes.empty())
        return;
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<qsizetype>(bytes.size()));
    qCDebug(wireCategory).noquote()
        << QByteArray(direction.data(), static_cast<qsizetype>(direction.size())) << raw.toHex(' ');
}

} // namespace kestrix
