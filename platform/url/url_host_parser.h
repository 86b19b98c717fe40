// Host parsing of the URL standard: domains through IDNA (UTS #46,
// non-transitional), IPv4 in its dotted, hexadecimal, octal and shortened
// forms, IPv6 literals, and opaque hosts of non-special schemes.
//
// Internal to platform/url; other code goes through GURL or
// url::CanonicalizeHost.
#ifndef URL_URL_HOST_PARSER_H_
#define URL_URL_HOST_PARSER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url::internal {

enum class HostKind { kDomainOrIPv4, kOpaque };

// Parses and serialises a host. Returns nothing when the host is not valid.
// An IPv6 literal keeps its brackets in the result.
std::optional<std::string> ParseHost(std::string_view input, HostKind kind);

// IPv4 parsing of a host that "ends in a number". Returns the address in host
// byte order.
std::optional<uint32_t> ParseIPv4(std::string_view input);
bool EndsInANumber(std::string_view input);
std::string SerializeIPv4(uint32_t address);

// IPv6 parsing of the text between the brackets.
using IPv6Address = std::array<uint16_t, 8>;
std::optional<IPv6Address> ParseIPv6(std::string_view input);
std::string SerializeIPv6(const IPv6Address& address);

// Converts a (percent-decoded) domain to its ASCII form. Returns nothing when
// IDNA processing fails, the result is empty or holds a forbidden code point.
std::optional<std::string> DomainToASCII(std::string_view domain);

}  // namespace url::internal

#endif  // URL_URL_HOST_PARSER_H_
