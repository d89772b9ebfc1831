/*
 * Turns the text of a network address into scheme, host and port, and back again.
 * parseNetworkAddress strips the scheme's prefix, takeHost cuts the host off what follows, and
 * portNumber requires the remainder to be a colon and a port, so the steps depend on that order.
 * The first AddressProblem ends the parse.
 */
#include "network_address.h"

#include <algorithm>
#include <charconv>

namespace kestrix {
namespace {

constexpr unsigned kLargestPort = 65535;
// The longest host name DNS carries.
constexpr std::size_t kLongestHostName = 253;

bool isHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// The dot admits an IPv6 address with an IPv4 tail; a zone suffix such as %eth0 is refused.
bool isIpv6Character(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.';
}

// Built by appending: GCC 12 warns wrongly (-Wrestrict) on "'" + std::string.
std::string quoted(std::string_view text) {
    std::string result(1, '\'');
    result += text;
    result += '\'';
    return result;
}

// The host part: [IPv6] or a host name; sets host and returns the rest.
std::variant<std::string_view, AddressProblem> takeHost(std::string_view text, std::string& host) {
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return AddressProblem{"has an IPv6 address without its closing ']'"};
        const std::string_view inner = text.substr(1, close - 1);
        // The colon is required because letters alone do not tell: [abc] consists of hex digits
        // and would otherwise pass.
        if (inner.empty() || inner.find(':') == std::string_view::npos ||
            !std::all_of(inner.begin(), inner.end(), isIpv6Character))
            return AddressProblem{"has the host [" + std::string(inner) + "], no IPv6 address"};
        host = inner;
        // Whatever follows the bracket is handed on unchecked; portNumber refuses it unless it
        // starts with a colon.
        return text.substr(close + 1);
    }
    // The last colon separates the port. Without one, substr takes the whole text as the name and
    // the rest is empty, which portNumber reports as a missing port.
    const std::size_t colon = text.rfind(':');
    const std::string_view name = text.substr(0, colon);
    if (name.empty())
        return AddressProblem{"has no host"};
    if (name.find(':') != std::string_view::npos)
        return AddressProblem{"has an IPv6 address without brackets: write it as [" +
                              std::string(name) + "]"};
    // front() relies on the check for an empty name above. A single trailing dot is accepted and
    // counts towards the length.
    if (name.size() > kLongestHostName ||
        !std::all_of(name.begin(), name.end(), isHostNameCharacter) || name.front() == '-' ||
        name.front() == '.' || name.find("..") != std::string_view::npos)
        return AddressProblem{"has the host " + quoted(name) + ", no host name"};
    host = name;
    return text.substr(name.size());
}

std::variant<std::uint16_t, AddressProblem> portNumber(std::string_view rest) {
    if (!rest.starts_with(':') || rest.size() == 1)
        return AddressProblem{"has no port number (HOST:PORT)"};
    const std::string_view digits = rest.substr(1);
    unsigned number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    const bool allDigits =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // from_chars stops at the first character that is no digit, but reads past all digits even
    // when the value overflows. So 80x is reported here, while 99999999999 goes on to the range
    // check below, where error is set.
    if (!allDigits || end != digits.data() + digits.size())
        return AddressProblem{"has the port " + quoted(digits) + ", no number from 1 to 65535"};
    if (error != std::errc{} || number == 0 || number > kLargestPort)
        return AddressProblem{"has the port " + std::string(digits) + ", not one from 1 to 65535"};
    return static_cast<std::uint16_t>(number);
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text begins with the prefix of a scheme, its letters in any case:
// the scheme of a URL is not case-sensitive (RFC2217://, Socket://).
bool startsWithScheme(std::string_view text, std::string_view prefix) {
    // The size is compared first because std::equal reads as many characters of text as prefix
    // has. Only text is lowered, so prefix must be in lower case to match.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char wanted, char given) { return wanted == asciiLower(given); });
}

} // namespace

// Looks at the prefix alone: a text accepted here can still fail in parseNetworkAddress, for
// instance for want of a host.
bool isNetworkAddress(std::string_view text) {
    return startsWithScheme(text, kRfc2217Prefix) || startsWithScheme(text, kSocketPrefix);
}

std::variant<NetworkAddress, AddressProblem> parseNetworkAddress(std::string_view text) {
    NetworkAddress address;
    std::string_view rest;
    // This branch leaves scheme at its default, which must therefore stay Rfc2217 for addressText
    // to give the same prefix back.
    if (startsWithScheme(text, kRfc2217Prefix)) {
        rest = text.substr(kRfc2217Prefix.size());
    } else if (startsWithScheme(text, kSocketPrefix)) {
        address.scheme = NetworkAddress::Scheme::Socket;
        rest = text.substr(kSocketPrefix.size());
    } else {
        return AddressProblem{"starts with neither rfc2217:// nor socket://"};
    }
    const auto afterHost = takeHost(rest, address.host);
    if (const auto* problem = std::get_if<AddressProblem>(&afterHost))
        return *problem;
    const auto port = portNumber(std::get<std::string_view>(afterHost));
    if (const auto* problem = std::get_if<AddressProblem>(&port))
        return *problem;
    address.port = std::get<std::uint16_t>(port);
    return address;
}

std::string addressText(const NetworkAddress& address) {
    // The host is stored without brackets, and a parsed host name cannot contain a colon, so a
    // colon marks IPv6. A port read as 0080 comes back as 80.
    const bool ipv6 = address.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + address.host + "]" : address.host;
    const std::string_view prefix =
        address.scheme == NetworkAddress::Scheme::Rfc2217 ? kRfc2217Prefix : kSocketPrefix;
    return std::string(prefix) + host + ":" + std::to_string(address.port);
}

} // namespace kestrix
