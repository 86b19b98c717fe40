/*
 * Pins down how textual content-settings patterns are parsed, printed, matched against URLs and
 * ordered. The tests build patterns with the static factories of ContentSettingsPattern and look
 * at the results through its accessors, Matches() and the comparison operators. They share no
 * state, so each can run alone. A change to the accepted syntax or to the precedence of patterns
 * shows up in the tables here.
 */
#include "components/content_settings/core/common/content_settings_pattern.h"

#include <algorithm>
#include <vector>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

TEST(ContentSettingsPatternTest, ParsesAndRoundTrips) {
  const char* const kCanonical[] = {
      "*",
      "[*.]example.com",
      "*://example.com/*",
      "https://example.com",
      "https://example.com:8443",
      "https://firstParty/*",
      "http://[*.]example.com:*",
      "file:///home/user/page.html",
      "http://192.168.0.1",
      "https://[::1]:443",
  };
  for (const char* text : kCanonical) {
    SCOPED_TRACE(text);
    ContentSettingsPattern pattern = ContentSettingsPattern::FromString(text);
    ASSERT_TRUE(pattern.IsValid());
    EXPECT_EQ(ContentSettingsPattern::FromString(pattern.ToString()), pattern);
  }
  // Canonicalisation through the URL parser.
  EXPECT_EQ(ContentSettingsPattern::FromString("HTTPS://ExAmple.COM").ToString(),
            "https://example.com");
  EXPECT_EQ(ContentSettingsPattern::FromString("https://firstParty/*").GetHost(),
            "firstparty");
  EXPECT_EQ(ContentSettingsPattern::FromString("*://example.com/*").ToString(),
            "*://example.com/*");
}

TEST(ContentSettingsPatternTest, MalformedInputIsInvalidAndMatchesNothing) {
  const std::string kLong(5000, 'a');
  const std::string kMalformed[] = {
      "",
      "https://",
      "https://example.com/path",
      "https://example.com:99999",
      "https://example.com:-1",
      "https://example.com:8o",
      "1http://example.com",
      "https://exa mple.com",
      "https://a%2fb.com",
      "https://[::1",
      "file://host/only",
      std::string("https://") + kLong + ".com",
      std::string("https://ex\0ample.com", 20),
  };
  for (const std::string& text : kMalformed) {
    SCOPED_TRACE(text);
    ContentSettingsPattern pattern = ContentSettingsPattern::FromString(text);
    EXPECT_FALSE(pattern.IsValid());
    // Matches() and ToString() must be callable on an invalid pattern too, with these fixed
    // results.
    EXPECT_FALSE(pattern.Matches(GURL("https://example.com/")));
    EXPECT_EQ(pattern.ToString(), "");
  }
}

TEST(ContentSettingsPatternTest, MatchesUrls) {
  // "[*.]" covers the host itself and subdomains at any depth, but only at a dot, so
  // notexample.com fails. A pattern without a port takes 8443 as well, while ":443" also takes an
  // https URL that names no port, since 443 is the default there.
  struct Case {
    const char* pattern;
    const char* url;
    bool matches;
  } cases[] = {
      {"*", "https://anything.test/x", true},
      {"[*.]example.com", "https://example.com/", true},
      {"[*.]example.com", "http://a.b.example.com:81/", true},
      {"[*.]example.com", "https://notexample.com/", false},
      {"*://example.com/*", "http://example.com/page", true},
      {"*://example.com/*", "https://www.example.com/", false},
      {"https://example.com", "http://example.com/", false},
      {"https://example.com", "https://example.com:8443/", true},
      {"https://example.com:443", "https://example.com/", true},
      {"https://example.com:443", "https://example.com:8443/", false},
      {"http://[*.]example.com:*", "https://example.com/", false},
      {"file:///a.html", "file:///a.html", true},
      {"file:///a.html", "file:///b.html", false},
      {"[*.]example.com", "file:///a.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.url);
    EXPECT_EQ(ContentSettingsPattern::FromString(c.pattern).Matches(GURL(c.url)),
              c.matches);
  }
}

TEST(ContentSettingsPatternTest, MoreSpecificPatternsComeFirst) {
  // The wildcard goes in first and must come out last, so a list left unsorted fails.
  std::vector<ContentSettingsPattern> patterns = {
      ContentSettingsPattern::Wildcard(),
      ContentSettingsPattern::FromString("[*.]example.com"),
      ContentSettingsPattern::FromString("https://www.example.com:443"),
      ContentSettingsPattern::FromString("[*.]www.example.com"),
      ContentSettingsPattern::FromString("*://www.example.com/*"),
  };
  // Sorting uses operator<, so "less" means "more specific": an exact host precedes "[*.]" on the
  // same host, and a longer domain precedes its parent. With equal exact hosts, the pattern with a
  // fixed scheme and port goes first.
  std::sort(patterns.begin(), patterns.end());
  std::vector<std::string> order;
  for (const auto& pattern : patterns) {
    order.push_back(pattern.ToString());
  }
  EXPECT_EQ(order, (std::vector<std::string>{
                       "https://www.example.com:443", "*://www.example.com/*",
                       "[*.]www.example.com", "[*.]example.com", "*"}));
}

TEST(ContentSettingsPatternTest, FromUrl) {
  GURL url("https://www.example.com/page?q=1");
  // The path and query are dropped, and the port that https implies is written out as 443.
  EXPECT_EQ(ContentSettingsPattern::FromURLNoWildcard(url).ToString(),
            "https://www.example.com:443");
  EXPECT_EQ(ContentSettingsPattern::FromURL(url).ToString(),
            "https://[*.]www.example.com:443");
  EXPECT_FALSE(ContentSettingsPattern::FromURL(GURL("not a url")).IsValid());
}

}  // namespace
