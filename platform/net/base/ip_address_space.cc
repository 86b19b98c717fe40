/*
 * Sorts addresses into loopback, local and public by their leading bits. Literals and socket
 * addresses both end in the same two range checks, and an IPv4 address mapped into IPv6 is judged
 * as IPv4.
 */
#include "net/base/ip_address_space.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace net {
namespace {

IPAddressSpace SpaceOfIPv4(uint32_t a) {
  if ((a >> 24) == 127) return IPAddressSpace::kLoopback;
  const bool local = (a >> 24) == 0 ||               // "this network"
                     (a >> 24) == 10 ||              // private
                     (a >> 22) == ((100u << 2) | 1) ||  // 100.64/10, carrier-grade NAT
                     (a >> 16) == 0xA9FE ||          // 169.254/16, link-local
                     (a >> 20) == 0xAC1 ||           // 172.16/12, private
                     (a >> 16) == 0xC0A8 ||          // 192.168/16, private
                     (a >> 28) >= 0xE;               // multicast, reserved, broadcast
  return local ? IPAddressSpace::kLocal : IPAddressSpace::kPublic;
}

IPAddressSpace SpaceOfIPv6(const in6_addr& v6) {
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    uint32_t v4;
    std::memcpy(&v4, v6.s6_addr + 12, 4);
    return SpaceOfIPv4(ntohl(v4));
  }
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return IPAddressSpace::kLoopback;
  const bool local = IN6_IS_ADDR_UNSPECIFIED(&v6) || IN6_IS_ADDR_LINKLOCAL(&v6) ||
                     IN6_IS_ADDR_SITELOCAL(&v6) || IN6_IS_ADDR_MULTICAST(&v6) ||
                     (v6.s6_addr[0] & 0xFE) == 0xFC;  // fc00::/7, unique-local
  return local ? IPAddressSpace::kLocal : IPAddressSpace::kPublic;
}

}  // namespace

std::optional<IPAddressSpace> IPAddressSpaceOfLiteral(std::string_view literal) {
  // inet_pton needs a terminated string, which a string_view does not promise.
  const std::string text(literal);
  in_addr v4;
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return SpaceOfIPv4(ntohl(v4.s_addr));
  in6_addr v6;
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return SpaceOfIPv6(v6);
  // Host names and bracketed forms such as "[::1]" end here.
  return std::nullopt;
}

IPAddressSpace IPAddressSpaceOf(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    return SpaceOfIPv4(ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
  }
  if (address->sa_family == AF_INET6) {
    return SpaceOfIPv6(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
  }
  // Any other address family counts as local, not public.
  return IPAddressSpace::kLocal;
}

}  // namespace net
