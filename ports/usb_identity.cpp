/*
 * Converts USB identities to and from their text form and decides whether an adapter fits a
 * binding. Parsing brings the IDs to four lower-case digits, because identifies compares them as
 * plain strings.
 */
#include "usb_identity.h"

#include <algorithm>
#include <cctype>

namespace kestrix {
namespace {

constexpr std::string_view kScheme = "usb:";
constexpr std::size_t kIdDigits = 4;

// One to four hex digits, padded and in lower case; nothing otherwise.
std::optional<std::string> normalisedId(std::string_view digits) {
    if (digits.empty() || digits.size() > kIdDigits)
        return std::nullopt;
    // Starts with the missing zeros: "403" gets one and becomes "0403".
    std::string id(kIdDigits - digits.size(), '0');
    for (const char digit : digits) {
        // The cast matters: a negative char passed to isxdigit is undefined behaviour.
        if (!std::isxdigit(static_cast<unsigned char>(digit)))
            return std::nullopt;
        id += static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
    }
    return id;
}

} // namespace

std::string identityText(const UsbIdentity& identity) {
    std::string text = std::string(kScheme) + identity.vendorId + ":" + identity.productId;
    if (!identity.serial.empty())
        text += ":" + identity.serial;
    return text;
}

std::optional<UsbIdentity> parseUsbIdentity(std::string_view text) {
    if (!text.starts_with(kScheme))
        return std::nullopt;
    text.remove_prefix(kScheme.size());
    const std::size_t vendorEnd = text.find(':');
    if (vendorEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(vendorEnd + 1);
    // Without a second colon find gives npos, and min makes the product ID run to the end. For
    // "usb:403:6001:A12" rest is "6001:A12" and productEnd 4, which leaves "A12" as the serial
    // number.
    const std::size_t productEnd = std::min(rest.find(':'), rest.size());
    const auto vendor = normalisedId(text.substr(0, vendorEnd));
    const auto product = normalisedId(rest.substr(0, productEnd));
    if (!vendor || !product)
        return std::nullopt;
    UsbIdentity identity{*vendor, *product, {}};
    if (productEnd < rest.size()) {
        identity.serial = rest.substr(productEnd + 1);
        if (identity.serial.empty())
            return std::nullopt; // a trailing colon names no serial number
    }
    return identity;
}

bool identifies(const UsbIdentity& binding, const UsbIdentity& adapter) {
    // Not symmetric: an empty serial in the binding fits any adapter with the same IDs, but one
    // missing only from the adapter does not match.
    return binding.vendorId == adapter.vendorId && binding.productId == adapter.productId &&
           (binding.serial.empty() || binding.serial == adapter.serial);
}

} // namespace kestrix
