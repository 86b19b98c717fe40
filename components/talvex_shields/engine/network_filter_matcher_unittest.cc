#include "components/talvex_shields/engine/network_filter_matcher.h"

#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/regex_manager.h"
#include "components/talvex_shields/engine/request.h"

namespace adblock {
namespace {

class NetworkFilterMatcherTest : public testing::Test {
 protected:
  bool Matches(std::string_view line, std::string_view url, std::string_view type = "script",
               std::string_view source = "page.example", Party party = Party::kThird) {
    NetworkFilterResult result = parse_network_filter(line, LineRetention::kDrop);
    EXPECT_TRUE(result.ok()) << line;
    if (!result.ok()) return false;
    // The host is the URL's authority.
    std::string_view host = url;
    const size_t scheme = host.find("://");
    if (scheme != std::string_view::npos) host.remove_prefix(scheme + 3);
    host = host.substr(0, host.find_first_of("/?:"));
    Request request = request_new(url, host, source, type, party);
    // Filters stay alive: the regex store keys its entries by filter.
    filters_.push_back(std::move(result.filter()));
    return network_filter_matches(filters_.back(), request, &regexes_);
  }

  std::deque<NetworkFilter> filters_;
  RegexManager regexes_;
};

TEST_F(NetworkFilterMatcherTest, PatternKinds) {
  const struct {
    const char* line;
    const char* url;
    bool expected;
  } cases[] = {
      {"ads", "https://x.com/ADS.js", true},
      {"ads", "https://x.com/a.js", false},
      {"|https://x.com", "https://x.com/a", true},
      {"|x.com", "https://x.com/a", false},
      {"a.js|", "https://x.com/a.js", true},
      {"a.js|", "https://x.com/a.js?x", false},
      {"|https://x.com/a|", "https://x.com/a", true},
      {"/banner/*/img^", "https://x.com/banner/1/img/", true},
      {"/banner/*/img^", "https://x.com/banner/1/img", true},
      {"/banner/*/img^", "https://x.com/banner/1/imgx", false},
      {"-ad^", "https://x.com/a-ad.b", false},
      {"-ad^", "https://x.com/a-ad?b", true},
      {"/ad[0-9]+\\.js/", "https://x.com/ad12.js", true},
      {"/ad[0-9]+\\.js/", "https://x.com/adx.js", false},
      {"/(((/", "https://x.com/(((", false},  // does not compile: never matches
      {"/ad\\D/", "https://x.com/adx", true},  // \D keeps its meaning
      {"/ad\\D/", "https://x.com/ad1", false},
      {"/AD/$match-case", "https://x.com/AD", true},
      {"/AD/$match-case", "https://x.com/ad", false},
      {"|http://", "http://x.com/", true},
      {"|http://", "https://x.com/", false},
      {"*", "https://x.com/", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Matches(c.line, c.url), c.expected) << c.line << " on " << c.url;
  }
}

TEST_F(NetworkFilterMatcherTest, HostnameAnchor) {
  const struct {
    const char* line;
    const char* url;
    bool expected;
  } cases[] = {
      {"||example.com", "https://example.com/", true},
      {"||example.com", "https://ads.example.com/", true},
      {"||example.com", "https://example.com.example.net/", true},
      {"||example.com", "https://aexample.com/", false},
      {"||example.com^", "https://example.com.example.net/", false},
      {"||example.com^", "https://sub.example.com/x", true},
      {"||example.com/ads", "https://example.com/ads/1", true},
      {"||example.com/ads", "https://example.com/x/ads", false},
      {"||example.com^ads", "https://example.com/ads", true},
      {"||example.com^ads", "https://example.com.x/ads", false},
      {"||cdn*.example.com^", "https://cdn12.example.com/x", true},
      {"||cdn*.example.com^", "https://img.example.com/x", false},
      {"||example.com|", "https://example.com", true},
      // An empty pattern with the right anchor tests the host's end only.
      {"||example.com|", "https://example.com/", true},
      {"||example.com|", "https://example.com.x/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Matches(c.line, c.url), c.expected) << c.line << " on " << c.url;
  }
  EXPECT_TRUE(hostname_anchor_matches("", "a.com", false));
  EXPECT_TRUE(hostname_anchor_matches(".example.com", "ads.example.com", false));
  EXPECT_TRUE(hostname_anchor_matches("ads.", "ads.example.com", false));
  EXPECT_TRUE(hostname_anchor_matches("ads", "adsx.example.com", true));
  EXPECT_FALSE(hostname_anchor_matches("ads", "adsx.example.com", false));
  EXPECT_FALSE(hostname_anchor_matches("b.c", "ab.cd", false));
  EXPECT_TRUE(hostname_anchor_matches("b.c", "a.b.c.d", false));
  EXPECT_FALSE(hostname_anchor_matches("a.com", "b.com", false));
}

TEST_F(NetworkFilterMatcherTest, TypeSchemePartyAndDomainGates) {
  // The default types do not include documents or CSP reports.
  EXPECT_TRUE(Matches("ads", "https://x.com/ads", "image"));
  EXPECT_FALSE(Matches("ads", "https://x.com/ads", "main_frame"));
  EXPECT_FALSE(Matches("ads", "https://x.com/ads", "csp_report"));
  // Every exception covers documents.
  EXPECT_TRUE(Matches("@@ads", "https://x.com/ads", "main_frame"));
  EXPECT_TRUE(Matches("ads$document", "https://x.com/ads", "document"));
  EXPECT_FALSE(Matches("ads$image", "https://x.com/ads", "script"));
  EXPECT_TRUE(Matches("ads$~image", "https://x.com/ads", "script"));
  EXPECT_TRUE(Matches("ads$websocket", "wss://x.com/ads", "script"));
  EXPECT_FALSE(Matches("ads$script", "wss://x.com/ads", "script"));
  EXPECT_TRUE(Matches("ads$other", "https://x.com/ads", "SCRIPT"));
  EXPECT_TRUE(Matches("|https://", "x.com/ads"));

  EXPECT_TRUE(Matches("ads$third-party", "https://x.com/ads", "script", "p", Party::kThird));
  EXPECT_FALSE(Matches("ads$third-party", "https://x.com/ads", "script", "p", Party::kFirst));
  EXPECT_TRUE(Matches("ads$first-party", "https://x.com/ads", "script", "p", Party::kFirst));
  EXPECT_FALSE(Matches("ads$first-party", "https://x.com/ads", "script", "p", Party::kThird));

  EXPECT_TRUE(Matches("ads$domain=example.com", "https://x.com/ads", "script", "a.example.com"));
  EXPECT_FALSE(Matches("ads$domain=example.com", "https://x.com/ads", "script", "example.net"));
  EXPECT_TRUE(Matches("ads$domain=example.com", "https://x.com/ads", "script", ""));
  EXPECT_FALSE(Matches("ads$domain=~example.com", "https://x.com/ads", "script", "example.com"));
  EXPECT_TRUE(Matches("ads$domain=~example.com", "https://x.com/ads", "script", "example.org"));
  EXPECT_TRUE(Matches("ads$domain=~example.com", "https://x.com/ads", "script", ""));
  EXPECT_FALSE(Matches("ads$domain=example.com|~a.example.com", "https://x.com/ads", "script",
                       "a.example.com"));
  EXPECT_FALSE(Matches("ads$badfilter", "https://x.com/ads"));
}

TEST_F(NetworkFilterMatcherTest, RegexEntriesAreCachedAndCounted) {
  NetworkFilterResult result = parse_network_filter("/ads^", LineRetention::kDrop);
  ASSERT_TRUE(result.ok());
  Request request = request_new("https://x.com/ads/", "x.com", "", "script", Party::kThird);
  EXPECT_TRUE(network_filter_matches(result.filter(), request, &regexes_));
  EXPECT_TRUE(network_filter_matches(result.filter(), request, &regexes_));
  EXPECT_EQ(regexes_.compiled_regex_count(), 1u);
  const std::vector<RegexDebugEntry> info = regexes_.CollectDebugInfo();
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].usage_count, 2u);
  EXPECT_EQ(info[0].regex, std::string(R"(/ads(?:[^\w\d\._%-]|$))"));
  EXPECT_EQ(info[0].id, regex_entry_id(result.filter()));
}

}  // namespace
}  // namespace adblock
