/*
 * Checks the sorting of addresses into spaces along two paths: from text, against a table of
 * literals, and from socket addresses. The second test compares the two functions with each other,
 * so it relies on the first for whether text is judged rightly.
 */
#include "net/base/ip_address_space.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "gtest/gtest.h"

namespace net {
namespace {

TEST(IPAddressSpaceTest, LiteralsFallIntoTheirRanges) {
  struct Case {
    const char* literal;
    std::optional<IPAddressSpace> space;
  } cases[] = {
      {"127.0.0.1", IPAddressSpace::kLoopback},
      {"127.255.255.254", IPAddressSpace::kLoopback},
      {"::1", IPAddressSpace::kLoopback},
      {"::ffff:127.0.0.1", IPAddressSpace::kLoopback},
      {"0.0.0.0", IPAddressSpace::kLocal},
      {"10.1.2.3", IPAddressSpace::kLocal},
      {"100.64.0.1", IPAddressSpace::kLocal},
      {"100.127.255.255", IPAddressSpace::kLocal},
      {"169.254.169.254", IPAddressSpace::kLocal},
      {"172.16.0.1", IPAddressSpace::kLocal},
      {"172.31.255.255", IPAddressSpace::kLocal},
      {"192.168.1.1", IPAddressSpace::kLocal},
      {"224.0.0.1", IPAddressSpace::kLocal},
      {"255.255.255.255", IPAddressSpace::kLocal},
      {"::", IPAddressSpace::kLocal},
      {"fe80::1", IPAddressSpace::kLocal},
      {"fd00::1", IPAddressSpace::kLocal},
      {"fc00::1", IPAddressSpace::kLocal},
      {"ff02::1", IPAddressSpace::kLocal},
      {"::ffff:192.168.0.1", IPAddressSpace::kLocal},
      // Just outside the ranges.
      {"100.63.255.255", IPAddressSpace::kPublic},
      {"100.128.0.0", IPAddressSpace::kPublic},
      {"172.15.255.255", IPAddressSpace::kPublic},
      {"172.32.0.0", IPAddressSpace::kPublic},
      {"192.169.0.1", IPAddressSpace::kPublic},
      {"128.0.0.1", IPAddressSpace::kPublic},
      {"8.8.8.8", IPAddressSpace::kPublic},
      {"2001:db8::1", IPAddressSpace::kPublic},
      {"::ffff:8.8.8.8", IPAddressSpace::kPublic},
      // Not addresses.
      {"localhost", std::nullopt},
      {"example.com", std::nullopt},
      {"[::1]", std::nullopt},
      {"127.0.0.1.nip.io", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // A failed comparison would print only the two spaces; the trace adds the literal they belong
    // to.
    SCOPED_TRACE(c.literal);
    EXPECT_EQ(IPAddressSpaceOfLiteral(c.literal), c.space);
  }
}

TEST(IPAddressSpaceTest, SocketAddressesAgreeWithTheirLiterals) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  for (const char* literal : {"127.0.0.1", "10.0.0.1", "93.184.216.34"}) {
    // inet_pton returns 1 only for text it could parse. The ASSERT stops the test there, since v4
    // would otherwise not hold this literal's address.
    ASSERT_EQ(inet_pton(AF_INET, literal, &v4.sin_addr), 1);
    EXPECT_EQ(IPAddressSpaceOf(reinterpret_cast<sockaddr*>(&v4)), IPAddressSpaceOfLiteral(literal))
        << literal;
  }
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  // The mapped literal goes in as a full 16-byte address under AF_INET6, so the socket path has to
  // find the IPv4 address inside it too.
  for (const char* literal : {"::1", "fd12::3", "2606:4700::1", "::ffff:10.0.0.1"}) {
    ASSERT_EQ(inet_pton(AF_INET6, literal, &v6.sin6_addr), 1);
    EXPECT_EQ(IPAddressSpaceOf(reinterpret_cast<sockaddr*>(&v6)), IPAddressSpaceOfLiteral(literal))
        << literal;
  }
  sockaddr other{};
  // Only the family is set; the rest of the address stays zero.
  other.sa_family = AF_UNIX;
  EXPECT_EQ(IPAddressSpaceOf(&other), IPAddressSpace::kLocal);
}

}  // namespace
}  // namespace net
