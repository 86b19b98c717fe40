/*
 * Runs filter lines through the real parser and tests the result against requests built from URLs,
 * so a failing row can come from parsing as well as matching. The fixture keeps the parsed filters
 * and one regex store for the length of a test, and the tables of line, URL and expected answer go
 * through its Matches() helper. The host comparison and the text search are also called directly,
 * for cases that are hard to reach from a whole filter line. The last test checks the block-wise
 * search against std::string::find on generated texts.
 */
#include "components/talvex_shields/engine/network_filter_matcher.h"

#include <cstring>
#include <deque>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/padded_text.h"
#include "components/talvex_shields/engine/regex_manager.h"
#include "components/talvex_shields/engine/request.h"

namespace adblock {
namespace {

// gtest builds a new fixture for each test, so compiled expressions add up over the Matches()
// calls of one test but never carry over to another.
class NetworkFilterMatcherTest : public testing::Test {
 protected:
  // Parses `line`, builds the request and returns the matcher's answer. A line that does not parse
  // returns false, but the EXPECT_TRUE before it has already failed the test, so a row that
  // expects false cannot pass by a parse error.
  bool Matches(std::string_view line, std::string_view url, std::string_view type = "script",
               std::string_view source = "page.example", Party party = Party::kThird) {
    NetworkFilterResult result = parse_network_filter(line, LineRetention::kDrop);
    EXPECT_TRUE(result.ok()) << line;
    if (!result.ok()) return false;
    // The host is the URL's authority.
    std::string_view host = url;
    // A URL without a scheme is taken from its first byte: "x.com/ads" gives the host "x.com".
    const size_t scheme = host.find("://");
    if (scheme != std::string_view::npos) host.remove_prefix(scheme + 3);
    host = host.substr(0, host.find_first_of("/?:"));
    Request request = request_new(url, host, source, type, party);
    // Filters stay alive: the regex store keys its entries by filter.
    filters_.push_back(std::move(result.filter()));
    return network_filter_matches(filters_.back(), request, &regexes_);
  }

  // A deque leaves its elements in place on push_back. A vector would move them as it grows, while
  // the store still holds entries keyed by them.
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

// Without "^" the host may go on after a label boundary, so "||example.com" also matches
// example.com.example.net. In "||example.com^ads" the part after the host is anchored to the
// host's end: "/ads" fits there, ".x/ads" does not.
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
  // The filter's host comes first, the request's second. An empty filter host matches everything,
  // and a dot at either end of it serves as the label boundary on that side.
  EXPECT_TRUE(hostname_anchor_matches("", "a.com", false));
  EXPECT_TRUE(hostname_anchor_matches(".example.com", "ads.example.com", false));
  EXPECT_TRUE(hostname_anchor_matches("ads.", "ads.example.com", false));
  // The same pair passes or fails by `wildcard_end` alone: "ads" stops inside the label "adsx".
  EXPECT_TRUE(hostname_anchor_matches("ads", "adsx.example.com", true));
  EXPECT_FALSE(hostname_anchor_matches("ads", "adsx.example.com", false));
  // "b.c" does occur in "ab.cd", but it starts after "a" and stops before "d", and neither place
  // is a boundary.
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
  // The wss scheme outweighs the type passed in: the request counts as a websocket, so $script no
  // longer fits it.
  EXPECT_TRUE(Matches("ads$websocket", "wss://x.com/ads", "script"));
  EXPECT_FALSE(Matches("ads$script", "wss://x.com/ads", "script"));
  // Type names are compared with their case, and an unknown one such as "SCRIPT" counts as
  // "other".
  EXPECT_TRUE(Matches("ads$other", "https://x.com/ads", "SCRIPT"));
  EXPECT_TRUE(Matches("|https://", "x.com/ads"));

  // The source stays "p" in these four, so only the party argument changes the answer.
  EXPECT_TRUE(Matches("ads$third-party", "https://x.com/ads", "script", "p", Party::kThird));
  EXPECT_FALSE(Matches("ads$third-party", "https://x.com/ads", "script", "p", Party::kFirst));
  EXPECT_TRUE(Matches("ads$first-party", "https://x.com/ads", "script", "p", Party::kFirst));
  EXPECT_FALSE(Matches("ads$first-party", "https://x.com/ads", "script", "p", Party::kThird));

  // A listed domain covers its subdomains. An empty source passes both kinds of list, and where
  // both lists fit the source the exclusion wins.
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

// Both matches use the same filter object, so the second must find the first one's entry: one
// compiled expression, used twice. The "^" in the line is what makes an expression necessary.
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

// Hosts of equal length, and anchored texts, are compared a word at a time:
// a difference at any byte of any length is seen, and equal texts match.
TEST_F(NetworkFilterMatcherTest, EqualLengthComparesSeeEveryByte) {
  // Lengths 1 to 40 give every remainder of an eight-byte word, with up to five whole words before
  // it.
  for (size_t length = 1; length <= 40; ++length) {
    std::string host;
    for (size_t i = 0; i < length; ++i) host += static_cast<char>('a' + i % 26);
    EXPECT_TRUE(hostname_anchor_matches(host, host, false)) << host;
    const std::string url = "https://x.com/" + host;
    EXPECT_TRUE(Matches("|" + url + "|", url)) << url;
    EXPECT_TRUE(Matches(host + "|", url)) << url;
    for (size_t at = 0; at < length; ++at) {
      std::string other = host;
      // The generated host holds only letters, so "-" differs from whatever byte it replaces while
      // the length stays equal.
      other[at] = '-';
      EXPECT_FALSE(hostname_anchor_matches(host, other, false)) << host << " / " << other;
      const std::string other_url = "https://x.com/" + other;
      EXPECT_FALSE(Matches("|" + url + "|", other_url)) << other_url;
      EXPECT_FALSE(Matches(host + "|", other_url)) << other_url;
    }
  }
}

// The search reads sixteen places at a time past the text's end: every
// place up to the last one counts, none after it does, whatever the text's
// length against the block.
TEST(PaddedTextContainsTest, AgreesWithFindAtEveryPlaceAndLength) {
  // One buffer serves all searches, so short texts are also tried after longer ones have used it.
  PaddedText padded;
  const auto search = [&](std::string_view text, std::string_view needle) {
    std::memcpy(padded.Resize(text.size()), text.data(), text.size());
    return padded_text_contains(padded.view(), needle);
  };
  using std::string_view_literals::operator""sv;
  // The members are string_views because some needles hold a zero byte: "c\0"sv has two bytes,
  // while a C string would end after "c" and be found in "abc".
  const struct {
    std::string_view text;
    std::string_view needle;
    bool expected;
  } cases[] = {
      {"", "a", false},
      {"abc", "", true},
      {"abc", "abcd", false},
      {"abc", "c", true},
      {"abc", "bc", true},
      {"/ads/", "/ads/", true},
      {"0123456789abcdef", "ef", true},  // the last place of one block
      {"0123456789abcdefg", "fg", true},  // the first place of the next
      {"0123456789abcdef0123456789abcdef", "f0", true},
      {"0123456789abcdef0123456789abcde", "def", true},
      {"0123456789abcdef0123456789abcde", "ef0123456789abcde", true},
      {"0123456789abcdef0123456789abcde", "ef0123456789abcdf", false},
      // First and last bytes agree at many places, the middle only at one.
      {"/a/b/c/d/e/f/g/h/i/j/ads/k/", "/ads/", true},
      {"/a/b/c/d/e/f/g/h/i/j/adx/k/", "/ads/", false},
      // The padding is zeros: a needle that goes on into them is not there.
      {"abc", "c\0"sv, false},
      {"abc", "\0"sv, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(search(c.text, c.needle), c.expected) << c.text << " / " << c.needle;
  }

  // Texts of a small alphabet, so that first and last bytes often agree
  // where the needle is not, against every length around the block edges.
  std::mt19937 random(24);
  std::string text;
  // Lengths 0 to 70 cross the sixteen-byte block edges at 16, 32, 48 and 64. The generator's fixed
  // seed repeats the same texts on every run, so a failure can be reproduced.
  for (size_t length = 0; length <= 70; ++length) {
    for (int round = 0; round < 40; ++round) {
      text.clear();
      for (size_t i = 0; i < length; ++i) text += "ab/"[random() % 3];
      std::string needle;
      const size_t needle_length = 1 + random() % 18;
      // Even rounds cut the needle out of the text, so it must be found; the others draw it
      // freely, and it may be absent or longer than the text.
      if (round % 2 == 0 && needle_length <= length) {
        // The "+ 1" lets the needle be the text's very end: with length 20 and needle length 5 the
        // offsets run from 0 to 15.
        needle = text.substr(random() % (length - needle_length + 1), needle_length);
      } else {
        for (size_t i = 0; i < needle_length; ++i) needle += "ab/"[random() % 3];
      }
      ASSERT_EQ(search(text, needle), text.find(needle) != std::string::npos)
          << "\"" << text << "\" / \"" << needle << "\"";
    }
  }
}

}  // namespace
}  // namespace adblock
