/*
 * Checks how rule text turns into answers, with nothing looked up outside the process: each test
 * fills a HostResolverRules, mostly from one string, then reads back resolutions or the stored
 * rules. Together the tests cover chains of canonical names, malformed entries, a rule replaced by
 * one of the other kind, and the limit on chain length.
 */
#include "services/network/host_resolver_rules.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "net/base/net_errors.h"

namespace network {
namespace {

TEST(HostResolverRulesTest, NamesResolveThroughAddressAndCanonicalNameRules) {
  HostResolverRules rules;
  // loop1.test and loop2.test name each other and dangling.test leads to a name without a rule, so
  // none of them ends at an address.
  rules.AddFromText(
      "MAP site.test 127.0.0.1, MAP tracker.site.test CNAME collector.ads.test,"
      "MAP collector.ads.test 127.0.0.2, MAP a.test CNAME b.test, MAP b.test CNAME c.test,"
      "MAP c.test 127.0.0.3, MAP loop1.test CNAME loop2.test, MAP loop2.test CNAME loop1.test,"
      "MAP dangling.test CNAME nowhere.test, MAP app.test CNAME app.localhost");
  struct Case {
    const char* host;
    int net_error;
    const char* ip;
    std::vector<std::string> aliases;
  } cases[] = {
      {"site.test", net::OK, "127.0.0.1", {}},
      {"tracker.site.test", net::OK, "127.0.0.2", {"collector.ads.test"}},
      // The canonical name comes first, the names in between after it.
      {"a.test", net::OK, "127.0.0.3", {"c.test", "b.test"}},
      {"app.test", net::OK, "127.0.0.1", {"app.localhost"}},
      {"localhost", net::OK, "127.0.0.1", {}},
      {"127.0.0.9", net::OK, "127.0.0.9", {}},
      {"loop1.test", net::ERR_NAME_NOT_RESOLVED, "", {}},
      {"dangling.test", net::ERR_NAME_NOT_RESOLVED, "", {}},
      {"unknown.test", net::ERR_NAME_NOT_RESOLVED, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    HostResolution resolution = rules.Resolve(c.host);
    EXPECT_EQ(c.net_error, resolution.net_error);
    EXPECT_EQ(c.ip, resolution.ip_literal);
    EXPECT_EQ(c.aliases, resolution.dns_aliases);
  }
  // What connections use: aliases that end at an address, and nothing else.
  std::map<std::string, std::string> resolved = rules.ResolvedAddresses();
  // operator[] would add an empty entry for a missing name, so absence is checked with count().
  EXPECT_EQ("127.0.0.2", resolved["tracker.site.test"]);
  EXPECT_EQ("127.0.0.3", resolved["a.test"]);
  EXPECT_EQ(0u, resolved.count("loop1.test"));
  EXPECT_EQ(0u, resolved.count("dangling.test"));
}

TEST(HostResolverRulesTest, MalformedRulesAreSkippedAndALaterRuleReplacesAnEarlierOne) {
  HostResolverRules rules;
  // Each entry breaks the form in its own way: an address after CNAME, no target, a name mapped to
  // itself, a bad character, a surplus word, no MAP.
  rules.AddFromText(
      "MAP a.test CNAME 127.0.0.1, MAP b.test CNAME, MAP c.test CNAME c.test,"
      "MAP d.test CNAME bad/name, MAP e.test CNAME x.test extra, CNAME f.test g.test");
  EXPECT_TRUE(rules.address_rules().empty());
  EXPECT_TRUE(rules.canonical_name_rules().empty());

  rules.AddFromText("MAP x.test 127.0.0.1, MAP y.test CNAME x.test");
  // y.test must lose its CNAME rule here; had it stayed, mapping x.test to y.test below would
  // close a loop.
  rules.MapToAddress("y.test", "127.0.0.5");
  EXPECT_TRUE(rules.Resolve("y.test").dns_aliases.empty());
  EXPECT_EQ("127.0.0.5", rules.Resolve("y.test").ip_literal);
  rules.MapToCanonicalName("x.test", "y.test");
  EXPECT_EQ(0u, rules.address_rules().count("x.test"));
  EXPECT_EQ(std::vector<std::string>{"y.test"}, rules.Resolve("x.test").dns_aliases);
}

TEST(HostResolverRulesTest, AnOverlongChainDoesNotResolve) {
  HostResolverRules rules;
  std::string rule_text;
  // With kMaxAliasHops at 8 this writes nine CNAME rules, n0 to n1 up to n8 to n9, and n9 gets the
  // address. n0 needs nine hops and fails; n1 needs eight and resolves.
  for (int i = 0; i <= HostResolverRules::kMaxAliasHops; ++i) {
    rule_text += "MAP n" + std::to_string(i) + ".test CNAME n" + std::to_string(i + 1) + ".test,";
  }
  rules.AddFromText(rule_text + "MAP n" + std::to_string(HostResolverRules::kMaxAliasHops + 1) +
                    ".test 127.0.0.1");
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, rules.Resolve("n0.test").net_error);
  EXPECT_EQ(net::OK, rules.Resolve("n1.test").net_error);
}

}  // namespace
}  // namespace network
