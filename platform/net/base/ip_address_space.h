// Which part of the network an IP address belongs to: the machine itself,
// a local network (private, link-local, carrier-grade NAT, unique-local,
// unspecified, multicast and reserved ranges), or the public internet.
// Requests whose destination an outside party chooses (a page, a name
// service's answer) may be held to public addresses. Pure functions; any
// thread.
#ifndef NET_BASE_IP_ADDRESS_SPACE_H_
#define NET_BASE_IP_ADDRESS_SPACE_H_

#include <sys/socket.h>

#include <optional>
#include <string_view>

namespace net {

enum class IPAddressSpace { kLoopback, kLocal, kPublic };

// The space of an IPv4 or IPv6 literal (no brackets); none for a host name
// or anything else that is not an address. An IPv4-mapped IPv6 address is
// judged as the IPv4 address it carries.
std::optional<IPAddressSpace> IPAddressSpaceOfLiteral(std::string_view literal);

// The space of a socket address; kLocal for a family other than IPv4/IPv6.
IPAddressSpace IPAddressSpaceOf(const sockaddr* address);

}  // namespace net

#endif  // NET_BASE_IP_ADDRESS_SPACE_H_
