#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kestrix {

// A serial port reached over the network, named by a URL where a port's path
// is taken: rfc2217://HOST:PORT, a port server that sets the line as asked
// (telnet with the COM-PORT-OPTION), or socket://HOST:PORT, a raw TCP
// connection to a line that is set up at the server.
struct NetworkAddress {
    enum class Scheme { Rfc2217, Socket };

    Scheme scheme = Scheme::Rfc2217;
    std::string host; // a host name, a dotted IPv4 address or an IPv6 address without brackets
    std::uint16_t port = 0;

    bool operator==(const NetworkAddress&) const = default;
};

// Why a text that names a network port is no valid URL, in words for the
// installer, to follow "the address": "has no port number (HOST:PORT)", "has
// the port 0, not one from 1 to 65535".
struct AddressProblem {
    std::string text;
};

inline constexpr std::string_view kRfc2217Prefix = "rfc2217://";
inline constexpr std::string_view kSocketPrefix = "socket://";
// The URL forms, for help texts and messages.
inline constexpr std::string_view kNetworkAddressForms =
    "rfc2217://HOST:PORT or socket://HOST:PORT (HOST a name, an IPv4 address or [IPv6])";

// True when text starts with one of the network schemes, in any case (a
// URL's scheme is not case-sensitive): it is then meant as a network port,
// and is either a valid URL or refused, never a file's path.
bool isNetworkAddress(std::string_view text);

// The address text names: SCHEME://HOST:PORT with HOST a host name (letters,
// digits, '-' and '.'), an IPv4 address or an IPv6 address in brackets, and
// PORT a decimal number from 1 to 65535; nothing else before, between or after.
std::variant<NetworkAddress, AddressProblem> parseNetworkAddress(std::string_view text);

// The address as a URL again, its scheme in small letters, the IPv6 host in
// brackets.
std::string addressText(const NetworkAddress& address);

} // namespace kestrix
