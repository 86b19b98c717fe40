/*
 * Checks the registrable domain functions against two references: the psl command-line tool
 * reading the public suffix list, and tables of expected results. The tool comparison covers the
 * matching of rules, while the tables cover the private filter, hosts that give no domain,
 * registry lengths and same-site tests. The tool's output has to line up with its input by
 * position, which the caller asserts before comparing.
 */
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/test/required_tool.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace net::registry_controlled_domains {
namespace {

constexpr char kListPath[] = "/usr/share/publicsuffix/public_suffix_list.dat";

// Hosts whose registrable domain is compared with libpsl's own tool.
const char* const kHostsForTool[] = {
    "example.com",         "www.example.com",      "a.b.c.example.com",
    "com",                 "co.uk",                "www.example.co.uk",
    "example.co.uk",       "foo.blogspot.com",     "blogspot.com",
    "a.b.blogspot.co.uk",  "www.city.kawasaki.jp", "city.kawasaki.jp",
    "a.b.kawasaki.jp",     "kawasaki.jp",          "xn--55qx5d.cn",
    "a.b.xn--55qx5d.cn",   "localhost",            "foo.localhost",
    "a.unknowntld",        "unknowntld",           "github.io",
    "user.github.io",      "x.user.github.io",     "s3.amazonaws.com",
    "bucket.s3.amazonaws.com", "www.ck",           "a.www.ck",
    "foo.ck",              "a.foo.ck",             "appspot.com",
    "app.appspot.com",     "xn--mnchen-3ya.de",    "www.gov.uk",
};

// Runs the tool once for all the hosts and returns one entry per output line, in order. An empty
// result means that the pipe could not be opened or nothing was printed.
std::vector<std::string> RunPslTool(const std::vector<std::string>& hosts) {
  std::string command = std::string("psl --load-psl-file ") + kListPath +
                        " --print-reg-domain -b";
  // Single quotes hand each host to the shell as it is; this holds because the fixed names contain
  // no quote.
  for (const std::string& host : hosts) command += " '" + host + "'";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  pclose(pipe);
  return lines;
}

TEST(RegistryControlledDomainTest, MatchesTheLibpslTool) {
  if (std::system("psl --version >/dev/null 2>&1") != 0) {
    SKIP_OR_FAIL_WITHOUT_TOOL("the psl tool is not installed");
  }
  const std::vector<std::string> hosts(std::begin(kHostsForTool),
                                       std::end(kHostsForTool));
  const std::vector<std::string> expected = RunPslTool(hosts);
  // The loop indexes both vectors with i, so a failed or short run of the tool has to stop the
  // test here.
  ASSERT_EQ(hosts.size(), expected.size());
  for (size_t i = 0; i < hosts.size(); ++i) {
    // The tool prints (null) for a host with no registrable domain, where the library returns an
    // empty string.
    const std::string tool = expected[i] == "(null)" ? "" : expected[i];
    EXPECT_EQ(tool, GetDomainAndRegistry(hosts[i], INCLUDE_PRIVATE_REGISTRIES))
        << hosts[i];
    EXPECT_EQ(tool, GetDomainAndRegistry(GURL("https://" + hosts[i] + "/"),
                                         INCLUDE_PRIVATE_REGISTRIES))
        << hosts[i];
  }
}

// "github.io" shows the difference: with private rules it is itself a registry and has no domain;
// without them io is the registry and "github.io" is the domain. The last two rows fall under
// ICANN rules, so the filter changes nothing.
TEST(RegistryControlledDomainTest, PrivateRegistriesCanBeLeftOut) {
  const struct {
    const char* host;
    const char* with_private;
    const char* without_private;
  } kCases[] = {
      {"foo.blogspot.com", "foo.blogspot.com", "blogspot.com"},
      {"user.github.io", "user.github.io", "github.io"},
      {"github.io", "", "github.io"},
      {"www.example.co.uk", "example.co.uk", "example.co.uk"},
      {"www.city.kawasaki.jp", "city.kawasaki.jp", "city.kawasaki.jp"},
  };
  // Asked again and in turn, so that answers remembered for one filter never
  // stand in for the other.
  for (int round = 0; round < 3; ++round) {
    // Each host is asked with private registries included and then excluded, which are separate
    // cache keys (3 and 2); rounds two and three can be answered from the cache.
    for (const auto& c : kCases) {
      EXPECT_EQ(c.with_private, GetDomainAndRegistry(c.host, INCLUDE_PRIVATE_REGISTRIES))
          << c.host;
      EXPECT_EQ(c.without_private, GetDomainAndRegistry(c.host, EXCLUDE_PRIVATE_REGISTRIES))
          << c.host;
    }
  }
}

TEST(RegistryControlledDomainTest, HostsWithoutRegistrableDomain) {
  // The reasons for the empty result differ: IP addresses, no host at all (file, data), an invalid
  // URL, a host that is itself a registry, and more than one trailing dot.
  for (const char* url : {"http://192.168.0.1/", "http://[::1]/", "file:///x",
                          "data:text/plain,x", "not a url", "http://com/",
                          "http://foo.com../"}) {
    EXPECT_EQ("", GetDomainAndRegistry(GURL(url), INCLUDE_PRIVATE_REGISTRIES)) << url;
  }
  // Hosts are canonicalised before the lookup.
  EXPECT_EQ("example.com", GetDomainAndRegistry("WWW.Example.COM", EXCLUDE_PRIVATE_REGISTRIES));
  // The UTF-8 name becomes its punycode form first, so the result is in that form too.
  EXPECT_EQ("xn--mnchen-3ya.de",
            GetDomainAndRegistry("www.m\xC3\xBCnchen.de", EXCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ("", GetDomainAndRegistry("bad host", EXCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ("", GetDomainAndRegistry("0x7f.1", EXCLUDE_PRIVATE_REGISTRIES));
  // One trailing dot is kept; leading dots are skipped.
  EXPECT_EQ("example.com.", GetDomainAndRegistry(GURL("http://www.example.com./"),
                                                 EXCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ("example.com", GetDomainAndRegistry(GURL("http://..example.com/"),
                                                EXCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ("example.com", GetDomainAndRegistry(
                               url::Origin::Create(GURL("https://a.example.com/")),
                               EXCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ("", GetDomainAndRegistry(url::Origin(), EXCLUDE_PRIVATE_REGISTRIES));
}

// The lengths count bytes: "com." is 4 with its trailing dot, "co.uk" is 5 and "unknowntld" is 10.
// "bar" gives 0 even with unknown registries included, since the label is the whole host.
TEST(RegistryControlledDomainTest, RegistryLength) {
  const struct {
    const char* url;
    UnknownRegistryFilter unknown;
    size_t expected;
  } kCases[] = {
      {"http://www.example.com/", EXCLUDE_UNKNOWN_REGISTRIES, 3},
      {"http://..example.com/", EXCLUDE_UNKNOWN_REGISTRIES, 3},
      {"http://example.com./", EXCLUDE_UNKNOWN_REGISTRIES, 4},
      {"http://a.b.co.uk/", EXCLUDE_UNKNOWN_REGISTRIES, 5},
      {"file:///C:/bar.html", EXCLUDE_UNKNOWN_REGISTRIES, std::string::npos},
      {"not a url", EXCLUDE_UNKNOWN_REGISTRIES, std::string::npos},
      {"http://foo.com../", EXCLUDE_UNKNOWN_REGISTRIES, 0},
      {"http://192.168.0.1/", EXCLUDE_UNKNOWN_REGISTRIES, 0},
      {"http://bar/", INCLUDE_UNKNOWN_REGISTRIES, 0},
      {"http://co.uk/", EXCLUDE_UNKNOWN_REGISTRIES, 0},
      {"http://foo.unknowntld/", EXCLUDE_UNKNOWN_REGISTRIES, 0},
      {"http://foo.unknowntld/", INCLUDE_UNKNOWN_REGISTRIES, 10},
      {"http://foo.localhost/", INCLUDE_UNKNOWN_REGISTRIES, 9},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected,
              GetRegistryLength(GURL(c.url), c.unknown, EXCLUDE_PRIVATE_REGISTRIES))
        << c.url;
  }
  EXPECT_TRUE(HostHasRegistryControlledDomain("www.example.com", EXCLUDE_UNKNOWN_REGISTRIES,
                                              EXCLUDE_PRIVATE_REGISTRIES));
  // With unknown registries included the only label is the registry, and nothing is left before
  // it.
  EXPECT_FALSE(HostHasRegistryControlledDomain("localhost", INCLUDE_UNKNOWN_REGISTRIES,
                                               EXCLUDE_PRIVATE_REGISTRIES));
  EXPECT_FALSE(HostHasRegistryControlledDomain("foo.localhost", EXCLUDE_UNKNOWN_REGISTRIES,
                                               EXCLUDE_PRIVATE_REGISTRIES));
  EXPECT_EQ(std::string::npos,
            GetCanonicalHostRegistryLength("", EXCLUDE_UNKNOWN_REGISTRIES,
                                           EXCLUDE_PRIVATE_REGISTRIES));
}

TEST(RegistryControlledDomainTest, SameDomainOrHost) {
  const struct {
    const char* a;
    const char* b;
    PrivateRegistryFilter filter;
    bool expected;
  } kCases[] = {
      {"https://www.example.com/", "http://mail.example.com:81/", EXCLUDE_PRIVATE_REGISTRIES, true},
      {"https://example.com/", "https://example.org/", EXCLUDE_PRIVATE_REGISTRIES, false},
      {"https://a.blogspot.com/", "https://b.blogspot.com/", EXCLUDE_PRIVATE_REGISTRIES, true},
      {"https://a.blogspot.com/", "https://b.blogspot.com/", INCLUDE_PRIVATE_REGISTRIES, false},
      {"http://192.168.0.1/", "http://192.168.0.1:8080/", INCLUDE_PRIVATE_REGISTRIES, true},
      {"http://192.168.0.1/", "http://192.168.0.2/", INCLUDE_PRIVATE_REGISTRIES, false},
      {"http://co.uk/", "http://co.uk/", INCLUDE_PRIVATE_REGISTRIES, true},
      {"http://a.co.uk/", "http://b.co.uk/", INCLUDE_PRIVATE_REGISTRIES, false},
      {"file:///a", "file:///a", INCLUDE_PRIVATE_REGISTRIES, false},
      {"data:x", "data:x", INCLUDE_PRIVATE_REGISTRIES, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, SameDomainOrHost(GURL(c.a), GURL(c.b), c.filter))
        << c.a << " vs " << c.b;
    EXPECT_EQ(c.expected, SameDomainOrHost(GURL(c.a), url::Origin::Create(GURL(c.b)), c.filter))
        << c.a << " vs " << c.b;
  }
  // A default origin is opaque and has an empty host, so it does not match even itself.
  const url::Origin opaque;
  EXPECT_FALSE(SameDomainOrHost(opaque, opaque, INCLUDE_PRIVATE_REGISTRIES));
  // std::nullopt picks the overload that takes an optional origin.
  EXPECT_FALSE(SameDomainOrHost(opaque, std::nullopt, INCLUDE_PRIVATE_REGISTRIES));
}

}  // namespace
}  // namespace net::registry_controlled_domains
