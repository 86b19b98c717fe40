/*
 * Pins down how URL patterns parse, match, order and print, by building them from text or URLs and
 * checking the results against tables of cases. Each test makes its own patterns, so the tests
 * share no state and can run in any order. A failing table row is named through SCOPED_TRACE or a
 * streamed message. EXPECT lets the remaining rows run after a failure, while ASSERT_TRUE ends the
 * test where an invalid pattern would make the later checks meaningless.
 */
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"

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
      "https://example.com/o/oauth2/auth/*",
      "https://[*.]example.com/__/auth/*",
      "*://example.com/exact",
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
      "https://example.com/pa*th",
      "https://example.com/a,b",
      "https://example.com/a?b",
      "https://example.com/a b",
      "*\r\r:*",
      "https://exa\nmple.com",
      "https://exa\tmple.com",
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
    // Matching an ordinary URL shows that a failed parse does not leave behind a pattern that
    // still applies, such as one cut short at the bad character.
    EXPECT_FALSE(pattern.Matches(GURL("https://example.com/")));
    // An invalid pattern has no text, so writing it out can never produce a rule that reads back
    // as something else.
    EXPECT_EQ(pattern.ToString(), "");
  }
}

TEST(ContentSettingsPatternTest, MatchesUrls) {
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
      {"https://example.com/o/*", "https://example.com/o/auth?x", true},
      {"https://example.com/o/*", "https://example.com/p/o/", false},
      {"*://example.com/exact", "http://example.com/exact", true},
      {"*://example.com/exact", "http://example.com/exact/more", false},
      {"*", "", true},
      {"*", "not a url", true},
      {"[*.]example.com", "", false},
      {"https://*", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.url);
    EXPECT_EQ(ContentSettingsPattern::FromString(c.pattern).Matches(GURL(c.url)),
              c.matches);
  }
}

TEST(ContentSettingsPatternTest, MoreSpecificPatternsComeFirst) {
  // The widest pattern is listed first, so the input is not already in the expected order.
  std::vector<ContentSettingsPattern> patterns = {
      ContentSettingsPattern::Wildcard(),
      ContentSettingsPattern::FromString("[*.]example.com"),
      ContentSettingsPattern::FromString("https://www.example.com:443"),
      ContentSettingsPattern::FromString("[*.]www.example.com"),
      ContentSettingsPattern::FromString("*://www.example.com/*"),
  };
  std::sort(patterns.begin(), patterns.end());
  std::vector<std::string> order;
  for (const auto& pattern : patterns) {
    order.push_back(pattern.ToString());
  }
  // The exact host comes before its own domain wildcard. Between the two patterns for the exact
  // host, the one that also fixes scheme and port wins.
  EXPECT_EQ(order, (std::vector<std::string>{
                       "https://www.example.com:443", "*://www.example.com/*",
                       "[*.]www.example.com", "[*.]example.com", "*"}));
}

TEST(ContentSettingsPatternTest, FromUrl) {
  GURL url("https://www.example.com/page?q=1");
  // The URL names no port, yet 443 is written out: a pattern without a port would match every
  // port. The path and query are dropped.
  EXPECT_EQ(ContentSettingsPattern::FromURLNoWildcard(url).ToString(),
            "https://www.example.com:443");
  // Unlike FromURLNoWildcard, FromURL also covers the subdomains, while keeping the URL's scheme
  // and port.
  EXPECT_EQ(ContentSettingsPattern::FromURL(url).ToString(),
            "https://[*.]www.example.com:443");
  EXPECT_FALSE(ContentSettingsPattern::FromURL(GURL("not a url")).IsValid());
}

TEST(ContentSettingsPatternTest, RelationsFollowWhatThePatternsCanMatch) {
  using P = ContentSettingsPattern;
  struct Case {
    const char* a;
    const char* b;
    P::Relation relation;
  } cases[] = {
      {"*://example.com/*", "*://example.com/*", P::IDENTITY},
      {"https://balanced", "https://balanced/*", P::IDENTITY},
      // A site within a domain wildcard is the more specific one.
      {"*://sub.example.com/*", "[*.]example.com", P::PREDECESSOR},
      {"[*.]example.com", "*://sub.example.com/*", P::SUCCESSOR},
      {"[*.]sub.example.com", "[*.]example.com", P::PREDECESSOR},
      {"*://example.com/*", "[*.]example.com", P::PREDECESSOR},
      {"*://example.com/*", "*", P::PREDECESSOR},
      // Hosts that cannot match the same URL are disjoint, however long.
      {"*://a.com/*", "*://example.com/*", P::DISJOINT_ORDER_PRE},
      {"*://example.com/*", "*://sub.example.com/*", P::DISJOINT_ORDER_PRE},
      {"[*.]a.org", "*://b.example.com/*", P::DISJOINT_ORDER_POST},
      // A disjoint scheme or port makes the patterns disjoint even when
      // one host lies within the other.
      {"https://[*.]example.com", "http://sub.example.com", P::DISJOINT_ORDER_POST},
      {"https://example.com:443", "https://example.com:8443",
       P::DISJOINT_ORDER_PRE},
      // Host weighs more than port, port more than scheme.
      {"*://sub.example.com:*", "https://[*.]example.com:443", P::PREDECESSOR},
      {"https://example.com", "*://example.com:443", P::SUCCESSOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    P a = P::FromString(c.a);
    P b = P::FromString(c.b);
    ASSERT_TRUE(a.IsValid());
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(a.Compare(b), c.relation);
    // The enumerators are symmetric around 0, so swapping the operands must flip the sign:
    // PREDECESSOR (1) turns into SUCCESSOR (-1), and IDENTITY (0) stays. Renumbering Relation
    // would break this check.
    EXPECT_EQ(static_cast<int>(b.Compare(a)), -static_cast<int>(c.relation));
  }
  EXPECT_EQ(P().Compare(P()), P::IDENTITY);
  // An invalid pattern matches nothing, so it is disjoint even from "*" and not a narrower case of
  // it.
  EXPECT_EQ(P().Compare(P::Wildcard()), P::DISJOINT_ORDER_POST);
}

TEST(ContentSettingsPatternTest, PrecedenceIsATotalOrder) {
  // Hosts chosen so that ordering by plain text and by nesting disagree;
  // a sort must still be consistent (every pair ordered as the sort says).
  const char* const kTexts[] = {
      "[*.]b.com",         "*://a.b.com/*",   "*://a.c.com/*",
      "*://b.com/*",       "[*.]a.b.com",     "*://x.a.b.com/*",
      "https://a.b.com",   "http://a.b.com",  "*",
      "https://[*.]b.com", "*://b.com:8080/*", "[*.]c.com",
  };
  std::vector<ContentSettingsPattern> patterns;
  for (const char* text : kTexts) {
    patterns.push_back(ContentSettingsPattern::FromString(text));
    ASSERT_TRUE(patterns.back().IsValid()) << text;
  }
  // std::sort needs a strict weak ordering; with an operator< that contradicts itself the
  // behaviour is undefined, so the pairs are checked again afterwards.
  std::sort(patterns.begin(), patterns.end());
  for (size_t i = 0; i < patterns.size(); ++i) {
    // All 66 pairs of the 12 patterns are checked, not just neighbours, because an order that is
    // not transitive can look right between neighbours and fail further apart.
    for (size_t j = i + 1; j < patterns.size(); ++j) {
      EXPECT_TRUE(patterns[i] < patterns[j])
          << patterns[i].ToString() << " before " << patterns[j].ToString();
      EXPECT_FALSE(patterns[j] < patterns[i]);
    }
  }
  // A site beats the domain wildcard that covers it, which beats "*".
  auto position = [&](const char* text) {
    ContentSettingsPattern wanted = ContentSettingsPattern::FromString(text);
    // A text missing from the list would give 12, one past the last index, and not an error. Use
    // only texts that are in kTexts.
    return std::find(patterns.begin(), patterns.end(), wanted) -
           patterns.begin();
  };
  EXPECT_LT(position("*://x.a.b.com/*"), position("[*.]a.b.com"));
  EXPECT_LT(position("*://a.b.com/*"), position("[*.]a.b.com"));
  EXPECT_LT(position("[*.]a.b.com"), position("[*.]b.com"));
  EXPECT_LT(position("[*.]b.com"), position("*"));
}

TEST(ContentSettingsPatternTest, DomainWildcardForm) {
  using P = ContentSettingsPattern;
  // "co.uk" is a registry, so the registrable domain takes three labels, "example.co.uk". The
  // scheme and the port 8443 give way to wildcards.
  EXPECT_EQ(P::ToDomainWildcardPattern(P::FromString("https://a.b.example.co.uk:8443"))
                .ToString(),
            "*://[*.]example.co.uk/*");
  EXPECT_EQ(P::ToDomainWildcardPattern(P::FromString("[*.]sub.example.com")),
            P::FromString("[*.]example.com"));
  EXPECT_FALSE(P::ToDomainWildcardPattern(P::FromString("http://192.168.0.1"))
                   .IsValid());
  // "*" is valid but has no host to take a domain from; the next line passes an invalid pattern,
  // which must stay invalid.
  EXPECT_FALSE(P::ToDomainWildcardPattern(P::Wildcard()).IsValid());
  EXPECT_FALSE(P::ToDomainWildcardPattern(P()).IsValid());
}

TEST(ContentSettingsPatternTest, CommaInHostIsRefused) {
  // Stored rules join two patterns with a comma, so a host with one could
  // not be read back.
  EXPECT_FALSE(ContentSettingsPattern::FromString("https://a,b.com").IsValid());
  // The form without a scheme must refuse the comma as well.
  EXPECT_FALSE(ContentSettingsPattern::FromString("a,b.com").IsValid());
}

}  // namespace

namespace {

// A host of `labels` labels "ü" (two UTF-8 bytes each, seven characters
// once in punycode) under "com".
std::string UmlautLabels(int labels) {
  std::string host;
  for (int i = 0; i < labels; ++i) {
    // The dot also ends the hex escape. A hex digit straight after \xBC, such as the "c" of "com",
    // would be read as part of it.
    host += "\xC3\xBC.";
  }
  return host + "com";
}

// A stored setting is kept as its pattern's text: whatever made a valid
// pattern, that text reads back as the same pattern, or the pattern is
// refused when made. Canonical hosts can grow past the parser's limit.
TEST(ContentSettingsPatternTest, EveryValidPatternReadsBackFromItsText) {
  // With 100 labels the host is 303 bytes as typed and 803 characters in punycode, which still
  // fits. With 1000 labels it grows from 3003 to 8003, so a length check on the typed text alone
  // would not be enough. The URL rows reach the same limit without going through FromString first.
  struct Case {
    const char* name;
    ContentSettingsPattern pattern;
    bool valid;
  } cases[] = {
      {"an IDN host that fits once in punycode",
       ContentSettingsPattern::FromString("[*.]" + UmlautLabels(100)), true},
      {"an IDN host that outgrows the limit in punycode",
       ContentSettingsPattern::FromString("[*.]" + UmlautLabels(1000)), false},
      {"the same host from a URL, without wildcard",
       ContentSettingsPattern::FromURLNoWildcard(GURL("https://" + UmlautLabels(1000) + "/")),
       false},
      {"the same host from a URL, with its subdomains",
       ContentSettingsPattern::FromURL(GURL("https://" + UmlautLabels(1000) + "/")), false},
      {"the same host as a site",
       ContentSettingsPattern::FromURLToSchemefulSitePattern(
           GURL("https://" + UmlautLabels(1000) + "/")),
       false},
      {"a short host from a URL", ContentSettingsPattern::FromURL(GURL("https://a.example.com/")),
       true},
      {"a file named by a star, which reads back as every file",
       ContentSettingsPattern::FromURLNoWildcard(GURL("file:///*")), false},
      {"a file URL", ContentSettingsPattern::FromURLNoWildcard(GURL("file:///home/a.html")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.valid, c.pattern.IsValid());
    if (c.pattern.IsValid()) {
      const ContentSettingsPattern read_back = ContentSettingsPattern::FromString(c.pattern.ToString());
      EXPECT_TRUE(read_back.IsValid());
      EXPECT_EQ(read_back, c.pattern);
    } else {
      // A refused pattern must have no text either, or a caller could store a rule that reads back
      // differently.
      EXPECT_EQ("", c.pattern.ToString());
    }
  }
}

}  // namespace
